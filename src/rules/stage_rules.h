#pragma once

#include "core/request.h"
#include "core/request_handler.h"
#include "rules/check_requests.h"
#include "profile/powerup_type.h"
#include "rules/tile.h"

namespace Tundrel {

class MainGameData;

// Ends the stage: pays the bonus for few remaining tiles, then starts the next stage or loses.
class CalculateBonusScoreCommand : public GameCore::Command {
 public:
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Sets up a stage on a fresh board: the next one (advanceStage) or the current one again when the
// player continues a lost stage.
class NewStateCommand : public GameCore::Command {
 public:
  bool advanceStage = true;

  NewStateCommand() = default;
  explicit NewStateCommand(bool advanceStage) : advanceStage(advanceStage) {}
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Marks the stage cleared the first time the score reaches its target.
class CheckStageClearActionExecutor : public GameCore::ActionExecutor<CheckStageClearAction> {
 protected:
  bool Execute(CheckStageClearAction& request) override;
};

// Ends the stage when no two same-coloured tiles touch along an edge (an empty board included).
class CheckEndStateActionExecutor : public GameCore::ActionExecutor<CheckEndStateAction> {
 public:
  // Whether (col, row) holds a tile of colour typeId; false off the board and for an empty cell.
  static bool IsSameType(const MainGameData& gameData, int typeId, int col, int row);

 protected:
  bool Execute(CheckEndStateAction& request) override;
};

// Adds 2000 - 20 x n x n for n remaining tiles (when positive), then advances or ends the match;
// a lost match with a new best score stores it and fires HighScoreUpdatedSignal.
class CalculateBonusScoreCommandExecutor : public GameCore::CommandExecutor<CalculateBonusScoreCommand> {
 public:
  // The bonus for n tiles left on the board; 0 from ten tiles on.
  static int BonusFor(int remainingTiles);

 protected:
  bool Execute(CalculateBonusScoreCommand& command) override;
};

// Begins a stage: state Playing, the unlock choice, a new board (the change-colour teaching
// board when that powerup unlocks), the stage events and the chest check; saves the profile.
class LevelConfig;
class UserData;

// The powerup that stage `stage` introduces and the player has not unlocked yet, or None.
PowerupType PendingUnlockAt(const UserData& user, const LevelConfig& config, int stage);

class NewStateCommandExecutor : public GameCore::CommandExecutor<NewStateCommand> {
 public:
  // Counts the stage begun and answers the powerup that unlocks at the current stage, or None.
  PowerupType GetUnlockPowerupType();
  // A fixed board on which changing the one colour-4 tile at (5, 3) joins two blocks of six.
  void GenerateChangeColorTutorialBoard();
  void AddUnlockItemEvent(PowerupType unlockType);

 protected:
  bool Execute(NewStateCommand& command) override;
};

}  // namespace Tundrel
