#include "game_screen/main_game_board.h"

#include <stdexcept>

#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/button.h"
#include "game_screen/game_screen_warm_up.h"
#include "game_screen/hint_pulse.h"
#include "game_screen/main_game_controller.h"
#include "widgets/powerup_cell_ui.h"
#include "game_screen/ui_controller.h"
#include "presentation/board_templates.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer_config.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

// Under the tiles (order 0) and above the background.
constexpr int kCardOrder = -1;
constexpr float kSmallScoreSize = 0.55f;
constexpr float kLargeScoreSize = 1.0f;

Engine::Handle<Engine::SpriteRenderer> AddBoardCard(Engine::GameObject& board, const Engine::SpritePtr& sprite) {
  auto& picture = board.AddChild("BoardCard").AddComponent<Engine::SpriteRenderer>(sprite);
  picture.SetSliced(true);
  picture.SetColor(Engine::Color::White().WithAlpha(0.85f));
  picture.SetSortingOrder(kCardOrder);
  return Engine::GameObject::HandleOf(picture);
}

void BindButton(UIController& ui, PowerupType type, Engine::Handle<MainGameController> controller,
                void (MainGameController::*pressed)()) {
  // A missing cell or button leaves that powerup without a click action and raises no error.
  PowerupCellUI* cell = ui.GetPowerupCellUI(type);
  Engine::Button* button = cell != nullptr ? cell->GetButton() : nullptr;
  if (button == nullptr) return;
  // The handle is resolved at each click, because the button belongs to the interface and may
  // outlive the controller. The member pointer lets all four buttons share this one function.
  button->OnClick().Add([controller, pressed] {
    if (MainGameController* c = controller.Get()) (c->*pressed)();
  });
}

}  // namespace

MainGameController& BuildMainGameBoard(Engine::Scene& scene, const BoardAssets& assets, UIController& ui,
                                       const VisualHelperConfig& layout) {
  const auto& fitter = GameCore::Locator<GameCore::CameraAutoSize>::Instance();
  // Both checks come before the first CreateObject, so a failure leaves the scene without a
  // half-built board.
  if (fitter == nullptr) throw std::logic_error("The game board needs the scene's camera fitter; add the camera first");
  if (assets.tiles == nullptr) throw std::logic_error("The game board needs the tile pictures; load tiles.json first");

  auto data = std::make_shared<MainGameSharedData>();
  Engine::GameObject& board = scene.CreateObject("Board");
  VisualHelperConfig fitted = layout;
  // The layout is const, so a copy takes the tile size worked out from the loaded pictures; the
  // geometry then measures with that size.
  fitted.originalTileSize = assets.tiles->TileWorldSize(layout.originalTileSize);
  auto& geometry = board.AddComponent<VisualHelper>(Engine::GameObject::HandleOf(*fitter), fitted);
  geometry.boardCard = AddBoardCard(board, assets.boardCard);
  data->visualHelper = Engine::GameObject::HandleOf(geometry);
  data->uiController = Engine::GameObject::HandleOf(ui);
  // This may be null; the controller then leaves the published configuration as it is.
  data->levelConfig = GameCore::Locator<LevelConfig>::Instance();
  data->tileRendererConfig = assets.tiles;
  data->comboTextConfigs = assets.captions;
  data->tileRendererTemplate = BoardTemplates::TileView(*assets.tiles);
  data->rocketTemplate = BoardTemplates::Rocket(assets.rocket, assets.rocketFlame);
  data->bombTemplate = BoardTemplates::Bomb(assets.bomb, assets.bombSpark);
  data->textScoreSmallTemplate = BoardTemplates::TextScore("TextScoreSmall", kSmallScoreSize);
  data->textScoreLargeTemplate = BoardTemplates::TextScore("TextScoreLarge", kLargeScoreSize);

  // The shared data is filled before this line because the controller hands it to the hub and
  // starts the match with it.
  ui.Owner().AddComponent<GameScreenWarmUp>(data);
  auto& controller = scene.CreateObject("MainGameController").AddComponent<MainGameController>(data);
  const Engine::Handle<MainGameController> handle = Engine::GameObject::HandleOf(controller);
  BindButton(ui, PowerupType::ChangeColor, handle, &MainGameController::OnPowerupChangeColorPressed);
  BindButton(ui, PowerupType::Shuffle, handle, &MainGameController::OnPowerupShuffleBoardPressed);
  BindButton(ui, PowerupType::Rocket, handle, &MainGameController::OnPowerupRocketPressed);
  BindButton(ui, PowerupType::Bomb, handle, &MainGameController::OnPowerupBombPressed);
  // The pulse sits on the controller's own object, so the two share one lifetime.
  const Engine::Handle<HintPulse> hint = Engine::GameObject::HandleOf(controller.Owner().AddComponent<HintPulse>(handle, data));
  if (Engine::Button* button = ui.buttonHint.Get()) {
    button->OnClick().Add([hint] {
      if (HintPulse* pulse = hint.Get()) pulse->ShowNow();
    });
  }
  return controller;
}

}  // namespace Tundrel
