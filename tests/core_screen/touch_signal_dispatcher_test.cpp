/*
 * Drives a TouchSignalDispatcher with injected touches, SDL mouse and finger events or direct
 * calls to its handlers, and compares the signals that come out, written as text, with an expected
 * list. The fixture builds a scene holding a camera, a canvas button and the dispatcher, and binds
 * recorders that append to one shared vector. The input helpers first hand over an event and then
 * run a frame, so the resulting signals are already recorded when the helper returns. Tests that
 * call the dispatcher's handlers directly must dispatch the hub themselves.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/screen/touch_signal_dispatcher.h"
#include "core/signal_hub.h"
#include "core/touch_signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/input/input.h"
#include "engine/input/ui_events.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/alloc_counter.h"

namespace GameCore {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// Rounded to the printed hundredths first, so a rounding error of the screen mapping never shows
// as "-0.00".
float Tidy(float v) { return std::round(v * 100.0f) / 100.0f + 0.0f; }

std::string Format(const char* kind, Vector2 v) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %.2f %.2f", kind, Tidy(v.x), Tidy(v.y));
  return text;
}

// The number pair after "d" is the movement since the previous input position, and the pair after
// "s" is where the touch began.
std::string Format(const char* kind, const TouchMoveSignal& s) {
  char text[128];
  std::snprintf(text, sizeof text, "%s %.2f %.2f d %.2f %.2f s %.2f %.2f", kind, Tidy(s.pos.x),
                Tidy(s.pos.y), Tidy(s.deltaPos.x), Tidy(s.deltaPos.y), Tidy(s.startPos.x),
                Tidy(s.startPos.y));
  return text;
}

// A 540 x 960 screen (50 pixels per world unit) whose bottom three world units are a button;
// the rest is board. Frames run input, the dispatcher's step and the signal delivery.
class TouchSignalDispatcherTest : public ::testing::Test {
 protected:
  // The screen is 960 / 50 = 19.2 world units high, so its bottom edge is at y = -9.6 and the
  // button reaches up to -6.6. A touch at y = -8 therefore hits the button, while -4 and 0 are on
  // the board.
  TouchSignalDispatcherTest() {
    scenes.SetScreenSize(540, 960);
    Engine::Scene& scene = scenes.Current();
    camera = &scene.CreateObject("Main Camera").AddComponent<Engine::Camera>();
    Engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& button = canvas.AddChild("Button");
    button.Rect()->SetAnchor({0.5f, 0.0f});
    button.Rect()->SetPivot({0.5f, 0.0f});
    button.Rect()->SetSizeDelta({1080.0f, 300.0f});
    button.AddComponent<Engine::Image>();
    button.AddComponent<Engine::Button>();
    dispatcher = &scene.CreateObject("Touch").AddComponent<TouchSignalDispatcher>(input, ui);
    // The recorders share one vector, so the expected lists check the order between signal types
    // as well as within one.
    Record<TouchBeganSignal>("began");
    Record<TouchEndedSignal>("ended");
    Record<TouchCanceledSignal>("canceled");
    Record<DragBeganSignal>("dragBegan");
    Record<DragMovedSignal>("dragMoved");
    Record<DragEndedSignal>("dragEnded");
  }
  // The hub's subscribers are static and capture this fixture; left bound, they would write into a
  // destroyed vector when a later test fires a signal.
  ~TouchSignalDispatcherTest() override { SignalHub::ClearAll(); }

  template <typename T>
  void Record(const char* kind) {
    SignalHub::Bind<T>(OneSubscriber<T>::Owned(this, [this, kind](const T& signal) {
      // Only the began signal is written by its position alone. The other types go to the
      // TouchMoveSignal overload, and the branch is chosen at compile time, so each type needs to
      // fit just its own formatter.
      if constexpr (std::is_same_v<T, TouchBeganSignal>) {
        seen.push_back(Format(kind, signal.pos));
      } else {
        seen.push_back(Format(kind, signal));
      }
    }));
  }

  Vector2 Screen(float x, float y) const { return camera->WorldToScreen(Vector3(x, y, 0.0f)); }
  // Events are handed over before this call, so NewFrame has to run first for the dispatcher to
  // see them in the same step. Dispatch comes last to deliver what that step fired.
  void Frame() {
    input.NewFrame();
    loop.Step(1.0f / 60.0f);
    SignalHub::Dispatch();
  }
  void Down(float x, float y) { input.InjectDown(Screen(x, y)); Frame(); }
  void Move(float x, float y) { input.InjectMove(Screen(x, y)); Frame(); }
  void Up(float x, float y) { input.InjectUp(Screen(x, y)); Frame(); }
  void Mouse(Uint32 type, float x, float y) {
    const Vector2 p = Screen(x, y);
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      // SDL mouse positions are whole pixels, so the fraction is cut off. The tests use positions
      // that fall on whole pixels: 2.4 units are 120 pixels from the centre.
      event.motion.x = static_cast<int>(p.x);
      event.motion.y = static_cast<int>(p.y);
      // A motion event names the buttons held during it, which tells a drag from a hover.
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.button = SDL_BUTTON_LEFT;
      event.button.x = static_cast<int>(p.x);
      event.button.y = static_cast<int>(p.y);
    }
    input.Queue(event);
    Frame();
  }

  // A finger event of SDL, whose position is a fraction of the screen.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    const Vector2 p = Screen(x, y);
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = p.x / 540.0f;
    event.tfinger.y = p.y / 960.0f;
    input.Queue(event);
    Frame();
  }

  // Members are constructed in this order and destroyed in reverse: the scene manager needs the
  // loop, and the UI events need both the scenes and the input.
  Engine::FrameLoop loop;
  Engine::SceneManager scenes{loop};
  Engine::Input input;
  Engine::UiEvents ui{scenes, input};
  Engine::Camera* camera = nullptr;
  TouchSignalDispatcher* dispatcher = nullptr;
  std::vector<std::string> seen;
};

using Strings = std::vector<std::string>;

// What the touch hits is decided once, at its start. Sliding off the button or releasing elsewhere
// does not turn it into a board touch.
TEST_F(TouchSignalDispatcherTest, ATouchThatBeginsOnAButtonNeverReachesTheBoard) {
  Down(0.0f, -8.0f);
  Move(0.0f, -4.0f);  // slides onto the board
  Move(0.0f, 0.0f);
  Up(0.0f, 0.0f);
  EXPECT_EQ(seen, Strings{});

  // The mouse, pressed on the button and released over the board.
  Mouse(SDL_MOUSEBUTTONDOWN, 0.0f, -8.0f);
  Mouse(SDL_MOUSEMOTION, 0.0f, 0.0f);
  Mouse(SDL_MOUSEBUTTONUP, 0.0f, 0.0f);
  EXPECT_EQ(seen, Strings{});
}

TEST_F(TouchSignalDispatcherTest, ASmallMoveIsStillATap) {
  Down(1.0f, 2.0f);
  Move(1.04f, 2.02f);  // 0.045 from the start
  Up(1.04f, 2.02f);
  // No drag signal appears for the small move, and d is zero because the release is at the
  // position of the last move.
  EXPECT_EQ(seen, (Strings{"began 1.00 2.00", "ended 1.04 2.02 d 0.00 0.00 s 1.00 2.00"}));
}

TEST_F(TouchSignalDispatcherTest, ADragBeginsPastTheThresholdAndReportsEachStep) {
  Down(0.0f, 0.0f);
  for (int step = 1; step <= 5; ++step) Move(0.06f * step, 0.0f);  // 0.3 in all
  Frame();  // holding still reports nothing
  Up(0.3f, 0.0f);
  // The move to 0.06 is still within the threshold and is not reported; the one to 0.12 is past
  // it. The first drag signal has d 0.06, not 0.12, because the movement is measured from the
  // previous move and not from the start.
  EXPECT_EQ(seen, (Strings{"began 0.00 0.00",
                           "dragBegan 0.12 0.00 d 0.06 0.00 s 0.00 0.00",
                           "dragMoved 0.18 0.00 d 0.06 0.00 s 0.00 0.00",
                           "dragMoved 0.24 0.00 d 0.06 0.00 s 0.00 0.00",
                           "dragMoved 0.30 0.00 d 0.06 0.00 s 0.00 0.00",
                           "dragEnded 0.30 0.00 d 0.00 0.00 s 0.00 0.00"}));
}

TEST_F(TouchSignalDispatcherTest, TheMouseIsAFingerOnTheDesktop) {
  Mouse(SDL_MOUSEBUTTONDOWN, 2.0f, 0.0f);
  Mouse(SDL_MOUSEMOTION, 2.4f, 0.0f);
  Mouse(SDL_MOUSEBUTTONUP, 2.4f, 0.0f);
  EXPECT_EQ(seen, (Strings{"began 2.00 0.00", "dragBegan 2.40 0.00 d 0.40 0.00 s 2.00 0.00",
                           "dragEnded 2.40 0.00 d 0.00 0.00 s 2.00 0.00"}));
}

TEST_F(TouchSignalDispatcherTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
  Finger(SDL_FINGERDOWN, 1, 1.0f, 1.0f);
  // If the second finger were followed, its move of a whole unit would show up as a drag; the
  // expected list holds just the first finger's tap.
  Finger(SDL_FINGERDOWN, 2, -3.0f, 2.0f);
  Finger(SDL_FINGERMOTION, 2, -2.0f, 2.0f);
  Finger(SDL_FINGERUP, 2, -2.0f, 2.0f);
  Finger(SDL_FINGERUP, 1, 1.0f, 1.0f);
  EXPECT_EQ(seen, (Strings{"began 1.00 1.00", "ended 1.00 1.00 d 0.00 0.00 s 1.00 1.00"}));
}

TEST_F(TouchSignalDispatcherTest, AfterACancelTheNextTouchIsTestedAgainAndStartsAsATap) {
  Down(0.0f, 0.0f);
  Move(0.5f, 0.0f);
  // The cancel goes straight to the dispatcher and not through a frame, so it needs its own
  // Dispatch to reach the recorder.
  dispatcher->OnTouchCanceled({0.5f, 0.0f});
  SignalHub::Dispatch();
  Down(0.0f, -8.0f);  // on the button: ignored
  Up(0.0f, -8.0f);
  // The earlier touch had become a drag; that this one ends with a plain "ended" shows the cancel
  // cleared the drag state.
  Down(1.0f, 1.0f);
  Up(1.0f, 1.0f);
  EXPECT_EQ(seen, (Strings{"began 0.00 0.00", "dragBegan 0.50 0.00 d 0.50 0.00 s 0.00 0.00",
                           "canceled 0.50 0.00 d 0.00 0.00 s 0.00 0.00", "began 1.00 1.00",
                           "ended 1.00 1.00 d 0.00 0.00 s 1.00 1.00"}));
}

TEST_F(TouchSignalDispatcherTest, ATouchWhoseEndWasNeverSeenDoesNotMakeTheNextOneADrag) {
  // Delivery goes signal type by signal type, so each phase is delivered before the next.
  auto phase = [](auto&&... step) { (step(), ...), SignalHub::Dispatch(); };
  phase([&] { dispatcher->OnTouchBegan({0.0f, 0.0f}); });
  phase([&] { dispatcher->OnTouchMoved({0.5f, 0.0f}); });  // a drag, whose release is lost
  phase([&] { dispatcher->OnTouchBegan({2.0f, 2.0f}); });
  // 0.02 from the new start is within the threshold. Measured from the lost touch's start at 0, 0
  // it would be about 2.8 and count as a drag.
  phase([&] { dispatcher->OnTouchMoved({2.02f, 2.0f}); });
  phase([&] { dispatcher->OnTouchEnded({2.02f, 2.0f}); });
  EXPECT_EQ(seen, (Strings{"began 0.00 0.00", "dragBegan 0.50 0.00 d 0.50 0.00 s 0.00 0.00",
                           "began 2.00 2.00", "ended 2.02 2.00 d 0.00 0.00 s 2.00 2.00"}));
}

TEST_F(TouchSignalDispatcherTest, PhasesWithoutATouchInProgressDoNothing) {
  // None of these has a began before it, so there is no start position to report from and nothing
  // may be queued.
  dispatcher->OnTouchMoved({1.0f, 1.0f});
  dispatcher->OnTouchEnded({1.0f, 1.0f});
  dispatcher->OnTouchCanceled({1.0f, 1.0f});
  SignalHub::Dispatch();
  EXPECT_EQ(seen, Strings{});
  EXPECT_FALSE(dispatcher->IsTouching());
}

TEST_F(TouchSignalDispatcherTest, FrameStepsWithoutATouchOrWithAFingerHeldStillAllocateNothing) {
  // Steps the dispatcher directly and not through the loop, so the count covers input, dispatcher
  // and delivery but not the rest of the scene.
  auto steps = [&](int count) {
    for (int i = 0; i < count; ++i) {
      input.NewFrame();
      dispatcher->Step();
      SignalHub::Dispatch();
    }
  };
  // The warm-up frames let buffers reach their lasting size before counting starts.
  Frame();
  steps(3);
  const AllocCounter::Scope idle;
  steps(100);
  EXPECT_EQ(idle.Made(), 0);

  // The began signal recorded here allocates its text, so the second count starts after it.
  Down(1.0f, 1.0f);
  steps(3);
  const AllocCounter::Scope held;
  steps(100);
  EXPECT_EQ(held.Made(), 0);
  // Without this check the second count could pass while measuring the idle case again.
  EXPECT_TRUE(dispatcher->IsTouching());
}

}  // namespace
}  // namespace GameCore
