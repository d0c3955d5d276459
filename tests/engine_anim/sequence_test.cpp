/*
 * Builds sequences of tweens, intervals and callbacks and checks where each item lands in time and
 * what happens when the whole is paused, looped, completed or killed. Items are placed first and
 * then Play hands the sequence to the main loop, whose steps move it on. Many tests use one large
 * step instead of many frames, since a sequence must handle everything that falls within a step,
 * in time order. Results are read from Prop values, from counters and from the fixture's log,
 * where tweens can record when they read their start value.
 */
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "anim_fixture.h"

namespace {

using namespace AnimTest;
using Engine::Ease;
using Engine::LoopType;
using Engine::Sequence;
using Engine::SequencePtr;
using Engine::Tween;
using Engine::TweenValue;

class SequenceTest : public LoopTest {
 protected:
  // A linear tween of prop that writes "name@time" to the log when it reads its start value.
  Engine::TweenPtr Logged(Prop& prop, const std::string& name, float to, float duration) {
    // The getter logs as a side effect, so an entry shows both that the tween started and in which
    // frame. Prop is captured by reference and must outlive the tween's last use of it.
    return Tween::Make(
               prop.life.Handle(),
               [this, &prop, name] {
                 log.push_back(name + "@" + Stamp());
                 return TweenValue{prop.value};
               },
               [&prop](const TweenValue& v) { prop.value = v[0]; }, TweenValue{to}, 1, duration)
        ->SetEase(Ease::Linear);
  }
  std::function<void()> Mark(const std::string& name) {
    return [this, name] { log.push_back(name); };
  }
  // Hundredths of a second since origin.
  std::string Stamp() const {
    // Rounds rather than truncates, because summed float steps can end just below a whole
    // hundredth and would then lose one.
    return std::to_string(static_cast<int>(std::lround((Loop().Time() - origin) * 100.0)));
  }
  // Game time that stamps count from. Tests that step frames before playing set it to the moment
  // of Play.
  double origin = 0.0;
};

TEST_F(SequenceTest, AppendJoinAndInsertPlaceItemsAndStartValuesAreReadWhenTheirTimeComes) {
  Prop x, y, z;
  // The layout is a from 0 to 0.5, b from 0 to 0.25, d from 0.25 to 1.25 and c from 0.5 to 1.0.
  // The inserted d ends last and so sets the duration of 1.25.
  auto seq = Sequence::Make()
                 ->Append(Logged(x, "a", 1.0f, 0.5f))
                 ->Join(Logged(y, "b", 1.0f, 0.25f))
                 ->Append(Logged(x, "c", 3.0f, 0.5f))
                 ->Insert(0.25f, Logged(z, "d", 1.0f, 1.0f));
  EXPECT_DOUBLE_EQ(seq->Duration(), 1.25);
  Frames(30);
  EXPECT_TRUE(log.empty()) << "a sequence starts only when played";
  origin = Loop().Time();
  seq->Play();
  // The first step ends exactly at 0.25, where d begins, so d is stamped 25 along with a and b.
  // The second ends at 0.5 and starts c. After the third, c is halfway from 1 to 3.
  for (int i = 0; i < 3; ++i) Loop().Step(0.25f);  // land on the item boundaries
  EXPECT_EQ(log, (std::vector<std::string>{"a@25", "b@25", "d@25", "c@50"}))
      << "stamps are frame times; each item starts in the frame its time falls in";
  // c started from where a left x (1), not from the 0 it had when the sequence was built.
  EXPECT_FLOAT_EQ(x.value, 2.0f);
  Loop().Step(0.5f);
  EXPECT_FLOAT_EQ(x.value, 3.0f);
  EXPECT_FLOAT_EQ(z.value, 1.0f);
  EXPECT_FALSE(seq->IsActive());
}

TEST_F(SequenceTest, JoinFollowsTheItemAppendedLastNotOneInsertedSince) {
  Prop x, y, z;
  // The appended tween begins at 0.5 after the interval. Inserting y at 0 must not move the point
  // Join refers to, so z begins at 0.5 as well. At 0.75 both are halfway in time and show the same
  // eased value.
  auto seq = Sequence::Make()
                 ->AppendInterval(0.5)
                 ->Append(x.To(1.0f, 0.5f))
                 ->Insert(0.0, y.To(1.0f, 0.25f))
                 ->Join(z.To(1.0f, 0.5f));
  seq->Play();
  Loop().Step(0.75f);
  EXPECT_FLOAT_EQ(y.value, 1.0f);
  EXPECT_FLOAT_EQ(z.value, x.value) << "the joined tween runs with the appended one, from 0.5 s";
  EXPECT_GT(z.value, 0.0f);
  EXPECT_LT(z.value, 1.0f);
}

// One 5 s step passes the whole sequence. Items sort by time, not by the order they were added: 0,
// 0.1, 0.5, then the tween's own completion at 1.0, the callback appended after it, and the
// sequence's completion last.
TEST_F(SequenceTest, CallbacksFireInTimeOrderEvenWithinOneLongFrame) {
  Prop x;
  auto seq = Sequence::Make()
                 ->AppendCallback(Mark("start"))
                 ->Append(x.To(1.0f, 1.0f)->OnComplete(Mark("tween done")))
                 ->InsertCallback(0.5, Mark("half"))
                 ->InsertCallback(0.1, Mark("early"))
                 ->AppendCallback(Mark("end"))
                 ->OnComplete(Mark("complete"));
  seq->Play();
  Loop().Step(5.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "early", "half", "tween done", "end", "complete"}));
}

