#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

// Stored settings: string and integer values by key, kept in one JSON file in the persistent data
// folder. A file that cannot be read (see ReadJsonFile) is kept aside as "<file>.corrupt[.N]" with
// a warning and the settings start empty; values of another kind or out of range, and keys given
// twice, are warned about and the original file kept aside while the readable values load. Save
// writes atomically, so a failed write leaves the previous file whole, and it never writes over
// an unreadable file that could not be kept aside.
class Settings {
 public:
  explicit Settings(std::filesystem::path file);

  bool HasKey(const std::string& key) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int fallback = 0) const;
  // The value when it is there and of that kind.
  std::optional<std::string> FindString(const std::string& key) const;
  std::optional<int> FindInt(const std::string& key) const;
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
