#include "menus/stage_reward_item_ui.h"

#include <string>

#include "engine/ui/text.h"

namespace Tundrel {

void StageRewardItemUI::SetValue(int value) {
  for (const auto& text : _texts) {
    if (Engine::Text* label = text.Get()) label->SetText(std::to_string(value));
  }
}

}  // namespace Tundrel
