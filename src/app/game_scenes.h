#pragma once

#include <string>

#include "game_screen/main_game_board.h"
#include "widgets/ui_kit.h"
#include "menus/coin_store_config.h"
#include "menus/shop_config.h"
#include "menus/spin_config.h"

namespace Engine {
class Application;
class Scene;
class SpriteLibrary;
}  // namespace Engine

namespace Tundrel {

class MainGameController;

// What the scenes are built from: the application shell, the game's look and the board's pictures.
struct SceneKit {
  Engine::Application& app;
  UiKit ui;
  BoardAssets board;
  // The lucky spin's segments, the coin store's tuning and the item shop's pages, read by
  // RegisterGameScenes.
  SpinConfig spin;
  CoinStoreConfig coinStore;
  ShopConfig shop;
};

// Loads the board's pictures and captions from the assets (see TileRendererConfig and
// ComboTextConfig for what a broken file does).
BoardAssets LoadBoardAssets(Engine::SpriteLibrary& sprites);

// Reads the menus' configuration into `kit` and registers "MainMenu", "MainGame" and "ClassicGame" with the
// application's scene manager; `kit` must outlive the scenes. Configuration that cannot be used
// throws std::runtime_error naming the file and the field.
void RegisterGameScenes(SceneKit& kit);

// The game screen in a scene that has its camera and background: the heads-up display laid out for
// the fitted view, and the board with its controller, whose opening starts the match.
MainGameController& BuildGameScreen(Engine::Scene& scene, SceneKit& kit);

// Every scene's base: the fitted camera and the background that covers the view.
void AddCameraAndBackground(Engine::Scene& scene, SceneKit& kit);

}  // namespace Tundrel
