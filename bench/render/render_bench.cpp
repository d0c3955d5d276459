// Steady-state frame cost of the software renderer at 1080 × 1920 with 100 sprites and 20 texts,
// and the heap allocations our code makes per idle frame (operator new, counted here; SDL's own
// buffers grow with malloc and settle after the first frames). With a display (DISPLAY set, e.g.
// under Xvfb), the busiest frame in a window, where every tile moves, on each window renderer:
// CPU per frame of the whole process (a GL rasteriser draws on threads of its own) and resident
// memory; run one renderer per process (--benchmark_filter) for memory figures of its own.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <string>

#include "engine/anim/frame_loop.h"
#include "engine/render/application.h"
#include "engine/scene/camera.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// The counting operator new below hands out malloc'd memory that every delete frees; g++ cannot
// see that the pair matches once both are replaced.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Engine;

const char* const kColours[] = {"red", "yellow", "green", "blue", "purple"};

enum Parts { kBackground = 1, kTiles = 2, kTexts = 4, kAll = 7 };

// A board of 100 cats under a HUD of 20 texts and a panel, as the game screen has; `parts` picks
// which of them are drawn, so each one's share of the frame can be seen.
std::unique_ptr<Application> MakeGameLikeScene(int parts, bool headless = true, int width = 1080, int height = 1920,
                                               RendererKind renderer = RendererKind::Software) {
  ApplicationOptions options;
  options.headless = headless;
  options.drawEveryFrame = true;  // the frames drawn are what is measured
  options.width = width;
  options.height = height;
  options.renderer = renderer;
  options.vsync = false;
  options.assetsDir = TUNDREL_BUILD_ASSETS_DIR;
  std::string error;
  auto app = Application::Create(options, FrameLoop::Main(), error);
  if (!app) return nullptr;
  app->Scenes().Register("Bench", [&app, parts](Scene& scene) {
    scene.CreateObject("Camera").AddComponent<Camera>();
    if ((parts & kBackground) != 0) {
      scene.CreateObject("Background").AddComponent<SpriteRenderer>(app->Sprites().Get("background")).SetSortingOrder(-1);
    }
    GameObject& board = scene.CreateObject("PlayingTiles");
    for (int i = 0; i < ((parts & kTiles) != 0 ? 100 : 0); ++i) {
      const int col = i % 10;
      const int row = i / 10;
      GameObject& tile = board.AddChild("Tile " + std::to_string(i));
      tile.AddComponent<SpriteRenderer>(app->Sprites().Get(std::string("cat_") + kColours[(col + row) % 5] + "_" + std::to_string(i % 5)));
      tile.SetLocalPosition({-4.5f + col, -6.0f + row, 0});
      tile.SetLocalScale(0.75f);
    }
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = canvas.AddChild("panel");
    panel.Rect()->SetSizeDelta({900, 300});
    panel.Rect()->SetAnchoredPosition({0, 700});
    panel.AddComponent<Image>(app->Sprites().Get("panel_card"));
    for (int i = 0; i < ((parts & kTexts) != 0 ? 20 : 0); ++i) {
      GameObject& label = canvas.AddChild("text " + std::to_string(i));
      label.Rect()->SetSizeDelta({500, 80});
      label.Rect()->SetAnchoredPosition({(i % 2 == 0 ? -270.0f : 270.0f), 900.0f - 60.0f * static_cast<float>(i / 2)});
      Text& text = label.AddComponent<Text>("Score " + std::to_string(1000 * i), 48.0f);
      if (i % 4 == 0) text.SetOutline(Color::Black(), 3);
    }
  });
  app->Scenes().LoadSceneNow("Bench");
  return app;
}

void BM_SteadyFrameSoftware1080x1920(benchmark::State& state) {
  FrameLoop::Main().Reset();
  auto app = MakeGameLikeScene(static_cast<int>(state.range(0)));
  if (!app) {
    state.SkipWithError("headless drawing is not available");
    return;
  }
  for (int i = 0; i < 10; ++i) app->RunFrame(1.0f / 60);  // rasterise and render every text once
  const long long before = gAllocations.load();
  long long frames = 0;
  const bool whole = state.range(1) != 0;
  for (auto _ : state) {
    if (whole) app->InvalidateScreen();
    app->RunFrame(1.0f / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / static_cast<double>(frames);
  app.reset();
  FrameLoop::Main().Reset();
}
// First argument, what is drawn: 0 the clear and the HUD panel only; 1 + background; 2 + tiles;
// 4 + texts; 7 everything. Second: 1 draws the whole frame each time (its cost), 0 lets the screen
// updater find that nothing changed (the cost of an idle frame).
BENCHMARK(BM_SteadyFrameSoftware1080x1920)
    ->Args({0, 1})
    ->Args({kBackground, 1})
    ->Args({kTiles, 1})
    ->Args({kTexts, 1})
    ->Args({kAll, 1})
    ->Args({kAll, 0})
    ->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kib = 0;
      status >> kib;
      return kib / 1024.0;
    }
    status.ignore(1 << 12, '\n');
  }
  return 0;
}

// Arguments: renderer (0 software, 1 accelerated), width, height.
void BM_BusiestWindowFrame(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("needs a display: run under Xvfb (see bench/startup/measure_startup.sh)");
    return;
  }
  FrameLoop::Main().Reset();
  const RendererKind kind = state.range(0) == 0 ? RendererKind::Software : RendererKind::Accelerated;
  auto app = MakeGameLikeScene(kAll, false, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)), kind);
  if (!app) {
    state.SkipWithError("no window could be opened");
    return;
  }
  GameObject* board = app->Scenes().Find("PlayingTiles");
  for (int i = 0; i < 10; ++i) app->RunFrame(1.0f / 60);
  const double cpuBefore = ProcessCpuSeconds();
  long long frames = 0;
  for (auto _ : state) {
    // Every tile moves: the whole board is drawn again, as in a shuffle or a stage's fall-in.
    for (std::size_t i = 0; i < board->ChildCount(); ++i) {
      GameObject& tile = board->Child(i);
      const Vector3 at = tile.LocalPosition();
      tile.SetLocalPosition({at.x, at.y + ((frames % 2) == 0 ? 0.05f : -0.05f), 0});
    }
    app->RunFrame(1.0f / 60);
    ++frames;
  }
  state.counters["cpu_ms_per_frame"] = 1000.0 * (ProcessCpuSeconds() - cpuBefore) / static_cast<double>(frames);
  state.counters["rss_mib"] = ResidentMiB();
  state.SetLabel(kind == RendererKind::Software ? "software" : "accelerated");
  app.reset();
  FrameLoop::Main().Reset();
}
BENCHMARK(BM_BusiestWindowFrame)
    ->Args({0, 540, 960})
    ->Args({1, 540, 960})
    ->Args({0, 1080, 1920})
    ->Args({1, 1080, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
