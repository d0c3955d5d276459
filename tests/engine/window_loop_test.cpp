#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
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
  loop.Reset();
  ApplicationOptions options;
  options.vsync = false;
  options.assetsDir = TUNDREL_BUILD_ASSETS_DIR;
  std::string error;
  auto app = Application::Create(options, loop, error);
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

}  // namespace
}  // namespace Engine
