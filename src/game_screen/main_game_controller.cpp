#include "game_screen/main_game_controller.h"

#include <stdexcept>

#include "audio/audio_system_interface.h"
#include "core/locator.h"
#include "core/mem_cache.h"
#include "core/screen/camera_auto_size.h"
#include "engine/anim/frame_loop.h"
#include "core/signals.h"
#include "engine/base/log.h"
#include "widgets/change_tile_color_ui.h"
#include "game_screen/ui_controller.h"
#include "menus/level_up_choose_reward_popup_ui.h"
#include "menus/level_up_reward_popup_ui.h"
#include "menus/lose_popup_ui.h"
#include "menus/setting_popup_ui.h"
#include "menus/shop_popup_ui.h"
#include "menus/stage_reward_popup_ui.h"
#include "menus/tutorial_tip_popup_ui.h"
#include "menus/unlock_item_popup_ui.h"
#include "presentation/board_event_handlers.h"
#include "presentation/gift_event_handlers.h"
#include "presentation/init_game_action.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/powerup_event_handlers.h"
#include "presentation/profile_event_handlers.h"
#include "presentation/score_event_handlers.h"
#include "presentation/stage_event_handlers.h"
#include "presentation/tile_renderer.h"
#include "presentation/tutorial_event_handlers.h"
#include "presentation/visual_helper.h"
#include "profile/match_record.h"
#include "profile/user_data.h"
#include "rules/events.h"
#include "rules/gift_checks.h"
#include "rules/level_config.h"
#include "rules/match_rules.h"
#include "rules/new_game.h"
#include "rules/powerup_rules.h"
#include "rules/save_load.h"
#include "rules/tap_rules.h"

