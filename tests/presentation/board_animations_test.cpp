/*
 * Drives the board's animations on the headless engine's fixed 1/60 s clock and checks when tiles,
 * banners, scores and captions appear, move and go. A test places a known board or starts a match,
 * sends a request or an event through the hub, then advances frames and reads the views, the
 * display texts and the shared data. Effects expected at once are checked before the first frame,
 * timed ones after it. Boards are written top row first, so the last string is row 0. Signal times
 * are compared with a start time taken before the request.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "core/signals.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "presentation/init_game_action.h"
#include "presentation/tile_renderer_config.h"
#include "presentation/visual_helper.h"
#include "rules/new_game.h"
#include "rules/tap_rules.h"
#include "rules/events.h"
#include "engine/ui/canvas_group.h"

namespace Tundrel::Testing {
namespace {

// Counts the board's signals as they are fired.
struct BoardSignals {
  // The bindings hold this object's address, so an instance has to stay where it was built until
  // its destructor runs. The tests keep it as a local and create it before the first request, so
  // the earliest signal is caught too.
  BoardSignals() {
    GameCore::SignalHub::Bind<TileFallSignal>(GameCore::Bind(this, &BoardSignals::OnFall), true);
    GameCore::SignalHub::Bind<SelectTileSignal>(GameCore::Bind(this, &BoardSignals::OnSelect), true);
    GameCore::SignalHub::Bind<DestroyTileSignal>(GameCore::Bind(this, &BoardSignals::OnDestroy), true);
  }
  // Unbinds the same three object and method pairs. The signal hub is reached through static calls
  // and outlives a test, so a binding left behind would call into a destroyed local.
  ~BoardSignals() {
    GameCore::SignalHub::Unbind<TileFallSignal>(GameCore::Bind(this, &BoardSignals::OnFall));
    GameCore::SignalHub::Unbind<SelectTileSignal>(GameCore::Bind(this, &BoardSignals::OnSelect));
    GameCore::SignalHub::Unbind<DestroyTileSignal>(GameCore::Bind(this, &BoardSignals::OnDestroy));
  }
  // Stores the loop's time rather than a bare count: the size gives the number of signals and the
  // entries give their spacing.
  void OnFall(const TileFallSignal&) { falls.push_back(Engine::FrameLoop::Main().Time()); }
  void OnSelect(const SelectTileSignal&) { ++selects; }
  void OnDestroy(const DestroyTileSignal&) { destroys.push_back(Engine::FrameLoop::Main().Time()); }

  std::vector<double> falls;
  std::vector<double> destroys;
  int selects = 0;
};

// Builds the pool before a test body runs, so viewsBuilt already stands at 100 and a later
// increase means that play created a view.
class BoardAnimationsTest : public BoardTest {
 protected:
  BoardAnimationsTest() {
    RegisterBoardHandlers();
    InitPool();
  }
};

TEST_F(BoardAnimationsTest, ThePoolHoldsOneHiddenScaledViewPerTileIdUnderPlayingTiles) {
  // Ten columns by ten rows need 100 views. This one is an ASSERT because index 37 is read below.
  ASSERT_EQ(data->tileRenderers.size(), 100u);
  EXPECT_EQ(viewsBuilt, 100);
  const Engine::GameObject* container = scenes->Current().Find("PlayingTiles");
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->ChildCount(), 100u);
  EXPECT_EQ(VisibleViews(), 0);
  const float scale = data->visualHelper->TileScale();
  EXPECT_GT(scale, 0.0f);
  EXPECT_FLOAT_EQ(data->tileRenderers[37]->Owner().LocalScale().x, scale);
}

TEST_F(BoardAnimationsTest, PlayingThroughStagesNeverMakesOrDestroysATileView) {
  // With single tap on, one tap pops a group. Otherwise the first tap would only select it and the
  // board would stay full.
  user->isSingleTap = true;
  ASSERT_TRUE(Process(std::make_shared<NewGameAction>()).isValid);
  RunUntilIdle();
  // Replaces the dealt board with a known one. The 1s lie in row 0 and the 0s in row 1; once the
  // 1s are gone the 0s drop to row 0, so the same tap at (0, 0) pops them too.
  PlaceBoard({"0000000000", "1111111111"});  // two pops clear the board: bonus, then the next stage
  ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(TilePos(0, 0))).isValid);
  RunUntilIdle();
  ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(TilePos(0, 0))).isValid);
  RunUntilIdle();
  // Stages count from 0, so 1 is the second stage. Its 100 tiles must be shown by the same 100
  // views.
  EXPECT_EQ(Match().stage, 1);
  EXPECT_EQ(VisibleViews(), 100);
  EXPECT_EQ(viewsBuilt, 100);
  EXPECT_EQ(scenes->Current().Find("PlayingTiles")->ChildCount(), 100u);
}

TEST_F(BoardAnimationsTest, TheFallInFollowsTheStageIntroRowByRowAndHoldsTheBoardThroughout) {
  BoardSignals signals;
  const double start = Now();
  ASSERT_TRUE(Process(std::make_shared<NewGameAction>()).isValid);
  EXPECT_EQ(ui->textIntroStage->GetText(), "STAGE 1");
  EXPECT_EQ(ui->textIntroTarget->GetText(), "TARGET SCORE IS 1,000");
  // The banner starts far to the side and has to reach its centred place, x = 0, by 1.5 s.
  EXPECT_FLOAT_EQ(ui->textIntroStage->Owner().Rect()->AnchoredPosition().x, 2160.0f);

  Seconds(1.5);
  EXPECT_TRUE(data->lockTouch);
  EXPECT_NEAR(ui->textIntroStage->Owner().Rect()->AnchoredPosition().x, 0.0f, 1e-3);
  EXPECT_EQ(VisibleViews(), 0);  // the board waits for the intro to leave
  // Now 3.5 s in: the fall began at 3.0 s, so some tiles show, but the first row does not land
  // until 3.75 s.
  Seconds(2.0);
  EXPECT_TRUE(data->lockTouch);
  EXPECT_GT(VisibleViews(), 0);
  RunUntilIdle();
  EXPECT_FALSE(data->lockTouch);

  // One signal per row, not per tile. The ASSERT also protects the indexing in the loop.
  ASSERT_EQ(signals.falls.size(), 10u);
  for (std::size_t row = 0; row < 10; ++row) {
    // 3.0 s of intro, 0.75 s of falling and 0.1 s more for each row: row 0 lands at 3.75 s and row
    // 9 at 4.65 s. The tolerance of 0.02 s is just over one frame.
    EXPECT_NEAR(signals.falls[row] - start, 3.0 + 0.75 + 0.1 * static_cast<double>(row), 0.02) << row;
  }
  EXPECT_NEAR(Now() - start, 4.73, 0.1);  // the whole sequence lasts about 4.7 s
  EXPECT_EQ(VisibleViews(), 100);
  EXPECT_FALSE(ui->textIntroStage->Owner().ActiveSelf());
  for (int c = 0; c < 10; ++c) {
    for (int r = 0; r < 10; ++r) {
      TileRenderer& view = ViewAt(c, r);
      const Engine::Vector3 cell = data->visualHelper->BoardPos(c, r, 0.0f);
      EXPECT_NEAR(view.Owner().Position().y, cell.y, 1e-4);
      // Compares pointers, so the view has to show the match's own tile and not an equal copy.
      EXPECT_EQ(view.Tile(), Match().TileAt(c, r));
      EXPECT_EQ(view.Owner().Name(), "Tile " + std::to_string(view.Tile()->id) + " - " + std::to_string(view.Tile()->typeId));
    }
  }
  EXPECT_EQ(ui->textStage->GetText(), "1");
  EXPECT_EQ(ui->textTarget->GetText(), "1,000");
}

TEST_F(BoardAnimationsTest, ANewStageNamesItselfInTheHudWithItsBannerAndItsCatsNeverRiseAboveTheBoard) {
  PlaceBoard({"0123401234", "1234012340"});
  Match().stage = 1;
  // Sets the old stage number first, so that the "2" below can only come from the event.
  ui->textStage->SetText("1");
  // Sends the event without the new game action, which would deal a fresh board over the placed
  // one.
  hub->AddEvent(std::make_shared<NewGameEvent>());
  Frames(1);
  EXPECT_EQ(ui->textIntroStage->GetText(), "STAGE 2");
  EXPECT_EQ(ui->textStage->GetText(), "2");
  EXPECT_EQ(ui->textTarget->GetText(), Engine::FormatN0(data->levelConfig->GetTargetPoint(1)));
  const float topRow = data->visualHelper->BoardPos(0, 9, 0.0f).y;
  int seen = 0;
  // The cap of 600 frames, 10 s of game time, ends the loop even if the animation never finishes.
  for (int frame = 0; frame < 600 && data->animController.IsPlaying(); ++frame) {
    Frames(1);
    for (int c = 0; c < 10; ++c) {
      for (int r = 0; r < 2; ++r) {
        const Engine::GameObject& view = ViewAt(c, r).Owner();
        if (!view.ActiveSelf()) continue;
        ++seen;
        EXPECT_LE(view.Position().y, topRow + 1e-4f) << c << "," << r;
      }
    }
  }
  // Keeps the check above from passing on hidden views alone. The board has 20 tiles, so more than
  // one frame's worth of visible views is needed.
  EXPECT_GT(seen, 20);
}

TEST_F(BoardAnimationsTest, ABoardWithEmptyTopRowsStillLandsTenRows) {
  BoardSignals signals;
  // Only two rows hold tiles, yet ten landings are expected: the signal is fired for each board
  // row, filled or empty.
  PlaceBoard({"01", "10"});
  hub->AddEvent(std::make_shared<NewGameEvent>());
  RunUntilIdle();
  EXPECT_EQ(signals.falls.size(), 10u);
  EXPECT_EQ(VisibleViews(), 4);
}

TEST_F(BoardAnimationsTest, AGroupPopsOneTileEveryTenthOfASecondNearestFirstThenFallsAndSlides) {
  BoardSignals signals;
  user->isSingleTap = true;
  // The group of four 1s: popping it empties column 0 and drops the 2 in column 1.
  PlaceBoard({".2..",
              "113.",
              "1134"});
  // Taken while the tiles are still in these cells. The references stay with the views when the
  // tiles pop or move, so they can be checked in their new places later.
  const TileRenderer& tapped = ViewAt(0, 0);
  const TileRenderer& far = ViewAt(1, 1);
  const TileRenderer& dropping = ViewAt(1, 2);
  const double start = Now();
  ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(TilePos(0, 0))).isValid);
  EXPECT_EQ(signals.selects, 1);  // single tap: the group hops in its selected picture, no highlight
  EXPECT_FALSE(tapped._sprSelected->Owner().ActiveSelf());
  Frames(1);
  EXPECT_TRUE(data->lockTouch);
  EXPECT_FALSE(tapped.Owner().ActiveSelf());  // the tapped tile bursts first
  EXPECT_TRUE(far.Owner().ActiveSelf());       // the one two steps away bursts last
  RunUntilIdle();
  EXPECT_FALSE(data->lockTouch);
  ASSERT_EQ(signals.destroys.size(), 4u);
  // Bursts are due at 0, 0.1, 0.2 and 0.3 s. The first has no delay, which is why one frame was
  // enough to hide the tapped tile.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(signals.destroys[i] - start, 0.1 * static_cast<double>(i), 0.02) << i;
  EXPECT_FALSE(far.Owner().ActiveSelf());
  // The 2 fell from row 2 and slid left into column 0 after the pop.
  const Engine::Vector3 home = data->visualHelper->BoardPos(0, 0, 0.0f);
  EXPECT_NEAR(dropping.Owner().Position().x, home.x, 1e-4);
  EXPECT_NEAR(dropping.Owner().Position().y, home.y, 1e-4);
  EXPECT_NEAR(Now() - start, 0.4 + 0.3 + 0.2, 0.05);  // pops, then the fall (hop and drop), then the slide
}

TEST_F(BoardAnimationsTest, APairShowsTwoSmallScoresOfTenALargeOfTwentyAndNoCaption) {
  user->isSingleTap = true;
  PlaceBoard({"3", "2", "11"});
  ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(TilePos(0, 0))).isValid);
  // The two tiles pop at 0 and 0.1 s, so by 0.15 s both small scores exist.
  Seconds(0.15);
  std::vector<std::string> small;
  // Walks the root's children because both texts have the same name and Find returns a single
  // object.
  for (const auto& child : scenes->Current().Root().Children()) {
    if (child->Name() == "TextScoreSmall") small.push_back(child->GetComponentInChildren<Engine::Text>()->GetText());
  }
  EXPECT_EQ(small, (std::vector<std::string>{"10", "10"}));
  Seconds(0.1);
  const Engine::GameObject* large = scenes->Current().Find("TextScoreLarge");
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->GetComponentInChildren<Engine::Text>()->GetText(), "20");
  EXPECT_FALSE(ui->rootCombo->Owner().ActiveSelf());
  Seconds(3.5);  // the score texts remove themselves, the display has counted up
  EXPECT_EQ(scenes->Current().Find("TextScoreSmall"), nullptr);
  EXPECT_EQ(scenes->Current().Find("TextScoreLarge"), nullptr);
  EXPECT_EQ(ui->textScore->GetText(), "20");
  EXPECT_EQ(ui->textScoreUnder->GetText(), "20");
}

TEST_F(BoardAnimationsTest, ALargeGroupFlashesItsCaptionAndALaterOneRestartsIt) {
  user->isSingleTap = true;
  // The row of 2s keeps the two rows of 1s apart, so the first tap takes ten tiles and not twenty.
  // Afterwards the 2s lie in row 0 and the second tap at (0, 0) pops those ten.
  PlaceBoard({"1111111111", "2222222222", "1111111111"});
  ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(TilePos(0, 0))).isValid);
  // Chosen as the pop begins, so it can be rendered before it shows.
  ASSERT_TRUE(data->upcomingCaption.has_value());
  // Copied because the shared value is emptied as soon as the caption shows.
  const std::string upcoming = *data->upcomingCaption;
  Seconds(1.0);  // ten tiles pop in 1 s; the caption shows with the last
  ASSERT_TRUE(ui->rootCombo->Owner().ActiveSelf());
  const std::string word = ui->imgCombo->GetText();
  // Either word may be chosen, so the test accepts both and then requires the one announced in
  // advance.
  EXPECT_TRUE(word == "Awesome!" || word == "Super!") << word;
  EXPECT_EQ(word, upcoming);
  EXPECT_FALSE(data->upcomingCaption.has_value());
  Seconds(0.5);  // between the first two blinks
  EXPECT_FLOAT_EQ(ui->rootCombo->Alpha(), 0.0f);
  RunUntilIdle();
  // The second pop lands while the first caption still shows; it starts again at 1.5.
  ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(TilePos(0, 0))).isValid);
  // The extra frame takes the clock just past the tenth pop, where the restarted caption must be
  // fully opaque again.
  Seconds(1.0 + 1.0 / 60.0);
  EXPECT_TRUE(ui->rootCombo->Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(ui->rootCombo->Alpha(), 1.0f);
  Seconds(2.5);
  EXPECT_FALSE(ui->rootCombo->Owner().ActiveSelf());
}

TEST_F(BoardAnimationsTest, ASelectionShowsAnotherPictureWithTheHighlightAndIsRestoredByNoGroup) {
  BoardSignals signals;
  PlaceBoard({"22", "11"});
  // Read before the tap, as the reference for both the changed and the restored picture.
  const Engine::SpritePtr normal = data->NormalPicture(*Match().TileAt(0, 0));
  ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(TilePos(0, 0))).isValid);  // double tap: selects
  const TileRenderer& a = ViewAt(0, 0);
  const TileRenderer& b = ViewAt(1, 0);
  EXPECT_NE(a._sprRenderer->GetSprite(), normal);
  // The other picture is shared by the group, not chosen tile by tile.
  EXPECT_EQ(a._sprRenderer->GetSprite(), b._sprRenderer->GetSprite());
  EXPECT_TRUE(a._sprSelected->Owner().ActiveSelf());
  EXPECT_EQ(ui->textScoreDesc->GetText(), "2 Cats 20 Points");
  EXPECT_EQ(signals.selects, 1);
  Seconds(0.1);
  // After 0.1 s a selected tile is lifted by 8 percent of its height.
  EXPECT_NEAR(a.Owner().Position().y - data->visualHelper->BoardPos(0, 0, 0.0f).y, data->visualHelper->TileSize().y * 0.08f, 1e-3);

  ASSERT_TRUE(Process(std::make_shared<TapOnTileAction>(TilePos(0, 1))).isValid);  // the other group
  EXPECT_EQ(a._sprRenderer->GetSprite(), normal);
  EXPECT_FALSE(a._sprSelected->Owner().ActiveSelf());
  EXPECT_TRUE(ViewAt(0, 1)._sprSelected->Owner().ActiveSelf());
  // An event without a position clears the selection. The signal count stays at 2, so clearing
  // fires no selection signal.
  hub->AddEvent(std::make_shared<TapOnTileEvent>(std::nullopt, false));
  EXPECT_FALSE(ViewAt(0, 1)._sprSelected->Owner().ActiveSelf());
  EXPECT_TRUE(data->selectingTileRenderers.empty());
  EXPECT_EQ(signals.selects, 2);
}

TEST_F(BoardAnimationsTest, TheRedrawPutsEveryTileInItsCellInTurn) {
  PlaceBoard({"34", "12"});
  // Moves one view far from its cell, so that its return shows the redraw at work.
  ViewAt(0, 0).Owner().SetPosition({50, 50, 0});
  hub->AddEvent(std::make_shared<UpdateBoardEvent>());
  Frames(1);
  const Engine::Vector3 home = data->visualHelper->BoardPos(0, 0, 0.0f);
  EXPECT_NEAR(ViewAt(0, 0).Owner().Position().x, home.x, 1e-4);
  EXPECT_EQ(VisibleViews(), 4);
}

TEST_F(BoardAnimationsTest, AnAnimatedScoreCountsForThreeSecondsExactly) {
  hub->AddEvent(std::make_shared<UpdateScoreEvent>(0, 100'000, true));
  Seconds(2.9);
  std::string shown = ui->textScore->GetText();
  // stoi stops at a comma: "96,000" would read as 96 and pass the check below whatever the count
  // had reached.
  std::erase(shown, ',');
  EXPECT_LT(std::stoi(shown), 100'000) << "still counting a tenth of a second before its end";
  Seconds(0.1);
  EXPECT_EQ(ui->textScore->GetText(), "100,000");
}

TEST_F(BoardAnimationsTest, AnimatedScoresCountAndAStartedCountStopsTheEarlierOne) {
  hub->AddEvent(std::make_shared<UpdateScoreEvent>(0, 500, true));
  Seconds(1.5);
  const int midway = std::stoi(ui->textScore->GetText());
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 500);
  hub->AddEvent(std::make_shared<UpdateScoreEvent>(500, 800, true));
  // 3.1 s after the first count began and 1.6 s into the second. Had the first gone on, it would
  // have written its final 500 at 3.0 s.
  Seconds(1.6);  // the first count would have ended here at 500
  EXPECT_GT(std::stoi(ui->textScore->GetText()), 500);
  hub->AddEvent(std::make_shared<UpdateScoreEvent>(0, 123, false));  // does not stop the count
  EXPECT_EQ(ui->textScore->GetText(), "123");
  // 3.1 s into the second count, just past its three seconds. It has overwritten the 123 and ended
  // at 800.
  Seconds(1.5);
  EXPECT_EQ(ui->textScore->GetText(), "800");
  EXPECT_EQ(ui->textScoreUnder->GetText(), "800");
}

}  // namespace
}  // namespace Tundrel::Testing
