#pragma once

#include <functional>
#include <memory>

#include "audio/audio_system_interface.h"
#include "core/subscriber.h"

namespace Tundrel {

// A short buzz of the phone for a pop and a longer one for a powerup, once per delivery however
// many tiles popped, and only while the sound is switched on (the sound switch covers it). It
// listens for as long as it lives and stops listening when destroyed.
class VibrationListener {
 public:
  using Buzz = std::function<void(int milliseconds)>;
  static constexpr int kPopMs = 25;
  static constexpr int kPowerupMs = 50;

  // Throws std::logic_error when given no audio system or no way to buzz.
  VibrationListener(std::shared_ptr<IAudioSystem> audioSystem, Buzz buzz);
  ~VibrationListener();
  VibrationListener(const VibrationListener&) = delete;
  VibrationListener& operator=(const VibrationListener&) = delete;

 private:
  template <typename T>
  GameCore::BatchSubscriber<T> Subscription(int milliseconds) const;

  std::shared_ptr<IAudioSystem> _audioSystem;
  Buzz _buzz;
};

}  // namespace Tundrel
