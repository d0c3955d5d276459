#pragma once

#include <memory>

#include "core/request.h"
#include "core/request_handler.h"

namespace Tundrel {

class MainGameSharedData;

// Asks for the game screen's board views to be built, once, before the match starts.
class InitGameAction : public GameCore::Action {
 public:
  static constexpr int kPoolSize = 100;

  explicit InitGameAction(std::shared_ptr<MainGameSharedData> sharedData) : sharedData(std::move(sharedData)) {}

  std::shared_ptr<MainGameSharedData> sharedData;
};

// Fits the board geometry to the view and builds the pool of 100 hidden tile views, one per tile
// id, under the scene object "PlayingTiles": the only tile views the screen ever has. Without
// shared data, a board geometry or a tile view template, or with a template that builds no tile
// view, it throws std::logic_error naming what is missing.
class InitGameActionExecutor : public GameCore::ActionExecutor<InitGameAction> {
 protected:
  bool Execute(InitGameAction& request) override;
};

}  // namespace Tundrel
