#pragma once

#include <memory>

#include "core/controller_data.h"
#include "core/event_handler.h"
#include "core/game_event.h"
#include "core/request.h"
#include "core/request_handler.h"
#include "core/result.h"

namespace GameCore {

// What screen code sees of the game hub: set-up, and the one entry point Process.
class IGameHub {
 public:
  virtual ~IGameHub() = default;

  virtual void SetControllerData(std::shared_ptr<IControllerData> data) = 0;
  virtual void Register(std::unique_ptr<IRequestHandler> handler) = 0;
  virtual void Register(std::unique_ptr<IEventHandler> eventHandler) = 0;
  virtual void ClearHistories() = 0;
  virtual Result Process(std::shared_ptr<IRequest> request) = 0;
  virtual void AddEvent(std::shared_ptr<IGameEvent> eventData) = 0;
};

}  // namespace GameCore
