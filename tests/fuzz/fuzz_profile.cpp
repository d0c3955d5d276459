// Fuzz target: the profile loader. Whatever the stored text, loading never throws, and the profile
// it gives saves to text that loads back to the same profile without a single complaint.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/stored_json.h"
#include "fuzz_check.h"
#include "profile/user_data.h"
#include "profile/user_data_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Engine::StoredJson parsed = Engine::ParseStoredJson(text);
  if (!parsed.Ok() || !parsed.value.is_object()) return 0;
  Tundrel::UserData user;
  Tundrel::ApplyUserDataJson(parsed.value, user);
  for (const Tundrel::MatchRecordPtr& record : user.matchRecords) {
    FuzzCheck(record->stage >= 0 && record->score >= 0, "no impossible record is loaded");
  }
  const std::string saved = Tundrel::UserDataToJson(user);
  const Engine::StoredJson reread = Engine::ParseStoredJson(saved);
  FuzzCheck(reread.Ok() && reread.repeatedKeys.empty(), "a saved profile is readable JSON");
  Tundrel::UserData again;
  FuzzCheck(Tundrel::ApplyUserDataJson(reread.value, again).empty(), "a saved profile loads without a warning");
  FuzzCheck(Tundrel::UserDataToJson(again) == saved, "a saved profile loads back to itself");
  return 0;
}
