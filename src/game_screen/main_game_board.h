#pragma once

#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "presentation/combo_text_config.h"
#include "presentation/visual_helper.h"

namespace Engine {
class Scene;
}

namespace Tundrel {

class MainGameController;
class UIController;
struct TileRendererConfig;

// What the board of the game screen is drawn with, loaded once by the app.
struct BoardAssets {
  std::shared_ptr<const TileRendererConfig> tiles;
  std::vector<ComboTextConfig> captions;
  Engine::SpritePtr rocket;
  Engine::SpritePtr rocketFlame;
  Engine::SpritePtr bomb;
  Engine::SpritePtr bombSpark;
  // The card drawn under the board.
  Engine::SpritePtr boardCard;
};

// Builds the board side of the game screen into a scene that already has its fitted camera and
// its heads-up display: the board geometry with `layout`, the shared data with the templates the
// animations spawn, a card under the board, and the controller, whose opening starts the match.
// The four powerup buttons of `ui` are bound to the controller. Without a camera fitter in the
// scene, or without tile pictures, it throws std::logic_error.
MainGameController& BuildMainGameBoard(Engine::Scene& scene, const BoardAssets& assets, UIController& ui,
                                       const VisualHelperConfig& layout);

}  // namespace Tundrel
