#include "game_screen/ui_controller.h"

// The display's own operations are not part of the board tests; these stand in for them.
namespace Tundrel {
UIController::~UIController() = default;
void UIController::Awake() {}
}  // namespace Tundrel
