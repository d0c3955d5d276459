/*
 * Plays queued sequences on the main loop, stepped by hand, and checks their order through the log
 * that their callbacks write. Enqueue starts the first sequence itself; after that a routine looks
 * at the queue on each frame, starts the next sequence once the previous one has finished, and
 * drops the queue when it is empty. That is why many checks need one more frame between the end of
 * a sequence and its visible effect on the controller.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/animation_controller.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "runner_fixture.h"

namespace {

using namespace RunnerTest;
using Engine::Sequence;
using Engine::SequencePtr;
using GameCore::AnimationController;

// A target for tweens, which capture its address, so it must stay in place once To has been
// called. The handle from its lifetime ties the tweens to it: destroying the Prop kills them
// rather than letting them write to freed memory.
struct Prop {
  Engine::Lifetime life;
  float value = 0.0f;
  Engine::TweenPtr To(float to, float duration) {
    return Engine::Tween::Make(
               life.Handle(), [this] { return Engine::TweenValue{value}; },
               [this](const Engine::TweenValue& v) { value = v[0]; }, Engine::TweenValue{to}, 1,
               duration)
        ->SetEase(Engine::Ease::Linear);
  }
};

class AnimationControllerTest : public RunnerFixture {
 protected:
  // A sequence that moves prop over duration and logs "<name> start" and "<name> end".
  SequencePtr Step(Prop& prop, const std::string& name, float duration) {
    // The end value is worked out here, while the sequence is built, not when it starts. Two steps
    // built in advance on a Prop at 0 both aim at 1, so the second one moves nothing but still
    // takes its full duration.
    return Sequence::Make()
        ->AppendCallback([this, name] { log.push_back(name + " start"); })
        ->Append(prop.To(prop.value + 1.0f, duration))
        ->AppendCallback([this, name] { log.push_back(name + " end"); });
  }
  template <typename Pred>
  static int FramesUntil(Pred done) {
    // The cap of 3600 frames, one minute at 60 per second, makes a sequence that never finishes
    // fail the later checks instead of hanging the test. The condition is tested before each step,
    // so one that already holds gives 0.
    int frames = 0;
    while (!done() && frames < 3600) {
      Loop().Step(kFrame);
      ++frames;
    }
    return frames;
  }
};

TEST_F(AnimationControllerTest, SequencesPlayOneAfterAnotherAndTheQueueIsReturnedLast) {
  AnimationController controller;
  Prop x;
  auto first = Step(x, "first", 0.5f);
  auto second = Step(x, "second", 0.5f);
  controller.Enqueue(first, 0);
  controller.Enqueue(second, 0);
  EXPECT_TRUE(first->IsPlaying()) << "the first starts inside Enqueue";
  EXPECT_FALSE(second->IsPlaying());
  EXPECT_TRUE(controller.IsPlaying());

  FramesUntil([&] { return !first->IsActive(); });
  EXPECT_EQ(log, (std::vector<std::string>{"first start", "first end"}));
  EXPECT_FALSE(second->IsPlaying()) << "not before the queue's routine sees the first complete";
  Frames(1);
  EXPECT_TRUE(second->IsPlaying());

  // One built later by another handler joins the same queue behind the one playing.
  auto third = Step(x, "third", 0.25f);
  controller.Enqueue(third, 0);
  FramesUntil([&] { return !third->IsActive(); });
  EXPECT_TRUE(controller.IsPlaying()) << "until the routine returns the empty queue to the pool";
  Frames(1);
  EXPECT_FALSE(controller.IsPlaying());
  EXPECT_EQ(log, (std::vector<std::string>{"first start", "first end", "second start", "second end",
                                           "third start", "third end"}));
}

// Whether a sequence is killed directly or loses its target, it ends as Killed and its remaining
// callbacks are skipped, so "first end" is missing from the log. The queue must treat that as
// finished, or "next" would wait forever.
TEST_F(AnimationControllerTest, KilledOrTargetlessSequenceFreesTheQueueForTheNext) {
  struct Case {
    const char* name;
    bool destroyTarget;
  };
  for (const Case c : {Case{"killed", false}, Case{"target destroyed", true}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    AnimationController controller;
    auto doomed = std::make_unique<Prop>();
    Prop next;
    auto first = Step(*doomed, "first", 1.0f);
    controller.Enqueue(first, 0);
    controller.Enqueue(Step(next, "next", 0.25f), 0);
    // Ten frames are about 0.17 of the one second, so the first sequence is cut off midway.
    Frames(10);
    if (c.destroyTarget) {
      doomed.reset();
    } else {
      first->Kill();
    }
    FramesUntil([&] { return !controller.IsPlaying(); });
    EXPECT_EQ(first->GetState(), Engine::Playable::State::Killed);
    EXPECT_EQ(log, (std::vector<std::string>{"first start", "next start", "next end"}));
    EXPECT_FLOAT_EQ(next.value, 1.0f);
  }
}

TEST_F(AnimationControllerTest, TimeScaleAppliesOnlyToSequencesStartedAfterwards) {
  AnimationController controller;
  Prop x, y;
  auto playing = Step(x, "a", 1.0f);
  auto waiting = Step(y, "b", 1.0f);
  controller.Enqueue(playing, 0);
  controller.Enqueue(waiting, 0);
  controller.SetTimeScale(2.0f);
  const int firstFrames = FramesUntil([&] { return !playing->IsActive(); });
  // Counting resumes on the frame where the first sequence ended. One second at double speed takes
  // 30 frames, plus the one the routine needs to start it.
  const int secondFrames = FramesUntil([&] { return !waiting->IsActive(); });
  EXPECT_FLOAT_EQ(playing->TimeScale(), 1.0f);
  EXPECT_FLOAT_EQ(waiting->TimeScale(), 2.0f);
  EXPECT_NEAR(firstFrames, 60, 1);
  EXPECT_NEAR(secondFrames, 31, 1);  // one frame for the routine to start it, then 30
}

TEST_F(AnimationControllerTest, CompleteAllFinishesPlayingThenWaitingInOrder) {
  AnimationController controller;
  Prop x, y;
  controller.Enqueue(Step(x, "a", 1.0f), 0);
  controller.Enqueue(Step(y, "b", 1.0f), 0);
  Frames(1);
  // Nothing has started "b" yet, but completing it still runs both of its callbacks, and only
  // after those of "a". All of this happens inside the call, without another frame.
  controller.CompleteAll();
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start", "b end"}));
  EXPECT_FLOAT_EQ(x.value, 1.0f);
  EXPECT_FLOAT_EQ(y.value, 1.0f);
  EXPECT_TRUE(controller.IsPlaying()) << "the key stays until the routine sees its queue empty";
  Frames(1);
  EXPECT_FALSE(controller.IsPlaying());
}

TEST_F(AnimationControllerTest, AsyncGivesEachVersionItsOwnQueue) {
  AnimationController controller;
  controller.SetAsync(true);
  Prop x, y;
  auto undo = Step(x, "undo", 0.5f);
  auto forward = Step(y, "forward", 0.5f);
  // Version 0 is the undo queue, so while it plays alone the controller counts as undoing. The
  // answer changes once the queue for version 3 plays as well.
  controller.Enqueue(undo, 0);
  EXPECT_FALSE(controller.IsPlayingAndNotUndoing());
  controller.Enqueue(forward, 3);
  EXPECT_TRUE(controller.IsPlayingAndNotUndoing());
  EXPECT_TRUE(undo->IsPlaying());
  EXPECT_TRUE(forward->IsPlaying()) << "queues of different versions play side by side";
  FramesUntil([&] { return !controller.IsPlaying(); });
  EXPECT_FLOAT_EQ(x.value, 1.0f);
  EXPECT_FLOAT_EQ(y.value, 1.0f);

  AnimationController sync;
  sync.Enqueue(Step(x, "s", 0.5f), 7);
  EXPECT_FALSE(sync.IsPlayingAndNotUndoing()) << "without Async every version plays under key 0";
}

// The running sequence is not tied to the controller's life and still reaches "a end". Nobody is
// left to advance the queue, so "b" never starts, though the 65 frames would be enough for it.
TEST_F(AnimationControllerTest, ControllerDestroyedWhileItsQueueWaitsIsNotTouchedAgain) {
  Prop x;
  auto seq = Step(x, "a", 0.5f);
  auto controller = std::make_unique<AnimationController>();
  controller->Enqueue(seq, 0);
  controller->Enqueue(Step(x, "b", 0.5f), 0);
  Frames(5);
  controller.reset();  // the screen closes mid-animation
  Frames(60);          // the routine must not resume into the freed controller
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end"}));
}

TEST_F(AnimationControllerTest, NullSequenceIsRejected) {
  AnimationController controller;
  EXPECT_THROW(controller.Enqueue(nullptr, 0), std::logic_error);
  EXPECT_FALSE(controller.IsPlaying());
}

}  // namespace
