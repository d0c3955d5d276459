/*
 * Plays the animations that close a stage and checks their texts, timing and touch lock: the bonus
 * countdown, the stage-clear badge and the stage read-outs. PlayBonus builds a board, sends the
 * bonus event and steps frame by frame until the animation controller is idle, returning the
 * sequence of bonus texts and noting when the board was unlocked. The badge tests send their
 * events to the hub directly and sample the badge at chosen moments. Counters filled by signal
 * handlers show how many tiles were popped and which stages were announced as cleared.
 */
#include <gtest/gtest.h>

#include <set>

#include "board_fixture.h"
#include "core/signals.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "rules/events.h"

namespace Tundrel::Testing {
namespace {

class StageAnimationsTest : public BoardTest {
 protected:
  StageAnimationsTest() {
    RegisterBoardHandlers();
    InitPool();
    GameCore::SignalHub::Bind<DestroyTileSignal>(GameCore::Bind(this, &StageAnimationsTest::OnDestroy), true);
    GameCore::SignalHub::Bind<StageClearSignal>(GameCore::Bind(this, &StageAnimationsTest::OnStageClear), true);
  }
  // Both bindings point at this object, so both are removed before it goes.
  ~StageAnimationsTest() override {
    GameCore::SignalHub::Unbind<DestroyTileSignal>(GameCore::Bind(this, &StageAnimationsTest::OnDestroy));
    GameCore::SignalHub::Unbind<StageClearSignal>(GameCore::Bind(this, &StageAnimationsTest::OnStageClear));
  }
  void OnDestroy(const DestroyTileSignal&) { ++destroyed; }
  void OnStageClear(const StageClearSignal& signal) { clearedStages.push_back(signal.stage); }

  // Plays the bonus of the board left, recording every bonus text shown, frame by frame.
  std::vector<std::string> PlayBonus(const std::vector<std::string>& rows, int oldScore, int bonus) {
    PlaceBoard(rows);
    auto event = std::make_shared<CalculateBonusScoreEvent>();
    // Tiles are gathered column by column from the bottom up, which is not the order in which they
    // burst; the handler has to work that out from their positions.
    for (int c = 0; c < 10; ++c) {
      for (int r = 0; r < 10; ++r) {
        if (TilePtr tile = Match().TileAt(c, r)) event->remainTiles.push_back(tile);
      }
    }
    event->oldScore = oldScore;
    // The match already holds the final score when the event is sent, while the event carries the
    // old one for the display to climb from: 500 and a bonus of 1,820 set the score to 2,320.
    Match().score = oldScore + bonus;
    start = Now();
    // Cleared on each call because one test plays two boards on the same fixture.
    unlockedAt = -1;
    hub->AddEvent(event);
    std::vector<std::string> shown;
    // The cap of 3,600 frames, a minute at 60 a second, turns an animation that never ends into a
    // failed check instead of a hang.
    for (int i = 0; i < 3600 && data->animController.IsPlaying(); ++i) {
      Frames(1);
      const std::string& text = ui->textBonusScore->GetText();
      // Only changes are kept, so a text that stays up for many frames appears once and the list
      // does not depend on how long each step lasts.
      if (shown.empty() || shown.back() != text) shown.push_back(text);
      // Keeps the first frame on which the lock is found released; later frames do not overwrite
      // it.
      if (!data->lockTouch && unlockedAt < 0) unlockedAt = Now() - start;
    }
    return shown;
  }

