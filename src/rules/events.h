#pragma once

#include <optional>
#include <utility>

#include "core/game_event.h"
#include "profile/powerup_type.h"
#include "rules/tile.h"

// The records through which the rules tell the presentation what happened. Each goes to the one
// handler of its class; tiles in them are the board's own tile objects.
namespace Tundrel {

// A board is complete and should be laid out (a match or stage began, or a match was loaded).
struct NewGameEvent : GameCore::IGameEvent {};

struct NewStateEvent : GameCore::IGameEvent {};

struct UpdateBoardEvent : GameCore::IGameEvent {};

// A group was highlighted (isSelecting) or is about to pop; no list clears the highlight.
struct TapOnTileEvent : GameCore::IGameEvent {
  std::optional<TileList> selectingTiles;
  bool isSelecting = false;

  TapOnTileEvent() = default;
  TapOnTileEvent(std::optional<TileList> selectingTiles, bool isSelecting)
      : selectingTiles(std::move(selectingTiles)), isSelecting(isSelecting) {}
};

// A group left the board; mainTile is the tile the player tapped.
struct DestroyTilesEvent : GameCore::IGameEvent {
  TileList tiles;
  TilePtr mainTile;
};

// Tiles moved to the cell in their pos: the fall (easeBack) or the closing of empty columns.
struct MoveTilesEvent : GameCore::IGameEvent {
  TileList tiles;
  bool easeBack = false;
};

struct UpdateScoreEvent : GameCore::IGameEvent {
  int oldScore = 0;
  int newScore = 0;
  bool anim = false;

  UpdateScoreEvent() = default;
  UpdateScoreEvent(int oldScore, int newScore, bool anim) : oldScore(oldScore), newScore(newScore), anim(anim) {}
};

// The size of the highlighted group for the score preview; below 2 clears it.
struct UpdateScoreDescriptionEvent : GameCore::IGameEvent {
  int total = 0;

  UpdateScoreDescriptionEvent() = default;
  explicit UpdateScoreDescriptionEvent(int total) : total(total) {}
};

struct UpdateStageEvent : GameCore::IGameEvent {};

struct UpdateCoinEvent : GameCore::IGameEvent {};

struct UpdatePowerupStateEvent : GameCore::IGameEvent {
  bool queue = false;
};

struct StageClearEvent : GameCore::IGameEvent {
  bool show = false;
  bool anim = false;
};

// The stage ended; remainTiles column by column from the left, bottom to top.
struct CalculateBonusScoreEvent : GameCore::IGameEvent {
  TileList remainTiles;
  int oldScore = 0;
};

// The stage ended below its target: the match is lost.
struct EndGameEvent : GameCore::IGameEvent {
  int score = 0;
  int target = 0;
};

struct SelectPowerupEvent : GameCore::IGameEvent {
  PowerupType type = PowerupType::None;
};

struct ChangeColorPowerupEvent : GameCore::IGameEvent {
  TilePtr tile;
};

struct ShuffleBoardPowerupEvent : GameCore::IGameEvent {};

struct RocketPowerupEvent : GameCore::IGameEvent {
  TileList tiles;
  int score = 0;
};

struct BombPowerupEvent : GameCore::IGameEvent {
  TilePtr mainTile;
  TileList tiles;
  int score = 0;
};

struct UnlockItemEvent : GameCore::IGameEvent {
  PowerupType type = PowerupType::None;
};

struct ShowRandomGiftEvent : GameCore::IGameEvent {};

struct ShowChestEvent : GameCore::IGameEvent {};

struct ChangeColorTutorialEvent : GameCore::IGameEvent {};

struct GenericTutorialEvent : GameCore::IGameEvent {
  PowerupType type = PowerupType::None;
};

struct UpdateMatchRecordEvent : GameCore::IGameEvent {};

}  // namespace Tundrel
