#pragma once

#include "engine/anim/tween.h"
#include "presentation/board_event_handler.h"
#include "rules/events.h"

namespace Tundrel {

// A popped group: the tiles burst one after another outward from the tapped one, 0.1 s apart,
// each leaving a small score that flies to the display; then the group's total rises from the
// tapped tile and the caption of the group's size flashes. The board is held while it plays.
class DestroyTilesEventHandler final : public BoardEventHandler<DestroyTilesEvent> {
 protected:
  void Handle(DestroyTilesEvent& eventData) override;
};

// The score display: set at once, or counted up over 3 s; a new count stops the one running.
// The count it started is killed with the handler.
class UpdateScoreEventHandler final : public BoardEventHandler<UpdateScoreEvent> {
 public:
  ~UpdateScoreEventHandler() override;

  Engine::TweenPtr currentTween;

  void SetScore(int score) const;

 protected:
  void Handle(UpdateScoreEvent& eventData) override;
};

// The selection hint "{0} Cats {1} Points", empty below two tiles; skipped without a hint text.
class UpdateScoreDescriptionEventHandler final : public BoardEventHandler<UpdateScoreDescriptionEvent> {
 protected:
  void Handle(UpdateScoreDescriptionEvent& eventData) override;
};

}  // namespace Tundrel
