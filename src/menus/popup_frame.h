#pragma once

#include <string>

#include "engine/base/vector2.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Image;
}

namespace Tundrel {

class UiKit;

// The frame every dialog is built in: an object filling the canvas (named `name`), a dark cover
// over the whole screen that swallows touches, and a panel centred on it.
struct PopupFrame {
  Engine::GameObject& popup;
  Engine::Image& cover;
  Engine::GameObject& panel;
};

PopupFrame BuildPopupFrame(Engine::GameObject& canvas, const UiKit& kit, std::string name, Engine::Vector2 panelSize);

}  // namespace Tundrel
