/*
 * Checks that the application holds game time while its window is minimised, hidden or unfocused,
 * or a phone has put the app in the background, and goes on afterwards. Each test pushes events
 * into SDL's queue, then runs frames by hand, since the state is expected to change within a
 * frame. The fixture records the notices, true for leaving and false for returning, so the tests
 * see repeated notices as well as the final state.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/frame_loop.h"
#include "engine/render/application.h"

namespace Engine {
namespace {

void PushWindowEvent(SDL_WindowEventID id) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = static_cast<Uint8>(id);
  SDL_PushEvent(&event);
}

void PushAppEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

// A window on SDL's dummy driver, stepped by hand with the fixed 1/60 s clock.
class BackgroundTest : public ::testing::Test {
 protected:
  BackgroundTest() {
    FrameLoop::Main().Reset();
    ApplicationOptions options;
    options.vsync = false;
    options.assetsDir = TUNDREL_BUILD_ASSETS_DIR;
    std::string error;
    app = Application::Create(options, FrameLoop::Main(), error);
    if (!app) ADD_FAILURE() << error;
    app->SetOnBackground([this](bool away) { notices.push_back(away); });
  }
  ~BackgroundTest() override {
    // The notice handler writes into notices, which as the later member is destroyed first, so the
    // application goes here while the list still exists.
    app.reset();
    FrameLoop::Main().Reset();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) app->RunFrame(1.0f / 60);
  }

  std::unique_ptr<Application> app;
  std::vector<bool> notices;
};

TEST_F(BackgroundTest, GameTimeHoldsWhileAwayAndGoesOnFromWhereItStopped) {
  int updates = 0;
  FrameLoop::Main().Add(FramePhase::Update, [&] { ++updates; });
  Frames(30);
  // Thirty frames have run by now, so a clock set back to zero would fail the checks as well.
  const double before = FrameLoop::Main().Time();
  const int updatesBefore = updates;

  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frames(120);
  EXPECT_TRUE(app->InBackground());
  EXPECT_EQ(FrameLoop::Main().Time(), before) << "no game time passes while minimised";
  EXPECT_EQ(updates, updatesBefore) << "no frame runs";

  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frames(1);
  EXPECT_FALSE(app->InBackground());
  // One step only: the 120 frames spent away are not caught up, which would give before + 121/60.
  EXPECT_NEAR(FrameLoop::Main().Time(), before + 1.0 / 60, 1e-6);
  EXPECT_EQ(updates, updatesBefore + 1);
  EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

TEST_F(BackgroundTest, ComesBackWhenEveryReasonHasEnded) {
  // Each row: the events that send the game away, then the ones that bring it back; before the
  // last of them it is still away. A window back in view needs no focus event to go on.
  struct Case {
    const char* name;
    std::vector<SDL_WindowEventID> away;
    std::vector<SDL_WindowEventID> back;
  };
  const Case cases[] = {
      {"focus", {SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT_FOCUS_GAINED}},
      {"hidden", {SDL_WINDOWEVENT_HIDDEN}, {SDL_WINDOWEVENT_SHOWN}},
      {"minimised and unfocused, restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_LOST},
       {SDL_WINDOWEVENT_RESTORED}},
      {"hidden and minimised", {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED},
       {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED}},
  };
  for (const Case& c : cases) {
    // The rows share one application, so each relies on the row before having brought it back.
    notices.clear();
    for (const SDL_WindowEventID id : c.away) PushWindowEvent(id);
    Frames(1);
    EXPECT_TRUE(app->InBackground()) << c.name;
    for (std::size_t k = 0; k < c.back.size(); ++k) {
      PushWindowEvent(c.back[k]);
      Frames(1);
      // With two return events it is still away after the first (1 < 2) and back after the second
      // (2 < 2 is false).
      EXPECT_EQ(app->InBackground(), k + 1 < c.back.size()) << c.name << " after " << k + 1 << " return events";
    }
    EXPECT_EQ(notices, (std::vector<bool>{true, false})) << c.name << ": one notice each way";
  }
}

TEST_F(BackgroundTest, ThePhonesBackgroundNoticesPauseToo) {
  // Both notices arrive before one frame and must count as a single departure.
  PushAppEvent(SDL_APP_WILLENTERBACKGROUND);
  PushAppEvent(SDL_APP_DIDENTERBACKGROUND);
  Frames(1);
  EXPECT_TRUE(app->InBackground());
  PushAppEvent(SDL_APP_WILLENTERFOREGROUND);
  Frames(1);
  EXPECT_TRUE(app->InBackground()) << "not back before it has really come back";
  PushAppEvent(SDL_APP_DIDENTERFOREGROUND);
  Frames(1);
  EXPECT_FALSE(app->InBackground());
  EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Engine
