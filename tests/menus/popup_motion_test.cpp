/*
 * Samples popups while they open and close, checking the panel's scale, the cover's opacity and
 * the moment they count as hidden. The fixture builds one confirmation popup on its own canvas;
 * the tests show it, or a tip popup built beside it, step the time and read the state. They also
 * check that the callback given to Show runs for yes and not for no.
 */
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game_screen/hud_fixture.h"
#include "menus/new_game_confirm_popup_builder.h"
#include "menus/new_game_confirm_popup_ui.h"
#include "menus/tutorial_tip_popup_builder.h"
#include "menus/tutorial_tip_popup_ui.h"

namespace Tundrel::Testing {
namespace {

class PopupMotion : public HudTest {
 protected:
  PopupMotion()
      : canvas(kit.Canvas(CurrentScene(), "Canvas", 20)),
        confirm(BuildNewGameConfirmPopup(canvas, kit)) {}

  Engine::GameObject& Panel() { return *confirm._transformPanel.Get(); }
  Engine::Image& Cover() { return *confirm._imgCover.Get(); }
  Engine::Button& ButtonNamed(const char* name) {
    return *CurrentScene().Find(name)->GetComponent<Engine::Button>();
  }

  // Both references point to objects in the scene. The canvas is declared first because building
  // the popup needs it.
  Engine::GameObject& canvas;
  NewGameConfirmPopupUI& confirm;
  int starts = 0;
};

TEST_F(PopupMotion, APopupSpringsUpOverADarkeningCoverAndShrinksAwayOnClose) {
  EXPECT_FALSE(confirm.IsShown());
  confirm.Show([this] { ++starts; });
  EXPECT_TRUE(confirm.IsShown());
  // No frame has run since Show, so these are the starting values of the motion.
  EXPECT_FLOAT_EQ(Panel().LocalScale().x, 0.0f);
  EXPECT_FLOAT_EQ(Cover().Opacity(), 0.0f);
  Seconds(0.25f);
  // OutBack overshoots on its way up.
  EXPECT_GT(Panel().LocalScale().x, 0.5f);
  Seconds(0.25f);
  EXPECT_NEAR(Panel().LocalScale().x, 1.0f, 1e-4f);
  EXPECT_NEAR(Cover().Opacity(), BasePopupUI::kCoverOpacity, 1e-4f);

  ASSERT_TRUE(ButtonNamed("buttonNo").Click());
  // Closing takes about half a second, and the popup counts as shown until it is over: still shown
  // at 0.25 s, gone by 0.52 s.
  Seconds(0.25f);
  EXPECT_TRUE(confirm.IsShown());
  Seconds(0.27f);
  EXPECT_FALSE(confirm.IsShown());
  EXPECT_NEAR(Cover().Opacity(), 0.0f, 1e-4f);
  EXPECT_EQ(starts, 0);
}

TEST_F(PopupMotion, YesStartsExactlyOneNewGameAtOnce) {
  confirm.Show([this] { ++starts; });
  Seconds(0.5f);
  ASSERT_TRUE(ButtonNamed("buttonYes").Click());
  // No frame runs between the click and this check, so the callback must run inside the click. The
  // second check shows that the closing motion does not call it again.
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(confirm.IsShown());
  Seconds(0.52f);
  EXPECT_FALSE(confirm.IsShown());
  EXPECT_EQ(starts, 1);
}

TEST_F(PopupMotion, TheTipShowsOnlyTheUnlockedPowerupsExplanation) {
  TutorialTipPopupUI& tip = BuildTutorialTipPopup(canvas, kit);
  tip.Show(PowerupType::Rocket);
  EXPECT_TRUE(tip.Owner().ActiveSelf());
  EXPECT_TRUE(CurrentScene().Find("tipRocket")->ActiveSelf());
  EXPECT_FALSE(CurrentScene().Find("tipBomb")->ActiveSelf());
  // Shown again without hiding first, so Show has to switch the earlier explanation off as well as
  // the new one on.
  tip.Show(PowerupType::Bomb);
  EXPECT_FALSE(CurrentScene().Find("tipRocket")->ActiveSelf());
  EXPECT_TRUE(CurrentScene().Find("tipBomb")->ActiveSelf());
  Seconds(0.5f);
  EXPECT_NEAR(CurrentScene().Find("tutorialTipPanel")->LocalScale().x, 1.0f, 1e-4f);
  tip.Hide();
  Seconds(0.52f);
  EXPECT_FALSE(tip.Owner().ActiveSelf());
}

}  // namespace
}  // namespace Tundrel::Testing