TEST_F(SequenceTest, CompleteFiresWhatIsLeftInTimeOrderAndLeavesEndValues) {
  Prop x, y;
  // In time order this is "zero" at 0.1, "one" at 1.0, "two" at 1.5 during y's tween, and the end
  // at 2.0. After 0.2 s just "zero" has fired.
  auto seq = Sequence::Make()
                 ->Append(x.To(2.0f, 1.0f))
                 ->AppendCallback(Mark("one"))
                 ->Append(y.To(5.0f, 1.0f)->SetRelative())
                 ->InsertCallback(0.1, Mark("zero"))
                 ->InsertCallback(1.5, Mark("two"))
                 ->OnComplete(Mark("complete"));
  seq->Play();
  Loop().Step(0.2f);
  ASSERT_EQ(log, (std::vector<std::string>{"zero"}));
  y.value = 1.0f;  // y's tween has not started: it reads this when completed
  seq->Complete();
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "one", "two", "complete"}));
  EXPECT_FLOAT_EQ(x.value, 2.0f);
  // The relative tween reads the 1 set above and adds 5.
  EXPECT_FLOAT_EQ(y.value, 6.0f);
  seq->Complete();
  Frames(120);
  EXPECT_EQ(log.size(), 4u) << "nothing fires twice";
}

TEST_F(SequenceTest, LeftoverTimeFlowsOnSoALongChainDoesNotDrift) {
  Prop x;
  auto seq = Sequence::Make();
  // Each tween starts where the one before it ended, rising by 1 per 0.1 s. If time left over in a
  // frame were dropped at each boundary, 100 boundaries could add up to 1.67 s of delay.
  for (int i = 1; i <= 100; ++i) seq->Append(x.To(static_cast<float>(i), 0.1f)->SetEase(Ease::Linear));
  EXPECT_NEAR(seq->Duration(), 10.0, 1e-5);
  seq->Play();
  const double ended = RunUntil([&] { return !seq->IsActive(); });
  EXPECT_NEAR(ended, 10.0, kFrame + 1e-6);
  EXPECT_FLOAT_EQ(x.value, 100.0f);
}

// A pass lasts 1 s, so 1.25 is 0.25 into the second one. The first tween again runs from 0, the
// value kept from the first pass, and not from the 3 that x had reached, which gives 0.5.
TEST_F(SequenceTest, RestartLoopsReplayFromTheStartValuesAndYoyoRunsBack) {
  Prop x;
  int passes = 0;
  auto restart = Sequence::Make()
                     ->Append(x.To(1.0f, 0.5f)->SetEase(Ease::Linear))
                     ->Append(x.To(3.0f, 0.5f)->SetEase(Ease::Linear))
                     ->AppendCallback([&] { ++passes; })
                     ->SetLoops(3, LoopType::Restart);
  restart->Play();
  Loop().Step(1.25f);  // in the second pass, halfway up the first tween again
  EXPECT_FLOAT_EQ(x.value, 0.5f);
  EXPECT_EQ(passes, 1);
  // The total of 3.25 s is past the end of the third pass, so the count stops at 3 and x rests at
  // its end value.
  Loop().Step(2.0f);
  EXPECT_EQ(passes, 3);
  EXPECT_FLOAT_EQ(x.value, 3.0f);

  Prop y;
  std::vector<std::string> marks;
  auto yoyo = Sequence::Make()
                  ->Append(y.To(2.0f, 1.0f)->SetEase(Ease::Linear))
                  ->InsertCallback(0.25, [&] { marks.push_back("q@" + Stamp()); })
                  ->SetLoops(2, LoopType::Yoyo);
  origin = Loop().Time();
  yoyo->Play();
  Loop().Step(0.5f);
  EXPECT_FLOAT_EQ(y.value, 1.0f);
  Loop().Step(1.0f);  // 1.5: halfway back
  EXPECT_FLOAT_EQ(y.value, 1.0f);
  Loop().Step(1.0f);
  EXPECT_FLOAT_EQ(y.value, 0.0f);
  EXPECT_FALSE(yoyo->IsActive());
  // The way back crosses the callback at 1.75 s, but the stamp shows the end of the step in which
  // that happens, 2.5 s.
  EXPECT_EQ(marks, (std::vector<std::string>{"q@50", "q@250"})) << "crossed going and coming back";
}

