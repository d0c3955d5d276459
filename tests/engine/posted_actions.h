#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace Engine::Testing {

// The main-thread hand-over as tests see it: actions posted from a worker thread wait here until
// the test runs them, so a result can be made to arrive late, twice, or not at all.
class PostedActions {
 public:
  std::function<void(std::function<void()>)> Poster() {
    return [this](std::function<void()> action) {
      std::lock_guard lock(_mutex);
      _actions.push_back(std::move(action));
      _arrived.notify_all();
    };
  }
  // Waits (a real second at most) for `count` actions and takes every one that has arrived.
  std::vector<std::function<void()>> Take(std::size_t count = 1) {
    std::unique_lock lock(_mutex);
    _arrived.wait_for(lock, std::chrono::seconds(1), [&] { return _actions.size() >= count; });
    std::vector<std::function<void()>> taken = std::move(_actions);
    _actions.clear();
    return taken;
  }
  void RunArrived(std::size_t count = 1) {
    for (auto& action : Take(count)) action();
  }

 private:
  std::mutex _mutex;
  std::condition_variable _arrived;
  std::vector<std::function<void()>> _actions;
};

}  // namespace Engine::Testing
