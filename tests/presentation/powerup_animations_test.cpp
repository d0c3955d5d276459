/*
 * Plays the powerup handlers against a small board and checks what the player would see and
 * whether touches are locked. A test either arms a powerup through the event hub or runs a powerup
 * command, then moves time on with Frames or Seconds and reads the cover, the tile views, the
 * buttons or the scene's objects. Timed checks come in pairs, one just before a moment and one
 * just after, so they pin down durations as well as end states. The fixture also counts destroy
 * signals, which tells a tile popped with its signal from one that vanished without it.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "core/signals.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/change_tile_color_ui.h"
#include "widgets/powerup_cell_ui.h"
#include "widgets/powerup_description_ui.h"
#include "core/screen/camera_auto_size.h"
#include "presentation/tile_renderer_config.h"
#include "presentation/powerup_event_handlers.h"
#include "presentation/visual_helper.h"
#include "rules/events.h"
#include "rules/powerup_rules.h"

namespace Tundrel::Testing {
namespace {

class PowerupAnimationsTest : public BoardTest {
 protected:
  PowerupAnimationsTest() {
    RegisterBoardHandlers();
    Register<SelectPowerupEventHandler>();
    Register<ChangeColorPowerupEventHandler>();
    Register<ShuffleBoardPowerupEventHandler>();
    Register<RocketPowerupEventHandler>();
    Register<BombPowerupEventHandler>();
    Register<UpdatePowerupStateEventHandler>();
    InitPool();
    // The four powerups start unlocked with three in stock, so a test about a locked or empty one
    // changes only that entry and then asks for a refresh.
    for (PowerupType type : {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket, PowerupType::Bomb}) {
      user->powerupUnlocked[type] = true;
      user->powerupQuantities[type] = 3;
    }
    GameCore::SignalHub::Bind<DestroyTileSignal>(GameCore::Bind(this, &PowerupAnimationsTest::OnDestroy), true);
  }
  ~PowerupAnimationsTest() override {
    // The hub is reached through static calls and the binding points at this object, so the same
    // object and method pair is taken out here; left in, a later signal could call a destroyed
    // fixture.
    GameCore::SignalHub::Unbind<DestroyTileSignal>(GameCore::Bind(this, &PowerupAnimationsTest::OnDestroy));
  }
  void OnDestroy(const DestroyTileSignal&) { ++destroyed; }

  // Passing PowerupType::None disarms. The tests read the selection right after this call, so the
  // event has to act inside AddEvent, without waiting for a frame.
  void Arm(PowerupType type) {
    auto event = std::make_shared<SelectPowerupEvent>();
    event->type = type;
    hub->AddEvent(event);
  }
  Engine::Image& Cover() { return *ui->imgCover.Get(); }
  // Starting from 0 means an empty list gives 0. A result of 1 proves that at least one tile is
  // lifted, and 0 that no tile is above the resting order.
  int HighestOrder() const {
    int order = 0;
    for (const auto& view : data->tileRenderers) order = std::max(order, view->SortingOrder());
    return order;
  }

  int destroyed = 0;
};

TEST_F(PowerupAnimationsTest, ArmingLiftsTheBoardOverTheCoverAndDisarmingLowersItOnceTheCoverHasFaded) {
  Arm(PowerupType::Rocket);
  EXPECT_EQ(data->selectingPowerup, PowerupType::Rocket);
  EXPECT_TRUE(Cover().Owner().ActiveSelf());
  EXPECT_EQ(HighestOrder(), 1);
  EXPECT_TRUE(ui->powerupDescriptionUI->Owner().ActiveSelf());
  Frames(6);
  Arm(PowerupType::None);  // at once: the cover fades out from where it got to
  EXPECT_EQ(data->selectingPowerup, PowerupType::None);
  // The two waits bracket the end of the fade: still showing 0.2 s after the disarm, gone by 0.3
  // s.
  Seconds(0.2);
  EXPECT_TRUE(Cover().Owner().ActiveSelf());
  EXPECT_EQ(HighestOrder(), 1);  // the tiles come down only when the fade ends
  Seconds(0.1);
  EXPECT_FALSE(Cover().Owner().ActiveSelf());
  EXPECT_EQ(HighestOrder(), 0);
}

TEST_F(PowerupAnimationsTest, AColourChangeEndsWithTheButtonUnarmedTheCoverGoneAndTheBoardLowered) {
  PlaceBoard({"01"});
  Arm(PowerupType::ChangeColor);
  Seconds(0.3);
  PowerupCellUI& button = *ui->powerupChangeColor.Get();
  // An armed button is recognised by its own canvas being sorted at 1. The order is read anew on
  // each call, so the same lambda serves before and after the disarm.
  const auto armed = [&button] { return button.Owner().GetComponent<Engine::Canvas>()->SortingOrder() == 1; };
  ASSERT_TRUE(armed());
  // As the picker does: the change, then the disarm; the change hides the cover 0.2 s later,
  // while the disarm's fade still runs.
  ASSERT_TRUE(Process(std::make_shared<ChangeColorPowerupCommand>(TilePos(0, 0), 3)).isValid);
  Arm(PowerupType::None);
  // Just past the 0.2 s mark at which the change hides the cover, so a hide that cut the running
  // fade short would show as zero opacity here.
  Seconds(0.21);
  EXPECT_GT(Cover().Opacity(), 0.0f);  // it fades on from where it was, it does not blink out
  Seconds(1.0);
  EXPECT_FALSE(armed());
  EXPECT_FALSE(Cover().Owner().ActiveSelf());
  EXPECT_EQ(HighestOrder(), 0);
}

TEST_F(PowerupAnimationsTest, ReArmingWhileTheCoverFadesOutKeepsTheCoverAndTheLiftedBoard) {
  Arm(PowerupType::Bomb);
  Seconds(0.3);
  Arm(PowerupType::None);
  // Three frames leave the fade-out unfinished when the next powerup is armed.
  Frames(3);
  Arm(PowerupType::Shuffle);
  // Long enough for the abandoned fade to have ended. If its closing step still ran, it would
  // switch the cover off and lower the tiles under the newly armed powerup.
  Seconds(0.5);
  EXPECT_TRUE(Cover().Owner().ActiveSelf());
  EXPECT_NEAR(Cover().Opacity(), 0.5f, 1e-3);
  EXPECT_EQ(HighestOrder(), 1);
}

TEST_F(PowerupAnimationsTest, TheRocketBurstsItsColumnBottomToTopAsItPassesAndHoldsTheBoard) {
  // Rows are listed from the top, so the last string is row 0. Column 0 is full, ten tiles high,
  // and the two 3s beside its foot are the views still visible at the end.
  PlaceBoard({"1", "2", "3", "4", "0", "1", "2", "3", "4", "033"});
  std::vector<const TileRenderer*> column;
  // The views are collected before the command runs, so each pointer keeps naming the view that
  // stood in that row at the start.
  for (int r = 0; r < 10; ++r) column.push_back(&ViewAt(0, r));
  const double start = Now();
  ASSERT_TRUE(Process(std::make_shared<RocketPowerupCommand>(TilePos(0, 4))).isValid);
  const Engine::GameObject* rocket = scenes->Current().Find("Rocket");
  ASSERT_NE(rocket, nullptr);
  EXPECT_LT(rocket->Position().y, data->visualHelper->cameraAutoSize->Bottom());
  // A value of -1 means not burst yet, and only the first frame a view is found inactive is
  // stored. A tile that never burst keeps -1 and fails the comparisons below.
  std::vector<double> burstAt(10, -1);
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    for (int r = 0; r < 10; ++r) {
      if (burstAt[r] < 0 && !column[r]->Owner().ActiveSelf()) burstAt[r] = Now() - start;
    }
    // The lock is checked only up to 1.9 s, a little short of the 2 s flight, so the exact frame
    // of landing does not matter.
    if (Now() - start < 1.9) {
      EXPECT_TRUE(data->lockTouch);
    }
  }
  // Strictly greater: two neighbouring rows bursting in the same frame would fail.
  for (int r = 1; r < 10; ++r) EXPECT_GT(burstAt[r], burstAt[r - 1]) << r;
  EXPECT_GT(burstAt[0], 0.0);
  EXPECT_EQ(scenes->Current().Find("Rocket"), nullptr);  // gone after its 2 s flight
  RunUntilIdle();
  EXPECT_FALSE(data->lockTouch);
  EXPECT_EQ(VisibleViews(), 2);
}

TEST_F(PowerupAnimationsTest, TheBombSitsTwoAndAHalfSecondsThenItsAreaBurstsAtOnce) {
  // The bomb goes on the single 1, in row 2 and ringed by 0s; the row of 2s lies two rows below it
  // and must survive.
  PlaceBoard({"000", "010", "000", "222"});
  const TileRenderer& centre = ViewAt(1, 2);
  const TileRenderer& outside = ViewAt(1, 0);
  ASSERT_TRUE(Process(std::make_shared<BombPowerupCommand>(TilePos(1, 2))).isValid);
  Frames(1);
  ASSERT_NE(scenes->Current().Find("Bomb"), nullptr);
  Seconds(2.4);
  EXPECT_TRUE(centre.Owner().ActiveSelf());
  EXPECT_TRUE(data->lockTouch);
  // The time since the command is now about 2.57 s, against about 2.42 s at the checks before, so
  // the burst falls between the two.
  Seconds(0.15);
  EXPECT_FALSE(centre.Owner().ActiveSelf());
  EXPECT_EQ(destroyed, 0);  // the area bursts without the pop's signal per tile
  EXPECT_NE(scenes->Current().Find("TextScoreLarge"), nullptr);
  EXPECT_TRUE(outside.Owner().ActiveSelf());
  Seconds(2.5);
  EXPECT_EQ(scenes->Current().Find("Bomb"), nullptr);  // removed 5 s after it appeared
  EXPECT_FALSE(data->lockTouch);
}

TEST_F(PowerupAnimationsTest, TheShuffleGlidesEveryTileToItsNewCellInHalfASecond) {
  PlaceBoard({"0123", "4012"});
  ASSERT_TRUE(Process(std::make_shared<ShuffleBoardPowerupCommand>(TilePos(0, 0))).isValid);
  Seconds(0.25);
  EXPECT_TRUE(data->lockTouch);
  Seconds(0.3);
  EXPECT_FALSE(data->lockTouch);
  // Any permutation passes, since the shuffle's outcome is not fixed here; what counts is that the
  // view found for a cell has come to rest on that cell.
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 2; ++r) {
      const Engine::Vector3 cell = data->visualHelper->BoardPos(c, r, 0.0f);
      EXPECT_NEAR(ViewAt(c, r).Owner().Position().x, cell.x, 1e-4);
      EXPECT_NEAR(ViewAt(c, r).Owner().Position().y, cell.y, 1e-4);
    }
  }
}

TEST_F(PowerupAnimationsTest, TheChangedTileShrinksAwayAndReturnsInItsNewColourWithoutHoldingTheBoard) {
  PlaceBoard({"01"});
  // One reference is used throughout, so the same view has to shrink and come back with the new
  // picture.
  TileRenderer& view = ViewAt(0, 0);
  ASSERT_TRUE(Process(std::make_shared<ChangeColorPowerupCommand>(TilePos(0, 0), 3)).isValid);
  Seconds(0.2);
  EXPECT_FALSE(data->lockTouch);
  EXPECT_NEAR(view.Owner().LocalScale().x, 0.0f, 1e-3);
  // The extra sixtieth of a second is one frame of slack for the growth to reach its end.
  Seconds(0.2 + 1.0 / 60.0);
  EXPECT_NEAR(view.Owner().LocalScale().x, data->visualHelper->TileScale(), 1e-4);
  EXPECT_EQ(view._sprRenderer->GetSprite(), data->tileRendererConfig->Picture(3, 0));
}

TEST_F(PowerupAnimationsTest, TheButtonsShowTheProfilesStockAndLocks) {
  user->powerupUnlocked[PowerupType::Bomb] = false;
  user->powerupQuantities[PowerupType::Shuffle] = 0;
  auto refresh = std::make_shared<UpdatePowerupStateEvent>();
  hub->AddEvent(refresh);
  EXPECT_FALSE(ui->powerupBomb->GetButton()->Interactable());
  EXPECT_TRUE(ui->powerupRocket->GetButton()->Interactable());
  // The same event object is sent twice. With its default setting it acted inside AddEvent; with
  // queue set, the button changes only once a frame has run.
  refresh->queue = true;
  user->powerupUnlocked[PowerupType::Bomb] = true;
  hub->AddEvent(refresh);
  EXPECT_FALSE(ui->powerupBomb->GetButton()->Interactable());  // queued: in its turn
  Frames(1);
  EXPECT_TRUE(ui->powerupBomb->GetButton()->Interactable());
}

}  // namespace
}  // namespace Tundrel::Testing