TEST_F(SequenceTest, EndlessLoopsRunUntilKilledOrCompleted) {
  Prop x;
  int passes = 0;
  auto seq = Sequence::Make()
                 ->Append(x.To(1.0f, 0.25f))
                 ->AppendCallback([&] { ++passes; })
                 ->SetLoops(Engine::kEndlessLoops);
  seq->Play();
  // 10.1 s holds 40 whole passes of 0.25 s and part of another, all within one step.
  Loop().Step(10.1f);
  EXPECT_EQ(passes, 40);
  EXPECT_TRUE(seq->IsPlaying());
  seq->Complete();  // ends with the pass it is in
  EXPECT_EQ(passes, 41);
  EXPECT_TRUE(seq->IsComplete());
}

// At scale 2 a step of 0.25 s moves the tween by 0.5. The paused second must add nothing, and the
// same step after resuming finishes it.
TEST_F(SequenceTest, TimeScaleAndPause) {
  Prop x;
  auto seq = Sequence::Make()->Append(x.To(1.0f, 1.0f)->SetEase(Ease::Linear))->SetTimeScale(2.0f);
  seq->Play();
  Loop().Step(0.25f);
  EXPECT_FLOAT_EQ(x.value, 0.5f);
  seq->Pause();
  Loop().Step(1.0f);
  EXPECT_FLOAT_EQ(x.value, 0.5f);
  seq->Play();
  Loop().Step(0.25f);
  EXPECT_FLOAT_EQ(x.value, 1.0f);
  EXPECT_TRUE(seq->IsComplete());
}

// Neither the appended callback nor OnComplete may fire, even after 2 s more, which is past where
// the sequence would have ended.
TEST_F(SequenceTest, KillStopsEverythingAndFiresNothingMore) {
  Prop x;
  auto inner = x.To(1.0f, 1.0f);
  auto seq = Sequence::Make()->Append(inner)->AppendCallback(Mark("end"))->OnComplete(Mark("done"));
  seq->Play();
  Loop().Step(0.5f);
  seq->Kill();
  EXPECT_FALSE(seq->IsActive());
  EXPECT_FALSE(inner->IsActive()) << "waiters of a nested tween end too";
  Frames(120);
  EXPECT_TRUE(log.empty());
}

// Both sequences act on themselves from their first callback, while they are being stepped. After
// Kill nothing later runs, so x is never set. After Complete the rest is finished within the same
// frame: y takes its end value and the remaining callbacks fire.
TEST_F(SequenceTest, CallbackMayKillOrCompleteItsOwnSequence) {
  Prop x, y;
  SequencePtr killed = Sequence::Make();
  killed->AppendCallback([&] { killed->Kill(); })->AppendCallback(Mark("after kill"))->Append(x.To(1.0f, 1.0f));
  SequencePtr completed = Sequence::Make();
  completed->AppendCallback([&] { completed->Complete(); })
      ->Append(y.To(1.0f, 1.0f))
      ->AppendCallback(Mark("after complete"))
      ->OnComplete(Mark("complete"));
  killed->Play();
  completed->Play();
  Frames(1);
  EXPECT_EQ(x.sets, 0);
  EXPECT_FLOAT_EQ(y.value, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"after complete", "complete"}));
}

TEST_F(SequenceTest, DeadTargetKillsTheWholeSequence) {
  auto x = std::make_unique<Prop>();
  Prop y;
  auto seq = Sequence::Make()
                 ->Append(y.To(1.0f, 0.5f))
                 ->Append(x->To(1.0f, 0.5f))
                 ->AppendCallback(Mark("end"))
                 ->OnComplete(Mark("done"));
  seq->Play();
  // Ten frames are about 0.167 s, so y's tween is still running and x's turn at 0.5 has not come
  // when x is destroyed.
  Frames(10);
  x.reset();
  Frames(120);
  EXPECT_EQ(seq->GetState(), Engine::Playable::State::Killed);
  EXPECT_TRUE(log.empty());

  // This lifetime belongs to none of the tweens inside, so the second sequence dies through its
  // own target while y is still alive.
  auto bound = std::make_unique<Engine::Lifetime>();
  auto seq2 = Sequence::Make()->Append(y.To(5.0f, 1.0f))->SetTarget(bound->Handle());
  seq2->Play();
  Frames(1);
  bound.reset();
  Frames(1);
  EXPECT_EQ(seq2->GetState(), Engine::Playable::State::Killed);
}

