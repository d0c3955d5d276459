#include "app/game_scenes.h"

#include "app/interim_game_screen.h"
#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "core/screen/sprite_background_envelop.h"
#include "core/screen/touch_signal_dispatcher.h"
#include "engine/base/files.h"
#include "engine/render/application.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/camera.h"
#include "engine/scene/sprite_renderer.h"
#include "menus/main_menu_builder.h"
#include "menus/setting_popup_ui.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

constexpr int kBackgroundOrder = -100;

void BuildMainMenu(Engine::Scene& scene, SceneKit& kit) {
  AddCameraAndBackground(scene, kit);
  std::vector<Engine::SpritePtr> cats;
  for (int colour = 0; colour < static_cast<int>(kit.tilePictures.colours.size()); ++colour) {
    cats.push_back(kit.tilePictures.Picture(colour, colour % static_cast<int>(kit.tilePictures.colours[0].size())));
  }
  Engine::Application& app = kit.app;
  // The app makes the process's audio at launch, before the first scene, so the menu finds it.
  BuildMainMenu(scene, MainMenuParts{kit.ui, app.Scenes(), std::move(cats), GameCore::Locator<LevelConfig>::Instance(),
                                     kit.spin, kit.coinStore, nullptr,
                                     Engine::Files::AssetsDir() / SettingPopupUI::kSharePicture,
                                     [&app] { app.Quit(); }});
}

void BuildMainGame(Engine::Scene& scene, SceneKit& kit) {
  AddCameraAndBackground(scene, kit);
  scene.CreateObject("TouchDispatcher")
      .AddComponent<GameCore::TouchSignalDispatcher>(kit.app.GetInput(), kit.app.Ui());
  scene.CreateObject("MainGameController")
      .AddComponent<InterimGameScreen>(kit.app.Scenes(), kit.ui, kit.tilePictures);
}

}  // namespace

void AddCameraAndBackground(Engine::Scene& scene, SceneKit& kit) {
  Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  camera.SetBackgroundColor(Engine::Color::Hex(0xdcd6ff));
  cameraObject.AddComponent<GameCore::CameraAutoSize>(&camera);

  Engine::GameObject& background = scene.CreateObject("Background");
  background.AddComponent<Engine::SpriteRenderer>(kit.ui.Sprites().Get("background"))
      .SetSortingOrder(kBackgroundOrder);
  background.AddComponent<GameCore::SpriteBackgroundEnvelop>();
}

void RegisterGameScenes(SceneKit& kit) {
  const std::filesystem::path assets = Engine::Files::AssetsDir();
  kit.spin = SpinConfig::Load(assets / SpinConfig::kAssetPath);
  kit.coinStore = CoinStoreConfig::Load(assets / CoinStoreConfig::kAssetPath);
  kit.shop = ShopConfig::Load(assets / ShopConfig::kAssetPath,
                              [&kit](const std::string& name) { return kit.ui.Sprites().Get(name); });
  kit.app.Scenes().Register("MainMenu", [&kit](Engine::Scene& scene) { BuildMainMenu(scene, kit); });
  kit.app.Scenes().Register("MainGame", [&kit](Engine::Scene& scene) { BuildMainGame(scene, kit); });
}

}  // namespace Tundrel
