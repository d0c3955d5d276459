#include "profile/user_data.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "profile/user_data_json.h"

namespace Tundrel {

namespace {

// Writes the stored text that could not be read in full beside the settings file, so the next
// Save (which overwrites kSavedKey) does not lose it.
void KeepStoredTextAside(const Engine::Settings& settings, const std::string& text) {
  const auto path = settings.File().parent_path() / UserData::kCorruptFileName;
  if (Engine::Files::WriteAtomic(path, text)) {
    Engine::Log::Warning("The stored profile's original text is kept in " + path.string());
  }
}

}  // namespace

UserData::UserData()
    : firstLaunchTime(Engine::Clock::Device().UnixSeconds()),
      powerupQuantities{{PowerupType::ChangeColor, 3},
                        {PowerupType::Shuffle, 3},
                        {PowerupType::Rocket, 3},
                        {PowerupType::Bomb, 3}},
      powerupUnlocked{{PowerupType::ChangeColor, false},
                      {PowerupType::Shuffle, false},
                      {PowerupType::Rocket, false},
                      {PowerupType::Bomb, false}} {}

std::shared_ptr<UserData> UserData::LoadOrCreate(Engine::Settings& settings) {
  auto user = std::make_shared<UserData>();
  const std::string text = settings.GetString(kSavedKey);
  if (text.empty()) return user;

  nlohmann::json stored;
  try {
    stored = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    Engine::Log::Warning(std::string("The stored profile (") + kSavedKey +
                         ") is not valid JSON and a new profile is used: " + error.what());
    KeepStoredTextAside(settings, text);
    return user;
  }
  if (!stored.is_object()) {
    Engine::Log::Warning(std::string("The stored profile (") + kSavedKey +
                         ") is not a JSON object and a new profile is used");
    KeepStoredTextAside(settings, text);
    return user;
  }

  const std::vector<std::string> problems = ApplyUserDataJson(stored, *user);
  for (const std::string& problem : problems) {
    Engine::Log::Warning("The stored profile's " + problem);
  }
  if (!problems.empty()) KeepStoredTextAside(settings, text);
  return user;
}

std::shared_ptr<UserData> UserData::LoadOrCreate() {
  return LoadOrCreate(Engine::Settings::Stored());
}

bool UserData::Save(Engine::Settings& settings) const {
  settings.SetString(kSavedKey, UserDataToJson(*this));
  return settings.Save();
}

bool UserData::Save() const { return Save(Engine::Settings::Stored()); }

MatchRecordPtr UserData::PlayingMatchRecord() const {
  for (const MatchRecordPtr& record : matchRecords) {
    if (record && record->isPlaying) return record;
  }
  return nullptr;
}

}  // namespace Tundrel
