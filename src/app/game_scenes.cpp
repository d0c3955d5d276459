/*
 * Puts the game's three scenes together from one shared SceneKit: its configuration is read once
 * at registration, and the registered builders then draw on the same kit by reference. Each
 * builder lays down the camera and background first, because later steps such as the stage game's
 * layout depend on the fitted view. The stage screen then grows from the display to its popups to
 * the board, and ends with a link that passes new layout values from the display to the board.
 */
#include "app/game_scenes.h"

#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "core/screen/sprite_background_envelop.h"
#include "core/screen/touch_signal_dispatcher.h"
#include "engine/base/files.h"
#include "engine/render/application.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/camera.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/focus_ring.h"
#include "game_screen/board_cursor.h"
#include "game_screen/classic_screen_builder.h"
#include "game_screen/game_hud_builder.h"
#include "game_screen/hud_layout.h"
#include "game_screen/hud_layout_follower.h"
#include "game_screen/keyboard_play.h"
#include "game_screen/main_game_controller.h"
#include "game_screen/meta_game_popups.h"
#include "game_screen/ui_controller.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer_config.h"
#include "presentation/visual_helper.h"
#include "rules/main_game_data.h"
#include "menus/main_menu_builder.h"
#include "menus/main_menu_controller.h"
#include "menus/shop_iap_popup_builder.h"
#include "menus/setting_popup_ui.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

constexpr int kBackgroundOrder = -100;
// The keyboard's highlight and the board's cursor share one rounded frame.
constexpr const char* kFocusSprite = "focus_ring";

// The board's part of the display's layout: the geometry values the board is built with.
VisualHelperConfig BoardLayout(const HudLayout& layout) {
  // Only these five values come from the layout; anything else in the configuration keeps its
  // default. The tile offset and side margin are also updated later by the relayout callback in
  // BuildGameScreen, while the other three are set just here.
  VisualHelperConfig board;
  board.originalTileSize = layout.originalTileSize;
  board.tilePaddingEdge = layout.tilePaddingEdge;
  board.tilePaddingEachOther = layout.tilePaddingEachOther;
  board.tileOffsetY = layout.tileOffsetY;
  board.sideMargin = layout.sideMargin;
  return board;
}

// The keyboard's highlight over the screen's buttons.
Engine::FocusRing& AddFocusRing(Engine::Scene& scene, SceneKit& kit) {
  return scene.CreateObject("KeyboardFocus")
      .AddComponent<Engine::FocusRing>(kit.app.GetInput(), kit.app.Ui(), kit.ui.Sprites().Get(kFocusSprite));
}

// What the settings' Quit does. A page has no quit of its own (the browser closes it, as a phone
// closes its apps), so there the settings offer none.
std::function<void()> QuitAction([[maybe_unused]] Engine::Application& app) {
#ifdef __EMSCRIPTEN__
  return nullptr;
#else
  // The lambda holds a reference, so the application must outlive every scene object that keeps
  // this action.
  return [&app] { app.Quit(); };
#endif
}

// Shares its name with the menu's own builder; the second argument picks the overload, so the call
// below with MainMenuParts goes to that builder and does not recurse.
void BuildMainMenu(Engine::Scene& scene, SceneKit& kit) {
  AddCameraAndBackground(scene, kit);
  std::vector<Engine::SpritePtr> cats;
  const TileRendererConfig& tiles = *kit.board.tiles;
  for (int colour = 0; colour < static_cast<int>(tiles.spriteConfigs.size()); ++colour) {
    // Takes one picture per colour and steps through the variants so that neighbours differ. With
    // 5 colours and 3 variants the variants are 0, 1, 2, 0, 1. The wrap uses the first colour's
    // variant count for all colours.
    cats.push_back(tiles.Picture(colour, colour % static_cast<int>(tiles.spriteConfigs[0].sprs.size())));
  }
  Engine::Application& app = kit.app;
  // The app makes the process's audio at launch, before the first scene, so the menu finds it.
  BuildMainMenu(scene, MainMenuParts{kit.ui, app.Scenes(), std::move(cats), GameCore::Locator<LevelConfig>::Instance(),
                                     kit.spin, kit.coinStore, nullptr,
                                     Engine::Files::AssetsDir() / SettingPopupUI::kSharePicture,
                                     QuitAction(app)});
  AddFocusRing(scene, kit);
}

// The screen has to be built before the keyboard objects, since they take the controller, its
// visual helper and its UI controller from it. KeyboardPlay comes last because it ties together
// the cursor and the focus ring made just before it.
void BuildMainGame(Engine::Scene& scene, SceneKit& kit) {
  // However the stage game was reached (the menu, the records, the command line), Continue offers
  // it next.
  MainMenuController::RememberMode("stage");
  AddCameraAndBackground(scene, kit);
  scene.CreateObject("TouchDispatcher")
      .AddComponent<GameCore::TouchSignalDispatcher>(kit.app.GetInput(), kit.app.Ui());
  MainGameController& controller = BuildGameScreen(scene, kit);
  Engine::FocusRing& focus = AddFocusRing(scene, kit);
  Engine::GameObject& keys = scene.CreateObject("KeyboardPlay");
  BoardCursor& cursor = keys.AddComponent<BoardCursor>(controller.SharedData().visualHelper, kit.ui.Sprites().Get(kFocusSprite));
  // The controller, cursor and focus ring are passed as handles, not references, so the component
  // can notice when one of them is gone.
  keys.AddComponent<KeyboardPlay>(kit.app.GetInput(), kit.app.Ui(), Engine::GameObject::HandleOf(controller),
                                  controller.SharedData().uiController, Engine::GameObject::HandleOf(cursor),
                                  Engine::GameObject::HandleOf(focus));
}

