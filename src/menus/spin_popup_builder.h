#pragma once

#include "widgets/ui_kit.h"
#include "menus/spin_config.h"

namespace Tundrel {

class SpinPopupUI;

// Builds the lucky spin popup, inactive and transparent, as the last child of `parent`: the wheel
// with one segment view per configured segment (made when the popup first shows), the pointer
// above it, its own coin and change-colour counters, the spin button ("buttonSpinWheel"), the
// rest countdown in its place while the wheel rests, and a close button ("buttonCloseSpin").
SpinPopupUI& BuildSpinPopup(const UiKit& kit, Engine::GameObject& parent, SpinConfig config);

}  // namespace Tundrel
