#pragma once

namespace Engine {
class GameObject;
}

namespace Tundrel {

class NewGameConfirmPopupUI;
class UiKit;

// The confirmation "newGameConfirmPopupUI" under `canvas`, inactive, with "buttonYes" and "buttonNo".
NewGameConfirmPopupUI& BuildNewGameConfirmPopup(Engine::GameObject& canvas, const UiKit& kit);

}  // namespace Tundrel
