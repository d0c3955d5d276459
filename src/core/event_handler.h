#pragma once

#include <memory>
#include <stdexcept>
#include <typeindex>
#include <typeinfo>

#include "core/controller_data.h"
#include "core/data_source.h"
#include "core/game_event.h"

namespace GameCore {

// Turns the events of one exact class into what the player sees.
class IEventHandler {
 public:
  virtual ~IEventHandler() = default;

  virtual IControllerData* SharedData() const = 0;
  // The hub this handler was registered with; throws std::logic_error before registration.
  virtual IDataSource& DataSource() const = 0;
  virtual std::type_index EventType() const = 0;
  virtual void Initialize(IDataSource& dataSource, std::shared_ptr<IControllerData> sharedData) = 0;
  virtual void Handle(IGameEvent& eventData) = 0;
};

// Base of the handler of event class T, working on the screen's controller data of class S. An
// event of another class is a programming error and throws std::bad_cast.
template <class T, class S>
class EventHandler : public IEventHandler {
 public:
  IControllerData* SharedData() const final { return _controllerData.get(); }

  IDataSource& DataSource() const final {
    if (_dataSource == nullptr) {
      throw std::logic_error("The event handler is not registered: register it on a game hub first");
    }
    return *_dataSource;
  }

  std::type_index EventType() const final { return typeid(T); }

  void Initialize(IDataSource& dataSource, std::shared_ptr<IControllerData> sharedData) final {
    _dataSource = &dataSource;
    _controllerData = std::move(sharedData);
    Initialize();
  }

  void Handle(IGameEvent& eventData) final { Handle(dynamic_cast<T&>(eventData)); }

  // The controller data as the screen's own class, or nullptr when the hub had none.
  S* Data() const { return dynamic_cast<S*>(_controllerData.get()); }

 protected:
  virtual void Initialize() {}
  virtual void Handle(T& eventData) = 0;

 private:
  std::shared_ptr<IControllerData> _controllerData;
  // The hub owns its handlers, so it outlives this pointer.
  IDataSource* _dataSource = nullptr;
};

}  // namespace GameCore
