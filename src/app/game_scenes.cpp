#include "app/game_scenes.h"

#include <algorithm>

#include "app/plain_game_hud.h"
#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "core/screen/sprite_background_envelop.h"
#include "core/screen/touch_signal_dispatcher.h"
#include "engine/base/files.h"
#include "engine/render/application.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/camera.h"
#include "engine/scene/sprite_renderer.h"
#include "game_screen/main_game_controller.h"
#include "game_screen/meta_game_popups.h"
#include "game_screen/ui_controller.h"
#include "presentation/tile_renderer_config.h"
#include "rules/main_game_data.h"
#include "menus/main_menu_builder.h"
#include "menus/shop_iap_popup_builder.h"
#include "menus/setting_popup_ui.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

constexpr int kBackgroundOrder = -100;
// The display's bands, world units: the powerup bar at the bottom, the score panel and the
// selection hint at the top; the board is centred in the room between them.
constexpr float kPowerupBarHeight = 2.7f;
constexpr float kTopPanelsHeight = 4.9f;

// The board's layout for the view the camera fitter has fitted.
VisualHelperConfig BoardLayout(const BoardAssets& assets) {
  VisualHelperConfig layout;
  const auto& view = GameCore::Locator<GameCore::CameraAutoSize>::Instance();
  if (!view || !assets.tiles) return layout;
  layout.originalTileSize = assets.tiles->TileWorldSize(layout.originalTileSize);
  const float margin = view->Ratio() > 0.5625f ? 2.0f : 0.0f;
  const float tile = (view->Width() - 2 * layout.tilePaddingEdge - 9 * layout.tilePaddingEachOther - 2 * margin) / 10;
  const float boardHeight = 10 * tile * layout.originalTileSize.y / layout.originalTileSize.x + 9 * layout.tilePaddingEachOther;
  const float room = view->Height() - kPowerupBarHeight - kTopPanelsHeight;
  layout.tileOffsetY = kPowerupBarHeight + std::max(0.0f, (room - boardHeight) / 2);
  return layout;
}

void BuildMainMenu(Engine::Scene& scene, SceneKit& kit) {
  AddCameraAndBackground(scene, kit);
  std::vector<Engine::SpritePtr> cats;
  const TileRendererConfig& tiles = *kit.board.tiles;
  for (int colour = 0; colour < static_cast<int>(tiles.spriteConfigs.size()); ++colour) {
    cats.push_back(tiles.Picture(colour, colour % static_cast<int>(tiles.spriteConfigs[0].sprs.size())));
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
  std::vector<Engine::SpritePtr> colours;
  for (int colour = 0; colour < MainGameData::kTileTypeCount; ++colour) colours.push_back(kit.board.tiles->Picture(colour, 0));
  UIController& ui = BuildPlainGameHud(scene, kit.ui, colours);
  BuildMetaGamePopups(ui, ui.Owner(), kit.ui, kit.shop);
  ui.shopIAPPopupUITemplate = ShopIAPPopupTemplate(kit.ui, kit.coinStore);
  BuildMainGameBoard(scene, kit.board, ui, BoardLayout(kit.board));
  // After the board in drawing order: at the shared sorting order the cover dims the tiles, while
  // tiles lifted to order 1 stay above it.
  ui.Owner().SetAsLastSibling();
}

}  // namespace

BoardAssets LoadBoardAssets(Engine::SpriteLibrary& sprites) {
  const std::filesystem::path assets = Engine::Files::AssetsDir();
  BoardAssets board;
  board.tiles = std::make_shared<TileRendererConfig>(TileRendererConfig::Load(assets / TileRendererConfig::kAssetPath, sprites));
  board.captions = ComboTextConfig::Load(assets / ComboTextConfig::kAssetPath);
  board.rocket = sprites.Get("rocket");
  board.rocketFlame = sprites.Get("explosion_yellow");
  board.bomb = sprites.Get("bomb");
  board.bombSpark = sprites.Get("explosion_red");
  board.boardCard = sprites.Get("panel_card");
  return board;
}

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
