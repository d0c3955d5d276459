/*
 * Steps single tweens through the main loop and checks the values they write. A tween is built,
 * set up and played, then reads its start value in a later step and writes through its setter as
 * time passes. Linear easing is used wherever an expected value is worked out from time, so
 * progress equals elapsed time divided by duration. The remaining tests cover loops, pausing,
 * ending by kill, completion or a dead target, and the calls that are refused.
 */
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

#include "anim_fixture.h"

namespace {

using namespace AnimTest;
using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
using Engine::TweenValue;

class TweenTest : public LoopTest {};

TEST_F(TweenTest, ReadsItsStartValueWhenItStartsNotWhenBuilt) {
  Prop prop;
  auto tween = prop.To(10.0f, 1.0f)->SetEase(Ease::Linear);
  prop.value = 4.0f;  // moved after building, before the tween starts
  tween->Play();
  EXPECT_EQ(prop.sets, 0) << "Play only registers; values are read in the tween phase";
  Loop().Step(0.5f);
  EXPECT_FLOAT_EQ(tween->StartValue()[0], 4.0f);
  // Halfway from the start value of 4 to the target of 10.
  EXPECT_FLOAT_EQ(prop.value, 7.0f);
  Loop().Step(0.5f);
  EXPECT_FLOAT_EQ(prop.value, 10.0f);
  EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, RelativeAddsTheTargetToTheStartAndDelayWaitsBeforeReading) {
  Prop prop;
  prop.value = 2.0f;
  auto tween = prop.To(3.0f, 1.0f)->SetRelative()->SetDelay(0.5f)->SetEase(Ease::Linear);
  tween->Play();
  Loop().Step(0.25f);
  EXPECT_EQ(prop.sets, 0);
  prop.value = 5.0f;  // changed during the delay: this is the start value
  // The total is now 1.0 s, of which 0.5 was delay, so the tween is halfway: 5 + 3 * 0.5 = 6.5. It
  // ends at 5 + 3 = 8.
  Loop().Step(0.75f);
  EXPECT_FLOAT_EQ(prop.value, 6.5f);
  Loop().Step(1.0f);
  EXPECT_FLOAT_EQ(prop.value, 8.0f);
}

TEST_F(TweenTest, MovesAllComponentsAndUsesTheDefaultEase) {
  Engine::Lifetime life;
  TweenValue v{1, 2, 3, 4};
  // The count of 3 leaves out the fourth component, so its target of 0 is ignored and it stays at
  // 4.
  auto tween = Tween::Make(
      life.Handle(), [&] { return v; }, [&](const TweenValue& x) { v = x; }, TweenValue{3, 4, 5, 0},
      3, 1.0f);
  tween->Play();
  Loop().Step(0.5f);
  EXPECT_FLOAT_EQ(v[0], 1.0f + 2.0f * 0.75f);  // OutQuad at the midpoint
  EXPECT_FLOAT_EQ(v[2], 3.0f + 2.0f * 0.75f);
  EXPECT_FLOAT_EQ(v[3], 4.0f) << "components beyond the count are left alone";
}

struct LoopCase {
  int loops;
  LoopType type;
  float at;  // game time sampled
  float expected;
};

// Joins LoopTest with WithParamInterface rather than TestWithParam, which would bring in a second
// Test base class.
class TweenLoops : public LoopTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, EachPassRestartsOrRunsBack) {
  const LoopCase c = GetParam();
  Prop prop;
  auto tween = prop.To(1.0f, 1.0f)->SetEase(Ease::Linear)->SetLoops(c.loops, c.type);
  tween->Play();
  // A single step may cross several passes, so the sample also checks that whole passes are
  // skipped correctly.
  Loop().Step(c.at);
  EXPECT_NEAR(prop.value, c.expected, 1e-5f);
}

