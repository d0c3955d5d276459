#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_hub.h"
#include "core/touch_signals.h"
#include "engine/scene/game_object.h"
#include "widgets/screen_probe.h"
#include "rules/main_game_data.h"
#include "rules/serializer_settings.h"

namespace Tundrel {

class MainGameSharedData;
struct ItemUpdatedSignal;

// Ties the game screen together: when its object is made it publishes the level configuration,
// builds the hub over the match with every request and board event handler, builds the tile view
// pool, adds the end-turn requests and starts the match the menu asked for (a saved one, a
// restarted record or a new one). It turns board touches into taps or the armed powerup's request
// and runs the powerup buttons; while a board animation holds the board (or any board sequence is
// still queued) touches and presses are ignored, never queued. When it is destroyed it unbinds its
// signals and lets the playing match record take the match's stage and score. Made without shared
// data, or before the profile is published, it throws std::logic_error.
class MainGameController : public Engine::Component, public ScreenProbe {
 public:
  static constexpr const char* kSaveFileName = "SaveGame.data";
  static inline const SerializerSettings serializerSettings{};
  // The music plays softer under a match than on the menu (the Classic screen's too).
  static constexpr float kGameMusicVolume = 0.6f;

  explicit MainGameController(std::shared_ptr<MainGameSharedData> sharedData);
  ~MainGameController() override;

  void InitGameHub();
  void InitEvents();
  void InitGame();

  void OnTouchBegan(const GameCore::TouchBeganSignal& signal);
  void SelectPowerup(PowerupType type);
  void OnPowerupChangeColorPressed() { SelectPowerup(PowerupType::ChangeColor); }
  void OnPowerupShuffleBoardPressed() { SelectPowerup(PowerupType::Shuffle); }
  void OnPowerupRocketPressed() { SelectPowerup(PowerupType::Rocket); }
  void OnPowerupBombPressed() { SelectPowerup(PowerupType::Bomb); }
  void OnItemUpdated(const ItemUpdatedSignal& signal);
  // Fits the board to a screen that changed shape: the animations jump to their ends, then every
  // tile view takes its cell's new place and size, so what is drawn and what is hit agree.
  void Relayout();

  GameCore::GameHub<MainGameData>& Hub() { return *_gameHub; }
  MainGameSharedData& SharedData() const { return *_sharedData; }

  // ScreenProbe
  bool Busy() const override;
  bool LockTouch() const override;
  PowerupType SelectingPowerup() const override;
  const MainGameData* Match() const override { return _gameHub ? &_gameHub->GameData() : nullptr; }
  std::optional<Engine::Vector2> CellCenter(int col, int row) const override;
  std::vector<std::string> PopupsShown() const override;

 protected:
  void Awake() override;

 private:
  // The board is held: a locking animation plays, or a board sequence is still queued.
  bool BoardHeld() const;
  GameCore::Result Process(std::shared_ptr<GameCore::IRequest> request);
  void AddEvent(std::shared_ptr<GameCore::IGameEvent> eventData);
  void OpenColourPicker(TilePos cell, const Tile& tile);

  std::unique_ptr<GameCore::GameHub<MainGameData>> _gameHub;
  std::shared_ptr<MainGameSharedData> _sharedData;
  bool _bound = false;
  std::uint64_t _frameStep = 0;
};

}  // namespace Tundrel
