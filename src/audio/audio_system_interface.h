#pragma once

#include <string_view>

#include "audio/audio_list.h"

namespace Tundrel {

// Music and sound effects by name, switched on and off by the player's settings.
class IAudioSystem {
 public:
  virtual ~IAudioSystem() = default;

  virtual bool EnableSound() const = 0;
  virtual void SetEnableSound(bool enable) = 0;
  virtual bool EnableMusic() const = 0;
  virtual void SetEnableMusic(bool enable) = 0;
  virtual float MusicVolume() const = 0;
  virtual void SetMusicVolume(float volume) = 0;
  virtual void Initialize(AudioList audioList) = 0;
  virtual void PlayEffect(std::string_view name) = 0;
  virtual void PlayMusic(std::string_view name) = 0;
};

}  // namespace Tundrel
