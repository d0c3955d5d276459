#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "widgets/ui_kit.h"
#include "menus/coin_store_config.h"
#include "menus/spin_config.h"

namespace Engine {
class Scene;
class SceneManager;
}  // namespace Engine

namespace Tundrel {

class LevelConfig;
class MainMenuController;

// What the main menu is made from; everything must outlive the scene.
struct MainMenuParts {
  const UiKit& kit;
  Engine::SceneManager& scenes;
  // One cat picture per colour, shown in an arc over the title.
  std::vector<Engine::SpritePtr> cats;
  std::shared_ptr<LevelConfig> levelConfig;
  const SpinConfig& spin;
  const CoinStoreConfig& coinStore;
  // Makes the process's audio system when none runs yet.
  std::function<void()> createAudio;
  // The share picture in the read-only assets, and what ends the application.
  std::filesystem::path sharePicture;
  std::function<void()> onQuit;
};

// Fills the "MainMenu" scene: the menu canvas "MainMenu" with the title card, the cats, the best
// score, the coin counter, the play, continue and Classic buttons ("buttonNewGame", "buttonContinue",
// "buttonClassic", which opens the Classic chooser), the
// settings button ("buttonSetting") and the row of round feature buttons ("buttonMyRecord",
// "buttonSpin", "buttonChest", "buttonShop"), then every popup above them, and opens the menu.
MainMenuController& BuildMainMenu(Engine::Scene& scene, const MainMenuParts& parts);

}  // namespace Tundrel
