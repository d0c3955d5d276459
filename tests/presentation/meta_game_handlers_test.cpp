/*
 * Checks how gifts, chests, powerup unlocks, tutorials, coins and match records show on the screen
 * and change the profile. The fixture adds the missing display parts and handlers to the board,
 * and a test then emits an event, advances the clock and looks at the result. Closing the unlock
 * popup starts the tutorial, which covers the screen until its steps are done, and a chest on
 * offer has to wait for both. Tests that begin in mid-tutorial set its flag and raise the cover
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board_fixture.h"
#include "engine/engine_fixture.h"
#include "core/signals.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/bankroll_ui.h"
#include "widgets/change_tile_color_ui.h"
#include "widgets/powerup_cell_ui.h"
#include "menus/tutorial_tip_popup_ui.h"
#include "menus/unlock_item_popup_ui.h"
#include "presentation/gift_event_handlers.h"
#include "presentation/powerup_event_handlers.h"
#include "presentation/profile_event_handlers.h"
#include "presentation/tutorial_event_handlers.h"
#include "profile/match_record.h"
#include "rules/events.h"

namespace Tundrel::Testing {
namespace {

using Engine::GameObject;

// The board with the meta-game's handlers, and the display parts they use that the plain test
// display lacks: the gift and chest buttons with their markers, the unlock popup, the tip popup
// and a coin display.
class MetaGameHandlersTest : public BoardTest {
 protected:
  MetaGameHandlersTest() {
    RegisterBoardHandlers();
    Register<SelectPowerupEventHandler>();
    Register<ChangeColorPowerupEventHandler>();
    Register<UpdatePowerupStateEventHandler>();
    Register<UpdateCoinEventHandler>();
    Register<UnlockItemEventHandler>();
    Register<ChangeColorTutorialEventHandler>();
    Register<GenericTutorialEventHandler>();
    Register<ShowRandomGiftEventHandler>();
    Register<ShowChestEventHandler>();
    Register<UpdateMatchRecordEventHandler>();
    InitPool();

    GameObject& canvas = *scenes->Current().Find("HUD");
    const Engine::Vector2 centre{0.5f, 0.5f};
    // The two markers differ only in the sign of x, -150 and 150, so the gift button flies level
    // between a point on one side of their anchor line and a point on the other.
    ui->giftMarkerOut = kit.Group(canvas, "giftMarkerOut", {{0.0f, 0.5f}, centre, {-150, 300}, {10, 10}}).Handle();
    ui->giftMarkerIn = kit.Group(canvas, "giftMarkerIn", {{0.0f, 0.5f}, centre, {150, 300}, {10, 10}}).Handle();
    // Loops over pointers to the handles, so that each new button can be stored in the display's
    // own field.
    for (auto* button : {&ui->buttonRandomGift, &ui->buttonStageReward}) {
      Engine::Button& made = kit.TextButton(canvas, button == &ui->buttonRandomGift ? "buttonRandomGift" : "buttonStageReward",
                                            "orange", "", {centre, centre, {0, 0}, {160, 160}}, [] {});
      // Hidden from the start, so a button seen active later was shown by an event.
      made.Owner().SetActive(false);
      *button = GameObject::HandleOf(made);
    }
    ui->unlockItemPopupUI = GameObject::HandleOf(BuildUnlockItemPopup(canvas, kit));
    GameObject& tip = kit.Group(canvas, "TutorialTipPopupUI", Place{});
    std::vector<TutorialTipData> tips;
    for (PowerupType type : {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket, PowerupType::Bomb}) {
      tips.push_back({type, kit.Group(tip, "tip" + std::string(PowerupTypeName(type)), Place{}).Handle()});
    }
    ui->tutorialTipPopupUI = GameObject::HandleOf(tip.AddComponent<TutorialTipPopupUI>(std::move(tips), tip.Handle()));
    tip.SetActive(false);
    Engine::Text& coins = kit.Label(canvas, "textCoins", "", 60, Place{});
    ui->bankrollUI = GameObject::HandleOf(canvas.AddComponent<BankrollUI>(
        std::vector<Engine::Handle<Engine::Text>>{GameObject::HandleOf(coins)}));
    // Bound on the static signal hub, so the destructor has to unbind it before this fixture is
    // gone.
    GameCore::SignalHub::Bind<UnlockItemSignal>(GameCore::Bind(this, &MetaGameHandlersTest::OnUnlock), true);
  }
  ~MetaGameHandlersTest() override {
    GameCore::SignalHub::Unbind<UnlockItemSignal>(GameCore::Bind(this, &MetaGameHandlersTest::OnUnlock));
  }
  void OnUnlock(const UnlockItemSignal&) { ++unlockSignals; }

  // Without an argument it sends a default event. An event whose fields matter is built and filled
  // by the test first.
  template <class E>
  void Emit(std::shared_ptr<E> event = std::make_shared<E>()) {
    hub->AddEvent(std::move(event));
  }
  GameObject& Gift() { return ui->buttonRandomGift->Owner(); }
  GameObject& Chest() { return ui->buttonStageReward->Owner(); }

  int unlockSignals = 0;
};

TEST_F(MetaGameHandlersTest, TheGiftButtonFliesInWobblesAndFliesOutInNineSeconds) {
  const Engine::Vector3 out = ui->giftMarkerOut->Position();
  const Engine::Vector3 in = ui->giftMarkerIn->Position();
  Emit<ShowRandomGiftEvent>();
  EXPECT_TRUE(Gift().ActiveSelf()) << "at once";
  Engine::Testing::ExpectNear(Gift().Position(), out);
  Seconds(1.5);
  Engine::Testing::ExpectNear(Gift().Position(), in, 1e-3f);
  // Each wobble lasts 1.5 s, turning to -15 degrees at its middle and to 15 at its end. The first
  // runs from 1.5 s to 3.0 s, so the angles are read at 2.25 s and 3.0 s.
  Seconds(0.75);
  EXPECT_NEAR(Gift().LocalRotation(), -15.0f, 0.05f);
  Seconds(0.75);
  EXPECT_NEAR(Gift().LocalRotation(), 15.0f, 0.05f);
  Seconds(4.5);  // 7.5 s: the fourth wobble ends and the way out begins
  Engine::Testing::ExpectNear(Gift().Position(), in, 1e-3f);
  // The way out takes 1.5 s from 7.5 s, so the button is still there at 8.95 s and gone by 9.05 s.
  Seconds(1.45);
  EXPECT_TRUE(Gift().ActiveSelf());
  Seconds(0.1);
  EXPECT_FALSE(Gift().ActiveSelf());
  Engine::Testing::ExpectNear(Gift().Position(), out, 1e-3f);
}

TEST_F(MetaGameHandlersTest, PressingTheGiftButtonMidFlightStopsTheFlightAndHidesIt) {
  Emit<ShowRandomGiftEvent>();
  Seconds(2.0);
  const Engine::Vector3 at = Gift().Position();
  ui->OnLevelupRewardPressed();
  EXPECT_FALSE(Gift().ActiveSelf());
  // Ten seconds after the start, when a flight still running would have carried the button to the
  // outer marker.
  Seconds(8.0);
  // The flight was stopped, not merely hidden while it goes on.
  Engine::Testing::ExpectNear(Gift().Position(), at);
}

TEST_F(MetaGameHandlersTest, AGiftFlownAwayUnpressedIsNoLongerOwedAPressedOneIsUntilPaid) {
  for (const bool pressed : {false, true}) {
    // Set anew for each pass, because the unpressed pass ends with the offer withdrawn.
    Match().isRandomGiftOnOffer = true;
    Emit<ShowRandomGiftEvent>();
    Seconds(2.0);
    if (pressed) ui->OnLevelupRewardPressed();
    // 9.1 s in all, just past the full flight. A completed flight clears the offer; a press stops
    // the flight first, so the offer stands.
    Seconds(7.1);
    EXPECT_FALSE(Gift().ActiveSelf()) << pressed;
    EXPECT_EQ(Match().isRandomGiftOnOffer, pressed) << pressed;
  }
}

TEST_F(MetaGameHandlersTest, AChestOfferedWithAGiftFliesAfterTheQueuedAnimations) {
  // An empty interval of 2 s stands in for queued board animations. The gift must not wait for it,
  // the chest must.
  data->Enqueue(data->MakeSequence()->AppendInterval(2.0));
  Emit<ShowChestEvent>();
  Emit<ShowRandomGiftEvent>();
  Frames(1);
  EXPECT_TRUE(Gift().ActiveSelf());
  EXPECT_FALSE(Chest().ActiveSelf());
  Seconds(2.05);
  EXPECT_TRUE(Chest().ActiveSelf());
}

// A chest offered at a stage that unlocks a powerup would otherwise fly in behind "New powerup!"
// and then under the tutorial's cover, where no tap reaches it.
TEST_F(MetaGameHandlersTest, AChestWaitsForTheUnlockPopupAndTheTutorialsCoverToGo) {
  user->powerupUnlocked[PowerupType::Rocket] = false;
  auto unlock = std::make_shared<UnlockItemEvent>();
  unlock->type = PowerupType::Rocket;
  Emit(unlock);
  Emit<ShowChestEvent>();
  // Long enough for a chest that did not wait to have appeared behind the popup.
  Seconds(3.0);
  ASSERT_TRUE(ui->unlockItemPopupUI->IsShown());
  EXPECT_FALSE(Chest().ActiveSelf()) << "behind the popup";
  // Hiding the popup starts the tutorial, so one obstacle gives way to the next and the chest has
  // to wait on.
  ui->unlockItemPopupUI->Hide();
  Seconds(3.0);
  ASSERT_TRUE(ui->imgCover->CatchesTouches());
  EXPECT_FALSE(Chest().ActiveSelf()) << "under the tutorial's cover";
  auto tutorial = std::make_shared<GenericTutorialEvent>();
  tutorial->type = PowerupType::Rocket;
  Emit(tutorial);  // the rocket's button pressed: the cover lets taps through to the board
  Seconds(0.3);
  EXPECT_TRUE(Chest().ActiveSelf());
}

TEST_F(MetaGameHandlersTest, ClosingTheUnlockPopupStartsTheTutorialOverThePowerupsButton) {
  // Locked first, so that the unlocked state checked below has to come from this flow.
  user->powerupUnlocked[PowerupType::Bomb] = false;
  auto unlock = std::make_shared<UnlockItemEvent>();
  unlock->type = PowerupType::Bomb;
  Emit(unlock);
  Frames(2);
  UnlockItemPopupUI& popup = *ui->unlockItemPopupUI.Get();
  ASSERT_TRUE(popup.IsShown());
  EXPECT_FALSE(data->isInTutorial) << "the tutorial waits for the popup";
  Seconds(0.5);

  // The checks up to the hand's first position run without a frame in between: closing the popup
  // must unlock the powerup, fire the signal and set up the tutorial at once.
  popup.Hide();
  EXPECT_TRUE(user->powerupUnlocked[PowerupType::Bomb]);
  EXPECT_TRUE(data->isInTutorial);
  EXPECT_EQ(unlockSignals, 1);
  EXPECT_TRUE(ui->tutorialTipPopupUI->Owner().ActiveSelf());
  EXPECT_TRUE(ui->imgCover->Owner().ActiveSelf());
  EXPECT_TRUE(ui->imgCover->CatchesTouches());
  // With a sorting order of its own, the button need not be drawn beneath the cover.
  EXPECT_TRUE(ui->powerupBomb->Owner().GetComponent<Engine::Canvas>()->OverrideSorting());
  const Engine::Vector3 button = ui->powerupBomb->Owner().Position();
  GameObject& hand = ui->imgHand->Owner();
  EXPECT_TRUE(hand.ActiveSelf());
  EXPECT_NEAR(hand.Position().x, button.x, 1e-4f);
  // The hand starts 1.5 above the button, dips to 1.0 after half a second and is back at 1.5 after
  // a full one.
  EXPECT_NEAR(hand.Position().y, button.y + 1.5f, 1e-4f);
  Seconds(0.5);
  EXPECT_NEAR(hand.Position().y, button.y + 1.0f, 1e-3f);
  Seconds(0.5);
  EXPECT_NEAR(hand.Position().y, button.y + 1.5f, 1e-3f) << "and bobs on";
}

TEST_F(MetaGameHandlersTest, TheTutorialGivesTheUnitItTeachesWithOnlyToAPlayerWhoHasNone) {
  // Pairs of stock before and after. A stock below one is set to 1 instead of being raised by one,
  // which would turn -1 into 0; a stock of 2 is left alone.
  for (const auto& [before, after] : {std::pair{0, 1}, std::pair{-1, 1}, std::pair{2, 2}}) {
    user->powerupUnlocked[PowerupType::Rocket] = false;
    user->powerupQuantities[PowerupType::Rocket] = before;
    auto unlock = std::make_shared<UnlockItemEvent>();
    unlock->type = PowerupType::Rocket;
    Emit(unlock);
    Frames(2);
    ui->unlockItemPopupUI->Hide();
    EXPECT_TRUE(data->isInTutorial) << before;
    EXPECT_EQ(user->powerupQuantities[PowerupType::Rocket], after) << before;
    // Asks for the profile again instead of reading the one in hand, so the gift must have reached
    // the stored profile.
    EXPECT_EQ(UserData::LoadOrCreate()->powerupQuantities[PowerupType::Rocket], after) << before;
    Seconds(1.0);
    // The tutorial is not played to its end here, so its flag is cleared by hand. Otherwise the
    // next pass would find it already set.
    data->isInTutorial = false;
  }
}

TEST_F(MetaGameHandlersTest, TheColourTutorialLiftsTheTileAndAllowsColourZeroAlone) {
  // Row 3 is the second string, so the tile at (5, 3) has colour 2. It must not be 0, or the one
  // colour the tutorial allows would change nothing.
  PlaceBoard({"0101010101", "1212121212", "2323232323", "3434343434", "4040404040"});
  const TilePtr tile = Match().TileAt(5, 3);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->typeId, 0);
  // Recreates what closing the unlock popup leaves behind: the tutorial flag set and the cover up.
  data->isInTutorial = true;
  ui->ShowCover(0.5f);
  Emit<ChangeColorTutorialEvent>();
  EXPECT_EQ(data->selectingPowerup, PowerupType::ChangeColor);
  for (const auto& view : data->tileRenderers) {
    // Only the tile to be recoloured is raised to order 1; the other views stay at 0.
    const bool prepared = view->Tile() == tile;
    EXPECT_EQ(view->SortingOrder(), prepared ? 1 : 0);
  }
  Seconds(0.5);
  ChangeTileColorUI& picker = *ui->changeTileColorUI.Get();
  ASSERT_TRUE(picker.Owner().ActiveSelf());
  std::vector<Engine::Button*> colours;
  for (int i = 0; i < 5; ++i) {
    colours.push_back(picker.Owner().FindInHierarchy("colour" + std::to_string(i))->GetComponent<Engine::Button>());
  }
  // Click reports whether the press was taken. Colours 1 to 4 must refuse it, and the tutorial
  // goes on.
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(colours[static_cast<std::size_t>(i)]->Click()) << "colour " << i;
  EXPECT_TRUE(data->isInTutorial);

  // Read just before the accepted click, so the difference of one is the unit this change used.
  // The same click ends the tutorial and drops the chosen powerup.
  const int stock = user->powerupQuantities[PowerupType::ChangeColor];
  ASSERT_TRUE(colours[0]->Click());
  EXPECT_EQ(tile->typeId, 0);
  EXPECT_EQ(user->powerupQuantities[PowerupType::ChangeColor], stock - 1);
  EXPECT_FALSE(data->isInTutorial);
  EXPECT_EQ(data->selectingPowerup, PowerupType::None);
}

TEST_F(MetaGameHandlersTest, TheOtherTutorialsPointAtTheBoardThroughTheCover) {
  data->isInTutorial = true;
  ui->ShowCover(0.5f);
  auto event = std::make_shared<GenericTutorialEvent>();
  event->type = PowerupType::Rocket;
  Emit(event);
  EXPECT_EQ(data->selectingPowerup, PowerupType::Rocket);
  // The cover stops catching touches, so that a tap can reach the board below it.
  EXPECT_FALSE(ui->imgCover->CatchesTouches());
  // The hand now points at cell (4, 4) with the same 1.5 offset it has over a powerup's button.
  const Engine::Vector3 cell = data->visualHelper->BoardPos(4, 4, 0.0f);
  EXPECT_NEAR(ui->imgHand->Owner().Position().x, cell.x, 1e-4f);
  EXPECT_NEAR(ui->imgHand->Owner().Position().y, cell.y + 1.5f, 1e-4f);
}

TEST_F(MetaGameHandlersTest, TheCoinDisplayAndTheMatchRecordFollowTheMatch) {
  user->coin = 1234;
  Emit<UpdateCoinEvent>();
  EXPECT_EQ(scenes->Current().Find("textCoins")->GetComponent<Engine::Text>()->GetText(), "1234");

  // No playing record: nothing changes and nothing is written.
  Match().stage = 4;
  Match().score = 900;
  Emit<UpdateMatchRecordEvent>();
  EXPECT_FALSE(std::filesystem::exists(dataDir.Path() / "settings.json"));

  // The fields are stage, score and whether the record is being played. Only the one marked true
  // takes the match's values.
  auto low = std::make_shared<MatchRecord>(MatchRecord{1, 100, false});
  auto playing = std::make_shared<MatchRecord>(MatchRecord{0, 0, true});
  auto high = std::make_shared<MatchRecord>(MatchRecord{3, 500, false});
  user->matchRecords = {low, playing, high};
  Emit<UpdateMatchRecordEvent>();
  EXPECT_EQ(playing->stage, 4);
  EXPECT_EQ(playing->score, 900);
  // The updated record, stage 4 with 900, now leads, ahead of stage 3 with 500 and stage 1 with
  // 100. The comparison is by pointer, so the record must be changed in place and not replaced.
  EXPECT_EQ(user->matchRecords, (std::vector<MatchRecordPtr>{playing, high, low}));
  EXPECT_TRUE(std::filesystem::exists(dataDir.Path() / "settings.json"));
}

}  // namespace
}  // namespace Tundrel::Testing
