#pragma once

#include "widgets/ui_kit.h"

namespace Engine {
class Image;
}

namespace Tundrel {

class WelcomeGiftPopupUI;

// Builds the welcome gift popup, inactive, as the last child of `parent`: a gift box, the amount
// and the claim button ("buttonClaim"). The shower's coins copy `coinTarget` (the coin picture of
// the menu's coin counter) and fly to it.
WelcomeGiftPopupUI& BuildWelcomeGiftPopup(const UiKit& kit, Engine::GameObject& parent,
                                          Engine::Handle<Engine::Image> coinTarget);

}  // namespace Tundrel
