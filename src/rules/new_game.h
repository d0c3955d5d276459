#pragma once

#include "core/request.h"
#include "core/request_handler.h"
#include "profile/match_record.h"

namespace Tundrel {

// Starts a fresh match: a random board at stage 0 with score 0, and a new playing match record.
class NewGameAction : public GameCore::Action {
 public:
  bool ModifyData() const override { return true; }
};

// Restarts a match from one of the profile's match records: a random board at the record's stage
// and score; the record becomes the playing one. `price` coins are charged in the same call, so
// the charge is stored in the same write as the record's mark and the new match.
class NewCustomGameAction : public GameCore::Action {
 public:
  MatchRecordPtr record;
  int price = 0;

  NewCustomGameAction() = default;
  explicit NewCustomGameAction(MatchRecordPtr record, int price = 0) : record(std::move(record)), price(price) {}
  bool ModifyData() const override { return true; }
};

// Replaces the hub's data with a new match and keeps the profile's last five match records, the
// new one playing. Throws std::logic_error when no profile is published.
class NewGameActionExecutor : public GameCore::ActionExecutor<NewGameAction> {
 protected:
  bool Execute(NewGameAction& request) override;
};

// Replaces the hub's data with a match at the record's stage and score and charges its price.
// Refused, changing nothing, when the profile has fewer coins than the price (they were spent
// since the restart was chosen): a restart is never given for free. A request without a record
// or with a negative price is a programming error (std::logic_error).
class NewCustomGameActionExecutor : public GameCore::ActionExecutor<NewCustomGameAction> {
 protected:
  bool Execute(NewCustomGameAction& request) override;
};

}  // namespace Tundrel