// At 1.25 a Yoyo tween is 0.25 into its way back, hence 0.75. Past the end, an even number of Yoyo
// passes rests at the start and an odd number at the target. With -1 loops the tween is still
// moving at 7.25, on its eighth pass, which runs back.
INSTANTIATE_TEST_SUITE_P(
    Passes, TweenLoops,
    ::testing::Values(LoopCase{2, LoopType::Restart, 1.25f, 0.25f},
                      LoopCase{2, LoopType::Restart, 5.0f, 1.0f},
                      LoopCase{2, LoopType::Yoyo, 1.25f, 0.75f},
                      LoopCase{2, LoopType::Yoyo, 5.0f, 0.0f},
                      LoopCase{3, LoopType::Yoyo, 5.0f, 1.0f},
                      LoopCase{-1, LoopType::Yoyo, 7.25f, 0.75f},
                      LoopCase{-1, LoopType::Restart, 100.5f, 0.5f}));

TEST_F(TweenTest, CountedLoopsCompleteOnceAndEndlessOnesKeepPlaying) {
  Prop prop;
  int completed = 0;
  auto counted = prop.To(1.0f, 0.5f)->SetLoops(3, LoopType::Yoyo)->OnComplete([&] { ++completed; });
  Prop other;
  auto endless = other.To(1.0f, 0.5f)->SetLoops(Engine::kEndlessLoops);
  counted->Play();
  endless->Play();
  Frames(60);  // 1 s: two of three passes
  EXPECT_TRUE(counted->IsPlaying());
  // Three passes take 1.5 s, or 90 frames. One frame more allows for rounding in the summed steps.
  Frames(31);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(counted->IsActive());
  Frames(600);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(endless->IsPlaying());
  EXPECT_EQ(Loop().Tweens().PlayingCount(), 1u);
}

TEST_F(TweenTest, CountsWholeNumbersOnceEachAndExactlyAtLargeValues) {
  Engine::Lifetime life;
  std::vector<int> seen;
  // About 60 frames pass while the count runs from 0 to 5, so the setter must be called when the
  // number changes and not once per frame.
  Tween::MakeCount(life.Handle(), 0, 5, 1.0f, [&](int n) { seen.push_back(n); })
      ->SetEase(Ease::Linear)
      ->Play();
  Frames(70);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));

  int last = 0;
  // A float holds whole numbers exactly up to 16777216. Sent through one, this target would arrive
  // as 123456792.
  Tween::MakeCount(life.Handle(), 0, 123456789, 0.5f, [&](int n) { last = n; })->Play();
  Frames(40);
  EXPECT_EQ(last, 123456789);
}

// There is no getter, because a set has nothing to start from. With zero duration it writes and
// completes in its first frame.
TEST_F(TweenTest, SetTweenAppliesItsValueAtOnce) {
  Prop prop;
  auto set = Tween::MakeSet(
      prop.life.Handle(), [&](const TweenValue& v) { prop.value = v[0]; }, TweenValue{9.0f}, 1);
  EXPECT_EQ(set->Duration(), 0.0);
  set->Play();
  Frames(1);
  EXPECT_FLOAT_EQ(prop.value, 9.0f);
  EXPECT_TRUE(set->IsComplete());
}

TEST_F(TweenTest, PauseHoldsPlayResumesAndTimeScaleSpeedsUp) {
  Prop prop;
  auto tween = prop.To(1.0f, 1.0f)->SetEase(Ease::Linear);
  tween->Play();
  Loop().Step(0.25f);
  tween->Pause();
  Loop().Step(0.5f);
  EXPECT_FLOAT_EQ(prop.value, 0.25f);
  EXPECT_FALSE(tween->IsPlaying());
  EXPECT_EQ(Loop().Tweens().PlayingCount(), 0u);
  Loop().Tweens().PlayAllPaused();
  // Unlike the ease, the time scale may change after the tween has started. The next 0.25 s count
  // double and take the value from 0.25 to 0.75.
  tween->SetTimeScale(2.0f);
  Loop().Step(0.25f);
  EXPECT_FLOAT_EQ(prop.value, 0.75f);
}

TEST_F(TweenTest, KillStopsSilentlyAndCompleteLandsOnTheEnd) {
  Prop a, b;
  int completedA = 0, completedB = 0;
  auto killed = a.To(1.0f, 1.0f)->OnComplete([&] { ++completedA; });
  auto completed = b.To(1.0f, 1.0f)->SetLoops(3, LoopType::Yoyo)->OnComplete([&] { ++completedB; });
  killed->Play();
  completed->Play();
  Loop().Step(0.25f);
  // The value at the moment of the kill, which must stay as it is for the 2 s that follow.
  const float held = a.value;
  killed->Kill();
  completed->Complete();
  EXPECT_FLOAT_EQ(b.value, 1.0f) << "three yoyo passes end at the target";
  EXPECT_EQ(completedB, 1);
  Frames(120);
  EXPECT_FLOAT_EQ(a.value, held);
  EXPECT_EQ(completedA, 0);
  EXPECT_EQ(completedB, 1);
  EXPECT_EQ(Loop().Tweens().ActiveCount(), 0u);
}

