#include "rules/gift_checks.h"

#include <memory>

#include "engine/base/random.h"
#include "engine/base/saturating.h"
#include "rules/events.h"
#include "rules/main_game_data.h"
#include "rules/rules_context.h"

namespace Tundrel {

bool CheckShowRandomGiftActionExecutor::Execute(CheckShowRandomGiftAction&) {
  GameCore::IDataSource& hub = DataSource();
  MainGameData& data = MatchData(hub);
  const RandomRewardConfig& gift = Config().randomRewardConfig;
  // Counted only for calls that changed the match; this does not itself mark the call as changing.
  if (hub.DataChanged()) data.turn = Engine::SaturatingAdd(data.turn, 1);

  UserData& user = Profile();
  if (!user.unlockedRandomGift) {
    if (data.stage >= gift.stageUnlock) {
      user.unlockedRandomGift = true;
      user.Save();
    }
    if (!user.unlockedRandomGift) return true;
  }
  // Reached rather than equal: a match loaded with a profile that had not unlocked the gift yet
  // unlocks it past the required turn, and a required turn of 0 is never equalled (the first
  // counted turn is 1). Either way the match still rolls once.
  if (data.turn < gift.requireEndTurn || data.isShowRandomGift) return true;
  if (Engine::Random::Range(0.0f, 1.0f) <= gift.ratePerStage) {
    data.isRandomGiftOnOffer = true;
    hub.AddEvent(std::make_shared<ShowRandomGiftEvent>());
  }
  data.isShowRandomGift = true;
  return true;
}

bool CheckShowChestActionExecutor::Execute(CheckShowChestAction&) {
  GameCore::IDataSource& hub = DataSource();
  const MainGameData& data = MatchData(hub);
  const LevelRewardConfig next = Config().GetNextReward(Profile().lastReceivedRewardStage);
  if (data.stage >= next.stage) hub.AddEvent(std::make_shared<ShowChestEvent>());
  return true;
}

bool EndRandomGiftOfferCommandExecutor::Execute(EndRandomGiftOfferCommand&) {
  MainGameData& data = MatchData(DataSource());
  if (!data.isRandomGiftOnOffer) return false;
  data.isRandomGiftOnOffer = false;
  return true;
}

}  // namespace Tundrel
