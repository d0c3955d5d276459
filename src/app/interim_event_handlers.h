#pragma once

#include <memory>

#include "core/game_hub_interface.h"

namespace Tundrel {

// Registers on the hub the few presentation reactions the interim game screen needs besides
// drawing: the sound cues of pops, falls, selections, powerups, cleared stages and lost matches;
// a powerup unlocked by a new stage becomes usable (marked in the profile, which is saved); the
// playing match record follows the match's stage and score.
void RegisterInterimEventHandlers(GameCore::IGameHub& hub);

// Copies the match's stage and score into the profile's playing match record, keeps the records
// sorted by score and saves the profile; nothing when no record is playing.
void UpdatePlayingMatchRecord(int stage, int score);

}  // namespace Tundrel
