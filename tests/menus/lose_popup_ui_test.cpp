/*
 * Checks the popup shown after a lost match: the free first continue, the price of later ones, the
 * payment and the way back to the main menu. Show opens it with a fixed score and target, so only
 * the stage and the profile's coins and free-continue flag decide what is offered. The profile
 * must be set before Show, which works out the buttons from it. Clicks act at once on coins and
 * continues, while hiding and changing scene wait for the shrink.
 */
#include "menus/lose_popup_ui.h"

#include <limits>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game_screen/hud_fixture.h"
#include "menus/lose_popup_builder.h"
#include "popup_fixture.h"

namespace Tundrel::Testing {
namespace {

class LosePopup : public HudTest {
 protected:
  // The canvas is declared before the popup and so is built first, which the popup's builder
  // relies on. The empty MainMenu scene gives the close button somewhere to go.
  LosePopup()
      : canvas(kit.Canvas(CurrentScene(), "Canvas", 20)), lose(BuildLosePopup(canvas, kit)) {
    scenes->Register("MainMenu", [](Engine::Scene&) {});
  }

  Engine::GameObject& Object(const char* name) { return *CurrentScene().Find(name); }
  Engine::Button& ButtonNamed(const char* name) {
    return *Object(name).GetComponent<Engine::Button>();
  }
  std::string TextOf(const char* name) {
    return Object(name).GetComponent<Engine::Text>()->GetText();
  }
  void Show(int stage) {
    lose.Show(1234567, 2400000, stage, [this] { ++continues; });
  }

  Engine::GameObject& canvas;
  LosePopupUI& lose;
  int continues = 0;
};

TEST_F(LosePopup, TheFirstLossEverOffersAFreeContinue) {
  Show(3);
  EXPECT_TRUE(Object("buttonContinueFree").ActiveSelf());
  EXPECT_FALSE(Object("buttonContinuePrice").ActiveSelf());
  // Stage 3 would cost 2 + 2 * 3 = 8, so a label still reading 2 shows that no price was worked
  // out for the free offer.
  EXPECT_EQ(TextOf("buttonContinuePriceLabel"), "Continue 2");  // untouched
  EXPECT_EQ(TextOf("textLoseScore"), "1,234,567");
  EXPECT_EQ(TextOf("textLoseTarget"), "2,400,000");

  ASSERT_TRUE(ButtonNamed("buttonContinueFree").Click());
  EXPECT_EQ(continues, 1);
  EXPECT_TRUE(profile->useFreeContinue);
  // Loading a second copy reads the stored profile, so a flag changed only in memory would fail
  // here.
  EXPECT_TRUE(UserData::LoadOrCreate()->useFreeContinue);  // saved
  Seconds(0.52f);
  EXPECT_FALSE(lose.Owner().ActiveSelf());
}

TEST_F(LosePopup, LaterLossesCostTwoPlusTwoPerStageAndNeedTheCoins) {
  profile->useFreeContinue = true;
  struct Case {
    int stage, coins;
    const char* label;
    bool affordable;
  };
  // The price is 2 + 2 * stage, so stage 10 costs 22. The pairs sit on the edge: 4 coins pay for
  // stage 1 and 3 do not, and 101 are one short for stage 50. For stage 1 << 30 the sum would be
  // 2147483650, just above the largest int.
  const Case cases[] = {{1, 4, "Continue 4", true},
                        {1, 3, "Continue 4", false},
                        {0, 2, "Continue 2", true},
                        {10, 100, "Continue 22", true},
                        {50, 101, "Continue 102", false},
                        // A stage no match reaches, from an edited match file: the price holds at
                        // the most coins there can be, never wrapping to a free or negative one.
                        {std::numeric_limits<int>::max(), 100, "Continue 2147483647", false},
                        {1 << 30, 100, "Continue 2147483647", false}};
  // The same popup is shown again for each case, so Show must set the label and the button's state
  // afresh and not keep the last case's.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    profile->coin = c.coins;
    Show(c.stage);
    EXPECT_FALSE(Object("buttonContinueFree").ActiveSelf());
    EXPECT_TRUE(Object("buttonContinuePrice").ActiveSelf());
    EXPECT_EQ(TextOf("buttonContinuePriceLabel"), c.label);
    EXPECT_EQ(ButtonNamed("buttonContinuePrice").Interactable(), c.affordable);
  }
}

TEST_F(LosePopup, PayingTheExactPriceLeavesNoCoinsAndContinuesOnce) {
  profile->useFreeContinue = true;
  profile->coin = 4;
  Show(1);
  // Made before the click so that it is already counting when the payment fires its signal, which
  // arrives in the frame run below.
  SignalCounts signals;
  ASSERT_TRUE(ButtonNamed("buttonContinuePrice").Click());
  // A second tap while the popup shrinks away neither charges nor continues again.
  ButtonNamed("buttonContinuePrice").Click();
  EXPECT_EQ(profile->coin, 0);
  EXPECT_EQ(continues, 1);
  EXPECT_EQ(UserData::LoadOrCreate()->coin, 0);
  Frames(1);
  EXPECT_EQ(signals.bankroll, 1) << "the coin displays follow the payment";
}

TEST_F(LosePopup, ClosingGoesToTheMainMenuOnlyAfterTheShrink) {
  Show(0);
  Seconds(0.5f);
  ASSERT_TRUE(ButtonNamed("buttonClose").Click());
  // At 0.3 s the popup is still shrinking and the scene must not have changed. The next wait
  // brings it to 0.55 s, past the end of the shrink.
  Seconds(0.3f);
  EXPECT_EQ(scenes->CurrentName(), "");
  Seconds(0.25f);
  EXPECT_EQ(scenes->CurrentName(), "MainMenu");
  EXPECT_EQ(continues, 0);
}

}  // namespace
}  // namespace Tundrel::Testing
