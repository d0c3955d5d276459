#pragma once

namespace Engine {
class Scene;
}

namespace Tundrel {
class UIController;
class UiKit;
}  // namespace Tundrel

namespace Tundrel::Testing {

// A plain heads-up display for the board tests, on a root canvas named "HUD": every text the
// board animations write, the cover, the hand, the badge and its resting point, the caption, the
// four powerup buttons, the powerup description, the colour picker and the lose popup (hidden).
// The display's own builder lays out the real one; this one only has to exist.
UIController& BuildTestHud(Engine::Scene& scene, const UiKit& kit);

}  // namespace Tundrel::Testing
