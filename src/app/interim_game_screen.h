#pragma once

#include <memory>
#include <optional>

#include "app/board_geometry.h"
#include "app/board_view.h"
#include "app/game_hud.h"
#include "game_screen/screen_probe.h"
#include "app/tile_pictures.h"
#include "core/game_hub.h"
#include "core/touch_signals.h"
#include "engine/scene/game_object.h"
#include "rules/main_game_data.h"

namespace Engine {
class SceneManager;
}

namespace Tundrel {

class UiKit;

// The playable game screen until the animated one replaces it: one game hub over the match with
// every rule registered and the three end-turn requests (gift check, save, board log), the saved
// match continued when its file holds one and a new match started otherwise. Board touches become
// taps or the armed powerup's command; the board and the heads-up display are redrawn from the
// match after every request, without animation. It expects the camera fitter, the profile and the
// level configuration to be published before it is created (std::logic_error otherwise).
class InterimGameScreen : public Engine::Component, public ScreenProbe {
 public:
  InterimGameScreen(Engine::SceneManager& scenes, const UiKit& kit, TilePictures pictures);
  ~InterimGameScreen() override;

  void OnTouchBegan(const GameCore::TouchBeganSignal& signal);
  // A powerup button: arms the powerup (with stock), or disarms it when it is armed already.
  void SelectPowerup(PowerupType type);
  void PickColour(int typeId);
  void StartNewGame();

  GameCore::GameHub<MainGameData>& Hub() { return *_gameHub; }
  const BoardGeometry& Geometry() const { return _geometry; }

  // ScreenProbe
  bool Busy() const override { return false; }
  bool LockTouch() const override { return false; }
  PowerupType SelectingPowerup() const override { return _selectingPowerup; }
  const MainGameData* Match() const override { return &_gameHub->GameData(); }
  std::optional<Engine::Vector2> CellCenter(int col, int row) const override;
  std::vector<std::string> PopupsShown() const override;

 protected:
  void Awake() override;

 private:
  void InitGameHub();
  void InitEvents();
  void InitGame();
  GameCore::Result Process(std::shared_ptr<GameCore::IRequest> request);
  void Redraw();
  void Disarm();

  Engine::SceneManager& _scenes;
  const UiKit& _kit;
  TilePictures _pictures;
  BoardGeometry _geometry;
  std::unique_ptr<GameCore::GameHub<MainGameData>> _gameHub;
  std::unique_ptr<BoardView> _board;
  std::unique_ptr<GameHud> _hud;
  PowerupType _selectingPowerup = PowerupType::None;
  // The cell whose tile the colour picker will repaint.
  std::optional<TilePos> _colourTarget;
  bool _bound = false;
};

}  // namespace Tundrel
