/*
 * Runs coroutines on the main loop's scheduler and checks when each kind of wait resumes them. A
 * routine runs inside Start up to its first real wait, and later frames carry it on, so the tests
 * compare a log or flag after Start and again after stepping. Nested routines, errors, stopping
 * and owner lifetime are covered the same way. Routine bodies are lambdas kept in named locals,
 * because a coroutine lambda reads its captures from the closure object, which must still exist
 * whenever the routine resumes.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/routine.h"

namespace {

using namespace AnimTest;
using Engine::EndOfFrame;
using Engine::FramePhase;
using Engine::NextFrame;
using Engine::Routine;
using Engine::WaitFor;
using Engine::WaitSeconds;
using Engine::WaitUntil;

class RoutineTest : public LoopTest {
 protected:
  Engine::RoutineScheduler& Routines() { return Loop().Routines(); }
  // The frame count as text, so that a log entry such as "b1" tells both the step and the frame it
  // ran in.
  std::string Now() const { return std::to_string(Loop().FrameCount()); }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndNextFrameWaitsOneFrame) {
  auto body = [this]() -> Routine {
    log.push_back("a" + Now());
    co_await NextFrame();
    log.push_back("b" + Now());
    co_await NextFrame();
    log.push_back("c" + Now());
  };
  const auto handle = Routines().Start(body());
  EXPECT_EQ(log, (std::vector<std::string>{"a0"}));
  EXPECT_TRUE(Routines().IsRunning(handle));
  // Two frames finish the routine. The third shows that nothing more is logged once it is over.
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"a0", "b1", "c2"}));
  EXPECT_FALSE(Routines().IsRunning(handle));
}

// "end" comes before "phase5": end-of-frame waits resume after the Draw callbacks but ahead of the
// EndOfFrame callbacks. The second wait begins during that stage and so resumes in frame 2, not
// again in frame 1.
TEST_F(RoutineTest, RunsAfterUpdateCallbacksAndEndOfFrameWaitsComeAfterDrawing) {
  for (FramePhase phase : {FramePhase::Update, FramePhase::Draw, FramePhase::EndOfFrame}) {
    Loop().Add(phase, [this, phase] { log.push_back("phase" + std::to_string(static_cast<int>(phase))); });
  }
  auto body = [this]() -> Routine {
    co_await NextFrame();
    log.push_back("update");
    co_await EndOfFrame();
    log.push_back("end");
    co_await EndOfFrame();  // awaited during the end of a frame: the next frame's end
    log.push_back("end2");
  };
  Routines().Start(body());
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"phase1", "update", "phase4", "end", "phase5",
                                           "phase1", "phase4", "end2", "phase5"}));
}

TEST_F(RoutineTest, WaitSecondsResumesOnTimeAndChainsWithoutDrift) {
  // Negative means not resumed yet, which is what RunUntil tests for.
  double resumed = -1.0;
  auto once = [&]() -> Routine {
    co_await WaitSeconds(0.5);
    resumed = Loop().Time();
  };
  Routines().Start(once());
  RunUntil([&] { return resumed >= 0.0; });
  EXPECT_NEAR(resumed, 0.5, kFrame + 1e-6);
  EXPECT_GE(resumed, 0.5 - 1e-6);

  Loop().Reset();
  int ticks = 0;
  // If each wait were counted from the frame that resumed the routine, up to a frame could be lost
  // per wait, as much as 100 / 60 = 1.67 s over the chain. The total must instead stay within one
  // frame of 10 s.
  auto chain = [&]() -> Routine {
    for (int i = 0; i < 100; ++i) {
      co_await WaitSeconds(0.1);
      ++ticks;
    }
  };
  const auto handle = Routines().Start(chain());
  const double ended = RunUntil([&] { return !Routines().IsRunning(handle); });
  EXPECT_EQ(ticks, 100);
  EXPECT_NEAR(ended, 10.0, kFrame + 1e-6);
}

TEST_F(RoutineTest, WaitForEndsWhenTheTweenCompletesIsKilledOrItsTargetDies) {
  // Each row ends the wait in its own way. The lambdas capture nothing, so they convert to plain
  // function pointers, and they get the tween and its target as arguments.
  struct Case {
    const char* name;
    void (*end)(Engine::TweenPtr&, std::unique_ptr<Prop>&);
  };
  const Case cases[] = {
      {"completes", [](Engine::TweenPtr&, std::unique_ptr<Prop>&) {}},
      {"killed", [](Engine::TweenPtr& t, std::unique_ptr<Prop>&) { t->Kill(); }},
      {"target dies", [](Engine::TweenPtr&, std::unique_ptr<Prop>& p) { p.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Loop().Reset();
    auto prop = std::make_unique<Prop>();
    Engine::TweenPtr tween = prop->To(1.0f, 0.5f);
    tween->Play();
    bool done = false;
    auto body = [&]() -> Routine {
      co_await WaitFor(tween);
      done = true;
    };
    Routines().Start(body());
    // Five frames are 0.083 s of a 0.5 s tween, so the routine must still be waiting. The 40
    // frames that follow bring the total to 0.75 s, enough for the row that lets the tween finish
    // by itself.
    Frames(5);
    EXPECT_FALSE(done);
    c.end(tween, prop);
    Frames(40);
    EXPECT_TRUE(done);
  }
  // A null or finished tween does not wait at all.
  bool passed = false;
  auto body = [&]() -> Routine {
    co_await WaitFor(nullptr);
    passed = true;
  };
  // The flag is checked without stepping a frame, so the wait must have passed straight through
  // inside Start.
  Routines().Start(body());
  EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, WaitUntilChecksEveryUpdate) {
  bool open = false;
  bool through = false;
  auto body = [&]() -> Routine {
    co_await WaitUntil([&] { return open; });
    through = true;
  };
  Routines().Start(body());
  Frames(3);
  EXPECT_FALSE(through);
  EXPECT_FALSE(Loop().Idle()) << "a predicate is tested every frame";
  open = true;
  Frames(1);
  EXPECT_TRUE(through);
  // Thrown when the wait is built, before any routine awaits it.
  EXPECT_THROW(WaitUntil(nullptr), std::logic_error);
}

// Takes the log by reference, so the vector must outlive the coroutine. The fixture's member does.
Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner start");
  co_await NextFrame();
  log.push_back("inner end");
}

Routine Failing() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

// "inner end" and "outer end" arrive in the same frame: a finished inner routine hands control
// straight back to the one awaiting it. An error travels the same way, from Failing through its
// caller and out of Step.
TEST_F(RoutineTest, NestedRoutinesRunInOrderAndTheirErrorsReachTheFrame) {
  auto outer = [this]() -> Routine {
    log.push_back("outer start");
    co_await Inner(log);
    log.push_back("outer end");
  };
  Routines().Start(outer());
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));

  auto caller = []() -> Routine { co_await Failing(); };
  const auto handle = Routines().Start(caller());
  EXPECT_THROW(Loop().Step(kFrame), std::runtime_error);
  EXPECT_FALSE(Routines().IsRunning(handle));
  EXPECT_NO_THROW(Frames(2)) << "the loop goes on after a failed frame";
}

// Goes `depth` routines deep without ever waiting.
Routine Descend(std::vector<std::string>& log, int depth) {
  // Depth 2 logs "in 2", "in 1", "in 0" on the way down and "out 0", "out 1", "out 2" on the way
  // back.
  log.push_back("in " + std::to_string(depth));
  if (depth > 0) co_await Descend(log, depth - 1);
  log.push_back("out " + std::to_string(depth));
}

// The co_return is never reached, but it makes the function a coroutine. Without it the throw
// would leave a plain function call before there was a routine to await.
Routine FailingAtOnce() {
  throw std::runtime_error("boom at once");
  co_return;
}

// Nested routines that never wait hand over to each other and back within the step that reached
// them, as many times as a loop asks, and an error of one is the awaiting routine's to catch.
TEST_F(RoutineTest, NestedRoutinesThatNeverWaitRunThroughWithinOneStep) {
  auto outer = [this]() -> Routine {
    for (int pass = 0; pass < 2; ++pass) co_await Descend(log, 2);
    try {
      co_await FailingAtOnce();
    } catch (const std::runtime_error& error) {
      log.push_back(error.what());
    }
    co_await NextFrame();
    log.push_back("next frame");
  };
  const auto handle = Routines().Start(outer());
  const std::vector<std::string> chain{"in 2", "in 1", "in 0", "out 0", "out 1", "out 2"};
  std::vector<std::string> expected = chain;
  expected.insert(expected.end(), chain.begin(), chain.end());
  expected.push_back("boom at once");
  // No frame has been stepped yet, so both passes and the caught error must have happened inside
  // Start.
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(Routines().IsRunning(handle));
  Frames(1);
  expected.push_back("next frame");
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(Routines().IsRunning(handle));
}

TEST_F(RoutineTest, StopFromInsideEndsAtTheNextWaitAndStopOutsideDestroysAtOnce) {
  Engine::RoutineHandle self;
  auto stopper = [&]() -> Routine {
    co_await NextFrame();
    // The handle is already set here, because the first wait returns control to Start before this
    // line can run.
    Routines().Stop(self);
    log.push_back("after stop");  // still runs: stopping takes effect at the next wait
    co_await NextFrame();
    log.push_back("never");
  };
  self = Routines().Start(stopper());
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"after stop"}));
  EXPECT_FALSE(Routines().IsRunning(self));

  // The pointer is moved into the coroutine's parameter, leaving the routine's frame as its sole
  // owner. The weak pointer therefore expires just when that frame is destroyed.
  auto guard = std::make_shared<int>(0);
  std::weak_ptr<int> watch = guard;
  auto holder = [](std::shared_ptr<int> held) -> Routine {
    co_await WaitSeconds(100);
    ++*held;
  };
  const auto handle = Routines().Start(holder(std::move(guard)));
  Routines().Stop(handle);
  EXPECT_TRUE(watch.expired()) << "the routine's frame and captures are gone";
  Routines().Stop(Engine::RoutineHandle());  // ignored
  Routines().Stop(handle);                   // already over: ignored
  // A default-built Routine has no coroutine behind it and is refused as a programming error.
  EXPECT_THROW(Routines().Start(Routine()), std::logic_error);
}

TEST_F(RoutineTest, RoutineBoundToAnOwnerEndsWhenItDies) {
  auto owner = std::make_unique<Engine::Lifetime>();
  int ticks = 0;
  auto body = [&]() -> Routine {
    while (true) {
      ++ticks;
      co_await NextFrame();
    }
  };
  const auto handle = Routines().Start(body(), owner->Handle());
  Frames(2);
  owner.reset();
  // Checked before any further frame: the handle stops counting as running as soon as the owner is
  // gone.
  EXPECT_FALSE(Routines().IsRunning(handle));
  Frames(3);
  // One tick inside Start and one in each of the first two frames. The three frames after the
  // owner's death add none.
  EXPECT_EQ(ticks, 3);
}

}  // namespace
