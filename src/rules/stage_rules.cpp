/*
 * Carries a match from one stage to the next. The clear check marks the stage once the score
 * reaches its target, while the end check looks for a remaining pair and, finding none, queues the
 * bonus command. That command settles the score and either queues NewStateCommand for the next
 * stage or ends the match. The steps share the match data and the player's profile, and report
 * what happened through events added to the hub.
 */
#include "rules/stage_rules.h"

#include <algorithm>
#include <memory>

#include "core/signals.h"
#include "engine/base/random.h"
#include "engine/base/saturating.h"
#include "rules/events.h"
#include "rules/game_utils.h"
#include "rules/gift_checks.h"
#include "rules/main_game_data.h"
#include "rules/rules_context.h"

namespace Tundrel {

namespace {

constexpr int kFullBonus = 2000;

// Takes a tile out of the list and puts it into a cell.
void AddTile(MainGameData& data, TileList& remaining, TileList::iterator tile, int c, int r) {
  // The pointer is copied before erase, which invalidates the iterator and drops the list's hold
  // on the tile.
  TilePtr placed = *tile;
  remaining.erase(tile);
  placed->pos = TilePos(c, r);
  data.tiles[c][r] = std::move(placed);
}

}  // namespace

bool CheckStageClearActionExecutor::Execute(CheckStageClearAction&) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  // isStageClear works as a latch: the event goes out once per stage, until NewStateCommand resets
  // the flag.
  if (data.isStageClear) return true;
  if (data.score < Config().GetTargetPoint(data.stage)) return true;
  data.isStageClear = true;
  auto cleared = std::make_shared<StageClearEvent>();
  cleared->show = true;
  cleared->anim = true;
  hub.AddEvent(std::move(cleared));
  return true;
}

bool CheckEndStateActionExecutor::IsSameType(const MainGameData& gameData, int typeId, int col, int row) {
  // The bounds test comes first, so callers can pass neighbours such as column -1.
  if (!GameUtils::IsValidIndex(col, row)) return false;
  const TilePtr& tile = gameData.tiles[col][row];
  return tile != nullptr && tile->typeId == typeId;
}

bool CheckEndStateActionExecutor::Execute(CheckEndStateAction&) {
  GameCore::IDataSource& hub = DataSource();
  const MainGameData& data = MatchData(hub);
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      const TilePtr& tile = data.tiles[col][row];
      if (tile == nullptr) continue;
      const int typeId = tile->typeId;
      if (IsSameType(data, typeId, col - 1, row) || IsSameType(data, typeId, col + 1, row) ||
          IsSameType(data, typeId, col, row - 1) || IsSameType(data, typeId, col, row + 1)) {
        return true;
      }
    }
  }
  hub.Enqueue(std::make_shared<CalculateBonusScoreCommand>());
  return true;
}

int CalculateBonusScoreCommandExecutor::BonusFor(int remainingTiles) {
  int bonus = kFullBonus;
  // The steps 20, 60, 100 and so on add up to 20 n²: three tiles cost 180 and leave 1820, nine
  // cost 1620 and leave 380, ten use up the full 2000.
  for (int k = 0; k < remainingTiles; ++k) bonus -= 20 + 40 * k;
  return std::max(bonus, 0);
}

bool CalculateBonusScoreCommandExecutor::Execute(CalculateBonusScoreCommand&) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  TileList remaining;
  for (const auto& column : data.tiles) {
    for (const TilePtr& tile : column) {
      if (tile != nullptr) remaining.push_back(tile);
    }
  }
  const int bonus = BonusFor(static_cast<int>(remaining.size()));
  const int old = data.score;
  if (bonus >= 1) data.score = Engine::SaturatingAdd(data.score, bonus);
  auto ended = std::make_shared<CalculateBonusScoreEvent>();
  ended->remainTiles = std::move(remaining);
  ended->oldScore = old;
  hub.AddEvent(std::move(ended));

  // This is still the target of the stage just played, since the stage number rises only in
  // NewStateCommand. The bonus is already in the score, so it can lift the player over the target.
  const int target = Config().GetTargetPoint(data.stage);
  if (data.score >= target) {
    hub.Enqueue(std::make_shared<NewStateCommand>(true));
    return true;
  }
  data.SetGameState(GameState::Ended);
  auto lost = std::make_shared<EndGameEvent>();
  lost->score = data.score;
  lost->target = target;
  hub.AddEvent(std::move(lost));
  UserData& user = Profile();
  // This runs only when the match is lost. The profile is updated before the signal, so a listener
  // that reads it finds the new best score.
  if (user.highscore < data.score) {
    user.highscore = data.score;
    user.Save();
    GameCore::SignalHub::Fire(HighScoreUpdatedSignal());
  }
  return true;
}