  int destroyed = 0;
  std::vector<int> clearedStages;
  double start = 0;
  // When the board was let go, from the start of the bonus; the last step does it.
  double unlockedAt = -1;
};

TEST_F(StageAnimationsTest, ThreeTilesLeftCountDownToTheRulesBonusAndItDrainsIntoTheScore) {
  // Two tiles in the top row (row 1): the left one bursts first, then the right, then the bottom.
  const std::vector<std::string> shown = PlayBonus({"01", ".2"}, 500, 1820);
  // Stops the test here if the list is short, because the next check takes iterators four places
  // into it.
  ASSERT_GE(shown.size(), 5u);
  // The text after n bursts is 2,000 - 20 * n * n: 1,980 after one, 1,920 after two and 1,820
  // after three.
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
            (std::vector<std::string>{"BONUS 2,000", "BONUS 1,980", "BONUS 1,920", "BONUS 1,820"}));
  EXPECT_EQ(shown.back(), "BONUS 0");  // drained
  EXPECT_EQ(ui->textScore->GetText(), "2,320");
  EXPECT_EQ(ui->textScoreUnder->GetText(), "2,320");
  EXPECT_EQ(ui->textBonusRemainingTile->GetText(), "3 CATS REMAINING");
  EXPECT_FALSE(ui->textBonusScore->Owner().ActiveSelf());
  EXPECT_FALSE(ui->textBonusRemainingTile->Owner().ActiveSelf());
  EXPECT_FALSE(data->lockTouch);
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(VisibleViews(), 0);
  // Blink 1.2 s, pause 0.5, three counts of 0.3, pause 1, fly 1, drain 2, pause 1.
  EXPECT_NEAR(unlockedAt, 1.2 + 0.5 + 0.9 + 1 + 1 + 2 + 1, 0.02);
}

TEST_F(StageAnimationsTest, OneCatLeftIsCountedInTheSingular) {
  PlayBonus({"0"}, 0, 1980);
  EXPECT_EQ(ui->textBonusRemainingTile->GetText(), "1 CAT REMAINING");
}

TEST_F(StageAnimationsTest, TheTopLeftTileBurstsFirst) {
  PlaceBoard({"01", "22"});
  auto event = std::make_shared<CalculateBonusScoreEvent>();
  // The list begins with the bottom left tile, so a handler that simply followed the list would
  // burst the wrong one first.
  for (int c = 0; c < 2; ++c) {
    for (int r = 0; r < 2; ++r) event->remainTiles.push_back(Match().TileAt(c, r));
  }
  const TileRenderer& topLeft = ViewAt(0, 1);
  const TileRenderer& topRight = ViewAt(1, 1);
  hub->AddEvent(event);
  // The first burst is due at 1.7 s and the second 0.3 s later, so 1.75 s falls between them.
  Seconds(1.2 + 0.5 + 0.05);
  EXPECT_FALSE(topLeft.Owner().ActiveSelf());
  EXPECT_TRUE(topRight.Owner().ActiveSelf());
}

TEST_F(StageAnimationsTest, TenOrMoreTilesLeftCountToZeroAndNothingDrains) {
  struct Case {
    std::vector<std::string> rows;
    int tiles;
  };
  // Ten tiles bring the bonus to exactly zero, since 20 * 10 * 10 is 2,000. With 14 the texts are
  // the same, yet all 14 tiles still have to pop.
  const Case cases[] = {{{"0123401234"}, 10}, {{"0123", "0123401234"}, 14}};
  for (const Case& c : cases) {
    // Both cases share one fixture, so the count must start again for each.
    destroyed = 0;
    const std::vector<std::string> shown = PlayBonus(c.rows, 700, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"BONUS 2,000", "BONUS 1,980", "BONUS 1,920", "BONUS 1,820", "BONUS 1,680",
                                               "BONUS 1,500", "BONUS 1,280", "BONUS 1,020", "BONUS 720", "BONUS 380", "BONUS 0"}))
        << c.tiles;
    EXPECT_EQ(destroyed, c.tiles);
    EXPECT_EQ(VisibleViews(), 0);
    // No flight and no drain: blink, pause, ten counts, pause, pause.
    EXPECT_NEAR(unlockedAt, 1.2 + 0.5 + 3.0 + 1 + 1, 0.02) << c.tiles;
    // The label is laid out at height 0, and without a flight it has to be there still.
    EXPECT_NEAR(ui->textBonusScore->Owner().Position().y, 0.0f, 1e-3);
  }
}

TEST_F(StageAnimationsTest, AClearedBoardKeepsTheWholeBonusAndDrainsIt) {
  // With no tiles there is nothing to count down, so the full 2,000 goes to the drain and no
  // destroy signal is sent.
  const std::vector<std::string> shown = PlayBonus({}, 100, 2000);
  EXPECT_EQ(shown.front(), "BONUS 2,000");
  EXPECT_EQ(shown.back(), "BONUS 0");
  EXPECT_EQ(ui->textScore->GetText(), "2,100");
  EXPECT_EQ(destroyed, 0);
}

