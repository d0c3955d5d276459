#pragma once

#include "presentation/board_event_handler.h"
#include "rules/events.h"

namespace Tundrel {

// The fall-in of a new board after the stage intro: rows drop from above the view 0.1 s apart,
// bottom row first, each tile in 0.75 s; the board is held while it plays.
class NewGameEventHandler final : public BoardEventHandler<NewGameEvent> {
 protected:
  void Handle(NewGameEvent& eventData) override;
};

// The falling (a hop, then the drop) or sliding of the tiles a pop moved; the board is held.
class MoveTilesEventHandler final : public BoardEventHandler<MoveTilesEvent> {
 protected:
  void Handle(MoveTilesEvent& eventData) override;
};

// The selected look of a tapped group, with a small hop, at once; no group restores the last one.
class TapOnTileEventHandler final : public BoardEventHandler<TapOnTileEvent> {
 protected:
  void Handle(TapOnTileEvent& eventData) override;
};

// Redraws the whole board from the match without motion, in its turn on the animation queue.
class UpdateBoardEventHandler final : public BoardEventHandler<UpdateBoardEvent> {
 protected:
  void Handle(UpdateBoardEvent& eventData) override;
};

// A new stage state needs nothing drawn of its own: the events that follow it draw the stage.
class NewStateEventHandler final : public BoardEventHandler<NewStateEvent> {
 protected:
  void Handle(NewStateEvent&) override {}
};

}  // namespace Tundrel
