#pragma once

namespace Engine {
class GameObject;
}

namespace Tundrel {

class TutorialTipPopupUI;
class UiKit;

// The tip "tutorialTipPopupUI" under `canvas`, inactive: a panel over the top of the screen with one
// explanation per powerup.
TutorialTipPopupUI& BuildTutorialTipPopup(Engine::GameObject& canvas, const UiKit& kit);

}  // namespace Tundrel