void BuildClassicGame(Engine::Scene& scene, SceneKit& kit) {
  AddCameraAndBackground(scene, kit);
  scene.CreateObject("TouchDispatcher")
      .AddComponent<GameCore::TouchSignalDispatcher>(kit.app.GetInput(), kit.app.Ui());
  // The ring is made before the screen here, unlike in the main menu, because the classic builder
  // takes it as one of its parts.
  Engine::FocusRing& focus = AddFocusRing(scene, kit);
  BuildClassicScreen(scene, ClassicScreenParts{kit.ui, kit.board, kit.app.GetInput(), focus,
                                               kit.ui.Sprites().Get(kFocusSprite),
                                               Engine::Files::AssetsDir() / SettingPopupUI::kSharePicture,
                                               QuitAction(kit.app)});
}

}  // namespace

MainGameController& BuildGameScreen(Engine::Scene& scene, SceneKit& kit) {
  // The camera's auto-size component must already be reachable through the locator, so
  // AddCameraAndBackground has to run on the scene before this; the pointer is used without a
  // check.
  const auto& view = GameCore::Locator<GameCore::CameraAutoSize>::Instance();
  const Engine::Vector2 tile = kit.board.tiles->TileWorldSize({1.28f, 1.28f});
  // The layout gets the tile's height over its width, so only the proportion matters: a tile 1.0
  // wide and 1.1 high gives 1.1.
  const HudLayout layout = HudLayout::For(view->Width(), view->Height(), tile.y / tile.x);

  GameHudOptions options;
  for (int colour = 0; colour < MainGameData::kTileTypeCount; ++colour) {
    // The position in this list is the colour's type id, so pictures must be added in id order,
    // one for each tile type.
    options.colourPictures.push_back(kit.board.tiles->Picture(colour, 0));
  }
  options.sharePicture = Engine::Files::AssetsDir() / SettingPopupUI::kSharePicture;
  Engine::Application& app = kit.app;
  options.onQuit = QuitAction(app);
  UIController& ui = BuildGameHud(scene, kit.ui, layout, options);
  BuildMetaGamePopups(ui, *PopupLayerOf(ui), kit.ui, kit.shop);
  ui.shopIAPPopupUITemplate = ShopIAPPopupTemplate(kit.ui, kit.coinStore);
  MainGameController& controller = BuildMainGameBoard(scene, kit.board, ui, BoardLayout(layout));
  // Runs after the board exists, so that the display can be placed in front of it.
  MoveAboveBoard(ui);
  // On a new screen shape the display lays itself out first and hands the board its new offset and
  // margins; the board then refits its tiles to them.
  const Engine::Handle<VisualHelper> geometry = controller.SharedData().visualHelper;
  LayoutFollowerOf(ui)->onRelayout = [geometry](const HudLayout& fitted) {
    // The callback keeps a handle because a relayout may arrive when the board's helper is already
    // destroyed; it then does nothing. Tile size and paddings are not passed on, so they keep the
    // values the board was built with.
    if (VisualHelper* board = geometry.Get()) {
      board->tileOffsetY = fitted.tileOffsetY;
      board->sideMargin = fitted.sideMargin;
    }
  };
  return controller;
}

BoardAssets LoadBoardAssets(Engine::SpriteLibrary& sprites) {
  const std::filesystem::path assets = Engine::Files::AssetsDir();
  BoardAssets board;
  // The tile configuration is held by a shared pointer, so copies of BoardAssets refer to the same
  // pictures instead of loading them again.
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
  // The auto-size component keeps to the camera on its own object, so the camera must be added
  // first.
  cameraObject.AddComponent<GameCore::CameraAutoSize>(&camera);

  Engine::GameObject& background = scene.CreateObject("Background");
  background.AddComponent<Engine::SpriteRenderer>(kit.ui.Sprites().Get("background"))
      .SetSortingOrder(kBackgroundOrder);
  background.AddComponent<GameCore::SpriteBackgroundEnvelop>();
}

void RegisterGameScenes(SceneKit& kit) {
  const std::filesystem::path assets = Engine::Files::AssetsDir();
  // All three files are loaded before the first scene is registered, so a file that throws leaves
  // no scene registered. The shop's loader turns picture names into sprites through the callback,
  // which needs the kit's UI to be ready.
  kit.spin = SpinConfig::Load(assets / SpinConfig::kAssetPath);
  kit.coinStore = CoinStoreConfig::Load(assets / CoinStoreConfig::kAssetPath);
  kit.shop = ShopConfig::Load(assets / ShopConfig::kAssetPath,
                              [&kit](const std::string& name) { return kit.ui.Sprites().Get(name); });
  // The builders capture the kit by reference and run when a scene is loaded, so the kit must stay
  // at the same address, not merely be copied elsewhere.
  kit.app.Scenes().Register("MainMenu", [&kit](Engine::Scene& scene) { BuildMainMenu(scene, kit); });
  kit.app.Scenes().Register("MainGame", [&kit](Engine::Scene& scene) { BuildMainGame(scene, kit); });
  kit.app.Scenes().Register("ClassicGame", [&kit](Engine::Scene& scene) { BuildClassicGame(scene, kit); });
}

}  // namespace Tundrel
