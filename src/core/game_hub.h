#pragma once

#include <deque>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/controller_data.h"
#include "core/data_source.h"
#include "core/event_handler.h"
#include "core/game_data.h"
#include "core/game_event.h"
#include "core/game_hub_interface.h"
#include "core/hub_log.h"
#include "core/request.h"
#include "core/request_handler.h"
#include "core/result.h"
#include "engine/base/write_batch.h"

namespace GameCore {

// The fixed texts of the hub's programming errors.
namespace HubErrors {
inline constexpr const char* kRequestIsNull = "Event is null!";
inline constexpr const char* kEventIsNull = "Event is null!";
inline constexpr const char* kHandlerIsNull = "Handler is null!";
inline constexpr const char* kHandlerAlreadyRegistered = "Handler is already registered!";
}  // namespace HubErrors

// The small rules engine of a screen: owns one game-data object of class T and runs every change
// to it as a request. A Process call runs the request and everything its handlers enqueue, first
// in first out; when all of them were valid it runs the standing end-turn requests; when any of
// them changes data it raises the data version by exactly one. The stored files written during a
// call reach the disk together at its end (Engine::WriteBatch). Events go at once to the one
// handler of their exact class. Programming errors (a null request, event or handler, a second
// handler for a class, Process called from inside Process) throw std::logic_error; errors thrown
// by handlers end the call and leave the requests still pending for the next one.
template <class T>
class GameHub final : public IGameHub, public IDataSource {
  static_assert(std::is_base_of_v<IGameData, T>, "the hub's data class must implement IGameData");

 public:
  GameHub() : _data(std::make_shared<T>()) {}
  // Handlers keep the hub's address, so it stays where it was made.
  GameHub(const GameHub&) = delete;
  GameHub& operator=(const GameHub&) = delete;

  // The data as its own class, and as the shared object the screen's controller data holds.
  T& GameData() { return *_data; }
  const std::shared_ptr<T>& GameDataPtr() const { return _data; }

  bool EnableLog() const { return _enableLog; }
  void SetEnableLog(bool enabled) { _enableLog = enabled; }

  // IDataSource
  bool DataChanged() const override { return _dataChanged; }
  void SetDataChanged(bool changed) override { _dataChanged = changed; }
  IGameData& Data() override { return *_data; }
  const RequestCallback& OnPrepareHandleRequest() const override { return _onPrepareHandleRequest; }
  void SetOnPrepareHandleRequest(RequestCallback callback) override {
    _onPrepareHandleRequest = std::move(callback);
  }
  const RequestCallback& OnFinishHandleRequest() const override { return _onFinishHandleRequest; }
  void SetOnFinishHandleRequest(RequestCallback callback) override {
    _onFinishHandleRequest = std::move(callback);
  }
  const GameDataCallback& OnGameDataChanged() const override { return _onGameDataChanged; }
  void SetOnGameDataChanged(GameDataCallback callback) override { _onGameDataChanged = std::move(callback); }

  void Enqueue(std::shared_ptr<IRequest> request) override { _pendingRequests.push_back(std::move(request)); }
  void EnqueueEndTurn(std::shared_ptr<IRequest> request) override {
    _endTurnRequest.push_back(std::move(request));
  }

  void AddEvent(std::shared_ptr<IGameEvent> eventData) override {
    if (eventData == nullptr) throw std::logic_error(HubErrors::kEventIsNull);
    const IGameEvent& event = *eventData;
    const auto found = _eventHandlers.find(std::type_index(typeid(event)));
    if (found == _eventHandlers.end()) {
      if (_enableLog) HubLog::EventHandlerMissing(event);
      return;
    }
    found->second->Handle(*eventData);
  }

  void ReplaceGameData(std::shared_ptr<IGameData> gameData) override {
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(std::move(gameData));
    if (typed == nullptr) {
      throw std::logic_error("ReplaceGameData needs a non-null object of the hub's game-data class");
    }
    _data = std::move(typed);
    if (_controllerData != nullptr) _controllerData->SetGameData(_data);
    for (auto& [type, handler] : _requestHandlers) handler->OnDataSourceChanged();
  }

  // IGameHub
  void SetControllerData(std::shared_ptr<IControllerData> data) override {
    _controllerData = std::move(data);
    if (_controllerData != nullptr) _controllerData->Initialize(*this);
  }

  void Register(std::unique_ptr<IRequestHandler> handler) override {
    if (handler == nullptr) throw std::logic_error(HubErrors::kHandlerIsNull);
    const std::type_index type = handler->RequestType();
    if (_requestHandlers.contains(type)) throw std::logic_error(HubErrors::kHandlerAlreadyRegistered);
    handler->Initialize(*this);
    _requestHandlers.emplace(type, std::move(handler));
  }

