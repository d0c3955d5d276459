/*
 * Steps the shared main loop by hand and checks what a frame runs, in which order, and when the
 * loop may rest. The fixture resets that one loop around a test, so callbacks and the frame count
 * do not leak from one test into the next. The tests register callbacks, tweens or routines, step
 * some frames, then compare counters or the log those callbacks wrote. The global allocation
 * functions are replaced here as well, so the last test can compare a count taken before and after
 * a run of idle frames.
 */
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "anim_fixture.h"
#include "engine/anim/frame_clock.h"
#include "engine/anim/routine.h"

// Counts heap allocations so a test can show that an idle frame makes none.
namespace {
// Atomic because the replaced operator new below serves the whole program, whichever thread
// allocates.
std::atomic<long> gAllocations{0};
}  // namespace

// The default array form of new calls this one, so arrays are counted too. A size of 0 asks malloc
// for one byte, since malloc(0) may return null and that would be taken for lack of memory.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace AnimTest;
using Engine::FramePhase;

class FrameLoopTest : public LoopTest {};

TEST_F(FrameLoopTest, RunsPhasesInOrderAndCallbacksByOrderThenAddition) {
  const FramePhase phases[] = {FramePhase::EndOfFrame, FramePhase::Draw, FramePhase::LateUpdate,
                               FramePhase::Tweens, FramePhase::Update, FramePhase::Input};
  // The phases are added in reverse, so the sorted log below can only come from the loop's own
  // phase order.
  for (FramePhase phase : phases) {
    Loop().Add(phase, [this, phase] { log.push_back(std::to_string(static_cast<int>(phase))); });
  }
  // Orders 100 and -100 surround the default: "first" runs ahead of "5" although it was added
  // later, and "5b" follows "5" because equal orders keep the order of addition.
  Loop().Add(FramePhase::EndOfFrame, [this] { log.push_back("last"); }, 100);
  Loop().Add(FramePhase::EndOfFrame, [this] { log.push_back("first"); }, -100);
  Loop().Add(FramePhase::EndOfFrame, [this] { log.push_back("5b"); });
  Loop().Step(kFrame);
  EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3", "4", "first", "5", "5b", "last"}));
  EXPECT_EQ(Loop().FrameCount(), 1u);
  EXPECT_FLOAT_EQ(Loop().DeltaTime(), kFrame);
}

TEST_F(FrameLoopTest, CallbacksAddedOrRemovedDuringAFrameAreSafe) {
  // Declared before the callback exists because the lambda captures it by reference; Add has
  // filled it in by the time a frame runs the lambda.
  Engine::CallbackId self = 0;
  int selfCalls = 0, addedCalls = 0, victimCalls = 0;
  Engine::CallbackId victim = 0;
  self = Loop().Add(FramePhase::Update, [&] {
    ++selfCalls;
    Loop().Remove(self);    // removing itself while running
    Loop().Remove(victim);  // and one later in the same phase
    // Runs once, in frame 1, as the outer callback has removed itself. The added callback then
    // runs in frames 2 and 3, which gives the 2 expected below.
    Loop().Add(FramePhase::Update, [&] { ++addedCalls; });
  });
  victim = Loop().Add(FramePhase::Update, [&] { ++victimCalls; });
  Frames(3);
  EXPECT_EQ(selfCalls, 1);
  EXPECT_EQ(victimCalls, 0);
  EXPECT_EQ(addedCalls, 2) << "added during its phase: runs from the next frame";
  EXPECT_THROW(Loop().Add(FramePhase::Update, nullptr), std::logic_error);
}

TEST_F(FrameLoopTest, ClockCountsGameTimeAndResetStartsOver) {
  Engine::FixedStepClock clock;
  // 120 steps of 1/60 s make 2 s; the tolerance allows for the rounding of float steps.
  for (int i = 0; i < 120; ++i) Loop().Step(clock.NextDelta());
  EXPECT_NEAR(Loop().Time(), 2.0, 1e-5);
  Loop().Step(-1.0f);
  Loop().Step(std::nanf(""));
  EXPECT_NEAR(Loop().Time(), 2.0, 1e-5) << "a bad step counts as no time";
  const auto generation = Loop().Generation();
  Loop().Add(FramePhase::Update, [this] { log.push_back("x"); });
  Loop().Reset();
  Frames(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Loop().FrameCount(), 1u);
  // The generation changes on Reset, so a holder of the old number can tell that the loop was
  // started over.
  EXPECT_NE(Loop().Generation(), generation);

  Engine::RealClock real(0.1f);
  const float dt = real.NextDelta();
  EXPECT_GE(dt, 0.0f);
  EXPECT_LE(dt, 0.1f);
}

