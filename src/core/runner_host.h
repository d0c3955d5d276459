#pragma once

#include <cstdint>
#include <functional>

#include "engine/anim/frame_loop.h"

namespace GameCore {

// The runner's connection to the frame loop: calls OnUpdate in every update phase and
// OnLateUpdate in every late-update phase (each only if set), and relays the application's pause
// and resume notices, which the platform layer delivers through NotifyPause/NotifyResume. It lives
// for as long as the Runner keeps it, across screen changes; destroying it unhooks it from the loop.
class RunnerHost {
 public:
  explicit RunnerHost(Engine::FrameLoop& loop);
  RunnerHost(const RunnerHost&) = delete;
  RunnerHost& operator=(const RunnerHost&) = delete;
  ~RunnerHost();

  std::function<void()> OnUpdate;
  std::function<void()> OnLateUpdate;
  std::function<void()> OnAppPause;
  std::function<void()> OnAppResume;

  void NotifyPause();
  void NotifyResume();

  // The loop's generation it was registered in (see FrameLoop::Generation).
  std::uint64_t Generation() const { return _generation; }

 private:
  Engine::FrameLoop& _loop;
  std::uint64_t _generation;
  Engine::CallbackId _update;
  Engine::CallbackId _lateUpdate;
};

}  // namespace GameCore
