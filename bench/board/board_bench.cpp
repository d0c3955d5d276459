// The game screen's busiest moments at 1080 x 1920 on the software renderer, frame by frame: the
// fall-in of a new board, a 40-tile pop with its flying scores and caption, and the bonus with 14
// tiles left. Each benchmark iteration plays the whole moment; the counters give the median and
// the worst CPU time of one frame (this thread's CPU clock), and the idle board's heap
// allocations per frame.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/game_scenes.h"
#include "core/locator.h"
#include "core/runner.h"
#include "core/screen/camera_auto_size.h"
#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/application.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "game_screen/main_game_board.h"
#include "game_screen/main_game_controller.h"
#include "game_screen/ui_controller.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer_config.h"
#include "profile/user_data.h"
#include "rules/events.h"
#include "rules/level_config.h"
#include "rules/new_game.h"
#include "rules/tap_rules.h"
#include "support/alloc_counter.h"

namespace {

using namespace Tundrel;

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The game screen as the app builds it, on a headless 1080 x 1920 software renderer, with a fresh
// profile in a temporary data folder and the shipped level configuration.
class GameScreen {
 public:
  GameScreen() {
    Engine::Log::SetStderr(false);
    _dataDir = std::filesystem::temp_directory_path() / "tundrel-board-bench";
    std::filesystem::create_directories(_dataDir);
    Engine::Files::SetDataDir(_dataDir);
    Engine::Files::SetAssetsDir(TUNDREL_BUILD_ASSETS_DIR);
    std::filesystem::remove(_dataDir / MainGameController::kSaveFileName);
    Engine::FrameLoop::Main().Reset();
    GameCore::Runner::Reset();
    GameCore::Runner::InitRunner();
    GameCore::SignalHub::ClearAll();
    GameCore::SignalHub::ScheduleDelivery();
    GameCore::Locator<LevelConfig>::Set(std::make_shared<LevelConfig>(
        LevelConfig::Load(std::filesystem::path(TUNDREL_BUILD_ASSETS_DIR) / LevelConfig::kAssetPath)));
    auto profile = std::make_shared<UserData>();
    profile->isSingleTap = true;
    GameCore::Locator<UserData>::Set(profile);

    Engine::ApplicationOptions options;
    options.headless = true;
    options.drawEveryFrame = true;  // the frames drawn are what is measured
    options.width = 1080;
    options.height = 1920;
    options.assetsDir = TUNDREL_BUILD_ASSETS_DIR;
    std::string error;
    app = Engine::Application::Create(options, Engine::FrameLoop::Main(), error);
    if (!app) return;
    kit = std::make_unique<SceneKit>(SceneKit{*app, UiKit(app->Sprites()), LoadBoardAssets(app->Sprites()), {}, {}, {}});
    app->Scenes().Register("Bench", [this](Engine::Scene& scene) {
      AddCameraAndBackground(scene, *kit);
      controller = &BuildGameScreen(scene, *kit);
    });
    app->Scenes().LoadSceneNow("Bench");
  }
  ~GameScreen() {
    app.reset();
    kit.reset();
    GameCore::SignalHub::ClearAll();
    GameCore::Runner::Reset();
    Engine::FrameLoop::Main().Reset();
    GameCore::Locator<UserData>::Set(nullptr);
    std::filesystem::remove_all(_dataDir);
  }

  // Frame CPU times until the board is idle again.
  std::vector<double> PlayUntilIdle() {
    std::vector<double> frames;
    while (controller->Busy() || controller->LockTouch()) {
      const double start = ThreadMilliseconds();
      app->RunFrame(1.0f / 60);
      frames.push_back(ThreadMilliseconds() - start);
    }
    return frames;
  }
  void Settle() {
    PlayUntilIdle();
    for (int i = 0; i < 200; ++i) app->RunFrame(1.0f / 60);  // captions, floating scores, bursts end
  }
  MainGameData& Match() { return controller->Hub().GameData(); }

  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<SceneKit> kit;
  MainGameController* controller = nullptr;

