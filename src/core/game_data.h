#pragma once

#include <memory>
#include <vector>

#include "core/game_state.h"
#include "core/request.h"

namespace GameCore {

using RequestHistory = std::vector<std::vector<std::shared_ptr<IRequest>>>;

// What the hub needs of the data it owns: a version it raises after every changing call, the
// state of the match, and an optional request history.
class IGameData {
 public:
  virtual ~IGameData() = default;

  virtual int Version() const = 0;
  virtual void SetVersion(int version) = 0;
  virtual GameState GetGameState() const = 0;
  virtual void SetGameState(GameState state) = 0;
  // The recorded requests, or nullptr when the data keeps no history.
  virtual RequestHistory* EventHistories() = 0;
};

}  // namespace GameCore
