#include "rules/powerup_rules.h"

#include <algorithm>
#include <memory>

#include "engine/base/random.h"
#include "rules/board_rules.h"
#include "rules/check_requests.h"
#include "rules/events.h"
#include "rules/game_utils.h"
#include "profile/powerup_type.h"
#include "rules/rules_context.h"

namespace Tundrel {

namespace {

// A rocket or a bomb scores this much, however many tiles it removes.
constexpr int kPowerupScore = 20;

// The game screen arms only a powerup in stock, but a tutorial, a stale button or a script can
// still ask for one that has none: that use is refused rather than taking the stock below 0.
bool InStock(PowerupType type) {
  const UserData& user = Profile();
  const auto stock = user.powerupQuantities.find(type);
  return stock != user.powerupQuantities.end() && stock->second > 0;
}

// Takes one unit of a powerup that InStock has found.
void SpendPowerup(PowerupType type) {
  UserData& user = Profile();
  --user.powerupQuantities[type];
  user.Save();
}

void EnqueueBoardChecks(GameCore::IDataSource& hub) {
  hub.Enqueue(std::make_shared<UpdateScoreCommand>(kPowerupScore));
  hub.Enqueue(std::make_shared<CheckShiftTilesCommand>());
  hub.Enqueue(std::make_shared<CheckStageClearAction>());
  hub.Enqueue(std::make_shared<CheckEndStateAction>());
}

}  // namespace

bool ChangeColorPowerupCommandExecutor::Execute(ChangeColorPowerupCommand& command) {
  GameCore::IDataSource& hub = DataSource();
  TilePtr tile = MatchData(hub).TileAt(command.pos);
  // Only the five colours exist; another value would make the board impossible to draw or save.
  if (tile == nullptr || command.newTypeId < 0 || command.newTypeId >= MainGameData::kTileTypeCount) return false;
  if (!InStock(PowerupType::ChangeColor)) return false;
  tile->typeId = command.newTypeId;
  SpendPowerup(PowerupType::ChangeColor);
  auto changed = std::make_shared<ChangeColorPowerupEvent>();
  changed->tile = std::move(tile);
  hub.AddEvent(std::move(changed));
  hub.AddEvent(std::make_shared<UpdatePowerupStateEvent>());
  // A new colour can leave the board without a pair: the stage then ends as after a pop.
  hub.Enqueue(std::make_shared<CheckEndStateAction>());
  return true;
}

bool ShuffleBoardPowerupCommandExecutor::Execute(ShuffleBoardPowerupCommand& command) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  if (data.TileAt(command.pos) == nullptr || !InStock(PowerupType::Shuffle)) return false;

  std::array<TileList, MainGameData::kTileTypeCount> groups;
  FilledBoard filledBoard{};
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      const TilePtr& tile = data.tiles[col][row];
      if (tile == nullptr) {
        filledBoard[col][row] = 1;
      } else {
        groups[static_cast<std::size_t>(tile->typeId)].push_back(tile);
      }
    }
  }
  std::vector<int> types;
  for (int typeId = 0; typeId < MainGameData::kTileTypeCount; ++typeId) {
    if (!groups[static_cast<std::size_t>(typeId)].empty()) types.push_back(typeId);
  }
  while (!types.empty()) {
    const int k = Engine::Random::Range(0, static_cast<int>(types.size()));
    TileList& group = groups[static_cast<std::size_t>(types[static_cast<std::size_t>(k)])];
    const int size = static_cast<int>(group.size());
    // Runs of 2 to 9 tiles of one colour, shorter only when the colour has fewer left.
    const int run = Engine::Random::Range(std::min(2, size), std::min(10, size));
    for (int i = 0; i < run; ++i) {
      TilePtr tile = std::move(group.back());
      group.pop_back();
      FillTile(data.tiles, filledBoard, tile);
    }
    if (group.empty()) types.erase(types.begin() + k);
  }

  SpendPowerup(PowerupType::Shuffle);
  hub.AddEvent(std::make_shared<ShuffleBoardPowerupEvent>());
  hub.AddEvent(std::make_shared<UpdatePowerupStateEvent>());
  // So can a shuffle; the stage then ends as after a pop.
  hub.Enqueue(std::make_shared<CheckEndStateAction>());
  return true;
}

void ShuffleBoardPowerupCommandExecutor::FillTile(MainGameData::Board& tiles, FilledBoard& filledBoard,
                                                  const TilePtr& tile) {
  for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
    for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
      if (filledBoard[col][row] != 0) continue;
      tiles[col][row] = tile;
      tile->pos = TilePos(col, row);
      filledBoard[col][row] = 1;
      return;
    }
  }
}

bool RocketPowerupCommandExecutor::Execute(RocketPowerupCommand& command) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  if (data.TileAt(command.pos) == nullptr || !InStock(PowerupType::Rocket)) return false;
  TileList removed;
  for (TilePtr& cell : data.tiles[command.pos.col]) {
    if (cell != nullptr) removed.push_back(std::exchange(cell, nullptr));
  }
  SpendPowerup(PowerupType::Rocket);
  auto rocket = std::make_shared<RocketPowerupEvent>();
  rocket->tiles = std::move(removed);
  rocket->score = kPowerupScore;
  hub.AddEvent(std::move(rocket));
  hub.AddEvent(std::make_shared<UpdatePowerupStateEvent>());
  EnqueueBoardChecks(hub);
  return true;
}

bool BombPowerupCommandExecutor::Execute(BombPowerupCommand& command) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  TilePtr mainTile = data.TileAt(command.pos);
  if (mainTile == nullptr || !InStock(PowerupType::Bomb)) return false;
  TileList removed;
  for (int col = command.pos.col - 1; col <= command.pos.col + 1; ++col) {
    for (int row = command.pos.row - 1; row <= command.pos.row + 1; ++row) {
      if (!GameUtils::IsValidIndex(col, row) || data.tiles[col][row] == nullptr) continue;
      removed.push_back(std::exchange(data.tiles[col][row], nullptr));
    }
  }
  SpendPowerup(PowerupType::Bomb);
  auto bomb = std::make_shared<BombPowerupEvent>();
  bomb->mainTile = std::move(mainTile);
  bomb->tiles = std::move(removed);
  bomb->score = kPowerupScore;
  hub.AddEvent(std::move(bomb));
  hub.AddEvent(std::make_shared<UpdatePowerupStateEvent>());
  EnqueueBoardChecks(hub);
  return true;
}

bool GiveTutorialPowerupActionExecutor::Execute(GiveTutorialPowerupAction& request) {
  if (request.type == PowerupType::None || InStock(request.type)) return false;
  UserData& user = Profile();
  // Set rather than added, so a count below 0 read from an edited profile also ends at one unit.
  user.powerupQuantities[request.type] = 1;
  user.Save();
  return true;
}

}  // namespace Tundrel