bool NewStateCommandExecutor::Execute(NewStateCommand& command) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  UserData& user = Profile();
  // Without advanceStage the turn, lastScore and stage keep their values and the same stage gets a
  // new board.
  if (command.advanceStage) {
    data.turn = 0;
    data.lastScore = data.score;
    data.stage = Engine::SaturatingAdd(data.stage, 1);
    GameCore::SignalHub::Fire(NewStageSignal(data.stage));
  }
  data.SetGameState(GameState::Playing);
  data.isStageClear = false;
  user.maxStage = std::max(user.maxStage, data.stage);

  // Must follow the stage increase, because the choice reads data.stage. The call also raises
  // totalPlayedStage, so it may run only once per stage begun.
  const PowerupType unlockType = GetUnlockPowerupType();
  if (unlockType == PowerupType::ChangeColor) {
    GenerateChangeColorTutorialBoard();
  } else {
    GameUtils::RandomTiles(data);
  }
  // A highlight from the stage before would point at tiles that are gone.
  data.selectingTiles.reset();

  auto hideClear = std::make_shared<StageClearEvent>();
  hideClear->show = false;
  hideClear->anim = true;
  hub.AddEvent(std::move(hideClear));
  hub.AddEvent(std::make_shared<NewGameEvent>());
  hub.AddEvent(std::make_shared<UpdateStageEvent>());
  hub.AddEvent(std::make_shared<UpdateMatchRecordEvent>());
  hub.Enqueue(std::make_shared<CheckShowChestAction>());
  AddUnlockItemEvent(unlockType);
  user.Save();
  return true;
}

// A type with no entry in powerupUnlocked counts as still locked. The stage must match exactly, so
// a stage already passed offers nothing. If two powerups share a stage, the earlier test wins:
// with ChangeColor and Shuffle both at stage 5, ChangeColor is answered until it is unlocked.
PowerupType PendingUnlockAt(const UserData& user, const LevelConfig& config, int stage) {
  const auto unlocksNow = [&](PowerupType type, int unlockStage) {
    const auto unlocked = user.powerupUnlocked.find(type);
    return stage == unlockStage && (unlocked == user.powerupUnlocked.end() || !unlocked->second);
  };
  if (unlocksNow(PowerupType::ChangeColor, config.stageUnlockChangeColor)) return PowerupType::ChangeColor;
  if (unlocksNow(PowerupType::Shuffle, config.stageUnlockShuffle)) return PowerupType::Shuffle;
  if (unlocksNow(PowerupType::Rocket, config.stageUnlockRocket)) return PowerupType::Rocket;
  if (unlocksNow(PowerupType::Bomb, config.stageUnlockBomb)) return PowerupType::Bomb;
  return PowerupType::None;
}

PowerupType NewStateCommandExecutor::GetUnlockPowerupType() {
  UserData& user = Profile();
  user.totalPlayedStage = Engine::SaturatingAdd(user.totalPlayedStage, 1);
  return PendingUnlockAt(user, Config(), MatchData(DataSource()).stage);
}

void NewStateCommandExecutor::GenerateChangeColorTutorialBoard() {
  MainGameData& data = MatchData(DataSource());
  TileList remaining = GameUtils::MakeBoardTiles();
  // Emptied first because the last loop skips occupied cells and would leave old tiles in place.
  for (auto& column : data.tiles) column.fill(nullptr);

  const auto addFirst = [&](int c, int r) { AddTile(data, remaining, remaining.begin(), c, r); };
  // Twelve tiles from the front of the list form two blocks, columns 2-4 in rows 2-3 and columns
  // 6-8 in rows 3-4. The last tile goes between them at (5, 3), touching (4, 3) and (6, 3). The
  // lesson needs the twelve to share a colour that the last one lacks.
  for (int row : {2, 3}) {
    for (int col : {2, 3, 4}) addFirst(col, row);
  }
  AddTile(data, remaining, remaining.end() - 1, 5, 3);
  for (int row : {3, 4}) {
    for (int col : {6, 7, 8}) addFirst(col, row);
  }

  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      if (data.tiles[col][row] != nullptr) continue;
      // The upper bound has to be exclusive, as begin() + size is past the end. The list shrinks
      // with each placement, so it must start with at least one tile per cell.
      const int index = Engine::Random::Range(0, static_cast<int>(remaining.size()));
      AddTile(data, remaining, remaining.begin() + index, col, row);
    }
  }
}

void NewStateCommandExecutor::AddUnlockItemEvent(PowerupType unlockType) {
  if (unlockType == PowerupType::None) return;
  GameCore::IDataSource& hub = DataSource();
  auto unlock = std::make_shared<UnlockItemEvent>();
  unlock->type = unlockType;
  hub.AddEvent(std::move(unlock));
  hub.AddEvent(std::make_shared<UpdatePowerupStateEvent>());
}

}  // namespace Tundrel
