/*
 * Plays effects and music by looking names up in the sound list and passing the clips to the
 * device's two sources. Initialize must supply the list before names can be found. The two
 * switches act differently: sound is tested at each effect, while music is paused and resumed on
 * its source.
 */
#include "audio/audio_system.h"

#include <stdexcept>
#include <string>

#include "engine/base/log.h"

namespace Tundrel {

namespace {

Engine::AudioDevice& Checked(const std::unique_ptr<Engine::AudioDevice>& device) {
  if (!device) {
    throw std::logic_error("AudioSystem needs an audio device; open one with Engine::OpenAudioDevice");
  }
  return *device;
}

void WarnMissing(std::string_view name) {
  Engine::Log::Warning("Can not found audio " + std::string(name));
}

}  // namespace

// _device is declared first and so initialised first; Checked then rejects a null device before
// either source reference is taken from it.
AudioSystem::AudioSystem(std::unique_ptr<Engine::AudioDevice> device)
    : _device(std::move(device)),
      _effectSource(Checked(_device).Effects()),
      _musicSource(_device->Music()) {}

void AudioSystem::SetEnableMusic(bool enable) {
  _enableMusic = enable;
  const bool playing = _musicSource.IsPlaying();
  if (enable && !playing) {
    _musicSource.Play();
  } else if (!enable && playing) {
    _musicSource.Pause();
  }
}

float AudioSystem::MusicVolume() const { return _musicSource.Volume(); }
void AudioSystem::SetMusicVolume(float volume) { _musicSource.SetVolume(volume); }

void AudioSystem::Initialize(AudioList audioList) { _audioList = std::move(audioList); }

void AudioSystem::PlayEffect(std::string_view name) {
  // While sound is off the name is not even looked up, so an unknown effect gives no warning.
  if (!_enableSound) return;
  const Engine::AudioClip* clip = _audioList.GetAudioClip(name);
  if (clip == nullptr) {
    WarnMissing(name);
    return;
  }
  _effectSource.PlayOneShot(*clip);
}

void AudioSystem::PlayMusic(std::string_view name) {
  const Engine::AudioClip* clip = _audioList.GetAudioClip(name);
  if (clip == nullptr) {
    WarnMissing(name);
    return;
  }
  const Engine::AudioClip* current = _musicSource.Clip();
  if (current != nullptr && *current == *clip && _musicSource.IsPlaying()) return;
  _musicSource.SetClip(*clip);
  _musicSource.SetLoop(true);
  // With music off the clip is still set and looped, so a later SetEnableMusic(true) has it ready
  // to play.
  if (_enableMusic) _musicSource.Play();
}

}  // namespace Tundrel
