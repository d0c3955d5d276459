#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace Engine {

// The outcome of reading a stored JSON file: missing (nothing stored yet), kept aside (the file
// could not be read or parsed and now sits beside it as "<name>.corrupt"), or read.
struct JsonFileRead {
  enum class Status { Missing, KeptAside, Read };

  Status status = Status::Missing;
  nlohmann::json value;

  bool Ok() const { return status == Status::Read; }
};

// Reads a whole JSON file. A missing file is reported quietly; one that exists but cannot be read
// or is not valid JSON is kept aside with a warning, so a later save never overwrites it.
JsonFileRead ReadJsonFile(const std::filesystem::path& path);

}  // namespace Engine
