#pragma once

#include "engine/scene/game_object.h"

namespace Engine {
class SceneManager;
}

namespace Tundrel {

class UiKit;
struct TileRendererConfig;

// The main menu until the full one arrives: the game's title over a few of its cats, the best
// score, and a "Play" button (reading "Continue" while a saved match waits) that opens the game
// screen. Opening it brings the music back to full volume.
class MainMenuScreen : public Engine::Component {
 public:
  MainMenuScreen(Engine::SceneManager& scenes, const UiKit& kit, const TileRendererConfig& pictures);

 protected:
  void Awake() override;

 private:
  Engine::SceneManager& _scenes;
  const UiKit& _kit;
  const TileRendererConfig& _pictures;
};

}  // namespace Tundrel