// Both tweens run together, so ending the ones of a must leave b1 playing until its own target is
// named.
TEST_F(TweenTest, KillAndCompleteByTargetTouchOnlyThatTarget) {
  Prop a, b;
  auto a1 = a.To(1.0f, 1.0f);
  auto b1 = b.To(1.0f, 1.0f);
  a1->Play();
  b1->Play();
  Frames(1);
  Loop().Tweens().CompleteByTarget(a.life.Handle());
  EXPECT_FLOAT_EQ(a.value, 1.0f);
  EXPECT_TRUE(a1->IsComplete());
  EXPECT_TRUE(b1->IsPlaying());
  Loop().Tweens().KillByTarget(b.life.Handle());
  EXPECT_EQ(b1->GetState(), Engine::Playable::State::Killed);
  Loop().Tweens().KillByTarget(Engine::LifeHandle());  // an empty handle matches nothing
}

// The test keeps its own pointer to the tween, so the state can still be read after the target is
// gone and the loop has dropped the tween.
TEST_F(TweenTest, DeadTargetKillsTheTweenWithoutTouchingIt) {
  auto prop = std::make_unique<Prop>();
  bool completed = false;
  auto tween = prop->To(1.0f, 1.0f)->OnComplete([&] { completed = true; });
  tween->Play();
  Frames(2);
  prop.reset();  // the setter now points at freed memory: it must never run again
  Frames(100);
  EXPECT_EQ(tween->GetState(), Engine::Playable::State::Killed);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Loop().Tweens().ActiveCount(), 0u);
}

// An empty handle means no target at all and must not be taken for a dead one, which would kill
// the tween before it finished.
TEST_F(TweenTest, TweenWithoutTargetIsNeverCheckedForOne) {
  float x = 0.0f;
  Tween::Make(
      Engine::LifeHandle(), [&] { return TweenValue{x}; }, [&](const TweenValue& v) { x = v[0]; },
      TweenValue{1.0f}, 1, 0.1f)
      ->Play();
  Frames(10);
  EXPECT_FLOAT_EQ(x, 1.0f);
}

TEST_F(TweenTest, BadArgumentsAndLateChangesAreProgrammingErrors) {
  Prop prop;
  auto get = [] { return TweenValue{}; };
  auto set = [](const TweenValue&) {};
  const Engine::LifeHandle h = prop.life.Handle();
  // Both functions are required, the component count must lie within the value's four components,
  // and the duration must be a number that isn't negative.
  EXPECT_THROW(Tween::Make(h, get, nullptr, {}, 1, 1.0f), std::logic_error);
  EXPECT_THROW(Tween::Make(h, nullptr, set, {}, 1, 1.0f), std::logic_error);
  EXPECT_THROW(Tween::Make(h, get, set, {}, 0, 1.0f), std::logic_error);
  EXPECT_THROW(Tween::Make(h, get, set, {}, 5, 1.0f), std::logic_error);
  EXPECT_THROW(Tween::Make(h, get, set, {}, 1, -1.0f), std::logic_error);
  EXPECT_THROW(Tween::Make(h, get, set, {}, 1, std::nanf("")), std::logic_error);

  auto tween = prop.To(1.0f, 1.0f);
  tween->Play();
  tween->SetEase(Ease::OutBack);  // a helper's Play() does not stop the caller setting it up
  // The first frame starts the tween. From then on its ease and loops are fixed, because changing
  // them midway would make the value jump.
  Frames(1);
  EXPECT_THROW(tween->SetEase(Ease::Linear), std::logic_error);
  EXPECT_THROW(tween->SetLoops(2), std::logic_error);
  // Refused for its negative value and not for being late, since a started tween may still change
  // its time scale.
  EXPECT_THROW(tween->SetTimeScale(-1.0f), std::logic_error);
}

}  // namespace
