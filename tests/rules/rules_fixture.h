#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/event_handler.h"
#include "core/game_hub.h"
#include "core/signals.h"
#include "core/type_name.h"
#include "engine/base/log.h"
#include "profile/user_data.h"
#include "rules/level_config.h"
#include "rules/main_game_data.h"
#include "rules/tap_rules.h"
#include "board_setup.h"

namespace Tundrel {

inline void PrintTo(const TilePos& pos, std::ostream* out) { *out << "(" << pos.col << ", " << pos.row << ")"; }

}  // namespace Tundrel

namespace Tundrel::Testing {

// A fresh persistent data folder for one test, removed afterwards; the stored settings follow it.
class TempDataDir {
 public:
  explicit TempDataDir(const std::filesystem::path& base = std::filesystem::temp_directory_path());
  ~TempDataDir();
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// The controller data of the tests: every event the rules emit, copied in emission order.
class EventLog : public GameCore::IControllerData {
 public:
  std::shared_ptr<GameCore::IGameData> GameData() const override { return gameData; }
  void SetGameData(std::shared_ptr<GameCore::IGameData> data) override { gameData = std::move(data); }
  void Initialize(GameCore::IDataSource&) override {}

  std::vector<std::string> Names() const;
  // The index-th recorded event of class E (0 is the first of that class), or nullptr.
  template <class E>
  const E* Find(std::size_t index = 0) const {
    for (const auto& event : events) {
      if (const auto* typed = dynamic_cast<const E*>(event.get()); typed && index-- == 0) return typed;
    }
    return nullptr;
  }
  template <class E>
  int Count() const {
    int count = 0;
    for (const auto& event : events) count += dynamic_cast<const E*>(event.get()) != nullptr;
    return count;
  }

  std::shared_ptr<GameCore::IGameData> gameData;
  std::vector<std::shared_ptr<GameCore::IGameEvent>> events;
  // The cells of the moved tiles of each MoveTilesEvent as they were when it was emitted; later
  // requests of the same call may move the same tiles again.
  std::vector<std::vector<TilePos>> moves;
};

// Hears the signals the rules fire, at once, while it lives.
class SignalSpy {
 public:
  SignalSpy();
  ~SignalSpy();
  SignalSpy(const SignalSpy&) = delete;
  SignalSpy& operator=(const SignalSpy&) = delete;

  std::vector<int> newStages;
  int highScoreUpdates = 0;

 private:
  void OnNewStage(const NewStageSignal& signal) { newStages.push_back(signal.stage); }
  void OnHighScoreUpdated(const HighScoreUpdatedSignal&) { ++highScoreUpdates; }
};

// A level configuration whose unlocks, chests and gifts stay out of the way unless a test moves
// them: targets 1000, 2000, 3000, then +1000 per stage.
std::shared_ptr<LevelConfig> MakeTestConfig();

// Every occupied cell's tile has pos equal to the cell, and every tile id is one of 0-99, once.
::testing::AssertionResult BoardIsConsistent(const MainGameData& data);

// A hub with every rule handler and a recorder for every event, a profile and a configuration in
// their slots, and a data folder of its own. The match starts empty, in state Playing.
class RulesTest : public ::testing::Test {
 protected:
  RulesTest();
  ~RulesTest() override;

  MainGameData& Data() { return hub.GameData(); }
  GameCore::Result Process(std::shared_ptr<GameCore::IRequest> request) { return hub.Process(std::move(request)); }
  // The end-turn requests the game screen adds: random gift check, save, board log.
  void AddEndTurnRequests();
  std::filesystem::path SaveFile() const { return dataDir.Path() / "SaveGame.data"; }

  // Keeps the board log of every changing turn off stderr; tests look at it with their own capture.
  Engine::Log::Capture quietLog;
  TempDataDir dataDir;
  std::shared_ptr<UserData> user;
  std::shared_ptr<LevelConfig> config;
  std::shared_ptr<EventLog> log;
  GameCore::GameHub<MainGameData> hub;
  // Not registered: it only finds groups on the hub's board for the tests.
  TapOnTileActionExecutor tapExecutor;
};

// Registers a recorder for every event class.
void RegisterEventRecorders(GameCore::GameHub<MainGameData>& hub);

}  // namespace Tundrel::Testing
