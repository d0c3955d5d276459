/*
 * Sets up what a rules test runs in: a temporary data folder, a profile and a configuration in the
 * Locator slots, and a hub holding the rule handlers and the event recorders. The recorders append
 * to the EventLog that the hub gives its handlers as controller data, so a test calls Process and
 * then reads the log. The data folder, the slots and the signal bindings are shared by the whole
 * process; constructors claim them and destructors give them back.
 */
#include "rules_fixture.h"

#include <stdlib.h>

#include <bitset>

#include "core/locator.h"
#include "engine/base/files.h"
#include "engine/base/settings.h"
#include "rules/events.h"
#include "rules/match_rules.h"
#include "rules/serializer_settings.h"

namespace Tundrel::Testing {

namespace {

// Copying the event under its own class E is what lets Find match by dynamic_cast and Names report
// the real class. The copy still shares its tiles with the board, so the positions are copied
// apart into moves.
template <class E>
class Recorder : public GameCore::EventHandler<E, EventLog> {
 protected:
  void Handle(E& eventData) override {
    EventLog& log = *this->Data();
    log.events.push_back(std::make_shared<E>(eventData));
    if constexpr (std::is_same_v<E, MoveTilesEvent>) {
      // An entry is added even for an event with no tiles, so moves[i] belongs to the i-th
      // MoveTilesEvent as long as both lists are cleared together.
      std::vector<TilePos>& cells = log.moves.emplace_back();
      for (const TilePtr& tile : eventData.tiles) cells.push_back(tile->pos);
    }
  }
};

template <class... E>
void RegisterRecorders(GameCore::GameHub<MainGameData>& hub) {
  (hub.Register(std::make_unique<Recorder<E>>()), ...);
}

}  // namespace

TempDataDir::TempDataDir(const std::filesystem::path& base) {
  // mkdtemp replaces the six X characters in place, so the pattern must be a writable string and
  // _path is taken from it only afterwards.
  std::string pattern = (base / "tundrel-rules-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("could not make a temporary folder");
  _path = pattern;
  Engine::Files::SetDataDir(_path);
  Engine::Settings::ResetStored();
}

TempDataDir::~TempDataDir() {
  Engine::Settings::ResetStored();
  // The error_code overload does not throw when a removal fails; an exception leaving a destructor
  // would end the whole test run.
  std::error_code error;
  std::filesystem::remove_all(_path, error);
}

SignalSpy::SignalSpy() {
  GameCore::SignalHub::Bind(GameCore::Bind(this, &SignalSpy::OnNewStage), true);
  GameCore::SignalHub::Bind(GameCore::Bind(this, &SignalSpy::OnHighScoreUpdated), true);
}

SignalSpy::~SignalSpy() {
  // The bindings made in the constructor were not kept, so equal ones are built from the same
  // object and method to find them. Left bound, they would call a destroyed spy.
  GameCore::SignalHub::Unbind(GameCore::Bind(this, &SignalSpy::OnNewStage));
  GameCore::SignalHub::Unbind(GameCore::Bind(this, &SignalSpy::OnHighScoreUpdated));
  // Nothing delivers queued signals in these tests; drop them so queues do not pile up.
  GameCore::SignalHub::Dispatch();
}

std::vector<std::string> EventLog::Names() const {
  std::vector<std::string> names;
  for (const auto& event : events) {
    // typeid on a reference to a polymorphic object gives its dynamic class, so the names are
    // those of the concrete events and not IGameEvent.
    const GameCore::IGameEvent& recorded = *event;
    names.push_back(GameCore::SimpleTypeName(typeid(recorded)));
  }
  return names;
}

std::shared_ptr<LevelConfig> MakeTestConfig() {
  auto config = std::make_shared<LevelConfig>();
  config->welcomeGiftCoin = 100;
  config->targetPoints = {1000, 2000, 3000};
  // Unlocks begin at stage 100, far beyond what short tests reach; a test that wants one lowers
  // the number on its own config.
  config->repeatedTargetPoints = 1000;
  config->increaseTargetPointsPer10Levels = 100;
  config->stageUnlockChangeColor = 100;
  config->stageUnlockShuffle = 101;
  config->stageUnlockRocket = 102;
  config->stageUnlockBomb = 103;
  config->levelRewardConfigs = {{100, 50, 1, 1}};
  config->repeatedLevelReward = 10;
  config->randomRewardConfig = {100, 0.5f, 3, {10, 20}, 20};
  return config;
}

::testing::AssertionResult BoardIsConsistent(const MainGameData& data) {
  std::bitset<MainGameData::kBoardWidth * MainGameData::kBoardHeight> ids;
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      const TilePtr& tile = data.tiles[col][row];
      if (tile == nullptr) continue;
      if (tile->pos != TilePos(col, row)) {
        return ::testing::AssertionFailure() << "tile " << tile->id << " in cell (" << col << ", " << row
                                             << ") has pos (" << tile->pos.col << ", " << tile->pos.row << ")";
      }
      // The range check must come before the bitset is touched: test throws for a position past
      // the end, and a negative id cast to size_t becomes a huge one.
      if (tile->id < 0 || tile->id >= static_cast<int>(ids.size())) {
        return ::testing::AssertionFailure() << "tile id " << tile->id << " is outside 0-99";
      }
      if (ids.test(static_cast<std::size_t>(tile->id))) return ::testing::AssertionFailure() << "tile id " << tile->id << " twice";
      ids.set(static_cast<std::size_t>(tile->id));
    }
  }
  return ::testing::AssertionSuccess();
}

// An event class left out of this list is not recorded: Find returns nullptr and Names skips it.
void RegisterEventRecorders(GameCore::GameHub<MainGameData>& hub) {
  RegisterRecorders<NewGameEvent, NewStateEvent, UpdateBoardEvent, TapOnTileEvent, DestroyTilesEvent, MoveTilesEvent,
                    UpdateScoreEvent, UpdateScoreDescriptionEvent, UpdateStageEvent, UpdateCoinEvent,
                    UpdatePowerupStateEvent, StageClearEvent, CalculateBonusScoreEvent, EndGameEvent,
                    SelectPowerupEvent, ChangeColorPowerupEvent, ShuffleBoardPowerupEvent, RocketPowerupEvent,
                    BombPowerupEvent, UnlockItemEvent, ShowRandomGiftEvent, ShowChestEvent, ChangeColorTutorialEvent,
                    GenericTutorialEvent, UpdateMatchRecordEvent>(hub);
}

RulesTest::RulesTest() : user(std::make_shared<UserData>()), config(MakeTestConfig()), log(std::make_shared<EventLog>()) {
  GameCore::Locator<UserData>::Set(user);
  GameCore::Locator<LevelConfig>::Set(config);
  hub.SetControllerData(log);
  log->SetGameData(hub.GameDataPtr());
  RegisterMatchRules(hub);
  tapExecutor.Initialize(hub);
  RegisterEventRecorders(hub);
  Data().SetGameState(GameState::Playing);
}

RulesTest::~RulesTest() {
  // Emptying the slots keeps the next test from finding this test's profile or configuration.
  GameCore::Locator<UserData>::Set(nullptr);
  GameCore::Locator<LevelConfig>::Set(nullptr);
}

// The name must match the one in SaveFile(), or tests would look at a file the save does not
// write.
void RulesTest::AddEndTurnRequests() { EnqueueMatchEndTurnRequests(hub, SerializerSettings{}, "SaveGame.data"); }

}  // namespace Tundrel::Testing
