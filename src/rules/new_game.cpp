#include "rules/new_game.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/base/random.h"
#include "rules/events.h"
#include "rules/game_utils.h"
#include "rules/main_game_data.h"
#include "rules/rules_context.h"

namespace Tundrel {

namespace {

constexpr int kPictureVariants = MainGameData::kTileTypeCount;
// Older records kept when a new match starts; with the new one the list holds at most five.
constexpr std::size_t kKeptOlderRecords = 4;

// A new playing match on a random board; each colour shows one picture variant for the whole match.
std::shared_ptr<MainGameData> NewMatch() {
  auto data = std::make_shared<MainGameData>();
  GameUtils::RandomTiles(*data);
  for (int typeId = 0; typeId < MainGameData::kTileTypeCount; ++typeId) data->sprIndice[typeId] = Engine::Random::Range(0, kPictureVariants);
  data->SetGameState(GameState::Playing);
  return data;
}

void EmitMatchStarted(GameCore::IDataSource& hub, int score) {
  hub.AddEvent(std::make_shared<UpdateScoreEvent>(0, score, true));
  hub.AddEvent(std::make_shared<UpdatePowerupStateEvent>());
  hub.AddEvent(std::make_shared<UpdateStageEvent>());
  hub.AddEvent(std::make_shared<UpdateCoinEvent>());
  hub.AddEvent(std::make_shared<UpdateScoreDescriptionEvent>(0));
  hub.AddEvent(std::make_shared<NewGameEvent>());
}

void StopPlayingRecord(UserData& user) {
  if (MatchRecordPtr playing = user.PlayingMatchRecord()) playing->isPlaying = false;
}

}  // namespace

bool NewGameActionExecutor::Execute(NewGameAction&) {
  UserData& user = Profile();
  GameCore::IDataSource& hub = DataSource();
  hub.ReplaceGameData(NewMatch());
  EmitMatchStarted(hub, 0);

  StopPlayingRecord(user);
  if (user.matchRecords.size() > kKeptOlderRecords) user.matchRecords.resize(kKeptOlderRecords);
  auto record = std::make_shared<MatchRecord>();
  record->isPlaying = true;
  user.matchRecords.push_back(std::move(record));
  std::stable_sort(user.matchRecords.begin(), user.matchRecords.end(),
                   [](const MatchRecordPtr& a, const MatchRecordPtr& b) { return a->score > b->score; });
  user.Save();
  return true;
}

bool NewCustomGameActionExecutor::Execute(NewCustomGameAction& request) {
  if (request.record == nullptr) {
    throw std::logic_error("NewCustomGameAction needs the match record to restart from");
  }
  if (request.price < 0) throw std::logic_error("NewCustomGameAction needs a price of 0 coins or more");
  UserData& user = Profile();
  if (user.coin < request.price) return false;
  // Charged first, so the coin display the start events refresh shows what is left.
  user.coin -= request.price;
  GameCore::IDataSource& hub = DataSource();
  std::shared_ptr<MainGameData> data = NewMatch();
  data->stage = request.record->stage;
  data->score = request.record->score;
  // The stage starts from the record's score, so continuing after losing it keeps that score.
  data->lastScore = data->score;
  const int score = data->score;
  hub.ReplaceGameData(std::move(data));
  EmitMatchStarted(hub, score);

  StopPlayingRecord(user);
  request.record->isPlaying = true;
  user.Save();
  return true;
}

}  // namespace Tundrel
