#pragma once

#include <array>

#include "core/request.h"
#include "core/request_handler.h"
#include "rules/main_game_data.h"
#include "profile/powerup_type.h"
#include "rules/tile.h"

namespace Tundrel {

// Repaints the tile at pos with newTypeId.
class ChangeColorPowerupCommand : public GameCore::Command {
 public:
  TilePos pos;
  int newTypeId = 0;

  ChangeColorPowerupCommand() = default;
  ChangeColorPowerupCommand(TilePos pos, int newTypeId) : pos(pos), newTypeId(newTypeId) {}
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Rearranges every tile among the occupied cells; pos is the touched cell.
class ShuffleBoardPowerupCommand : public GameCore::Command {
 public:
  TilePos pos;

  ShuffleBoardPowerupCommand() = default;
  explicit ShuffleBoardPowerupCommand(TilePos pos) : pos(pos) {}
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Clears the column of pos.
class RocketPowerupCommand : public GameCore::Command {
 public:
  TilePos pos;

  RocketPowerupCommand() = default;
  explicit RocketPowerupCommand(TilePos pos) : pos(pos) {}
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Clears the 3 x 3 block centred on pos.
class BombPowerupCommand : public GameCore::Command {
 public:
  TilePos pos;

  BombPowerupCommand() = default;
  explicit BombPowerupCommand(TilePos pos) : pos(pos) {}
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Asks, as a powerup's tutorial starts, for the one unit of `type` the tutorial is finished with
// (its last step is a use); refused when the player still holds one.
class GiveTutorialPowerupAction : public GameCore::Action {
 public:
  PowerupType type = PowerupType::None;

  GiveTutorialPowerupAction() = default;
  explicit GiveTutorialPowerupAction(PowerupType type) : type(type) {}
};

// Each powerup handler refuses a target off the board or on an empty cell (and change colour a
// colour outside 0-4), and any use while the profile holds none of its powerup, changing nothing.
// Otherwise it changes the board, takes one unit of its powerup from the profile and saves it,
// then emits its events; rocket and bomb also enqueue the score and the board checks of a pop.

// Repaints one tile; no score; then the end-of-stage check, as a new colour can leave no pair.
class ChangeColorPowerupCommandExecutor : public GameCore::CommandExecutor<ChangeColorPowerupCommand> {
 protected:
  bool Execute(ChangeColorPowerupCommand& command) override;
};

// Deals the tiles back onto the occupied cells in runs of one colour; no score; then the
// end-of-stage check, as the new order can leave no pair.
class ShuffleBoardPowerupCommandExecutor : public GameCore::CommandExecutor<ShuffleBoardPowerupCommand> {
 public:
  // 1 marks a cell that is taken: already filled by the shuffle, or empty before it began.
  using FilledBoard = std::array<std::array<int, MainGameData::kBoardHeight>, MainGameData::kBoardWidth>;

  // Puts the tile into the first cell still free, scanning rows from the bottom, columns from the
  // left within a row.
  void FillTile(MainGameData::Board& tiles, FilledBoard& filledBoard, const TilePtr& tile);

 protected:
  bool Execute(ShuffleBoardPowerupCommand& command) override;
};

// Clears the target's column, bottom to top, for 20 points.
class RocketPowerupCommandExecutor : public GameCore::CommandExecutor<RocketPowerupCommand> {
 protected:
  bool Execute(RocketPowerupCommand& command) override;
};

// Clears the 3 x 3 block around the target, column by column, for 20 points.
class BombPowerupCommandExecutor : public GameCore::CommandExecutor<BombPowerupCommand> {
 protected:
  bool Execute(BombPowerupCommand& command) override;
};

// Gives a player who holds none of the taught powerup the one unit the tutorial's use spends,
// and saves the profile. A player who still holds one, or a request for no powerup, is refused
// and nothing changes. The match is not touched, so the call neither counts a turn nor saves it.
class GiveTutorialPowerupActionExecutor : public GameCore::ActionExecutor<GiveTutorialPowerupAction> {
 protected:
  bool Execute(GiveTutorialPowerupAction& request) override;
};

}  // namespace Tundrel
