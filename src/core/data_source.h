#pragma once

#include <functional>
#include <memory>

#include "core/game_data.h"
#include "core/game_event.h"
#include "core/request.h"

namespace GameCore {

using RequestCallback = std::function<void(IRequest&)>;
using GameDataCallback = std::function<void(IGameData&)>;

// What request and event handlers see of the game hub: the data, the queues and the event
// outlet. The object behind it is the hub itself, so a presentation callback that must start a
// new call can view it as its IGameHub (dynamic_cast<IGameHub&>).
class IDataSource {
 public:
  virtual ~IDataSource() = default;

  // Whether the Process call under way (or the last one) ran a request that changes data.
  virtual bool DataChanged() const = 0;
  virtual void SetDataChanged(bool changed) = 0;
  virtual IGameData& Data() = 0;

  virtual const RequestCallback& OnPrepareHandleRequest() const = 0;
  virtual void SetOnPrepareHandleRequest(RequestCallback callback) = 0;
  virtual const RequestCallback& OnFinishHandleRequest() const = 0;
  virtual void SetOnFinishHandleRequest(RequestCallback callback) = 0;
  virtual const GameDataCallback& OnGameDataChanged() const = 0;
  virtual void SetOnGameDataChanged(GameDataCallback callback) = 0;

  // Runs the request later in the current Process call, after those already pending.
  virtual void Enqueue(std::shared_ptr<IRequest> request) = 0;
  // Adds a request to the standing list that runs after every valid Process call.
  virtual void EnqueueEndTurn(std::shared_ptr<IRequest> request) = 0;
  // Hands the event to its handler at once; an event without a handler is dropped.
  virtual void AddEvent(std::shared_ptr<IGameEvent> eventData) = 0;
  // Swaps the whole data object; the request handlers are told, the version is left as it is.
  virtual void ReplaceGameData(std::shared_ptr<IGameData> gameData) = 0;
};

}  // namespace GameCore
