#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

// The outcome of reading a stored JSON file: missing (nothing stored yet), unreadable (kept
// aside as "<name>.corrupt[.N]" when that was possible), or read.
struct JsonFileRead {
  enum class Status { Missing, KeptAside, Read };

  Status status = Status::Missing;
  nlohmann::json value;
  // Keys that appeared twice in one object of a file that was read; the last one counts.
  std::vector<std::string> repeatedKeys;

  bool Ok() const { return status == Status::Read; }
};

// Reads a whole stored JSON file. A missing file is reported quietly; one that exists but is not
// a regular file, is too large, cannot be read or is not JSON the game can read (see
// ParseStoredJson) is kept aside with a warning naming it and the reason, so a later save never
// overwrites it.
JsonFileRead ReadJsonFile(const std::filesystem::path& path);

// Reads a configuration file of the assets, `what` naming it in errors ("the store catalogue").
// A file that cannot be read or is not JSON throws std::runtime_error naming the file, since the
// game cannot run without its configuration.
nlohmann::json ReadConfigJson(const std::filesystem::path& path, const std::string& what);

}  // namespace Engine