namespace Tundrel {

namespace {

// One above the 0 given to the other tiles, so the tile being recoloured is drawn over its
// neighbours.
constexpr int kLiftedTileOrder = 1;

// The same event arms and disarms: PowerupType::None as the type means that nothing is armed any
// more.
std::shared_ptr<GameCore::IGameEvent> Select(PowerupType type) {
  auto event = std::make_shared<SelectPowerupEvent>();
  event->type = type;
  return event;
}

}  // namespace

MainGameController::MainGameController(std::shared_ptr<MainGameSharedData> sharedData)
    : _sharedData(std::move(sharedData)) {
  // Tests the member, since the parameter is already empty after the move.
  if (_sharedData == nullptr) throw std::logic_error("MainGameController needs the screen's MainGameSharedData");
}

MainGameController::~MainGameController() {
  // Zero means that Awake did not get as far as adding the step, for instance because it threw.
  if (_frameStep != 0) Engine::FrameLoop::Main().Remove(_frameStep);
  if (_bound) {
    // Unbinding takes a fresh Bind of the same object and method, so these two lines must stay in
    // step with InitEvents.
    GameCore::SignalHub::Unbind<GameCore::TouchBeganSignal>(GameCore::Bind(this, &MainGameController::OnTouchBegan));
    GameCore::SignalHub::Unbind<ItemUpdatedSignal>(GameCore::Bind(this, &MainGameController::OnItemUpdated));
  }
  // Sent from the destructor's body, while the hub and the shared data still exist. Without a hub
  // or a profile there is nothing to record.
  if (_gameHub && GameCore::Locator<UserData>::Instance()) AddEvent(std::make_shared<UpdateMatchRecordEvent>());
}

void MainGameController::Awake() {
  if (!GameCore::Locator<UserData>::Instance()) {
    throw std::logic_error("The game screen needs the player profile; publish it in Locator<UserData> first");
  }
  if (_sharedData->levelConfig) GameCore::Locator<LevelConfig>::Set(_sharedData->levelConfig);
  if (const auto& audio = GameCore::Locator<IAudioSystem>::Instance()) audio->SetMusicVolume(MainGameController::kGameMusicVolume);
  InitGameHub();
  InitEvents();
  if (HudView* ui = _sharedData->uiController.Get()) {
    const Engine::LifeHandle alive = Life();
    ui->onRandomGiftPaid = [this, alive] {
      if (alive.Alive()) Process(std::make_shared<EndRandomGiftOfferCommand>());
    };
  }
  InitGame();
  _frameStep = Engine::FrameLoop::Main().Add(Engine::FramePhase::Update, [this] {
    const VisualHelper* geometry = _sharedData->visualHelper.Get();
    const GameCore::CameraAutoSize* view = geometry != nullptr ? geometry->cameraAutoSize.Get() : nullptr;
    // The board refits once its queued animations have played: they were built for the cells as
    // they were, and skipping them would skip what the player has not yet seen (a lost stage's
    // sequence and its popup). Until then touches still find the cells where they are drawn.
    if (view != nullptr && view->Revision() != geometry->FittedRevision() && !_sharedData->animController.IsPlaying()) {
      Relayout();
    }
  });
}

void MainGameController::Relayout() {
  VisualHelper* geometry = _sharedData->visualHelper.Get();
  if (geometry == nullptr) return;
  geometry->Calculate();
  const MainGameData& match = _gameHub->GameData();
  for (const Engine::Handle<TileRenderer>& view : _sharedData->tileRenderers) {
    if (TileRenderer* renderer = view.Get()) renderer->Owner().SetLocalScale(geometry->TileScaleV3());
  }
  for (int c = 0; c < MainGameData::kBoardWidth; ++c) {
    for (int r = 0; r < MainGameData::kBoardHeight; ++r) {
      const TilePtr& tile = match.tiles[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (TileRenderer* view = tile ? _sharedData->ViewOf(tile->id) : nullptr) {
        view->Owner().SetPosition(geometry->BoardPos(c, r, 0.0f));
      }
    }
  }
}

void MainGameController::InitGameHub() {
  _gameHub = std::make_unique<GameCore::GameHub<MainGameData>>();
  // The hub's request log goes with a diagnostic file (--log); the console only gets the board log.
  _gameHub->SetEnableLog(Engine::Log::WritesToFile());
  GameCore::GameHub<MainGameData>& hub = *_gameHub;
  hub.SetControllerData(_sharedData);

  // All registration happens before InitGame, which processes its first requests at once and needs
  // their executors in place.
  hub.Register(std::make_unique<InitGameActionExecutor>());
  RegisterMatchRules(hub);

  // In the order the screen's events are listed.
  hub.Register(std::make_unique<NewGameEventHandler>());
  hub.Register(std::make_unique<NewStateEventHandler>());
  hub.Register(std::make_unique<TapOnTileEventHandler>());
  hub.Register(std::make_unique<DestroyTilesEventHandler>());
  hub.Register(std::make_unique<UpdateScoreEventHandler>());
  hub.Register(std::make_unique<UpdateScoreDescriptionEventHandler>());
  hub.Register(std::make_unique<UpdateBoardEventHandler>());
  hub.Register(std::make_unique<UpdateStageEventHandler>());
  hub.Register(std::make_unique<UpdateCoinEventHandler>());
  hub.Register(std::make_unique<UpdatePowerupStateEventHandler>());
  hub.Register(std::make_unique<MoveTilesEventHandler>());
  hub.Register(std::make_unique<EndGameEventHandler>());
  hub.Register(std::make_unique<ChangeColorPowerupEventHandler>());
  hub.Register(std::make_unique<ShuffleBoardPowerupEventHandler>());
  hub.Register(std::make_unique<RocketPowerupEventHandler>());
  hub.Register(std::make_unique<BombPowerupEventHandler>());
  hub.Register(std::make_unique<SelectPowerupEventHandler>());
  hub.Register(std::make_unique<CalculateBonusScoreEventHandler>());
  hub.Register(std::make_unique<StageClearEventHandler>());
  hub.Register(std::make_unique<UnlockItemEventHandler>());
  hub.Register(std::make_unique<ChangeColorTutorialEventHandler>());
  hub.Register(std::make_unique<GenericTutorialEventHandler>());
  hub.Register(std::make_unique<ShowRandomGiftEventHandler>());
  hub.Register(std::make_unique<ShowChestEventHandler>());
  hub.Register(std::make_unique<UpdateMatchRecordEventHandler>());
}

void MainGameController::InitEvents() {
  GameCore::SignalHub::Bind<GameCore::TouchBeganSignal>(GameCore::Bind(this, &MainGameController::OnTouchBegan));
  GameCore::SignalHub::Bind<ItemUpdatedSignal>(GameCore::Bind(this, &MainGameController::OnItemUpdated));
  _bound = true;
}

void MainGameController::InitGame() {
  _sharedData->SetGameData(_gameHub->GameDataPtr());
  Process(std::make_shared<InitGameAction>(_sharedData));
  EnqueueMatchEndTurnRequests(*_gameHub, serializerSettings, kSaveFileName);

  // Both choices of the menu are taken out of the cache, even when only one is used.
  const bool loadGame = GameCore::MemCache::Get<bool>("load_game", true);
  const MatchRecordPtr record = GameCore::MemCache::Get<MatchRecordPtr>("custom_game", true);
  if (loadGame) {
    if (Process(std::make_shared<LoadGameAction>(serializerSettings, kSaveFileName)).isValid) {
      Process(std::make_shared<RemapDataAction>());
    } else {
      Process(std::make_shared<NewGameAction>());
    }
  } else if (record) {
    // The restart is paid here, in the call that starts it and writes the new match.
    if (!Process(std::make_shared<NewCustomGameAction>(record, record->RestartPrice())).isValid) {
      Engine::Log::Warning("The match record cannot be restarted: its price is more coins than are left; a new match starts");
      Process(std::make_shared<NewGameAction>());
    }
  } else {
    Process(std::make_shared<NewGameAction>());
  }
}

bool MainGameController::BoardHeld() const {
  // Between two queued sequences the flag drops for a frame; the queue still holds the board.
  return _sharedData->lockTouch || _sharedData->animController.IsPlaying();
}

GameCore::Result MainGameController::Process(std::shared_ptr<GameCore::IRequest> request) {
  return _gameHub->Process(std::move(request));
}

void MainGameController::AddEvent(std::shared_ptr<GameCore::IGameEvent> eventData) {
  _gameHub->AddEvent(std::move(eventData));
}

void MainGameController::OnTouchBegan(const GameCore::TouchBeganSignal& signal) {
  if (BoardHeld() || _gameHub->GameData().GetGameState() != GameState::Playing) return;
  const VisualHelper* geometry = _sharedData->visualHelper.Get();
  if (geometry == nullptr) return;
  // The cell may lie off the board. It is not checked here; the request refuses it, or TileAt
  // finds no tile for the colour picker.
  const TilePos cell = geometry->BoardPosIndex(signal.pos);
  std::shared_ptr<GameCore::IRequest> request;
  switch (_sharedData->selectingPowerup) {
    case PowerupType::ChangeColor: {
      // Nothing is processed until a colour is chosen.
      if (const TilePtr tile = _gameHub->GameData().TileAt(cell)) OpenColourPicker(cell, *tile);
      return;
    }
    case PowerupType::Shuffle:
      request = std::make_shared<ShuffleBoardPowerupCommand>(cell);
      break;
    case PowerupType::Rocket:
      request = std::make_shared<RocketPowerupCommand>(cell);
      break;
    case PowerupType::Bomb:
      request = std::make_shared<BombPowerupCommand>(cell);
      break;
    case PowerupType::None:
      request = std::make_shared<TapOnTileAction>(cell);
      break;
  }
  // A touch off the board is refused and leaves an armed powerup armed.
  if (Process(std::move(request)).isValid) AddEvent(Select(PowerupType::None));
}

void MainGameController::OpenColourPicker(TilePos cell, const Tile& tile) {
  const HudView* ui = _sharedData->uiController.Get();
  ChangeTileColorUI* picker = ui != nullptr ? ui->changeTileColorUI.Get() : nullptr;
  const VisualHelper& geometry = *_sharedData->visualHelper.operator->();
  if (picker == nullptr) return;
  const Engine::Vector3 centre = geometry.BoardPos(cell.col, cell.row, 0.0f);
  const float half = geometry.TileSize().y / 2;
  const bool isUp = centre.y > 0;
  const Engine::Vector3 anchor(centre.x, isUp ? centre.y - half : centre.y + half, centre.z);
  const Engine::LifeHandle alive = Life();
  picker->Show(anchor, tile.typeId, isUp, [this, alive, cell](int typeId) {
    if (!alive.Alive()) return;
    Process(std::make_shared<ChangeColorPowerupCommand>(cell, typeId));
    AddEvent(Select(PowerupType::None));
  });
  _sharedData->SetAllSortingOrders(0);
  if (TileRenderer* view = _sharedData->ViewOf(tile.id)) view->SetSortingOrder(kLiftedTileOrder);
}

void MainGameController::SelectPowerup(PowerupType type) {
  if (BoardHeld()) return;
  Process(std::make_shared<TapOnTileAction>(TilePos(-1, -1)));
  MainGameSharedData& data = *_sharedData;
  const UserData& profile = *GameCore::Locator<UserData>::Instance();
  const auto stock = profile.powerupQuantities.find(type);
  const bool inStock = stock != profile.powerupQuantities.end() && stock->second > 0;
  if (data.isInTutorial) {
    // The taught powerup always has a unit (the tutorial gives one when the stock is empty);
    // another one with none left would only be refused when used, leaving the tutorial stuck.
    if (type == PowerupType::None || data.selectingPowerup != PowerupType::None || !inStock) return;
    if (type == PowerupType::ChangeColor) {
      AddEvent(std::make_shared<ChangeColorTutorialEvent>());
    } else {
      AddEvent(Select(type));
      auto tutorial = std::make_shared<GenericTutorialEvent>();
      tutorial->type = type;
      AddEvent(tutorial);
    }
    return;
  }
  if (type == data.selectingPowerup) {
    AddEvent(Select(PowerupType::None));
    return;
  }
  if (type == PowerupType::None || data.selectingPowerup != PowerupType::None) return;
  if (!inStock) {
    data.selectingPowerup = PowerupType::None;
    if (HudView* ui = data.uiController.Get()) ui->OpenShopUI(type);
    return;
  }
  AddEvent(Select(type));
}

void MainGameController::OnItemUpdated(const ItemUpdatedSignal&) { AddEvent(std::make_shared<UpdatePowerupStateEvent>()); }

// Busy and LockTouch each report one half of BoardHeld; a caller that wants to know whether a
// touch would be taken must ask both.
bool MainGameController::Busy() const { return _sharedData->animController.IsPlaying(); }

bool MainGameController::LockTouch() const { return _sharedData->lockTouch; }

PowerupType MainGameController::SelectingPowerup() const { return _sharedData->selectingPowerup; }

std::optional<Engine::Vector2> MainGameController::CellCenter(int col, int row) const {
  const VisualHelper* geometry = _sharedData->visualHelper.Get();
  if (geometry == nullptr) return std::nullopt;
  // The column and row are not range-checked; the result is a world position, and it is empty only
  // when the geometry is gone.
  return geometry->BoardPos(col, row, 0.0f).XY();
}

std::vector<std::string> MainGameController::PopupsShown() const {
  std::vector<std::string> shown;
  const HudView* ui = _sharedData->uiController.Get();
  if (ui == nullptr) return shown;
  const auto add = [&shown](const Engine::Component* popup) {
    if (popup != nullptr && popup->Owner().ActiveInHierarchy()) shown.push_back(popup->Owner().Name());
  };
  add(ui->settingPopupUI.Get());
  add(ui->losePopupUI.Get());
  add(ui->unlockItemPopupUI.Get());
  add(ui->tutorialTipPopupUI.Get());
  add(ui->changeTileColorUI.Get());
  add(ui->levelUpChooseRewardPopupUI.Get());
  add(ui->levelUpRewardPopupUI.Get());
  add(ui->stageRewardPopupUI.Get());
  add(ui->shopPopupUI.Get());
  return shown;
}

}  // namespace Tundrel
