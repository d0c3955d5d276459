#pragma once

#include "engine/base/lifetime.h"
#include "presentation/board_event_handler.h"
#include "rules/events.h"

namespace Engine {
class GameObject;
}

namespace Tundrel {

// Bobs the tutorial hand where it is now: down 0.5 and up again, each in 0.5 s, until its tweens
// are stopped. The loop is bound to the hand.
void BobHand(Engine::GameObject& hand);

// A powerup unlocked at a new stage: in its turn on the animation queue the unlock popup opens;
// when the player closes it the powerup's tutorial starts (the rules give a player with none of
// the powerup one to learn with; the buttons show the unlock, the tip explains it, the cover dims
// the board, the powerup's button is lifted above it and the hand bobs over it). A popup close
// that comes after the screen is gone does nothing.
class UnlockItemEventHandler final : public BoardEventHandler<UnlockItemEvent> {
 public:
  static constexpr float kCoverTime = 0.5f;
  static constexpr float kHandAbove = 1.5f;

 protected:
  void Handle(UnlockItemEvent& eventData) override;

 private:
  void StartTutorial(PowerupType type);

  Engine::Lifetime _life;
};

// The colour-change tutorial on the tile at (5, 3): the picker opens by it with colour 0 alone to
// pick, that tile alone shows above the cover, and picking repaints it with the powerup, disarms
// it and ends the tutorial. Touches elsewhere meet the cover and change nothing.
class ChangeColorTutorialEventHandler final : public BoardEventHandler<ChangeColorTutorialEvent> {
 public:
  static constexpr int kColumn = 5;
  static constexpr int kRow = 3;
  static constexpr int kAllowedTypeId = 0;

 protected:
  void Handle(ChangeColorTutorialEvent& eventData) override;

 private:
  Engine::Lifetime _life;
};

// The other powerups' tutorial step: armed by the controller, it lets touches through the cover
// to the board and bobs the hand over the cell at (4, 4); using the powerup ends the tutorial.
class GenericTutorialEventHandler final : public BoardEventHandler<GenericTutorialEvent> {
 public:
  static constexpr int kColumn = 4;
  static constexpr int kRow = 4;

 protected:
  void Handle(GenericTutorialEvent& eventData) override;
};

}  // namespace Tundrel
