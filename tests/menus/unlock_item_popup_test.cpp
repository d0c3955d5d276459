/*
 * Shows the unlock popup for one powerup and checks that the unlock is written on closing, not on
 * opening. The close button saves the profile and runs the callback at once, while the panel is
 * still on screen.
 */
#include "menus/unlock_item_popup_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

class UnlockItemTest : public Testing::PopupTest {
 protected:
  UnlockItemTest() : popup(BuildUnlockItemPopup(canvas, kit)) {}
  UnlockItemPopupUI& popup;
};

TEST_F(UnlockItemTest, ShowsThePowerupAndRecordsTheUnlockOnceWhenClosed) {
  int closed = 0;
  popup.Show(PowerupType::Bomb, [&closed] { ++closed; });
  EXPECT_TRUE(popup.IsShown());
  EXPECT_EQ(popup._imgPowerup->GetSprite(), sprites.Get("powerup_bomb"));
  // Exactly the info groups of the shown type may be active, so those of other types have to be
  // switched off.
  for (const UnlockItemData& data : popup._datas) {
    EXPECT_EQ(data.infoGroup->ActiveSelf(), data.type == PowerupType::Bomb) << PowerupTypeName(data.type);
  }
  Seconds(0.5);
  EXPECT_FALSE(profile->powerupUnlocked[PowerupType::Bomb]) << "not unlocked while the popup is open";

  ASSERT_TRUE(Press(popup.Owner(), "buttonCloseUnlock"));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(Stored()->powerupUnlocked.at(PowerupType::Bomb));
  popup.Hide();
  EXPECT_EQ(closed, 1) << "a second close runs the tutorial's start no second time";
  Seconds(0.55);
  EXPECT_FALSE(popup.IsShown());
}

}  // namespace
}  // namespace Tundrel