TEST_F(StageAnimationsTest, TheBadgePopsUpHoldsAndShrinksIntoItsCornerHoldingTheBoard) {
  Match().stage = 4;
  // The two flags give four behaviours, tried in turn below: show with anim pops the badge up,
  // anim alone fades it out, show alone puts it in its corner at once, and neither hides it at
  // once.
  auto clear = std::make_shared<StageClearEvent>();
  clear->show = true;
  clear->anim = true;
  hub->AddEvent(clear);
  Engine::Image& badge = *ui->imgStageClear.Get();
  EXPECT_TRUE(badge.Owner().ActiveSelf());
  // No frame has run yet: the badge is already active but has no size, so it cannot flash at full
  // size before the pop.
  EXPECT_FLOAT_EQ(badge.Owner().LocalScale().x, 0.0f);
  Seconds(0.25);
  EXPECT_TRUE(data->lockTouch);
  EXPECT_NEAR(badge.Owner().LocalScale().x, 0.8f, 1e-3);
  EXPECT_EQ(clearedStages, (std::vector<int>{4}));
  Seconds(1.0);
  EXPECT_NEAR(badge.Owner().Position().x, 0.0f, 1e-3);  // still in the middle
  // About 1.77 s after the event, which covers the pop, the hold and the move into the corner.
  Seconds(0.5 + 1.0 / 60.0);
  EXPECT_FALSE(data->lockTouch);
  EXPECT_NEAR(badge.Owner().LocalScale().x, 0.2f, 1e-3);
  const Engine::Vector3 corner = ui->stageClearPoint->Position();
  EXPECT_NEAR(badge.Owner().Position().x, corner.x, 1e-3);
  EXPECT_NEAR(badge.Owner().Position().y, corner.y, 1e-3);

  auto fade = std::make_shared<StageClearEvent>();
  fade->anim = true;
  hub->AddEvent(fade);
  EXPECT_TRUE(badge.Owner().ActiveSelf());
  Seconds(0.3);
  EXPECT_FALSE(badge.Owner().ActiveSelf());

  auto placed = std::make_shared<StageClearEvent>();
  placed->show = true;
  hub->AddEvent(placed);  // a loaded cleared stage: in its corner at once
  EXPECT_TRUE(badge.Owner().ActiveSelf());
  EXPECT_NEAR(badge.Owner().LocalScale().x, 0.2f, 1e-6);
  hub->AddEvent(std::make_shared<StageClearEvent>());
  EXPECT_FALSE(badge.Owner().ActiveSelf());
}

// The last pop reaches the target and ends the stage in one turn: the next stage's fade of the
// badge waits for the badge and the bonus to have played.
TEST_F(StageAnimationsTest, ABadgeClearedAndFadedInOneTurnShowsBeforeItFades) {
  auto clear = std::make_shared<StageClearEvent>();
  clear->show = true;
  clear->anim = true;
  auto fade = std::make_shared<StageClearEvent>();
  fade->anim = true;
  // No frame passes between the two events, so the fade is waiting while the badge has yet to
  // play.
  hub->AddEvent(clear);
  hub->AddEvent(fade);
  Engine::Image& badge = *ui->imgStageClear.Get();
  Seconds(1.0);
  EXPECT_TRUE(badge.Owner().ActiveSelf());
  EXPECT_NEAR(badge.Opacity(), 1.0f, 1e-3);
  EXPECT_NEAR(badge.Owner().LocalScale().x, 0.8f, 1e-3);
  // By 2.2 s the badge has had time for its own animation, about 1.75 s, and for the fade of up to
  // 0.3 s after it.
  Seconds(1.2);
  EXPECT_FALSE(badge.Owner().ActiveSelf());
}

TEST_F(StageAnimationsTest, TheStageReadOutsChangeInTheirTurn) {
  Match().stage = 2;
  hub->AddEvent(std::make_shared<UpdateStageEvent>());
  Frames(1);
  // The stored stage counts from zero, so stage 2 is shown as 3.
  EXPECT_EQ(ui->textStage->GetText(), "3");
  EXPECT_EQ(ui->textTarget->GetText(), "3,000");
  EXPECT_FALSE(data->lockTouch);
}

}  // namespace
}  // namespace Tundrel::Testing