TEST_F(FrameLoopTest, IdleOnlyWhenNothingMovesAndReportsTheNextTimedWake) {
  EXPECT_TRUE(Loop().Idle());
  EXPECT_FALSE(Loop().NextWakeTime());
  Prop prop;
  auto tween = prop.To(1.0f, 0.1f);
  tween->Play();
  EXPECT_FALSE(Loop().Idle());
  // Ten frames are about 0.167 s, enough for the 0.1 s tween to end.
  Frames(10);
  EXPECT_TRUE(Loop().Idle());

  auto timed = []() -> Engine::Routine { co_await Engine::WaitSeconds(3.0); };
  auto endOfFrame = []() -> Engine::Routine {
    while (true) co_await Engine::EndOfFrame();
  };
  Loop().Routines().Start(endOfFrame());
  Loop().Routines().Start(timed());
  EXPECT_TRUE(Loop().Idle()) << "neither a timed wait nor an end-of-frame wait needs a frame now";
  ASSERT_TRUE(Loop().NextWakeTime());
  EXPECT_NEAR(*Loop().NextWakeTime(), Loop().Time() + 3.0, 1e-9);

  auto frameByFrame = []() -> Engine::Routine { co_await Engine::NextFrame(); };
  Loop().Routines().Start(frameByFrame());
  EXPECT_FALSE(Loop().Idle());
}

TEST_F(FrameLoopTest, AWakeSourceDueNowKeepsTheLoopAwakeAndALaterOneSetsTheWake) {
  std::optional<double> due;
  const Engine::CallbackId id = Loop().AddWakeSource([&] { return due; });
  EXPECT_TRUE(Loop().Idle()) << "a source that waits for input alone";
  due = Loop().Time();
  EXPECT_FALSE(Loop().Idle()) << "unfinished work";
  due = Loop().Time() + 2.0;
  EXPECT_TRUE(Loop().Idle());
  auto timed = []() -> Engine::Routine { co_await Engine::WaitSeconds(3.0); };
  Loop().Routines().Start(timed());
  ASSERT_TRUE(Loop().NextWakeTime());
  EXPECT_NEAR(*Loop().NextWakeTime(), *due, 1e-9) << "the earlier of the source and the routine";
  // About 123 frames, just over 2 s: past the source's due time, yet well short of the routine's 3
  // s. That is why removing the source makes the loop idle again.
  Frames(static_cast<int>(2.05 / kFrame));
  EXPECT_FALSE(Loop().Idle()) << "its time has come";
  Loop().RemoveWakeSource(id);
  EXPECT_TRUE(Loop().Idle());
  EXPECT_THROW(Loop().AddWakeSource(nullptr), std::logic_error);
}

TEST_F(FrameLoopTest, AnExceptionLeavesTheFrameAndTheLoopUsable) {
  // Captured by reference, so the same callback, still registered after its throw, can be made
  // harmless for the second step.
  bool fail = true;
  Loop().Add(FramePhase::LateUpdate, [&] {
    if (fail) throw std::runtime_error("broken");
  });
  EXPECT_THROW(Loop().Step(kFrame), std::runtime_error);
  EXPECT_FALSE(Loop().InFrame());
  fail = false;
  EXPECT_NO_THROW(Loop().Step(kFrame));
}

TEST_F(FrameLoopTest, IdleFramesMakeNoHeapAllocation) {
  int calls = 0;
  Loop().Add(FramePhase::Update, [&] { ++calls; });
  auto endOfFrame = []() -> Engine::Routine {
    while (true) co_await Engine::EndOfFrame();
  };
  Loop().Routines().Start(endOfFrame());
  Prop prop;
  prop.To(1.0f, 0.1f)->Play();
  Frames(30);  // the tween finishes and is dropped; lists reach their steady size
  const long before = gAllocations.load();
  Frames(100);
  EXPECT_EQ(gAllocations.load() - before, 0);
  // 30 warm-up frames and 100 measured ones: the callback really ran while nothing was allocated.
  EXPECT_EQ(calls, 130);
}

}  // namespace
