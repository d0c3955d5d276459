#pragma once

#include <string>

#include "core/signal_type.h"
#include "engine/base/product_info.h"

namespace Tundrel {

// Declared with the match model; a scoped enumeration of 32-bit values.
enum class PowerupType;

// The game's signals: news fired by the rules, the presentation and the menus for the HUD, the
// menus, the audio listener and the analytics. Most carry no fields: the news is the type.

// The coin balance changed.
struct BankrollUpdatedSignal : GameCore::ISignal {};
// A powerup effect played.
struct BombSignal : GameCore::ISignal {};
struct ChangeColorSignal : GameCore::ISignal {};
struct RocketSignal : GameCore::ISignal {};
struct ShuffleSignal : GameCore::ISignal {};

// A button carrying the press emitter was clicked.
struct ButtonPressedSignal : GameCore::ISignal {
  std::string buttonName;

  ButtonPressedSignal() = default;
  explicit ButtonPressedSignal(std::string buttonName) : buttonName(std::move(buttonName)) {}
};

// A coin pack was bought in the store.
struct BuyIAPItemSignal : GameCore::ISignal {
  Engine::ProductInfo productInfo;

  BuyIAPItemSignal() = default;
  explicit BuyIAPItemSignal(Engine::ProductInfo productInfo)
      : productInfo(std::move(productInfo)) {}
};

struct ChestOpenSignal : GameCore::ISignal {};
// Once per tile removed from the board.
struct DestroyTileSignal : GameCore::ISignal {};
struct GameOverSignal : GameCore::ISignal {};
struct GiftFallSignal : GameCore::ISignal {};
struct GiftOpenSignal : GameCore::ISignal {};
// A new high score was stored and the profile saved.
struct HighScoreUpdatedSignal : GameCore::ISignal {};

// The stock of a powerup changed.
struct ItemUpdatedSignal : GameCore::ISignal {
  PowerupType type{};

  ItemUpdatedSignal() = default;
  explicit ItemUpdatedSignal(PowerupType type) : type(type) {}
};

struct MakeComboSignal : GameCore::ISignal {};

// The match advanced to a stage (an index counted from 0).
struct NewStageSignal : GameCore::ISignal {
  int stage = 0;

  NewStageSignal() = default;
  explicit NewStageSignal(int stage) : stage(stage) {}
};

// The player profile was saved (every UserData::Save fires it, also when the disk refused the
// write, since the profile in memory changed either way): what a screen shows of the profile, a
// button's state or a label, is refreshed from it.
struct ProfileSavedSignal : GameCore::ISignal {};

// The player opened the in-game menu (an interstitial advert may show); nothing is paused.
struct PauseGameSignal : GameCore::ISignal {};
struct SelectTileSignal : GameCore::ISignal {};
struct SpinSignal : GameCore::ISignal {};

// The current stage (an index counted from 0) was cleared.
struct StageClearSignal : GameCore::ISignal {
  int stage = 0;

  StageClearSignal() = default;
  explicit StageClearSignal(int stage) : stage(stage) {}
};

struct TileFallSignal : GameCore::ISignal {};
struct UnlockItemSignal : GameCore::ISignal {};

}  // namespace Tundrel
