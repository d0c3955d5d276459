/*
 * Values live in a map that the constructor fills from the JSON file; setters and DeleteKey change
 * only that map, and the file stays as it was until Save is called. Getters treat a value of the
 * other kind like a missing key. Load first completes an interrupted batch, then keeps what it can
 * read and has the original set aside if anything was skipped. Stored and ResetStored manage one
 * shared instance on top of this.
 */
#include "engine/base/settings.h"

#include <memory>

#include "engine/base/files.h"
#include "engine/base/json_file.h"
#include "engine/base/log.h"
#include "engine/base/stored_json.h"
#include "engine/base/write_batch.h"

namespace Engine {

namespace {

// Null means the shared settings were not read yet or were dropped; Stored() then builds them.
std::unique_ptr<Settings>& StoredSlot() {
  static std::unique_ptr<Settings> stored;
  return stored;
}

}  // namespace

Settings::Settings(std::filesystem::path file) : _file(std::move(file)) { Load(); }

bool Settings::HasKey(const std::string& key) const { return _values.contains(key); }

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return fallback;
  if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
  return fallback;
}

// Replaces whatever the key held, even an integer: after SetString("a", "1"), GetInt("a", 5) gives
// 5, since text is not converted.
void Settings::SetString(const std::string& key, const std::string& value) { _values[key] = value; }

int Settings::GetInt(const std::string& key, int fallback) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return fallback;
  if (const auto* number = std::get_if<int>(&found->second)) return *number;
  return fallback;
}

void Settings::SetInt(const std::string& key, int value) { _values[key] = value; }

void Settings::DeleteKey(const std::string& key) { _values.erase(key); }

// Built from the map alone, so an entry that Load skipped is absent from the new text.
bool Settings::Save() const {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : _values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      json[key] = *text;
    } else {
      json[key] = std::get<int>(value);
    }
  }
  return Files::WriteAtomic(_file, json.dump());
}

// Unlike GetString, this lets a caller tell a stored empty string from a missing key.
std::optional<std::string> Settings::FindString(const std::string& key) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
  return std::nullopt;
}

std::optional<int> Settings::FindInt(const std::string& key) const {
  const auto found = _values.find(key);
  if (found == _values.end()) return std::nullopt;
  if (const auto* number = std::get_if<int>(&found->second)) return *number;
  return std::nullopt;
}

void Settings::Load() {
  _values.clear();
  // A save of several files that was cut short is finished before anything is read.
  WriteBatch::Recover(_file.parent_path());
  JsonFileRead read = ReadJsonFile(_file);
  // The map is already cleared, so after a failed read every getter gives its fallback.
  if (!read.Ok()) return;
  if (!read.value.is_object()) {
    Files::KeepAside(_file, "the stored settings are not a JSON object");
    return;
  }

  bool skipped = false;
  for (const std::string& key : read.repeatedKeys) {
    Log::Warning("Stored setting \"" + key + "\" appears more than once in " + _file.string() +
                 "; the last one is used");
    skipped = true;
  }
  for (const auto& [key, value] : read.value.items()) {
    if (value.is_string()) {
      _values[key] = value.get<std::string>();
    } else if (const std::optional<int> number = JsonToInt(value)) {
      // 2147483647 still fits and is stored; 2147483648, 1.5 and true give no number and take the
      // warning branch below.
      _values[key] = *number;
    } else {
      Log::Warning("Stored setting \"" + key + "\" in " + _file.string() + " is " + QuoteJson(value) +
                   ", neither a string nor a whole number in the 32-bit range; it is not loaded");
      skipped = true;
    }
  }
  // The readable values stay; the original file is kept so the skipped ones are not lost when
  // the settings are next saved.
  if (skipped) Files::KeepAside(_file, "some stored settings could not be read");
}

Settings& Settings::Stored() {
  std::unique_ptr<Settings>& stored = StoredSlot();
  if (!stored) stored = std::make_unique<Settings>(Files::DataDir() / "settings.json");
  return *stored;
}

// Destroys the instance, so references taken from Stored() earlier dangle and values not yet saved
// are lost.
void Settings::ResetStored() { StoredSlot().reset(); }

}  // namespace Engine
