/*
 * Shows the welcome gift, which is credited and saved on opening, and then times the claim, which
 * is only a display: coins fly to the target picture, the counter is told, and the popup closes.
 */
#include "menus/welcome_gift_popup_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/welcome_gift_popup_builder.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

class WelcomeGiftTest : public Testing::PopupTest {
 protected:
  WelcomeGiftTest()
      : target(kit.Picture(canvas, "coinTarget", "coin", {{1, 1}, {0.5f, 0.5f}, {-100, -100}, {100, 100}})),
        popup(BuildWelcomeGiftPopup(kit, canvas, Engine::GameObject::HandleOf(target))) {}

  // A flying coin is a direct child of the popup, recognised by the target's name with "Flying"
  // added, so renaming the target breaks this count.
  int FlyingCoins() const {
    int count = 0;
    for (const auto& child : popup.Owner().Children()) count += child->Name() == "coinTargetFlying" ? 1 : 0;
    return count;
  }

  Engine::Image& target;
  WelcomeGiftPopupUI& popup;
};

TEST_F(WelcomeGiftTest, ShowingCreditsTheGiftAtOnceAndForGood) {
  profile->coin = 5;
  popup.Show(30);
  EXPECT_EQ(popup._textQuantities[0]->GetText(), "+30");
  const auto stored = Stored();
  EXPECT_EQ(stored->coin, 35);
  EXPECT_TRUE(stored->receiveWelcomeGift) << "leaving before the claim keeps the gift and ends the offer";
}

TEST_F(WelcomeGiftTest, TheClaimShowersTenCoinsThenUpdatesTheCounterAndCloses) {
  popup.Show(0);
  EXPECT_EQ(popup._textQuantities[0]->GetText(), "+0");
  Seconds(0.6);
  ASSERT_TRUE(popup._btnClaim->Click());
  EXPECT_FALSE(popup._btnClaim->Interactable());
  Seconds(0.3);
  // Coins leave at 0, 0.0625, 0.125, 0.1875 and 0.25 s, the sixth at 0.3125 s. None has landed
  // yet, as a flight takes 0.5 s.
  EXPECT_EQ(FlyingCoins(), 5) << "one coin every 0.0625 s";
  Seconds(0.8);  // 1.1 s: the last coin left at 0.5625 s and landed at 1.0625 s
  EXPECT_EQ(FlyingCoins(), 0);
  EXPECT_EQ(signals.bankroll, 0);
  Seconds(0.25);  // the counter updates at 1.3125 s
  EXPECT_EQ(signals.bankroll, 1);
  Seconds(1.2);  // 2.55 s: closing starts at 2.5625 s and takes 0.5 s
  EXPECT_TRUE(popup.IsShown());
  Seconds(0.6);
  EXPECT_FALSE(popup.IsShown());
  EXPECT_EQ(signals.bankroll, 1);
}

}  // namespace
}  // namespace Tundrel
