#pragma once

#include <memory>

namespace GameCore {

// One unit of work handed to the game hub. Requests are short-lived records, created with
// std::make_shared and shared between the caller, the hub's queues and the handler that runs them.
class IRequest {
 public:
  virtual ~IRequest() = default;

  virtual bool Record() const = 0;
  virtual bool IsReverse() const = 0;
  // Whether running this request counts as a change of the game data (the hub then raises the
  // data version once for the whole call).
  virtual bool ModifyData() const = 0;
  virtual bool ShouldLog() const = 0;
  // The request that undoes this one, or nullptr when it cannot be undone.
  virtual std::shared_ptr<IRequest> Reverse() const = 0;
};

// A request that mostly looks at the data or drives the presentation; by default it does not
// count as a change of the data. Actions that do change it override ModifyData.
class Action : public IRequest {
 public:
  bool Record() const override { return false; }
  bool IsReverse() const override { return false; }
  bool ModifyData() const override { return false; }
  bool ShouldLog() const override { return true; }
  std::shared_ptr<IRequest> Reverse() const override { return nullptr; }
};

// A request that changes the game data. Every command names its reverse; the game has no undo,
// so its commands answer nullptr.
class Command : public IRequest {
 public:
  bool Record() const override { return _record; }
  bool IsReverse() const override { return _isReverse; }
  bool ModifyData() const override { return true; }
  bool ShouldLog() const override { return true; }
  std::shared_ptr<IRequest> Reverse() const override = 0;

 protected:
  bool _record = true;
  bool _isReverse = false;
};

}  // namespace GameCore