  void Register(std::unique_ptr<IEventHandler> eventHandler) override {
    if (eventHandler == nullptr) throw std::logic_error(HubErrors::kHandlerIsNull);
    const std::type_index type = eventHandler->EventType();
    if (_eventHandlers.contains(type)) throw std::logic_error(HubErrors::kHandlerAlreadyRegistered);
    eventHandler->Initialize(*this, _controllerData);
    _eventHandlers.emplace(type, std::move(eventHandler));
  }

  void ClearHistories() override {
    if (RequestHistory* histories = _data->EventHistories()) histories->clear();
  }

  Result Process(std::shared_ptr<IRequest> request) override {
    if (request == nullptr) throw std::logic_error(HubErrors::kRequestIsNull);
    if (_processing) {
      throw std::logic_error(
          "Process was called while another Process call runs; a handler adds work with Enqueue");
    }
    ProcessingScope processing(_processing);
    // What one call stores (the profile its handlers save, the match file its end-turn requests
    // write) reaches the disk as one unit when the call ends, so a kill between two files can
    // never leave them out of step.
    Engine::WriteBatch storedFiles;

    if (_onPrepareHandleRequest) _onPrepareHandleRequest(*request);
    _pendingRequests.push_back(request);
    Result result;
    result.isValid = true;
    _dataChanged = false;

    while (!_pendingRequests.empty()) {
      std::shared_ptr<IRequest> next = std::move(_pendingRequests.front());
      _pendingRequests.pop_front();
      // Counted before the lookup: a changing request without a handler still changes the version.
      _dataChanged = _dataChanged || next->ModifyData();
      IRequestHandler* handler = FindHandler(*next);
      if (handler == nullptr) {
        if (_enableLog) HubLog::RequestHandlerMissing(*next);
        continue;
      }
      // Every request runs, even after one was refused; one refusal makes the whole call invalid.
      const bool ok = handler->Execute(*next);
      result.isValid = result.isValid && ok;
      if (next->ShouldLog() && _enableLog) HubLog::Executed(*next, result.isValid);
    }

    if (result.isValid) {
      // Indexed so an end-turn handler may add to the list without invalidating the walk.
      for (std::size_t i = 0; i < _endTurnRequest.size(); ++i) {
        const std::shared_ptr<IRequest> endTurn = _endTurnRequest[i];
        IRequestHandler* handler = FindHandler(*endTurn);
        const bool ok = handler != nullptr && handler->Execute(*endTurn);
        if (endTurn->ShouldLog() && _enableLog) HubLog::ExecutedEndTurn(*endTurn, ok);
      }
    }

    if (_dataChanged) {
      // Saturates: a version at the top of its range stays there rather than wrapping.
      const int version = _data->Version();
      _data->SetVersion(version < std::numeric_limits<int>::max() ? version + 1 : version);
      if (_onGameDataChanged) _onGameDataChanged(*_data);
    }
    if (_onFinishHandleRequest) _onFinishHandleRequest(*request);
    return result;
  }

 private:
  // Marks a Process call as running, and clears the mark however the call ends.
  class ProcessingScope {
   public:
    explicit ProcessingScope(bool& flag) : _flag(flag) { _flag = true; }
    ~ProcessingScope() { _flag = false; }
    ProcessingScope(const ProcessingScope&) = delete;
    ProcessingScope& operator=(const ProcessingScope&) = delete;

   private:
    bool& _flag;
  };

  IRequestHandler* FindHandler(const IRequest& request) const {
    const auto found = _requestHandlers.find(std::type_index(typeid(request)));
    return found == _requestHandlers.end() ? nullptr : found->second.get();
  }

  std::shared_ptr<T> _data;
  std::unordered_map<std::type_index, std::unique_ptr<IRequestHandler>> _requestHandlers;
  std::unordered_map<std::type_index, std::unique_ptr<IEventHandler>> _eventHandlers;
  std::deque<std::shared_ptr<IRequest>> _pendingRequests;
  std::vector<std::shared_ptr<IRequest>> _endTurnRequest;
  // Shared with the screen, which fills it and lets the event handlers read it.
  std::shared_ptr<IControllerData> _controllerData;
  RequestCallback _onPrepareHandleRequest;
  RequestCallback _onFinishHandleRequest;
  GameDataCallback _onGameDataChanged;
  bool _enableLog = false;
  bool _dataChanged = false;
  bool _processing = false;
};

}  // namespace GameCore
