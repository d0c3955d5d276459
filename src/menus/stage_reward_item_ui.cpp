/*
 * Shows one reward amount as plain decimal text in its linked labels.
 */
#include "menus/stage_reward_item_ui.h"

#include <string>

#include "engine/ui/text.h"
#include "widgets/menu_widgets.h"

namespace Tundrel {

void StageRewardItemUI::SetValue(int value) {
  MenuWidgets::WriteAll(_texts, std::to_string(value));
}

}  // namespace Tundrel
