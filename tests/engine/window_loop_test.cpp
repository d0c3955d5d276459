#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/frame_loop.h"
#include "engine/render/application.h"

namespace Engine {
namespace {

void PushClick(int x, int y) {
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
  }
}

void PushMotion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  SDL_PushEvent(&event);
}

// A window on the main frame loop, started afresh, without waiting for the display between frames.
std::unique_ptr<Application> OpenWindow(FrameLoop& loop, std::string& error) {
  loop.Reset();
  ApplicationOptions options;
  options.vsync = false;
  options.assetsDir = TUNDREL_BUILD_ASSETS_DIR;
  return Application::Create(options, loop, error);
}

// Ends a run that would otherwise sleep for ever.
Uint32 QuitLater(Uint32, void*) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

// The window loop sleeps when nothing moves; presses still queued in the input must be played
// first, or the second click of a fast double tap waits for the next mouse move.
TEST(WindowLoop, PlaysEveryQueuedClickBeforeSleeping) {
  FrameLoop& loop = FrameLoop::Main();
  std::string error;
  auto app = OpenWindow(loop, error);
  ASSERT_TRUE(app) << error;

  int presses = 0;
  loop.Add(FramePhase::Update, [&] {
    if (app->GetInput().Pointer().down && ++presses == 3) app->Quit();
  });
  // Let the first frames pass and the loop fall asleep before the clicks arrive together.
  SDL_AddTimer(
      100,
      [](Uint32, void*) -> Uint32 {
        PushClick(10, 10);
        PushClick(12, 10);
        PushClick(14, 10);
        return 0;
      },
      nullptr);
  const SDL_TimerID failsafe = SDL_AddTimer(3000, QuitLater, nullptr);
  app->Run();
  SDL_RemoveTimer(failsafe);
  EXPECT_EQ(presses, 3);
  app.reset();
  loop.Reset();
}

// Work that is neither a tween nor a routine wakes the sleeping loop through a wake source: it
// runs frame after frame while unfinished, and a timer of its own fires on time with no input.
TEST(WindowLoop, AWakeSourceRunsUnfinishedWorkAndWakesTheLoopForItsTimer) {
  FrameLoop& loop = FrameLoop::Main();
  std::string error;
  auto app = OpenWindow(loop, error);
  ASSERT_TRUE(app) << error;
  int workLeft = 20;
  std::optional<double> timerAt;
  double firedAt = 0.0;
  const auto started = std::chrono::steady_clock::now();
  double wallAtFire = 0.0;
  loop.Add(FramePhase::Update, [&] {
    if (workLeft > 0 && --workLeft == 0) timerAt = loop.Time() + 0.3;
    if (timerAt && loop.Time() >= *timerAt) {
      firedAt = loop.Time();
      wallAtFire = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
      timerAt.reset();
      app->Quit();
    }
  });
  loop.AddWakeSource([&]() -> std::optional<double> {
    if (workLeft > 0) return loop.Time();
    return timerAt;
  });
  const SDL_TimerID failsafe = SDL_AddTimer(3000, QuitLater, nullptr);
  app->Run();
  SDL_RemoveTimer(failsafe);
  EXPECT_EQ(workLeft, 0) << "the work ran without any input";
  EXPECT_GT(firedAt, 0.3) << "the timer fired, and not before its time";
  EXPECT_LT(wallAtFire, 2.5) << "woken by its time, not by the failsafe";
  app.reset();
  loop.Reset();
}

// Frames begun so far, and when the mouse began to move: the timer thread that moves it reads
// and writes them.
struct StepCounts {
  std::atomic<std::uint64_t> soFar{0};
  std::atomic<std::uint64_t> beforeMoves{0};
};

