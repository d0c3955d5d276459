#pragma once

#include <memory>

#include "audio/audio_system_interface.h"

namespace Tundrel {

// The process's music and effects: looks sounds up by name in its sound list and plays effects
// layered on the device's effect voice and one looping music on its music voice. Sound and music
// start switched off. A name the list does not hold is a warning, never an error; without a
// sound device everything is silent.
class AudioSystem final : public IAudioSystem {
 public:
  // Owns the device for as long as it lives; throws std::logic_error when given none.
  explicit AudioSystem(std::unique_ptr<Engine::AudioDevice> device);
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  bool EnableSound() const override { return _enableSound; }
  void SetEnableSound(bool enable) override { _enableSound = enable; }
  bool EnableMusic() const override { return _enableMusic; }
  // Switching music on starts (or resumes) it unless it plays already; switching it off pauses it.
  void SetEnableMusic(bool enable) override;
  float MusicVolume() const override;
  void SetMusicVolume(float volume) override;
  void Initialize(AudioList audioList) override;
  // Plays the named effect once, over any effect still sounding; nothing while sound is off.
  void PlayEffect(std::string_view name) override;
  // Makes the named sound the looping music; it plays at once when music is on, else it waits for
  // music to be switched on. The music that already plays it goes on undisturbed.
  void PlayMusic(std::string_view name) override;

  Engine::AudioDevice& Device() { return *_device; }

 private:
  std::unique_ptr<Engine::AudioDevice> _device;
  AudioList _audioList;
  Engine::EffectSource& _effectSource;
  Engine::MusicSource& _musicSource;
  bool _enableMusic = false;
  bool _enableSound = false;
};

}  // namespace Tundrel
