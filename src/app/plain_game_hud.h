#pragma once

#include <vector>

#include "engine/render/sprite.h"

namespace Engine {
class Scene;
}

namespace Tundrel {

class UIController;
class UiKit;

// The game screen's display as the app builds it while the full heads-up display is being
// finished: a menu button (buttonMenu) back to the main menu, the read-outs, the stage intro and bonus texts, the cover, the badge, the caption, the
// four powerup buttons (objects named powerupChangeColor, powerupShuffle, powerupRocket,
// powerupBomb), the powerup description, the colour picker (changeTileColorUI, buttons colour0-4)
// the lose popup (losePopupUI with buttonContinueFree, buttonContinuePrice, buttonClose) and the
// unlock popup, on a
// root canvas named "GameHud" at sorting order 0, so the cover dims the tiles of the board built
// before it is moved after them. `colourPictures` holds one picture per tile colour.
UIController& BuildPlainGameHud(Engine::Scene& scene, const UiKit& kit, const std::vector<Engine::SpritePtr>& colourPictures);

}  // namespace Tundrel
