#pragma once

#include <memory>

#include "audio/audio_system_interface.h"
#include "core/subscriber.h"

namespace Tundrel {

// Turns the game's news into sound effects: one effect per kind of signal and delivery, however
// many signals of that kind a frame fired (ten popped tiles make one pop). It listens for as long
// as it lives and stops listening when destroyed.
class AudioListener {
 public:
  // Throws std::logic_error when given no audio system.
  explicit AudioListener(std::shared_ptr<IAudioSystem> audioSystem);
  ~AudioListener();
  AudioListener(const AudioListener&) = delete;
  AudioListener& operator=(const AudioListener&) = delete;

 private:
  // The listener's subscriber for T: built in one place, so unbinding finds the one bound.
  template <typename T>
  GameCore::BatchSubscriber<T> Subscription(const char* effectName) const;

  std::shared_ptr<IAudioSystem> _audioSystem;
};

}  // namespace Tundrel
