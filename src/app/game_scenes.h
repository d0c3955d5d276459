#pragma once

#include <string>

#include "app/tile_pictures.h"
#include "game_screen/ui_kit.h"
#include "menus/shop_config.h"

namespace Engine {
class Application;
class Scene;
}  // namespace Engine

namespace Tundrel {

// What the scenes are built from: the application shell and the game's look.
struct SceneKit {
  Engine::Application& app;
  UiKit ui;
  TilePictures tilePictures;
  // The item shop's pages, read at start so a broken file stops the game before play.
  ShopConfig shop;
};

// Registers "MainMenu" and "MainGame" with the application's scene manager; `kit` must outlive
// the scenes.
void RegisterGameScenes(SceneKit& kit);

// Every scene's base: the fitted camera and the background that covers the view.
void AddCameraAndBackground(Engine::Scene& scene, SceneKit& kit);

}  // namespace Tundrel
