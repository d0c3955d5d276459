#pragma once

#include "app/tile_pictures.h"
#include "engine/scene/game_object.h"

namespace Engine {
class SceneManager;
}

namespace Tundrel {

class UiKit;

// The main menu until the full one arrives: the game's title over a few of its cats, the best
// score, and a "Play" button (reading "Continue" while a saved match waits) that opens the game
// screen. Opening it brings the music back to full volume.
class MainMenuScreen : public Engine::Component {
 public:
  MainMenuScreen(Engine::SceneManager& scenes, const UiKit& kit, const TilePictures& pictures);

 protected:
  void Awake() override;

 private:
  Engine::SceneManager& _scenes;
  const UiKit& _kit;
  const TilePictures& _pictures;
};

}  // namespace Tundrel
