// Fuzz target: the stored-settings reader, through a real file. Whatever the file holds, reading
// never throws nor hangs; a file it could not read in full is kept aside whole.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../engine_base/temp_dir.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "fuzz_check.h"

namespace {

// The run's own folder for the settings file, removed when the run ends.
const std::filesystem::path& Folder() {
  static const TempDir folder;
  Engine::Log::SetStderr(false);
  return folder.Path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = Folder() / "settings.json";
  const std::filesystem::path aside = Folder() / "settings.json.corrupt";
  const std::string contents(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
  {
    Engine::Settings settings(file);
    if (std::filesystem::exists(aside)) {
      FuzzCheck(Engine::Files::ReadAll(aside) == contents, "what could not be read is kept whole");
    } else {
      FuzzCheck(Engine::Files::ReadAll(file) == contents, "a readable file is left as it was");
    }
  }
  std::error_code error;
  std::filesystem::remove(aside, error);
  std::filesystem::remove(file, error);
  return 0;
}
