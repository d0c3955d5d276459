/*
 * Loads the player's profile from the settings and saves it back as one JSON text under kSavedKey.
 * Loading gives a usable profile even from damaged text: what can be applied is applied over the
 * defaults, and the original text is copied aside. If that copy fails, the text stays in
 * _storedTextNotKeptAside, and Save must first get it copied before it may overwrite the stored
 * one.
 */
#include "profile/user_data.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_signals.h"
#include "core/signal_hub.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/stored_json.h"
#include "engine/base/stored_time.h"
#include "profile/user_data_json.h"

namespace Tundrel {

namespace {

constexpr const char* kProfileName = "The stored profile (TD_UserData)";

// Writes stored profile text that could not be read in full beside the settings file, as
// "TD_UserData.corrupt" or the next free generation, so the next Save (which overwrites the
// stored text) does not lose it. False when it could not be written.
bool KeepStoredTextAside(const Engine::Settings& settings, const std::string& text) {
  const auto base = settings.File().parent_path() / UserData::kSavedKey;
  if (const std::optional<std::filesystem::path> path = Engine::Files::KeepTextAside(base, text)) {
    Engine::Log::Warning(std::string(kProfileName) + ": its original text is kept in " + path->string());
    return true;
  }
  Engine::Log::Warning(std::string(kProfileName) + ": its original text could not be kept aside beside " +
                       settings.File().string() + ", so the profile is not saved over it until it can be");
  return false;
}

// The timers read a stored time that no run of the game wrote as long ago (StoredTime); the
// number itself is kept, so nothing is lost, and each loading warns of it. 0 is the
// "never" of the last spin and the last video, not a damaged time.
void WarnOfImplausibleTimes(const UserData& user, const std::string& file) {
  const std::int64_t now = Engine::Clock::Device().UnixSeconds();
  const std::pair<std::string_view, std::int64_t> times[] = {{"lastSpinTime", user.lastSpinTime},
                                                               {"firstLaunchTime", user.firstLaunchTime},
                                                               {"lastWatchAdsShop", user.lastWatchAdsShop}};
  for (const auto& [name, time] : times) {
    // A 0 in lastSpinTime or lastWatchAdsShop passes silently; in firstLaunchTime it has no such
    // meaning and must be plausible like any other time.
    if (Engine::StoredTime::IsPlausible(time, now) || (time == 0 && name != "firstLaunchTime")) continue;
    Engine::Log::Warning(std::string(kProfileName) + " in " + file + ": member \"" + std::string(name) + "\" is " +
                         std::to_string(time) +
                         ", which is before 2000 or more than a year ahead of the clock; it counts as long ago");
  }
}

}  // namespace

// A new profile starts with three of each powerup, all still locked. PowerupType::None has no
// entry in either map.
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

// The returned pointer is not null on any path: a missing key or an empty text gives a new profile
// without a warning, and unreadable text gives one with a warning.
std::shared_ptr<UserData> UserData::LoadOrCreate(Engine::Settings& settings) {
  auto user = std::make_shared<UserData>();
  if (!settings.HasKey(kSavedKey)) return user;
  const std::optional<std::string> stored = settings.FindString(kSavedKey);
  const auto unreadable = [&](const std::string& text, const std::string& problem) {
    Engine::Log::Warning(std::string(kProfileName) + " in " + settings.File().string() + " " + problem +
                         "; a new profile is used");
    // Remembered in the profile itself, so that the next Save can try the copy again.
    if (!KeepStoredTextAside(settings, text)) user->_storedTextNotKeptAside = text;
    return user;
  };
  if (!stored) {
    // The key exists but holds no string. A whole number is kept as its digits; for another kind
    // of value the text to keep is empty.
    const std::optional<int> number = settings.FindInt(kSavedKey);
    return unreadable(number ? std::to_string(*number) : std::string(), "is not a text of JSON");
  }
  const std::string& text = *stored;
  if (text.empty()) return user;

  const Engine::StoredJson parsed = Engine::ParseStoredJson(text);
  if (!parsed.Ok()) return unreadable(text, "cannot be read: " + parsed.problem);
  if (!parsed.value.is_object()) return unreadable(text, "is " + Engine::QuoteJson(parsed.value) + ", not a JSON object");

  std::vector<std::string> problems;
  for (const std::string& key : parsed.repeatedKeys) {
    problems.push_back("member \"" + key + "\" is given more than once; the last one is used");
  }
  // Works on the default profile made above. Its problems join the repeated keys, so both are
  // logged and both cause the text to be kept.
  for (std::string& problem : ApplyUserDataJson(parsed.value, *user)) problems.push_back(std::move(problem));
  for (const std::string& problem : problems) {
    Engine::Log::Warning(std::string(kProfileName) + " in " + settings.File().string() + ": " + problem);
  }
  // One problem is enough to keep the whole original, because the next Save replaces it with only
  // what was understood.
  if (!problems.empty() && !KeepStoredTextAside(settings, text)) user->_storedTextNotKeptAside = text;
  WarnOfImplausibleTimes(*user, settings.File().string());
  return user;
}

std::shared_ptr<UserData> UserData::LoadOrCreate() {
  return LoadOrCreate(Engine::Settings::Stored());
}

// The signal fires before anything is written, so listeners hear it even when this Save then
// returns false.
bool UserData::Save(Engine::Settings& settings) const {
  GameCore::SignalHub::Fire(ProfileSavedSignal{});
  if (_storedTextNotKeptAside) {
    // Returning here leaves the stored text untouched, and later saves go on failing until the
    // copy succeeds.
    if (!KeepStoredTextAside(settings, *_storedTextNotKeptAside)) return false;
    // Cleared after a successful copy, so later saves do not write another one.
    _storedTextNotKeptAside.reset();
  }
  settings.SetString(kSavedKey, UserDataToJson(*this));
  // SetString only changes the settings object; the result reported is that of this write.
  return settings.Save();
}

bool UserData::Save() const { return Save(Engine::Settings::Stored()); }

// Returns the first playing record in list order, skipping null entries, or null when none is
// playing. The caller shares the record with the list, so changes to it show in the profile.
MatchRecordPtr UserData::PlayingMatchRecord() const {
  for (const MatchRecordPtr& record : matchRecords) {
    if (record && record->isPlaying) return record;
  }
  return nullptr;
}

}  // namespace Tundrel
