/*
 * Formats the hub's diagnostics as one line of text each and sends them to the engine log, a
 * missing request handler as a warning and the rest as plain lines.
 */
#include "core/hub_log.h"

#include <string>
#include <typeinfo>

#include "core/type_name.h"
#include "engine/base/log.h"

namespace GameCore::HubLog {

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void EventHandlerMissing(const IGameEvent& eventData) {
  Engine::Log::Line("Handler for " + SimpleTypeName(typeid(eventData)) + " is not registered");
}

void RequestHandlerMissing(const IRequest& request) {
  // IRequest has virtual functions, so typeid on the reference yields the concrete request class,
  // not the interface.
  Engine::Log::Warning("No handler is registered for request type [" + SimpleTypeName(typeid(request)) +
                       "] !");
}

void Executed(const IRequest& request, bool isValid) {
  Engine::Log::Line("Execute: " + SimpleTypeName(typeid(request)) + " - isValid: " + BoolText(isValid));
}

void ExecutedEndTurn(const IRequest& request, bool isValid) {
  Engine::Log::Line("Execute : " + SimpleTypeName(typeid(request)) + " - isValid: " + BoolText(isValid));
}

}  // namespace GameCore::HubLog
