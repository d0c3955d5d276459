#pragma once

#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/data_source.h"
#include "core/request.h"

namespace GameCore {

// Runs the requests of one exact class for the hub it is registered with.
class IRequestHandler {
 public:
  virtual ~IRequestHandler() = default;

  virtual std::type_index RequestType() const = 0;
  // The hub this handler was registered with; throws std::logic_error before registration.
  virtual IDataSource& DataSource() const = 0;
  virtual void Initialize(IDataSource& dataSource) = 0;
  virtual bool IsValid(IRequest& request) = 0;
  // Checks IsValid first and runs the request only when it passes; false when refused.
  virtual bool Execute(IRequest& request) = 0;
  virtual void OnDataSourceChanged() = 0;
};

// Base of the handler of request class T. A request of another class is a programming error and
// throws std::bad_cast.
template <class T>
class RequestHandler : public IRequestHandler {
 public:
  std::type_index RequestType() const final { return typeid(T); }

  IDataSource& DataSource() const final {
    if (_dataSource == nullptr) {
      throw std::logic_error("The request handler is not registered: register it on a game hub first");
    }
    return *_dataSource;
  }

  void Initialize(IDataSource& dataSource) final {
    _dataSource = &dataSource;
    Initialize();
  }

  bool IsValid(IRequest& request) final { return IsValid(dynamic_cast<T&>(request)); }

  bool Execute(IRequest& request) final {
    T& typed = dynamic_cast<T&>(request);
    if (!IsValid(typed)) return false;
    return Execute(typed);
  }

  void OnDataSourceChanged() override {}

 protected:
  // Called once the handler knows its hub.
  virtual void Initialize() {}
  virtual bool IsValid(T& request) {
    (void)request;
    return true;
  }
  virtual bool Execute(T& request) = 0;

 private:
  // The hub owns its handlers, so it outlives this pointer.
  IDataSource* _dataSource = nullptr;
};

// The handler of an action.
template <class T>
class ActionExecutor : public RequestHandler<T> {
  static_assert(std::is_base_of_v<Action, T>, "ActionExecutor serves actions only");
};

// The handler of a command.
template <class T>
class CommandExecutor : public RequestHandler<T> {
  static_assert(std::is_base_of_v<Command, T>, "CommandExecutor serves commands only");
};

}  // namespace GameCore
