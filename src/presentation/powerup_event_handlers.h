#pragma once

#include "presentation/board_event_handler.h"
#include "rules/events.h"

namespace Tundrel {

// Arms a powerup (its button highlighted, its description shown, the board lifted above a cover
// fading in) or disarms it again once the cover has faded out, at once.
class SelectPowerupEventHandler final : public BoardEventHandler<SelectPowerupEvent> {
 protected:
  void Handle(SelectPowerupEvent& eventData) override;
};

// The recoloured tile shrinks away and grows back in its new colour.
class ChangeColorPowerupEventHandler final : public BoardEventHandler<ChangeColorPowerupEvent> {
 protected:
  void Handle(ChangeColorPowerupEvent& eventData) override;
};

// Every tile glides to its new cell in 0.5 s; the board is held. Ends a running tutorial.
class ShuffleBoardPowerupEventHandler final : public BoardEventHandler<ShuffleBoardPowerupEvent> {
 protected:
  void Handle(ShuffleBoardPowerupEvent& eventData) override;
};

// The rocket flies up the column from below the view in 2 s, bursting each tile as it passes its
// centre, and the large score shows at the top one; the board is held. Ends a running tutorial.
class RocketPowerupEventHandler final : public BoardEventHandler<RocketPowerupEvent> {
 protected:
  void Handle(RocketPowerupEvent& eventData) override;
};

// The bomb sits on the tapped tile for 2.5 s, then the whole area bursts at once; the board is
// held. Ends a running tutorial.
class BombPowerupEventHandler final : public BoardEventHandler<BombPowerupEvent> {
 protected:
  void Handle(BombPowerupEvent& eventData) override;
};

// The powerup buttons' counts and locks from the profile: at once, or in its turn when queued.
class UpdatePowerupStateEventHandler final : public BoardEventHandler<UpdatePowerupStateEvent> {
 protected:
  void Handle(UpdatePowerupStateEvent& eventData) override;
};

}  // namespace Tundrel
