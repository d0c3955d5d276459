#include "game_screen/meta_game_popups.h"

#include "game_screen/ui_controller.h"
#include "menus/level_up_choose_reward_popup_ui.h"
#include "menus/level_up_reward_popup_ui.h"
#include "menus/shop_popup_ui.h"
#include "menus/stage_reward_popup_ui.h"
#include "menus/unlock_item_popup_ui.h"

namespace Tundrel {

void BuildMetaGamePopups(UIController& ui, Engine::GameObject& parent, const UiKit& kit, const ShopConfig& shop) {
  using Engine::GameObject;
  // In the order they may open over each other: the shop above the unlock, the reveal above the choice.
  ui.unlockItemPopupUI = GameObject::HandleOf(BuildUnlockItemPopup(parent, kit));
  ui.levelUpChooseRewardPopupUI = GameObject::HandleOf(BuildLevelUpChooseRewardPopup(parent, kit));
  ui.levelUpRewardPopupUI = GameObject::HandleOf(BuildLevelUpRewardPopup(parent, kit));
  ui.stageRewardPopupUI = GameObject::HandleOf(BuildStageRewardPopup(parent, kit));
  ui.shopPopupUI = GameObject::HandleOf(BuildShopPopup(parent, kit, shop));
}

}  // namespace Tundrel
