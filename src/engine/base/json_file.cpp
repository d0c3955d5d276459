#include "engine/base/json_file.h"

#include <string>
#include <system_error>

#include "engine/base/files.h"

namespace Engine {

JsonFileRead ReadJsonFile(const std::filesystem::path& path) {
  JsonFileRead result;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return result;

  const std::optional<std::string> text = Files::ReadAll(path);
  if (!text) {
    Files::KeepAside(path, "the file could not be read");
    result.status = JsonFileRead::Status::KeptAside;
    return result;
  }
  try {
    result.value = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& parseError) {
    Files::KeepAside(path, std::string("not valid JSON: ") + parseError.what());
    result.status = JsonFileRead::Status::KeptAside;
    return result;
  }
  result.status = JsonFileRead::Status::Read;
  return result;
}

}  // namespace Engine
