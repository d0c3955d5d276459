#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/game_hub.h"
#include "core/locator.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "profile/user_data.h"
#include "rules/game_utils.h"
#include "rules/level_config.h"
#include "rules/main_game_data.h"
#include "rules/match_rules.h"
#include "rules/new_game.h"
#include "rules/save_load.h"
#include "rules/tap_rules.h"

#include "board_setup.h"

namespace Tundrel {
namespace {

// A data folder of its own under `base`, removed at the end.
class BenchFolder {
 public:
  explicit BenchFolder(const std::filesystem::path& base) {
    std::string pattern = (base / "tundrel-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder under " + base.string());
    _path = pattern;
    Engine::Files::SetDataDir(_path);
    Engine::Settings::ResetStored();
  }
  ~BenchFolder() {
    Engine::Settings::ResetStored();
    std::error_code error;
    std::filesystem::remove_all(_path, error);
  }

 private:
  std::filesystem::path _path;
};

std::shared_ptr<LevelConfig> BenchConfig() {
  auto config = std::make_shared<LevelConfig>();
  config->targetPoints = {1000, 2000, 3000};
  config->repeatedTargetPoints = 1000;
  config->stageUnlockChangeColor = 1;
  config->stageUnlockShuffle = 2;
  config->stageUnlockRocket = 3;
  config->stageUnlockBomb = 4;
  config->levelRewardConfigs = {{3, 50, 1, 1}};
  config->repeatedLevelReward = 3;
  config->randomRewardConfig = {1, 0.5f, 3, {10, 20}, 20};
  return config;
}

// The game screen's hub with every rule handler and the three end-turn requests, but no
// presentation: events without a handler are dropped, as on a screen that draws nothing.
struct BenchScreen {
  BenchScreen() {
    RegisterMatchRules(hub);
    EnqueueMatchEndTurnRequests(hub, SerializerSettings{}, "SaveGame.data");
    tapExecutor.Initialize(hub);
  }

  GameCore::GameHub<MainGameData> hub;
  // Not registered: finds the group to tap outside the timed call.
  TapOnTileActionExecutor tapExecutor;
};

// One tap that pops a group on a full board: the whole chain (destroy, fall, close, checks,
// score) and the end of turn (gift check, save to the match file, board log). Argument 0 saves to
// the temporary folder on disk, 1 to a memory-backed folder, which leaves out the disk's flush.
void SingleTapPopOnAFullBoard(benchmark::State& state) {
  const std::filesystem::path base = state.range(0) == 0 ? std::filesystem::temp_directory_path() : "/dev/shm";
  if (!std::filesystem::is_directory(base)) {
    state.SkipWithError("no such folder");
    return;
  }
  BenchFolder folder(base);
  Engine::Log::SetStderr(false);
  Engine::Random::Seed(7);
  auto user = std::make_shared<UserData>();
  user->isSingleTap = true;
  GameCore::Locator<UserData>::Set(user);
  GameCore::Locator<LevelConfig>::Set(BenchConfig());
  BenchScreen screen;
  screen.hub.Process(std::make_shared<NewGameAction>());

  for (auto _ : state) {
    state.PauseTiming();
    MainGameData& data = screen.hub.GameData();
    GameUtils::RandomTiles(data);
    data.isStageClear = false;
    data.SetGameState(GameState::Playing);
    data.score = 0;
    TilePos target(-1, -1);
    for (int cell = 0; cell < 100 && target.col < 0; ++cell) {
      if (screen.tapExecutor.GetSelectingTiles(cell / 10, cell % 10)) target = TilePos(cell / 10, cell % 10);
    }
    auto tap = std::make_shared<TapOnTileAction>(target);
    state.ResumeTiming();
    benchmark::DoNotOptimize(screen.hub.Process(std::move(tap)));
  }
  Engine::Log::SetStderr(true);
  GameCore::Locator<UserData>::Set(nullptr);
  GameCore::Locator<LevelConfig>::Set(nullptr);
}
BENCHMARK(SingleTapPopOnAFullBoard)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The flood fill on the worst board: one colour everywhere, so the group is all 100 tiles.
void GetSelectingTilesOnABoardOfOneColour(benchmark::State& state) {
  BenchScreen screen;
  Testing::SetFullBoardOfOneColour(screen.hub.GameData(), 0);
  for (auto _ : state) benchmark::DoNotOptimize(screen.tapExecutor.GetSelectingTiles(4, 4));
}
BENCHMARK(GetSelectingTilesOnABoardOfOneColour)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace Tundrel
