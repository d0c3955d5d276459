/*
 * Records audio requests instead of playing them. Both voices write into lists held by the device:
 * effects add their file name, music adds a short text for each action that takes effect. Load
 * gives each path a slot and warns when no such file is found.
 */
#include "engine/audio/null_audio_device.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/base/log.h"

namespace Engine {

class NullAudioDevice::EffectVoice final : public EffectSource {
 public:
  explicit EffectVoice(NullAudioDevice& device) : _device(device) {}
  // The clip is not checked against the loaded slots; its file name is recorded as it stands.
  void PlayOneShot(const AudioClip& clip) override { _device._playedEffects.push_back(clip.file); }

 private:
  NullAudioDevice& _device;
};

class NullAudioDevice::MusicVoice final : public MusicSource {
 public:
  explicit MusicVoice(NullAudioDevice& device) : _device(device) {}

  void SetClip(const AudioClip& clip) override {
    _clip = clip;
    _playing = false;
    // Forgets an earlier pause, so the next Play is recorded as "play" and not "resume".
    _paused = false;
    _device._musicHistory.push_back("clip " + clip.file);
  }
  const AudioClip* Clip() const override { return _clip ? &*_clip : nullptr; }
  void SetLoop(bool loop) override { _loop = loop; }
  bool Loop() const override { return _loop; }

  void Play() override {
    if (!_clip) return;
    // Setting clip a, then Play, Pause and Play records "clip a", "play a", "pause", "resume a". A
    // Play while already playing records another "play a".
    _device._musicHistory.push_back((_paused ? "resume " : "play ") + _clip->file);
    _playing = true;
    _paused = false;
  }
  void Pause() override {
    // A pause before any play, or a second one in a row, leaves no record.
    if (!_playing) return;
    _device._musicHistory.push_back("pause");
    _playing = false;
    _paused = true;
  }
  bool IsPlaying() const override { return _playing; }
  void SetVolume(float volume) override { _volume = std::clamp(volume, 0.0f, 1.0f); }
  float Volume() const override { return _volume; }

 private:
  NullAudioDevice& _device;
  std::optional<AudioClip> _clip;
  bool _loop = false;
  bool _playing = false;
  bool _paused = false;
  float _volume = 1.0f;
};

NullAudioDevice::NullAudioDevice()
    : _effects(std::make_unique<EffectVoice>(*this)), _music(std::make_unique<MusicVoice>(*this)) {}

NullAudioDevice::~NullAudioDevice() = default;

AudioClip NullAudioDevice::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  const auto found = _slots.find(name);
  if (found != _slots.end()) return AudioClip{found->second, name};
  // With an error code the check does not throw; a path that cannot be examined counts as not
  // found.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    Log::Warning("Sound file " + name + " was not found; it plays as silence");
  }
  // The size before insertion is the next free number: 0, 1, 2 and so on. Missing files get a slot
  // too, so loading one again returns early without another warning.
  const int slot = static_cast<int>(_slots.size());
  _slots.emplace(name, slot);
  return AudioClip{slot, name};
}

EffectSource& NullAudioDevice::Effects() { return *_effects; }
MusicSource& NullAudioDevice::Music() { return *_music; }

// Clears the records only; loaded slots and the music voice's clip and state remain.
void NullAudioDevice::ClearHistory() {
  _playedEffects.clear();
  _musicHistory.clear();
}

}  // namespace Engine
