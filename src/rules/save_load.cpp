#include "rules/save_load.h"

#include "engine/base/log.h"
#include "rules/check_requests.h"
#include "rules/events.h"
#include "rules/gift_checks.h"
#include "rules/main_game_data.h"
#include "rules/rules_context.h"
#include "rules/stage_rules.h"

namespace Tundrel {

SaveGameAction::SaveGameAction(SerializerSettings settings, const std::string& fileName, bool deleteWhenEnded)
    : filePath(Engine::Files::DataDir() / fileName), deleteWhenEnded(deleteWhenEnded), settings(settings) {}

LoadGameAction::LoadGameAction(SerializerSettings settings, std::string fileName)
    : fileName(std::move(fileName)), settings(settings) {}

std::filesystem::path LoadGameAction::FilePath() const { return Engine::Files::DataDir() / fileName; }

bool SaveGameActionExecutor::Execute(SaveGameAction& request) {
  GameCore::IDataSource& hub = DataSource();
  const MainGameData& data = MatchData(hub);
  if (data.GetGameState() == GameState::Ended && request.deleteWhenEnded) {
    Engine::Files::Remove(request.filePath);
    return true;
  }
  if (!hub.DataChanged()) return true;
  // The compact form is written directly; an indented one (for reading by hand) goes through the tree.
  const std::string text =
      request.settings.indent < 0 ? data.ToCompactJsonText() : data.ToJson().dump(request.settings.indent);
  Engine::Files::WriteAtomic(request.filePath, text);
  return true;
}

bool RemapDataActionExecutor::Execute(RemapDataAction&) {
  GameCore::IDataSource& hub = DataSource();
  const MainGameData& data = MatchData(hub);
  hub.AddEvent(std::make_shared<UpdateScoreEvent>(0, data.score, false));
  hub.AddEvent(std::make_shared<UpdateStageEvent>());
  hub.AddEvent(std::make_shared<UpdateCoinEvent>());
  hub.AddEvent(std::make_shared<UpdatePowerupStateEvent>());
  hub.AddEvent(std::make_shared<UpdateScoreDescriptionEvent>(0));
  hub.AddEvent(std::make_shared<NewGameEvent>());
  if (data.isStageClear) {
    auto cleared = std::make_shared<StageClearEvent>();
    cleared->show = true;
    cleared->anim = false;
    hub.AddEvent(std::move(cleared));
  }
  // A match saved on a board without a pair left (older builds saved such dead ends after a
  // powerup) ends its stage now, as the turn that made it should have.
  if (data.GetGameState() == GameState::Playing) {
    hub.Enqueue(std::make_shared<CheckEndStateAction>());
    // What the stage offered and the player had not taken when the game closed is offered again:
    // the unlock counts only once its popup is closed, the chest stays due until claimed, and a
    // random gift until it was paid or flew away.
    const PowerupType unlock = PendingUnlockAt(Profile(), Config(), data.stage);
    if (unlock != PowerupType::None) {
      auto unlockEvent = std::make_shared<UnlockItemEvent>();
      unlockEvent->type = unlock;
      hub.AddEvent(std::move(unlockEvent));
    }
    hub.Enqueue(std::make_shared<CheckShowChestAction>());
    if (data.isRandomGiftOnOffer) hub.AddEvent(std::make_shared<ShowRandomGiftEvent>());
  }
  return true;
}

std::string LogBoardActionExecutor::BoardText(const MainGameData& gameData) {
  std::string text;
  text.reserve(static_cast<std::size_t>((2 * MainGameData::kBoardWidth + 1) * MainGameData::kBoardHeight));
  for (int row = MainGameData::kBoardHeight - 1; row >= 0; --row) {
    for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
      const TilePtr& tile = gameData.tiles[col][row];
      text += tile == nullptr ? "_" : std::to_string(tile->typeId);
      text += ' ';
    }
    text += '\n';
  }
  return text;
}

bool LogBoardActionExecutor::Execute(LogBoardAction&) {
  GameCore::IDataSource& hub = DataSource();
  if (!hub.DataChanged()) return true;
  const MainGameData& data = MatchData(hub);
  std::string line = "v";
  line += std::to_string(data.Version());
  line += " \n";
  line += BoardText(data);
  Engine::Log::Line(line);
  return true;
}

}  // namespace Tundrel
