// Kill test of one turn's stored files: a scripted match (pops, every powerup, stage ends, the
// gift unlock) is played in a child process that stops dead after its Nth file write, for every N
// until it finishes. After each stop, what the next start reads back (the journal of a cut-short
// save finished first) must be exactly what the disk held after some whole turn of the
// uninterrupted match: the profile and the match file never disagree, so nothing spent, won or
// reached is lost or counted twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_hub.h"
#include "core/locator.h"
#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/base/write_batch.h"
#include "rules/match_rules.h"
#include "rules/new_game.h"
#include "rules/powerup_rules.h"
#include "rules/tap_rules.h"
#include "rules_fixture.h"

namespace Tundrel {
namespace {

namespace fs = std::filesystem;

constexpr int kStopped = 137;
constexpr int kTurns = 200;

// What a start reads back from the data folder: the stored profile text and the match file.
using StoredState = std::pair<std::string, std::string>;

StoredState ReadBack(const fs::path& dataDir) {
  Engine::Settings settings(dataDir / "settings.json");  // finishes a cut-short save first
  const std::optional<std::string> match = Engine::Files::ReadAll(dataDir / "SaveGame.data");
  return {settings.GetString(UserData::kSavedKey, "<no profile>"), match.value_or("<no match>")};
}

// The first cell of a group of two or more, or none.
std::optional<TilePos> FindGroup(const MainGameData& data) {
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      const TilePtr tile = data.TileAt(col, row);
      if (tile == nullptr) continue;
      for (const TilePtr& next : {data.TileAt(col + 1, row), data.TileAt(col, row + 1)}) {
        if (next != nullptr && next->typeId == tile->typeId) return TilePos(col, row);
      }
    }
  }
  return std::nullopt;
}

// The request of one scripted turn: now and then a powerup on the bottom-left tile, otherwise a
// pop of the first group.
std::shared_ptr<GameCore::IRequest> NextTurn(const MainGameData& data, int turn) {
  const TilePos corner(0, 0);
  if (data.TileAt(corner) != nullptr) {
    if (turn % 9 == 2) return std::make_shared<RocketPowerupCommand>(TilePos(1, 0));
    if (turn % 9 == 4) return std::make_shared<BombPowerupCommand>(corner);
    if (turn % 9 == 6) return std::make_shared<ChangeColorPowerupCommand>(corner, (data.TileAt(corner)->typeId + 1) % 5);
    if (turn % 9 == 8) return std::make_shared<ShuffleBoardPowerupCommand>(corner);
  }
  const std::optional<TilePos> group = FindGroup(data);
  if (!group) return nullptr;
  return std::make_shared<TapOnTileAction>(*group);
}

// Plays the scripted match in the data folder; with a record file, appends what the disk holds
// after every turn. Stops the process after `stopAfterWrites` writes when that is above 0.
[[noreturn]] void PlayScriptedMatch(const fs::path& dataDir, int stopAfterWrites, const fs::path& record) {
  Engine::Log::SetStderr(false);
  Engine::Clock::Device().Freeze(1'700'000'000);
  Engine::Random::Seed(11);
  Engine::Files::SetDataDir(dataDir);
  Engine::Settings::ResetStored();
  auto user = UserData::LoadOrCreate();
  user->isSingleTap = true;
  auto config = Testing::MakeTestConfig();
  config->randomRewardConfig.stageUnlock = 1;
  config->randomRewardConfig.requireEndTurn = 3;
  config->randomRewardConfig.ratePerStage = 1.0f;
  // Two stages to clear, and a third that no board can: the match ends lost.
  config->targetPoints = {1000, 2000, 1'000'000};
  GameCore::Locator<UserData>::Set(user);
  GameCore::Locator<LevelConfig>::Set(config);
  GameCore::GameHub<MainGameData> hub;
  RegisterMatchRules(hub);
  EnqueueMatchEndTurnRequests(hub, SerializerSettings{}, "SaveGame.data");

  std::ofstream out;
  if (!record.empty()) out.open(record);
  const auto note = [&] {
    if (!out.is_open()) return;
    const StoredState state = ReadBack(dataDir);
    out << nlohmann::json::array({state.first, state.second}).dump() << "\n";
  };
  note();
  Engine::Files::StopAfterWrites(stopAfterWrites);
  hub.Process(std::make_shared<NewGameAction>());
  note();
  for (int turn = 0; turn < kTurns && hub.GameData().GetGameState() == GameState::Playing; ++turn) {
    std::shared_ptr<GameCore::IRequest> request = NextTurn(hub.GameData(), turn);
    if (request == nullptr) break;
    hub.Process(std::move(request));
    note();
  }
  out.close();
  ::_exit(0);
}

int RunChild(const fs::path& dataDir, int stopAfterWrites, const fs::path& record = {}) {
  const pid_t child = ::fork();
  if (child == 0) PlayScriptedMatch(dataDir, stopAfterWrites, record);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TurnKill, AStopAtAnyWriteOfATurnLeavesTheStateOfAWholeTurn) {
  // On a memory file system where there is one: the test makes thousands of flushed writes.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  Testing::TempDataDir work(base);
  const fs::path reference = work.Path() / "reference";
  fs::create_directory(reference);
  ASSERT_EQ(RunChild(reference, 0, work.Path() / "turns.jsonl"), 0);

  std::vector<StoredState> turns;
  std::ifstream in(work.Path() / "turns.jsonl");
  for (std::string line; std::getline(in, line);) {
    const nlohmann::json state = nlohmann::json::parse(line);
    turns.emplace_back(state[0].get<std::string>(), state[1].get<std::string>());
  }
  const std::set<StoredState> wholeTurns(turns.begin(), turns.end());
  // The script reaches what the test is about: powerups spent, stages ended, the match lost.
  ASSERT_GT(turns.size(), 30u);
  EXPECT_EQ(turns.back().second, "<no match>") << "the scripted match ends";
  const nlohmann::json last = nlohmann::json::parse(turns.back().first);
  EXPECT_GE(last["maxStage"].get<int>(), 1);
  EXPECT_TRUE(last["unlockedRandomGift"].get<bool>());
  for (const char* powerup : {"ChangeColor", "Shuffle", "Rocket", "Bomb"}) {
    EXPECT_LT(last["powerupQuantities"][powerup].get<int>(), 3) << powerup;
  }

  int stops = 0;
  for (int writes = 1;; ++writes) {
    const fs::path dataDir = work.Path() / ("stop-" + std::to_string(writes));
    fs::create_directory(dataDir);
    const int exitCode = RunChild(dataDir, writes);
    if (exitCode == 0) break;
    ASSERT_EQ(exitCode, kStopped) << "after write " << writes;
    ++stops;
    Engine::Log::Capture quiet;
    const StoredState state = ReadBack(dataDir);
    EXPECT_TRUE(wholeTurns.contains(state)) << "after write " << writes << ":\n" << state.first << "\n" << state.second;
    EXPECT_FALSE(fs::exists(dataDir / Engine::WriteBatch::kJournalName)) << "after write " << writes;
    fs::remove_all(dataDir);
  }
  EXPECT_GT(stops, 60);
  RecordProperty("turns", static_cast<int>(turns.size()) - 1);
  RecordProperty("stops", stops);
}

}  // namespace
}  // namespace Tundrel
