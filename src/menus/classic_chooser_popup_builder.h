#pragma once

namespace Engine {
class GameObject;
}

namespace Tundrel {

class ClassicChooserPopupUI;
class UiKit;

// The chooser "ClassicChooserPopup" under `canvas`, inactive: the size buttons
// "buttonClassicSmall", "buttonClassicNormal", "buttonClassicLarge", the colour buttons
// "buttonClassicColours3" to "buttonClassicColours5", the goal buttons "buttonClassicGoalScore" and
// "buttonClassicGoalClear", the switch "buttonClassicClearable", "buttonClassicPlay" and
// "buttonCloseClassic".
ClassicChooserPopupUI& BuildClassicChooserPopup(Engine::GameObject& canvas, const UiKit& kit);

}  // namespace Tundrel
