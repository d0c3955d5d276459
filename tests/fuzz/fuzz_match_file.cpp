// Fuzz target: the match-file loader. Whatever the text, loading either refuses it with a
// std::runtime_error naming the problem or gives a match that is possible and saves back to text
// that loads to the same match.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/base/stored_json.h"
#include "fuzz_check.h"
#include "rules/main_game_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Engine::StoredJson parsed = Engine::ParseStoredJson(text);
  if (!parsed.Ok()) return 0;
  std::shared_ptr<Tundrel::MainGameData> match;
  try {
    match = Tundrel::MainGameData::FromJson(parsed.value);
  } catch (const std::runtime_error&) {
    return 0;
  }
  const std::string saved = match->ToCompactJsonText();
  FuzzCheck(saved == match->ToJson().dump(), "the direct text and the JSON tree agree");
  const Engine::StoredJson reread = Engine::ParseStoredJson(saved);
  FuzzCheck(reread.Ok() && reread.repeatedKeys.empty(), "a saved match is readable JSON");
  FuzzCheck(Tundrel::MainGameData::FromJson(reread.value)->ToCompactJsonText() == saved,
            "a saved match loads back to itself");
  return 0;
}
