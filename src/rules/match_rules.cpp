/*
 * Fills a hub with one handler object for each request type of the match and queues the requests
 * that close a turn. Several handlers enqueue follow-up requests on their hub, so one rule can
 * rely on another registered here. Nothing is kept in this code: ownership of each handler moves
 * to the hub through a unique_ptr.
 */
#include "rules/match_rules.h"

#include <memory>

#include "rules/board_rules.h"
#include "rules/gift_checks.h"
#include "rules/new_game.h"
#include "rules/powerup_rules.h"
#include "rules/save_load.h"
#include "rules/stage_rules.h"
#include "rules/tap_rules.h"

namespace Tundrel {

void RegisterMatchRules(GameCore::GameHub<MainGameData>& hub) {
  hub.Register(std::make_unique<NewGameActionExecutor>());
  hub.Register(std::make_unique<NewCustomGameActionExecutor>());
  hub.Register(std::make_unique<NewStateCommandExecutor>());
  hub.Register(std::make_unique<SaveGameActionExecutor>());
  hub.Register(std::make_unique<LoadGameActionExecutor<MainGameData>>());
  hub.Register(std::make_unique<RemapDataActionExecutor>());
  hub.Register(std::make_unique<CheckEndStateActionExecutor>());
  hub.Register(std::make_unique<CheckStageClearActionExecutor>());
  hub.Register(std::make_unique<CheckShowRandomGiftActionExecutor>());
  hub.Register(std::make_unique<CheckShowChestActionExecutor>());
  hub.Register(std::make_unique<EndRandomGiftOfferCommandExecutor>());
  hub.Register(std::make_unique<TapOnTileActionExecutor>());
  hub.Register(std::make_unique<LogBoardActionExecutor>());
  hub.Register(std::make_unique<DestroyTilesCommandExecutor>());
  hub.Register(std::make_unique<CheckShiftTilesCommandExecutor>());
  hub.Register(std::make_unique<UpdateScoreCommandExecutor>());
  hub.Register(std::make_unique<ChangeColorPowerupCommandExecutor>());
  hub.Register(std::make_unique<ShuffleBoardPowerupCommandExecutor>());
  // Rocket and bomb enqueue UpdateScoreCommand, CheckShiftTilesCommand, CheckStageClearAction and
  // CheckEndStateAction after clearing cells, so those four handlers must be on the same hub.
  hub.Register(std::make_unique<RocketPowerupCommandExecutor>());
  hub.Register(std::make_unique<BombPowerupCommandExecutor>());
  hub.Register(std::make_unique<GiveTutorialPowerupActionExecutor>());
  hub.Register(std::make_unique<CalculateBonusScoreCommandExecutor>());
}

void EnqueueMatchEndTurnRequests(GameCore::GameHub<MainGameData>& hub,
                                 const SerializerSettings& settings,
                                 const std::string& saveFileName) {
  hub.EnqueueEndTurn(std::make_shared<CheckShowRandomGiftAction>());
  // With true, a match in the Ended state has its file removed, even when the data did not change;
  // otherwise the file is written only after a change.
  hub.EnqueueEndTurn(std::make_shared<SaveGameAction>(settings, saveFileName, true));
  hub.EnqueueEndTurn(std::make_shared<LogBoardAction>());
}

}  // namespace Tundrel
