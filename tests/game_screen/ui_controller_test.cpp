/*
 * Steps the game HUD through time and checks what the player would see: opacities, positions,
 * texts, active objects and draw order. A test calls the UI controller or clicks a button, lets
 * the loop run with Seconds or Frames, then reads the scene back through Object, Find or Cover.
 * The order matters, since tweens move and signals arrive while the loop runs, not inside the call
 * that starts them. Where a popup is not set up, the tests look for the log warning that takes its
 * place.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/frame_loop.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/null_renderer.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/input/input.h"
#include "engine/input/ui_events.h"
#include "game_screen/hud_layout_follower.h"
#include "widgets/powerup_description_ui.h"
#include "presentation/gift_event_handlers.h"
#include "hud_fixture.h"
#include "widgets/base_popup_ui.h"
#include "menus/setting_popup_ui.h"

namespace Tundrel::Testing {
namespace {

class Hud : public GameHudTest {
 protected:
  Engine::Image& Cover() { return *ui->imgCover.Get(); }

 public:
  // This has to stay public: a test body is a member of a class derived from Hud, and C++ does not
  // let it form &Hud::OnPause from there if the method is protected.
  void OnPause(const PauseGameSignal&) { ++pauses; }
  int pauses = 0;
};

TEST_F(Hud, TheCoverFadesInToHalfAndSwallowsTouchesUntilHidden) {
  ui->ShowCover(0.5f);
  EXPECT_TRUE(Cover().Owner().ActiveSelf());
  EXPECT_TRUE(Cover().CatchesTouches());
  Seconds(0.5f);
  EXPECT_NEAR(Cover().Opacity(), 0.5f, 1e-4f);
  ui->HideCover(0.5f);
  // Halfway through the 0.5 s fade the cover must still be active, as switching it off at the
  // start would cut the fade short.
  Seconds(0.25f);
  EXPECT_GT(Cover().Opacity(), 0.0f);
  EXPECT_LT(Cover().Opacity(), 0.5f);
  EXPECT_TRUE(Cover().Owner().ActiveSelf());
  // Together with the 0.25 s above this makes 0.52 s, a little past the end of the fade, so the
  // step that switches the cover off has run too.
  Seconds(0.27f);
  EXPECT_FLOAT_EQ(Cover().Opacity(), 0.0f);
  EXPECT_FALSE(Cover().Owner().ActiveSelf());
  EXPECT_FALSE(Cover().CatchesTouches());
}

TEST_F(Hud, HidingTheCoverRightAfterShowingItFadesFromWhereItGot) {
  ui->ShowCover(0.5f);
  Seconds(0.2f);
  const float reached = Cover().Opacity();
  // An even fade to 0.5 over 0.5 s would stand at 0.2 here. The wide bounds ask only that the fade
  // is under way, so another easing curve can still pass.
  EXPECT_GT(reached, 0.05f);
  EXPECT_LT(reached, 0.45f);
  ui->HideCover(0.4f);
  // One frame is enough to show a jump. Starting the fade out from the full 0.5 would put the
  // opacity above the reached value, and dropping straight to zero would put it more than 0.05
  // below.
  Frames(1);
  EXPECT_LT(Cover().Opacity(), reached);
  EXPECT_GT(Cover().Opacity(), reached - 0.05f);
  Seconds(0.4f);
  EXPECT_FALSE(Cover().Owner().ActiveSelf());
}

TEST_F(Hud, ShowingTheCoverWhileItFadesOutKeepsItShown) {
  ui->ShowCover(0.25f);
  Seconds(0.25f);
  ui->HideCover(0.25f);
  Seconds(0.1f);
  ui->ShowCover(0.25f);
  // The interrupted fade out had 0.15 s left. Waiting 0.5 s goes past that moment, so a hide that
  // was not cancelled would switch the cover off and fail the test.
  Seconds(0.5f);
  EXPECT_TRUE(Cover().Owner().ActiveSelf());
  EXPECT_NEAR(Cover().Opacity(), 0.5f, 1e-4f);
}

TEST_F(Hud, TheMenuButtonOpensTheSettingsAndPausesTheGame) {
  // The cast turns the generated test class's pointer into a Hud pointer, the class that OnPause
  // belongs to. The Unbind at the end builds the same binding again to name the one to remove.
  GameCore::SignalHub::Bind(GameCore::Bind(static_cast<Hud*>(this), &Hud::OnPause));
  ASSERT_TRUE(Find<Engine::Button>("buttonMenu").Click());
  EXPECT_TRUE(Object("settingPopupUI").ActiveSelf());
  Frames(1);
  EXPECT_EQ(pauses, 1);
  GameCore::SignalHub::Unbind(GameCore::Bind(static_cast<Hud*>(this), &Hud::OnPause));
}

TEST_F(Hud, TheBestScoreFollowsItsSignal) {
  profile->highscore = 4321;
  // The profile has changed but no signal has been fired, so two frames must leave the old text in
  // place: the label does not poll the profile.
  Frames(2);
  EXPECT_EQ(ui->textHighScore->GetText(), "0");
  GameCore::SignalHub::Fire(HighScoreUpdatedSignal());
  Frames(1);
  EXPECT_EQ(ui->textHighScore->GetText(), "4,321");
}

TEST_F(Hud, TheDescriptionSlidesDownFromTheTopEdgeAndBackUp) {
  Engine::GameObject& panel = Object("panelPowerupDescription");
  Engine::RectTransform& rect = *panel.Rect();
  ui->powerupDescriptionUI->Show(PowerupType::Rocket);
  EXPECT_TRUE(panel.ActiveSelf());
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with the word.
  EXPECT_EQ(Find<Engine::Text>("textPowerupDescription").GetText().rfind("Rocket", 0), 0u);
  Seconds(PowerupDescriptionUI::kDuration);
  // Hidden, the panel rests at y = 0. Shown, it has moved down by its own height plus the gap,
  // hence the negative sum.
  EXPECT_NEAR(rect.AnchoredPosition().y, -PowerupDescriptionUI::kTopGap - rect.Size().y, 1e-3f);
  ui->powerupDescriptionUI->Hide();
  Seconds(PowerupDescriptionUI::kDuration + 0.02f);
  EXPECT_NEAR(rect.AnchoredPosition().y, 0.0f, 1e-3f);
  EXPECT_FALSE(panel.ActiveSelf());
}

TEST_F(Hud, APowerupWithoutADescriptionShowsNothingAndSaysSo) {
  Engine::Log::Capture log;
  ui->powerupDescriptionUI->Show(PowerupType::None);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Something is wrong!"));
  EXPECT_FALSE(Object("panelPowerupDescription").ActiveSelf());
}

TEST_F(Hud, PressingTheGiftStopsItsFlightAndTakesItAway) {
  Engine::GameObject& gift = Object("buttonRandomGift");
  gift.SetActive(true);
  Engine::DoMove(gift, ui->giftMarkerIn->Position(), 1.5f);
  // The flight takes 1.5 s, so the press comes with 1 s still to go. A tween left running would
  // carry the gift on during the next half second and away from the stopped position.
  Seconds(0.5f);
  ui->OnLevelupRewardPressed();
  const Engine::Vector3 stopped = gift.Position();
  Seconds(0.5f);
  EXPECT_FALSE(gift.ActiveSelf());
  Engine::Testing::ExpectNear(gift.Position(), stopped);
}

// A finger's tap on the flying gift, however short, as the window delivers it: the input's frame
// step and the interface's routing, with the button's press feedback in the way.
TEST_F(Hud, AQuickTapOnTheFlyingGiftOpensItsGiftAsALongPressDoes) {
  Engine::Input input;
  Engine::UiEvents events(*scenes, input);
  loop.Add(Engine::FramePhase::Input, [&] {
    // The input's frame step has to come before the routing, so that Step works on this frame's
    // touches.
    input.NewFrame();
    events.Step();
  });
  // The finger stays down for 1, 2 or 21 frames, since one frame always runs between the press and
  // the release.
  for (const int heldFrames : {0, 1, 20}) {
    Engine::GameObject& gift = Object("buttonRandomGift");
    FlyGiftButton(*ui, *gift.GetComponent<Engine::Button>());
    Seconds(2.0f);  // in, and wobbling
    Engine::Log::Capture log;
    const Engine::Vector2 at = camera->WorldToScreen(gift.Position());
    input.InjectDown(at);
    Frames(1 + heldFrames);
    input.InjectUp(at);
    Frames(2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "level-up reward popup")) << heldFrames << " frames held: no click";
    EXPECT_FALSE(gift.ActiveSelf()) << heldFrames;
    // The long wait lets what the tap set off run out before the next round launches the same
    // button again.
    Seconds(10.0f);
  }
}

TEST_F(Hud, TooFewCoinsForTheItemShopSaySoBeforeTheCoinStoreOpens) {
  Engine::Log::Capture log;
  ui->NotEnoughCoins();
  ui->NotEnoughCoins();  // a second tap on the way
  Frames(1);
  const Engine::GameObject* notice = CurrentScene().Find("toastText");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetComponent<Engine::Text>()->GetText(), UIController::kNotEnoughCoins);
  EXPECT_FALSE(log.Contains(Engine::LogLevel::Warning, "coin store")) << "not yet";
  Seconds(UIController::kNoticeBeforeStore);
  // Both calls asked for the store, so counting the log entries, rather than looking for one, is
  // what shows that the second call did not open it again.
  const auto stores = std::count_if(log.Entries().begin(), log.Entries().end(), [](const Engine::LogEntry& entry) {
    return entry.text.find("coin store") != std::string::npos;
  });
  EXPECT_EQ(stores, 1) << "the store, once";
}

TEST_F(Hud, TheGiftChestAndItemShopStayHiddenUntilTheirPopupsExist) {
  EXPECT_FALSE(Object("buttonRandomGift").ActiveSelf());
  EXPECT_FALSE(Object("buttonStageReward").ActiveSelf());
  Engine::Log::Capture log;
  ui->OpenShopUI(PowerupType::Bomb);
  // An active cover swallows touches, so raising it with no popup to close would leave the player
  // stuck.
  EXPECT_FALSE(Cover().Owner().ActiveSelf());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "item shop"));
}

TEST_F(Hud, ANewScreenShapeLaysTheDisplayOutAgainAndHandsTheBoardItsPlace) {
  HudLayoutFollower& follower = *LayoutFollowerOf(*ui);
  // Empty until the callback runs, which tells a follower that never reported from one that
  // reported wrong values.
  std::optional<HudLayout> told;
  follower.onRelayout = [&told](const HudLayout& layout) { told = layout; };
  follower.Relayout(14.4f, 19.2f);
  // The expected numbers come from the same layout function and size, so this test checks that the
  // layout is applied and passed on, not the numbers themselves.
  const HudLayout tablet = HudLayout::For(14.4f, 19.2f);
  ASSERT_TRUE(told);
  EXPECT_FLOAT_EQ(told->tileOffsetY, tablet.tileOffsetY);
  Engine::RectTransform& panel = *Object("panelScore").Rect();
  EXPECT_FLOAT_EQ(panel.AnchoredPosition().x, tablet.scorePanel.x);
  EXPECT_FLOAT_EQ(panel.Size().x, tablet.scorePanel.width);
  EXPECT_FLOAT_EQ(Object("panelPowerups").Rect()->AnchoredPosition().y, tablet.powerupBar.y);
}

// A stand-in for the coin store: a popup made from a template each time it opens.
class StorePopup : public BasePopupUI {
 public:
  void Show() override {
    ++shows;
    BasePopupUI::Show();
  }
  // Each opening makes a new popup, so the count has to be shared by the instances. It also
  // outlives a test, which is why the test sets it to 0 first.
  static inline int shows = 0;
};

TEST_F(Hud, TheCoinStoreIsMadeAnewUnderTheDisplayAndDrawsAboveThePopups) {
  StorePopup::shows = 0;
  ui->shopIAPPopupUITemplate = {
      "ShopIAPPopup", [](Engine::GameObject& object) { object.AddComponent<StorePopup>(); }};
  ui->ShowShopIAP();
  ui->ShowShopIAP();
  EXPECT_EQ(StorePopup::shows, 2);
  int made = 0;
  // Neither store was closed, so both are still children of the display and each must have a
  // canvas of its own with the store's sorting order.
  for (const auto& child : ui->Owner().Children()) {
    if (child->Name() != "ShopIAPPopup") continue;
    ++made;
    ASSERT_NE(child->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(child->GetComponent<Engine::Canvas>()->SortingOrder(), kStoreSortingOrder);
  }
  EXPECT_EQ(made, 2);
}

// The tutorials lift the cats (and the armed powerup button) above the cover; the hands that point
// at them are drawn over them, and the popups over the hands.
TEST_F(Hud, TheTutorialHandsAreDrawnOverTheLiftedCatsAndUnderThePopups) {
  Engine::GameObject& cat = CurrentScene().CreateObject("cat");
  cat.AddComponent<Engine::SpriteRenderer>(sprites.Get("cat_red_3")).SetSortingOrder(1);
  ui->imgHand->Owner().SetActive(true);
  ui->changeTileColorUI->Owner().SetActive(true);
  Engine::GameObject* pickerHand = ui->Owner().FindInHierarchy("imgPickerHand");
  ASSERT_NE(pickerHand, nullptr);
  pickerHand->SetActive(true);
  ui->settingPopupUI->Show();
  Engine::NullRenderer renderer;
  Engine::DrawList list;
  Engine::DrawFrame(*scenes, renderer, list);
  std::vector<std::string> drawn;
  // Entries without a sprite keep their slot, so an index in this list is the place in the drawing
  // order.
  for (const auto& entry : renderer.Entries()) drawn.push_back(entry.sprite != nullptr ? entry.sprite->name : "");
  // A name that was not drawn gives the size of the list, one past the last index.
  const auto first = [&drawn](const std::string& name) { return std::find(drawn.begin(), drawn.end(), name) - drawn.begin(); };
  // The base of a reverse iterator points one past the element found, so 1 is taken off to get its
  // index. With hand, cat, hand the last hand has base 3 and index 2. A name that was not drawn
  // gives -1.
  const auto last = [&drawn](const std::string& name) {
    return std::find(drawn.rbegin(), drawn.rend(), name).base() - drawn.begin() - 1;
  };
  // Both hands, the tutorial's and the colour picker's, must be there before the comparisons mean
  // anything: with none drawn, last would give -1 and the check against the close button would
  // pass for nothing.
  ASSERT_EQ(std::count(drawn.begin(), drawn.end(), "hand_pointer"), 2);
  EXPECT_LT(first("cat_red_3"), first("hand_pointer"));
  // The settings popup's close button is among the last things drawn.
  EXPECT_LT(last("hand_pointer"), last("icon_close"));
}

}  // namespace
}  // namespace Tundrel::Testing