// A sleeping window loop stays asleep while the mouse moves with its button up: the moves run no
// frame step, and the quit that ends the run runs one.
TEST(WindowLoop, TheRestingMouseMovingRunsNoFrame) {
  FrameLoop& loop = FrameLoop::Main();
  std::string error;
  auto app = OpenWindow(loop, error);
  ASSERT_TRUE(app) << error;
  // The moves come a while after the first frame, when the loop has long fallen asleep.
  StepCounts steps;
  SDL_TimerID quit = 0;
  loop.Add(FramePhase::Update, [&] {
    steps.soFar = loop.FrameCount();
    if (quit != 0) return;
    SDL_AddTimer(
        100,
        [](Uint32, void* counts) -> Uint32 {
          auto& steps = *static_cast<StepCounts*>(counts);
          steps.beforeMoves = steps.soFar.load();
          for (int i = 0; i < 200; ++i) PushMotion(100 + i, 300 + i);
          return 0;
        },
        &steps);
    quit = SDL_AddTimer(400, QuitLater, nullptr);
  });
  app->Run();
  SDL_RemoveTimer(quit);
  EXPECT_GT(steps.beforeMoves.load(), 0u);
  EXPECT_EQ(loop.FrameCount(), steps.beforeMoves.load() + 1);
  EXPECT_EQ(app->GetInput().MousePosition(), (Vector2{299, 499}));
  EXPECT_EQ(app->MotionEvents(), 200u);
  app.reset();
  loop.Reset();
}

void PushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  SDL_PushEvent(&event);
}

// A window that the game holds for (it lost the focus) and that the window system exposes again,
// as when it is mapped anew without a window manager, is drawn again at once, by a frame that lets
// no game time pass: it must not stay black until clicked. When the game comes back, the first
// frame is drawn too, though nothing moves on the idle screen.
TEST(WindowLoop, AnExposedWindowIsDrawnAgainWhileTheGameHoldsAndWhenItComesBack) {
  FrameLoop& loop = FrameLoop::Main();
  std::string error;
  auto app = OpenWindow(loop, error);
  ASSERT_TRUE(app) << error;
  // 1 once exposed while held, 2 once back.
  static std::atomic<int> stage;
  stage = 0;
  int drawnWhileHeld = 0;
  // Counted by the loop, read by a timer before the quit's own frame.
  static std::atomic<int> drawnOnceBack;
  static std::atomic<int> drawnBeforeQuit;
  drawnOnceBack = 0;
  drawnBeforeQuit = -1;
  double timeHeld = -1.0;
  bool pushed = false;
  loop.Add(FramePhase::Draw, [&] {
    if (app->InBackground()) {
      if (timeHeld < 0.0) timeHeld = loop.Time();
      EXPECT_EQ(loop.Time(), timeHeld);
      if (stage == 1) ++drawnWhileHeld;
    } else if (stage == 2) {
      ++drawnOnceBack;
    }
    if (pushed) return;
    pushed = true;
    SDL_AddTimer(
        100,
        [](Uint32, void*) -> Uint32 {
          PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
          return 0;
        },
        nullptr);
    SDL_AddTimer(
        200,
        [](Uint32, void*) -> Uint32 {
          stage = 1;
          PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
          PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
          return 0;
        },
        nullptr);
    SDL_AddTimer(
        300,
        [](Uint32, void*) -> Uint32 {
          stage = 2;
          PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
          return 0;
        },
        nullptr);
    SDL_AddTimer(
        500,
        [](Uint32, void*) -> Uint32 {
          drawnBeforeQuit = drawnOnceBack.load();
          return 0;
        },
        nullptr);
  });
  const SDL_TimerID quit = SDL_AddTimer(600, QuitLater, nullptr);
  app->Run();
  SDL_RemoveTimer(quit);
  // Both exposures came in one batch: one frame draws them.
  EXPECT_EQ(drawnWhileHeld, 1);
  EXPECT_GE(drawnBeforeQuit.load(), 1);
  EXPECT_FALSE(app->InBackground());
  app.reset();
  loop.Reset();
}

}  // namespace
}  // namespace Engine
