#pragma once

#include "presentation/board_event_handler.h"
#include "rules/events.h"

namespace Tundrel {

// The coin display shows the profile's coins, at once.
class UpdateCoinEventHandler final : public BoardEventHandler<UpdateCoinEvent> {
 protected:
  void Handle(UpdateCoinEvent& eventData) override;
};

// The playing match record takes the match's stage and score; the records are sorted by score,
// highest first, and the profile is saved. Without a playing record nothing changes and nothing
// is saved.
class UpdateMatchRecordEventHandler final : public BoardEventHandler<UpdateMatchRecordEvent> {
 protected:
  void Handle(UpdateMatchRecordEvent& eventData) override;
};

}  // namespace Tundrel
