#pragma once

namespace Engine {
class GameObject;
}

namespace Tundrel {

class LosePopupUI;
class UiKit;

// The game-over popup "losePopupUI" under `canvas`, inactive: the score and the target, the free
// continue "buttonContinueFree", the paid one "buttonContinuePrice" and "buttonClose".
LosePopupUI& BuildLosePopup(Engine::GameObject& canvas, const UiKit& kit);

}  // namespace Tundrel
