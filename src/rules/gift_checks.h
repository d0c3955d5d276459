#pragma once

#include "core/request.h"
#include "core/request_handler.h"

namespace Tundrel {

// Runs after every valid turn: counts the turns that changed the match and, once per match,
// rolls for the random gift.
class CheckShowRandomGiftAction : public GameCore::Action {};

// Runs when a stage is set up: offers the stage-reward chest once it is due.
class CheckShowChestAction : public GameCore::Action {};

// The random gift on offer was paid, or its button flew away unpressed: it is no longer owed.
class EndRandomGiftOfferCommand : public GameCore::Command {
 public:
  std::shared_ptr<GameCore::IRequest> Reverse() const override { return nullptr; }
};

// Counts the changing turn, unlocks random gifts once the configured stage is reached (saving the
// profile), and once the configured turn is reached rolls once per match against the configured
// rate; a gift offered stays on offer in the match until EndRandomGiftOfferCommand.
class CheckShowRandomGiftActionExecutor : public GameCore::ActionExecutor<CheckShowRandomGiftAction> {
 protected:
  bool Execute(CheckShowRandomGiftAction& request) override;
};

// Emits ShowChestEvent while the next unclaimed chest's stage has been reached; changes nothing.
class CheckShowChestActionExecutor : public GameCore::ActionExecutor<CheckShowChestAction> {
 protected:
  bool Execute(CheckShowChestAction& request) override;
};

// Takes the random gift off offer; refused, changing nothing, when none is on offer.
class EndRandomGiftOfferCommandExecutor : public GameCore::CommandExecutor<EndRandomGiftOfferCommand> {
 protected:
  bool Execute(EndRandomGiftOfferCommand& command) override;
};

}  // namespace Tundrel
