/*
 * Checks how Runner ties callbacks to the phases of the main loop: update callbacks before the
 * tweens, late ones after them, and actions handed over by CallOnMainThread at the end of the
 * frame, after drawing. The tests step frames by hand and compare the log with the expected order.
 * The fixture resets both the loop and the static Runner around each test, so no callback carries
 * over.
 */
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runner_fixture.h"

namespace {

using namespace RunnerTest;
using GameCore::Runner;
using GameCore::RunnerAction;

class RunnerTest : public RunnerFixture {
 protected:
  // Equality of actions looks at the owner and the lambda, not at the captured text. Since this
  // one lambda makes them all, any two with the same owner are equal, whatever they log.
  RunnerAction Logging(const void* owner, std::string text) {
    return RunnerAction::Owned(owner, [this, text] { log.push_back(text); });
  }
};

TEST_F(RunnerTest, UpdateRunsBeforeTweensAndLateUpdateAfterThem) {
  int owner = 0;
  // Scheduled in the reverse of the expected order, so that the phase and not the order of
  // registration must decide.
  Runner::ScheduleLateUpdate(Logging(&owner, "late"));
  Runner::ScheduleUpdate(Logging(&owner, "update"));
  Loop().Add(Engine::FramePhase::Tweens, [this] { log.push_back("tweens"); });
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"update", "tweens", "late", "update", "tweens", "late"}));
}

TEST_F(RunnerTest, CallbackScheduledFromAnotherRunsInTheSameFrame) {
  int a = 0, b = 0;
  bool added = false;
  // The walk has to cope with its list growing under it, and it reaches the new entry before it
  // ends. The flag keeps "a" from adding another "b" on each run.
  Runner::ScheduleUpdate(RunnerAction::Owned(&a, [&] {
    log.push_back("a");
    if (!added) {
      added = true;
      Runner::ScheduleUpdate(Logging(&b, "b"));
    }
  }));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RunnerTest, UnscheduleRemovesTheFirstEqualEntryEvenDuringTheWalk) {
  int a = 0, b = 0;
  Runner::ScheduleUpdate(Logging(&a, "a1"));
  Runner::ScheduleUpdate(Logging(&a, "a2"));  // equal to the first: same owner, same lambda
  // The action must refer to itself, so the lambda captures this still empty optional by reference
  // and reads it only when it runs, after it has been filled.
  std::optional<RunnerAction> self;
  self = RunnerAction::Owned(&b, [&] {
    log.push_back("b");
    Runner::UnscheduleUpdate(*self);  // itself, while running
  });
  Runner::ScheduleUpdate(*self);
  // The list is a1, a2, b, and this takes out a1. The first frame then logs a2 and b, b removes
  // itself, and the second frame logs only a2.
  Runner::UnscheduleUpdate(Logging(&a, "any"));
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "b", "a2"}));
}

TEST_F(RunnerTest, HandOverFromAnotherThreadRunsAtTheEndOfThatFrame) {
  int owner = 0;
  Runner::ScheduleUpdate(Logging(&owner, "update"));
  Runner::ScheduleLateUpdate(Logging(&owner, "late"));
  Loop().Add(Engine::FramePhase::Draw, [this] { log.push_back("draw"); });
  std::thread::id ranOn;
  bool sent = false;
  Runner::ScheduleUpdate(RunnerAction::Owned(&ranOn, [&] {
    if (sent) return;
    sent = true;
    std::thread worker([&] {
      Runner::CallOnMainThread([&] {
        ranOn = std::this_thread::get_id();
        log.push_back("handed over");
      });
    });
    // Joining inside the update callback ensures that the action is queued before the frame goes
    // on. That it still comes after "draw" is thus due to the hand-over and not to a slow thread.
    worker.join();
  }));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "draw", "handed over"}));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  Frames(1);
  EXPECT_EQ(log.size(), 7u) << "it runs once";
}

TEST_F(RunnerTest, ActionHandedOverByAnActionRunsInTheSameDrain) {
  Runner::CallOnMainThread([this] {
    log.push_back("first");
    Runner::CallOnMainThread([this] { log.push_back("second"); });
  });
  Loop().Add(Engine::FramePhase::Update, [this] { log.push_back("frame"); });
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"frame", "first", "second"}));
}

TEST_F(RunnerTest, NullActionIsRejected) {
  try {
    Runner::CallOnMainThread({});
    FAIL() << "expected an error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Function can not be null");
  }
}

// The exception passes out through the frame step to the caller. The failed action is not tried
// again, and the one queued behind it is kept and still runs.
TEST_F(RunnerTest, FailingActionLeavesTheFrameOnceAndLaterHandOversStillRun) {
  Runner::CallOnMainThread([this] {
    log.push_back("fails");
    throw std::runtime_error("broken action");
  });
  Runner::CallOnMainThread([this] { log.push_back("after"); });
  EXPECT_THROW(Frames(1), std::runtime_error);
  Frames(2);
  Runner::CallOnMainThread([this] { log.push_back("later"); });
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"fails", "after", "later"}));
}

TEST_F(RunnerTest, InitRunnerRunsOnceAndPauseResumeReachTheCallbacks) {
  int owner = 0;
  Runner::ScheduleUpdate(Logging(&owner, "update"));
  Runner::InitRunner();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"update"})) << "a second InitRunner adds no second walk";

  ASSERT_NE(Runner::Host(), nullptr);
  Runner::Host()->NotifyPause();  // nothing set yet: nothing happens
  Runner::OnAppPause = [this] { log.push_back("pause"); };
  Runner::OnAppResume = [this] { log.push_back("resume"); };
  Runner::Host()->NotifyPause();
  Runner::Host()->NotifyResume();
  EXPECT_EQ(log, (std::vector<std::string>{"update", "pause", "resume"}));
}

TEST_F(RunnerTest, StartRoutineRunsTheFirstStepAtOnce) {
  // A coroutine lambda keeps its captures in the lambda object, not in the coroutine, so the
  // object needs a name to outlive the suspended routine.
  auto body = [this]() -> Engine::Routine {
    log.push_back("first");
    co_await Engine::NextFrame();
    log.push_back("second");
  };
  const auto handle = Runner::StartRoutine(body());
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  Runner::StopRoutine(handle);
  // Stopping an empty handle must be harmless.
  Runner::StopRoutine(Engine::RoutineHandle());
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

}  // namespace
