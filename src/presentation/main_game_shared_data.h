#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/animation_controller.h"
#include "core/controller_data.h"
#include "engine/anim/sequence.h"
#include "engine/base/lifetime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_template.h"
#include "engine/render/sprite.h"
#include "presentation/combo_text_config.h"
#include "profile/powerup_type.h"
#include "rules/tile.h"

namespace Tundrel {

class LevelConfig;
class MainGameData;
class TileRenderer;
class HudView;
class VisualHelper;
struct TileRendererConfig;

// What everything that draws the match on the game screen shares: the hub's controller data and
// the controller-data class of every board event handler. It holds the pooled tile views, the
// heads-up display, the configuration, the animation queue it owns, the templates that animations
// spawn, and the three flags through which animations and input hold each other back. Shared by
// the screen's controller and its hub. The board sequences it makes are bound to its own lifetime,
// so none of their callbacks runs once it is gone. MainGameData() of data of another class throws
// std::bad_cast; GetComboText on a rule without captions throws std::out_of_range.
class MainGameSharedData final : public GameCore::IControllerData {
 public:
  MainGameSharedData() = default;
  MainGameSharedData(const MainGameSharedData&) = delete;
  MainGameSharedData& operator=(const MainGameSharedData&) = delete;

  // IControllerData
  std::shared_ptr<GameCore::IGameData> GameData() const override { return _gameData; }
  void SetGameData(std::shared_ptr<GameCore::IGameData> gameData) override { _gameData = std::move(gameData); }
  void Initialize(GameCore::IDataSource&) override {}

  // The match data as the match's own class; nullptr while there is none.
  Tundrel::MainGameData* MainGameData() const;
  // One caption of the first rule whose range holds the group size, or none.
  std::optional<std::string> GetComboText(int totalTile) const;

  // A new sequence for the board, bound to this object's lifetime.
  Engine::SequencePtr MakeSequence() const;
  // This object's lifetime: the owner of the routines the board starts.
  Engine::LifeHandle Life() const { return _life.Handle(); }
  // Enqueues a board sequence on the animation queue (data version 0).
  void Enqueue(Engine::SequencePtr sequence) { animController.Enqueue(std::move(sequence), 0); }
  // The view of a tile (by its id), or nullptr when the pool has none for it.
  TileRenderer* ViewOf(int tileId) const;
  // The normal picture of a tile: its colour's picture variant chosen for this match.
  Engine::SpritePtr NormalPicture(const Tile& tile) const;
  // Every tile view's drawing order (0 on the board, 1 lifted above the cover).
  void SetAllSortingOrders(int order) const;

  std::vector<Engine::Handle<TileRenderer>> tileRenderers;
  std::vector<ComboTextConfig> comboTextConfigs;
  Engine::Handle<VisualHelper> visualHelper;
  Engine::Handle<HudView> uiController;
  // The same object the level configuration's service slot publishes while the screen is open.
  std::shared_ptr<LevelConfig> levelConfig;
  // Read-only configuration, shared with whoever loaded it.
  std::shared_ptr<const TileRendererConfig> tileRendererConfig;
  Engine::ObjectTemplate tileRendererTemplate;
  GameCore::AnimationController animController;
  Engine::ObjectTemplate rocketTemplate;
  Engine::ObjectTemplate bombTemplate;
  Engine::ObjectTemplate textScoreSmallTemplate;
  Engine::ObjectTemplate textScoreLargeTemplate;
  PowerupType selectingPowerup = PowerupType::None;
  bool lockTouch = false;
  bool isInTutorial = false;
  // The caption the pop being played will show when its last cat has gone (none: it shows none),
  // so that its rendering can be made ahead.
  std::optional<std::string> upcomingCaption;
  std::vector<Engine::Handle<TileRenderer>> selectingTileRenderers;

 private:
  std::shared_ptr<GameCore::IGameData> _gameData;
  Engine::Lifetime _life;
};

}  // namespace Tundrel
