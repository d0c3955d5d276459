#pragma once

#include "core/game_event.h"
#include "core/request.h"

namespace GameCore {

// The game hub's diagnostic lines, written only when the hub's EnableLog is on. Kept out of the
// hub template so every hub shares one copy of the text formatting.
namespace HubLog {

void EventHandlerMissing(const IGameEvent& eventData);
void RequestHandlerMissing(const IRequest& request);
void Executed(const IRequest& request, bool isValid);
void ExecutedEndTurn(const IRequest& request, bool isValid);

}  // namespace HubLog

}  // namespace GameCore
