#pragma once

#include <string>

#include "engine/base/vector2.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Image;
}

namespace Tundrel {

class UiKit;

// The parts every dialog of the meta-game is built from: a root that fills the canvas (inactive,
// so the dialog starts closed), a dark cover over the whole screen that swallows touches, and
// the panel on top of it (a rounded card, or an empty group when the dialog draws its own).
struct PopupFrame {
  Engine::GameObject& root;
  Engine::Image& cover;
  Engine::GameObject& panel;
};

PopupFrame BuildPopupFrame(Engine::GameObject& canvas, const UiKit& kit, std::string name, Engine::Vector2 panelSize,
                           bool panelCard = true);

// A copy of a picture for a flight: a new picture of the same sprite and size under `parent`, at
// the source's world position, unrotated, at scale 1. The caller moves and destroys it.
Engine::Image& CopyPicture(const Engine::Image& source, Engine::GameObject& parent, std::string name);

}  // namespace Tundrel