TEST_F(SequenceTest, KillAndCompleteByTargetFindBoundSequences) {
  Engine::Lifetime target;
  Prop x;
  auto seq = Sequence::Make()->Append(x.To(4.0f, 1.0f))->SetTarget(target.Handle());
  seq->Play();
  Frames(1);
  Loop().Tweens().CompleteByTarget(target.Handle());
  EXPECT_FLOAT_EQ(x.value, 4.0f);
  EXPECT_TRUE(seq->IsComplete());
}

// The sequence's own layout is 0.5 for x, 0.5 for the inner sequence and 0.25 of interval.
// Prepending 0.5 shifts all of it, so x starts at 0.5 and the inner tween at 1.0, and the total
// becomes 1.75, reached by seven steps of 0.25.
TEST_F(SequenceTest, NestedSequencesAndPrependedIntervals) {
  Prop x, y;
  auto inner = Sequence::Make()->Append(Logged(y, "inner", 1.0f, 0.5f))->AppendCallback(Mark("inner end"));
  auto outer = Sequence::Make()
                   ->Append(Logged(x, "outer", 1.0f, 0.5f))
                   ->Append(inner)
                   ->AppendInterval(0.25)
                   ->AppendCallback(Mark("outer end"))
                   ->PrependInterval(0.5);
  EXPECT_DOUBLE_EQ(outer->Duration(), 1.75);
  outer->Play();
  for (int i = 0; i < 7; ++i) Loop().Step(0.25f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer@50", "inner@100", "inner end", "outer end"}));
  EXPECT_TRUE(outer->IsComplete());
}

TEST_F(SequenceTest, APlayedTweenPlacedInASequenceWaitsForTheSequence) {
  Prop x;
  auto tween = x.To(1.0f, 0.5f);
  tween->Play();  // as a helper that builds and plays a tween does
  auto seq = Sequence::Make()->AppendInterval(0.5)->Append(tween);
  // Placing the tween takes it off the list of active ones, so just the sequence drives it from
  // here on. The 60 frames before Play leave x untouched.
  EXPECT_EQ(Loop().Tweens().ActiveCount(), 0u);
  Frames(60);
  EXPECT_EQ(x.sets, 0);
  seq->Play();
  Loop().Step(0.75f);
  EXPECT_GT(x.value, 0.0f);
}

// Refused calls leave the sequence usable: the same one later accepts a tween and plays.
TEST_F(SequenceTest, BuildingMistakesAreProgrammingErrors) {
  Prop x;
  auto seq = Sequence::Make();
  EXPECT_THROW(seq->Append(nullptr), std::logic_error);
  EXPECT_THROW(seq->Append(seq), std::logic_error);
  // An endless tween has no end, so there would be no time at which a following item could start.
  EXPECT_THROW(seq->Append(x.To(1.0f, 1.0f)->SetLoops(Engine::kEndlessLoops)), std::logic_error);
  EXPECT_THROW(seq->AppendCallback(nullptr), std::logic_error);
  EXPECT_THROW(seq->Insert(-1.0, x.To(1.0f, 1.0f)), std::logic_error);
  auto nested = x.To(1.0f, 1.0f);
  seq->Append(nested);
  // A tween belongs to one sequence. Once placed it can't be added to another, played on its own
  // or given other loops.
  EXPECT_THROW(Sequence::Make()->Append(nested), std::logic_error);
  EXPECT_THROW(nested->Play(), std::logic_error);
  EXPECT_THROW(nested->SetLoops(2), std::logic_error);
  seq->Play();
  Frames(1);
  // After the first frame the sequence has started, and its items and loops are fixed.
  EXPECT_THROW(seq->Append(x.To(1.0f, 1.0f)), std::logic_error);
  EXPECT_THROW(seq->SetLoops(2), std::logic_error);
}

// Passes of zero length use up no time, so repeating them endlessly would never get through a
// frame. The sequence fires once and completes despite its endless loops.
TEST_F(SequenceTest, ZeroLengthSequenceFiresItsInstantOnce) {
  auto seq = Sequence::Make()->AppendCallback(Mark("now"))->SetLoops(Engine::kEndlessLoops);
  seq->Play();
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"now"}));
  EXPECT_TRUE(seq->IsComplete());
}

}  // namespace
