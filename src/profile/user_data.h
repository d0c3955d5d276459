#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "profile/match_record.h"
#include "profile/powerup_type.h"

namespace Engine {
class Settings;
}

namespace Tundrel {

// Everything the game remembers about the player between runs, stored as compact JSON under
// kSavedKey in the stored settings. Loading never fails: a stored value that is not readable JSON
// text of an object is kept aside in a file beside the settings and a new profile is used; a
// member missing, unknown, repeated, of the wrong kind or out of range, and an impossible record,
// are warned about by name, the readable rest is loaded and the original text kept aside as well.
// When the original cannot be kept aside, Save refuses (trying again each time) rather than write
// over it.
class UserData {
 public:
  bool receiveWelcomeGift = false;
  int coin = 0;
  int highscore = 0;
  bool enableSound = true;
  bool enableMusic = true;
  bool isSingleTap = false;
  int totalPlayedStage = 0;
  int currentRandomStep = 0;
  int lastReceivedRewardStage = 0;
  int maxStage = 0;
  bool unlockedRandomGift = false;
  bool useFreeContinue = false;
  std::int64_t lastSpinTime = 0;
  std::int64_t firstLaunchTime = 0;
  std::int64_t lastWatchAdsShop = 0;
  std::vector<MatchRecordPtr> matchRecords;
  std::map<PowerupType, int> powerupQuantities;
  std::map<PowerupType, bool> powerupUnlocked;

  static constexpr const char* kSavedKey = "TD_UserData";
  // Beside the settings file, the first stored profile text that could not be read in full; later
  // ones go to "TD_UserData.corrupt.1", ".2", ...
  static constexpr const char* kCorruptFileName = "TD_UserData.corrupt";

  // A new player's profile, created now by the device clock.
  UserData();

  // The stored profile, or a new one when nothing is stored yet (which is not stored until Save).
  static std::shared_ptr<UserData> LoadOrCreate(Engine::Settings& settings);
  static std::shared_ptr<UserData> LoadOrCreate();

  // Writes the profile under kSavedKey and the settings to disk; false when the write failed
  // (the settings have logged why). Fires ProfileSavedSignal, so the screens showing the profile
  // follow the change.
  bool Save(Engine::Settings& settings) const;
  bool Save() const;

  // The first record of the match that can be resumed, or nullptr.
  MatchRecordPtr PlayingMatchRecord() const;

 private:
  // Stored text that could not be read nor kept aside: it must reach a file before Save may
  // overwrite it.
  mutable std::optional<std::string> _storedTextNotKeptAside;
};

}  // namespace Tundrel
