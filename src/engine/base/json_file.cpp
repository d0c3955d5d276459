/*
 * Reads JSON from disk with two answers to damage: a stored file is moved out of the way and
 * reported through a status, a configuration file ends in an exception.
 */
#include "engine/base/json_file.h"

#include <optional>
#include <stdexcept>

#include "engine/base/files.h"
#include "engine/base/stored_json.h"

namespace Engine {

JsonFileRead ReadJsonFile(const std::filesystem::path& path) {
  JsonFileRead result;
  StoredRead read = Files::ReadStored(path);
  if (read.status == StoredRead::Status::Missing) return result;
  if (read.status == StoredRead::Status::Unreadable) {
    // The answer can be dropped: when the rename fails, Files remembers the path and refuses to
    // replace it until a retry succeeds, so the status is KeptAside either way.
    Files::KeepAside(path, read.problem);
    result.status = JsonFileRead::Status::KeptAside;
    return result;
  }
  StoredJson parsed = ParseStoredJson(read.contents);
  if (!parsed.Ok()) {
    Files::KeepAside(path, parsed.problem);
    result.status = JsonFileRead::Status::KeptAside;
    return result;
  }
  result.value = std::move(parsed.value);
  result.repeatedKeys = std::move(parsed.repeatedKeys);
  result.status = JsonFileRead::Status::Read;
  return result;
}

nlohmann::json ReadConfigJson(const std::filesystem::path& path, const std::string& what) {
  const std::optional<std::string> text = Files::ReadAll(path);
  if (!text) throw std::runtime_error(path.string() + ": " + what + " cannot be read");
  try {
    // An empty file throws here too, since empty text is not valid JSON.
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error(path.string() + ": not valid JSON: " + error.what());
  }
}

}  // namespace Engine
