#pragma once

#include "presentation/board_event_handler.h"
#include "rules/events.h"

namespace Tundrel {

// The stage and target read-outs, in their turn on the animation queue, with the board held.
class UpdateStageEventHandler final : public BoardEventHandler<UpdateStageEvent> {
 protected:
  void Handle(UpdateStageEvent& eventData) override;
};

// The stage-clear badge: pops up in the middle, holds a second and shrinks into its corner (the
// board held meanwhile); placed there at once for a loaded cleared stage; faded out in its turn on
// the queue when a new stage begins, or hidden at once.
class StageClearEventHandler final : public BoardEventHandler<StageClearEvent> {
 public:
  // The badge's scale at its largest, in the middle, and at rest in its corner.
  static constexpr float kShownScale = 0.8f;
  static constexpr float kRestScale = 0.2f;

 protected:
  void Handle(StageClearEvent& eventData) override;
};

// The end-of-stage bonus: the remaining tiles blink ten times and burst one by one from the top
// while the bonus counts down from 2000; what is left flies to the hint line and drains into the
// score. The board is held while it plays.
class CalculateBonusScoreEventHandler final : public BoardEventHandler<CalculateBonusScoreEvent> {
 protected:
  void Handle(CalculateBonusScoreEvent& eventData) override;
};

// The end of a lost match: the best score is kept at once; after a second the cover dims the board
// and the lose popup opens. Continuing restores the stage's start score and replays the stage.
class EndGameEventHandler final : public BoardEventHandler<EndGameEvent> {
 public:
  // The continue step the lose popup runs when the player continues.
  void Continue();

 protected:
  void Handle(EndGameEvent& eventData) override;
};

}  // namespace Tundrel
