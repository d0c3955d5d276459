/*
 * Turns touches and buttons into requests for the match hub and draws the board and the heads-up
 * display from the hub's data. Awake sets everything up in a fixed order: geometry, board,
 * display, hub, touch binding, and last the first requests of the match, whose redraw already
 * needs all the others. Between touches the screen remembers just the armed powerup and the cell
 * waiting for a colour, and Disarm clears both together. The match itself stays in the hub.
 */
#include "app/interim_game_screen.h"

#include <stdexcept>

#include "app/interim_event_handlers.h"
#include "game_screen/ui_kit.h"
#include "audio/audio_system_interface.h"
#include "core/locator.h"
#include "core/mem_cache.h"
#include "core/screen/camera_auto_size.h"
#include "core/signals.h"
#include "engine/base/log.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_manager.h"
#include "profile/match_record.h"
#include "profile/user_data.h"
#include "rules/board_rules.h"
#include "rules/level_config.h"
#include "rules/match_rules.h"
#include "rules/new_game.h"
#include "rules/powerup_rules.h"
#include "rules/save_load.h"
#include "rules/stage_rules.h"
#include "rules/tap_rules.h"

namespace Tundrel {

namespace {

constexpr const char* kSaveFileName = "SaveGame.data";
constexpr float kGameMusicVolume = 0.6f;

// The result is typed as the base request, so that OnTouchBegan can fill one variable from
// branches that make different requests.
template <typename T, typename... Args>
std::shared_ptr<GameCore::IRequest> Make(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// Looks the type up without inserting it, so a powerup missing from the profile counts as zero.
int Stock(const UserData& profile, PowerupType type) {
  const auto found = profile.powerupQuantities.find(type);
  return found == profile.powerupQuantities.end() ? 0 : found->second;
}

}  // namespace

InterimGameScreen::InterimGameScreen(Engine::SceneManager& scenes, const UiKit& kit, TilePictures pictures)
    : _scenes(scenes), _kit(kit), _pictures(std::move(pictures)) {}

InterimGameScreen::~InterimGameScreen() {
  // The flag is set at the end of InitEvents, so a screen whose Awake threw earlier skips the
  // unbinding.
  if (_bound) {
    GameCore::SignalHub::Unbind<GameCore::TouchBeganSignal>(
        GameCore::Bind(this, &InterimGameScreen::OnTouchBegan));
  }
  // The playing match record keeps where the match stands, as the menu will show it.
  if (_gameHub && GameCore::Locator<UserData>::Instance() &&
      _gameHub->GameData().GetGameState() == GameState::Playing) {
    UpdatePlayingMatchRecord(_gameHub->GameData().stage, _gameHub->GameData().score);
  }
}

void InterimGameScreen::Awake() {
  const auto& view = GameCore::Locator<GameCore::CameraAutoSize>::Instance();
  if (!view || !GameCore::Locator<UserData>::Instance() || !GameCore::Locator<LevelConfig>::Instance()) {
    throw std::logic_error(
        "The game screen needs the camera fitter, the profile and the level configuration first");
  }
  if (const auto& audio = GameCore::Locator<IAudioSystem>::Instance()) audio->SetMusicVolume(kGameMusicVolume);

  // The size comes from the pictures and has to be in place before Calculate, which fits the board
  // to the view.
  _geometry.originalTileSize = _pictures.TileWorldSize(_geometry.originalTileSize);
  _geometry.Calculate(*view);
  _board = std::make_unique<BoardView>(Owner().OwnerScene(), _pictures, _geometry,
                                       _kit.Sprites().Get("panel_card"));
  _hud = std::make_unique<GameHud>(
      Owner().OwnerScene(), _kit, _pictures,
      GameHud::Actions{[this](PowerupType type) { SelectPowerup(type); },
                       [this](int typeId) { PickColour(typeId); }, [this] { StartNewGame(); },
                       [this] { _scenes.LoadScene("MainMenu"); }});
  // The board and the display exist by now because InitGame redraws after its first request.
  InitGameHub();
  InitEvents();
  InitGame();
}

void InterimGameScreen::InitGameHub() {
  _gameHub = std::make_unique<GameCore::GameHub<MainGameData>>();
  // The hub's request log goes with a diagnostic file (--log); the console only gets the board log.
  _gameHub->SetEnableLog(Engine::Log::WritesToFile());
  GameCore::GameHub<MainGameData>& hub = *_gameHub;
  RegisterMatchRules(hub);
  RegisterInterimEventHandlers(hub);
}

void InterimGameScreen::InitEvents() {
  GameCore::SignalHub::Bind<GameCore::TouchBeganSignal>(GameCore::Bind(this, &InterimGameScreen::OnTouchBegan));
  _bound = true;
}

void InterimGameScreen::InitGame() {
  EnqueueMatchEndTurnRequests(*_gameHub, SerializerSettings{}, kSaveFileName);

  // Both choices of the menu are taken out of the cache, even when only one is used.
  GameCore::MemCache::Get<bool>("load_game", true);
  const auto record = GameCore::MemCache::Get<MatchRecordPtr>("custom_game", true);
  // The saved match goes on whenever its file holds one; a missing or unreadable file (kept aside)
  // starts a match instead.
  if (Process(Make<LoadGameAction>(SerializerSettings{}, kSaveFileName)).isValid) {
    // A loaded match needs this second request before play; a new match does not.
    Process(Make<RemapDataAction>());
  } else if (record) {
    Process(Make<NewCustomGameAction>(record));
  } else {
    Process(Make<NewGameAction>());
  }
}

// Redraws even when the request is refused. InitGame therefore draws twice: without a usable save,
// once after the failed load and once after the new match.
GameCore::Result InterimGameScreen::Process(std::shared_ptr<GameCore::IRequest> request) {
  const GameCore::Result result = _gameHub->Process(std::move(request));
  Redraw();
  return result;
}

void InterimGameScreen::Redraw() {
  const MainGameData& data = _gameHub->GameData();
  _board->Draw(data);
  _hud->Show(data, *GameCore::Locator<UserData>::Instance(), *GameCore::Locator<LevelConfig>::Instance(),
             _selectingPowerup);
}

// Does not redraw by itself: its callers draw afterwards, so the display shows the powerup as
// disarmed.
void InterimGameScreen::Disarm() {
  _selectingPowerup = PowerupType::None;
  _colourTarget.reset();
  _hud->CloseColourPicker();
}

void InterimGameScreen::OnTouchBegan(const GameCore::TouchBeganSignal& signal) {
  if (_gameHub->GameData().GetGameState() != GameState::Playing) return;
  const TilePos cell = _geometry.BoardPosIndex(signal.pos);
  const PowerupType armed = _selectingPowerup;
  std::shared_ptr<GameCore::IRequest> request;
  switch (armed) {
    case PowerupType::ChangeColor: {
      const TilePtr tile = _gameHub->GameData().TileAt(cell);
      // A touch where there is no tile leaves the powerup armed and keeps a colour target chosen
      // earlier.
      if (!tile) return;
      // Nothing changes until a colour is chosen.
      _colourTarget = cell;
      _hud->OpenColourPicker(tile->typeId, _geometry.BoardPos(cell.col, cell.row).XY(), _geometry.TileSize().y);
      return;
    }
    case PowerupType::Shuffle:
      request = Make<ShuffleBoardPowerupCommand>(cell);
      break;
    case PowerupType::Rocket:
      request = Make<RocketPowerupCommand>(cell);
      break;
    case PowerupType::Bomb:
      request = Make<BombPowerupCommand>(cell);
      break;
    case PowerupType::None:
      request = Make<TapOnTileAction>(cell);
      break;
  }
  // Goes to the hub directly instead of through Process, so that disarming comes before the single
  // redraw below.
  const bool valid = _gameHub->Process(std::move(request)).isValid;
  // A touch off the board is refused and leaves the powerup armed.
  if (valid && armed != PowerupType::None) Disarm();
  Redraw();
}

// Pressing the armed powerup again disarms it, while pressing another one changes nothing. With
// the bomb armed, the rocket button only clears the highlight; the bomb must be disarmed first.
void InterimGameScreen::SelectPowerup(PowerupType type) {
  // Any highlight and score preview go first.
  _gameHub->Process(Make<TapOnTileAction>(TilePos(-1, -1)));
  if (type == _selectingPowerup) {
    Disarm();
  } else if (type != PowerupType::None && _selectingPowerup == PowerupType::None) {
    if (Stock(*GameCore::Locator<UserData>::Instance(), type) > 0) {
      _selectingPowerup = type;
    } else {
      Engine::Log::Line(std::string("No ") + std::string(PowerupTypeName(type)) +
                        " left; the item shop opens from the main menu");
    }
  }
  Redraw();
}

void InterimGameScreen::PickColour(int typeId) {
  if (!_colourTarget) return;
  // Copied because Disarm empties _colourTarget. Unlike the other powerups, this one is disarmed
  // even when the hub refuses the command.
  const TilePos cell = *_colourTarget;
  _gameHub->Process(Make<ChangeColorPowerupCommand>(cell, typeId));
  Disarm();
  Redraw();
}

void InterimGameScreen::StartNewGame() {
  // Comes first so that the redraw inside Process already shows no armed powerup and no open
  // picker.
  Disarm();
  Process(Make<NewGameAction>());
}

std::optional<Engine::Vector2> InterimGameScreen::CellCenter(int col, int row) const {
  return _geometry.BoardPos(col, row).XY();
}

std::vector<std::string> InterimGameScreen::PopupsShown() const { return _hud->PanelsShown(); }

}  // namespace Tundrel