 private:
  std::filesystem::path _dataDir;
};

void Report(benchmark::State& state, std::vector<double> frames) {
  if (frames.empty()) return;
  std::sort(frames.begin(), frames.end());
  state.counters["median_ms"] = frames[frames.size() / 2];
  state.counters["worst_ms"] = frames.back();
  state.counters["frames"] = static_cast<double>(frames.size());
}

// Puts a board with the given colours (text rows, top row first) on the match and draws it.
void UseBoard(GameScreen& screen, const std::vector<std::string>& rows) {
  MainGameData& match = screen.Match();
  for (auto& column : match.tiles) column.fill(nullptr);
  int id = 0;
  const int height = static_cast<int>(rows.size());
  for (int col = 0; col < 10; ++col) {
    for (int row = 0; row < height; ++row) {
      const std::string& text = rows[static_cast<std::size_t>(height - 1 - row)];
      const char colour = col < static_cast<int>(text.size()) ? text[static_cast<std::size_t>(col)] : '.';
      if (colour == '.') continue;
      auto tile = std::make_shared<Tile>(id++, colour - '0');
      tile->pos = TilePos(col, row);
      match.tiles[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = tile;
    }
  }
  screen.controller->Hub().AddEvent(std::make_shared<UpdateBoardEvent>());
  screen.Settle();
}

// Plays one busy moment per iteration: `prepare` sets the board up (not timed), `start` sets the
// moment off; frames are timed until the board is idle and `tail` frames more (effects that
// outlive the animation queue, as captions and flying scores do).
void PlayMoment(benchmark::State& state, const std::function<void(GameScreen&)>& prepare,
                const std::function<void(GameScreen&)>& start, int tail) {
  GameScreen screen;
  if (!screen.app) {
    state.SkipWithError("headless drawing is not available");
    return;
  }
  screen.Settle();
  std::vector<double> frames;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(screen);
    state.ResumeTiming();
    start(screen);
    std::vector<double> moment = screen.PlayUntilIdle();
    for (int i = 0; i < tail; ++i) {
      const double begin = ThreadMilliseconds();
      screen.app->RunFrame(1.0f / 60);
      moment.push_back(ThreadMilliseconds() - begin);
    }
    frames.insert(frames.end(), moment.begin(), moment.end());
  }
  Report(state, frames);
}

void BM_FallIn(benchmark::State& state) {
  PlayMoment(
      state, [](GameScreen&) {},
      [](GameScreen& screen) { screen.controller->Hub().AddEvent(std::make_shared<NewGameEvent>()); }, 0);
}
BENCHMARK(BM_FallIn)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FortyTilePop(benchmark::State& state) {
  PlayMoment(
      state,
      [](GameScreen& screen) {
        // Four rows of one colour under rows that keep pairs, so the stage goes on after the pop.
        UseBoard(screen, {"1122334411", "2233441122", "3344112233", "4411223344", "1122334411", "2233441122",
                          "0000000000", "0000000000", "0000000000", "0000000000"});
      },
      [](GameScreen& screen) { screen.controller->Hub().Process(std::make_shared<TapOnTileAction>(TilePos(0, 0))); },
      150);
}
BENCHMARK(BM_FortyTilePop)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BonusWithFourteenLeft(benchmark::State& state) {
  PlayMoment(
      state, [](GameScreen& screen) { UseBoard(screen, {"0123", "0123401234"}); },
      [](GameScreen& screen) {
        auto bonus = std::make_shared<CalculateBonusScoreEvent>();
        for (int col = 0; col < 10; ++col) {
          for (int row = 0; row < 10; ++row) {
            if (TilePtr tile = screen.Match().TileAt(col, row)) bonus->remainTiles.push_back(tile);
          }
        }
        screen.controller->Hub().AddEvent(bonus);
      },
      0);
}
BENCHMARK(BM_BonusWithFourteenLeft)->Unit(benchmark::kMillisecond)->Iterations(3);

// The idle board: no frame allocates (frames are not even drawn while nothing changes).
void BM_IdleBoardFrame(benchmark::State& state) {
  GameScreen screen;
  if (!screen.app) {
    state.SkipWithError("headless drawing is not available");
    return;
  }
  screen.Settle();
  const AllocCounter::Scope allocations;
  long long frames = 0;
  for (auto _ : state) {
    screen.app->RunFrame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Made()) / static_cast<double>(frames);
}
BENCHMARK(BM_IdleBoardFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
