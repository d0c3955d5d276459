#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace Engine {

// Stored settings: string and integer values by key, kept in one JSON file in the persistent data
// folder. A file that is not valid JSON is kept aside as "<file>.corrupt" with a warning and the
// settings start empty; Save writes atomically, so a failed write leaves the previous file whole.
class Settings {
 public:
  explicit Settings(std::filesystem::path file);

  bool HasKey(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  void DeleteKey(const std::string& key);
  // Writes every value to disk; false when the write failed (a warning is logged).
  bool Save() const;

  const std::filesystem::path& File() const { return _file; }

  // The process's stored settings, in "settings.json" of the data folder, read on first use.
  static Settings& Stored();
  // Drops the process's stored settings so the next Stored() reads the file again (tests, and
  // after the data folder changes).
  static void ResetStored();

 private:
  void Load();

  std::filesystem::path _file;
  std::map<std::string, std::variant<std::string, int>> _values;
};

}  // namespace Engine
