/*
 * Carries values between the profile, the match and the coin display at once, without the
 * animation queue. Both handlers do nothing when there is no profile.
 */
#include "presentation/profile_event_handlers.h"

#include <algorithm>

#include "core/locator.h"
#include "widgets/bankroll_ui.h"
#include "presentation/hud_view.h"
#include "profile/user_data.h"

namespace Tundrel {

void UpdateCoinEventHandler::Handle(UpdateCoinEvent&) {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  const HudView* hud = Shared().uiController.Get();
  if (profile == nullptr || hud == nullptr) return;
  if (BankrollUI* bankroll = hud->bankrollUI.Get()) bankroll->SetCoin(profile->coin);
}

void UpdateMatchRecordEventHandler::Handle(UpdateMatchRecordEvent&) {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (profile == nullptr) return;
  const MatchRecordPtr record = profile->PlayingMatchRecord();
  if (record == nullptr) return;
  const MainGameData& match = Match();
  record->stage = match.stage;
  record->score = match.score;
  // The new score must be in the record before this sort, and the save comes after it so that the
  // sorted order is stored. Null records count as 0 and ties keep their order: 300, null, 0, 500
  // becomes 500, 300, null, 0.
  std::stable_sort(profile->matchRecords.begin(), profile->matchRecords.end(),
                   [](const MatchRecordPtr& a, const MatchRecordPtr& b) {
                     return (a ? a->score : 0) > (b ? b->score : 0);
                   });
  profile->Save();
}

}  // namespace Tundrel
