#pragma once

#include <memory>

#include "core/game_data.h"

namespace GameCore {

class IDataSource;

// What the screen shares with the event handlers: the current game data (kept in step by the hub
// whenever it swaps the data object) and whatever the screen adds in its own class.
class IControllerData {
 public:
  virtual ~IControllerData() = default;

  virtual std::shared_ptr<IGameData> GameData() const = 0;
  virtual void SetGameData(std::shared_ptr<IGameData> gameData) = 0;
  virtual void Initialize(IDataSource& dataSource) = 0;
};

}  // namespace GameCore
