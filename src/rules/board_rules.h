#pragma once

#include "core/request.h"
#include "core/request_handler.h"
#include "rules/tile.h"

namespace Tundrel {

// Pops a group: its cells are emptied and its score follows.
class DestroyTilesCommand : public GameCore::Command {
 public:
  TileList tiles;
  TilePtr mainTile;

  DestroyTilesCommand() = default;
  DestroyTilesCommand(TileList tiles, TilePtr mainTile) : tiles(std::move(tiles)), mainTile(std::move(mainTile)) {}
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Lets tiles fall into the gaps below them, then closes empty columns towards the left.
class CheckShiftTilesCommand : public GameCore::Command {
 public:
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Adds points to the match score.
class UpdateScoreCommand : public GameCore::Command {
 public:
  int score = 0;

  UpdateScoreCommand() = default;
  explicit UpdateScoreCommand(int score) : score(score) {}
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Empties the group's cells (only cells that still hold the group's own tiles), enqueues the
// group's score and the stage-clear check, and tells the presentation.
class DestroyTilesCommandExecutor : public GameCore::CommandExecutor<DestroyTilesCommand> {
 protected:
  bool Execute(DestroyTilesCommand& command) override;
};

// Gravity, then column closing; emits one MoveTilesEvent for each that moved a tile.
class CheckShiftTilesCommandExecutor : public GameCore::CommandExecutor<CheckShiftTilesCommand> {
 protected:
  bool Execute(CheckShiftTilesCommand& command) override;
};

// Adds the points to the match score and shows the count going up. Never refuses.
class UpdateScoreCommandExecutor : public GameCore::CommandExecutor<UpdateScoreCommand> {
 protected:
  bool Execute(UpdateScoreCommand& command) override;
};

}  // namespace Tundrel
