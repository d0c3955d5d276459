/*
 * Answers audio calls at once while another device opens, then passes them on to it. Load hands
 * out slots that index _files; when Poll takes the real device it loads those files in the same
 * order into _realClips, so one slot number serves both lists. The music voice records its state
 * whether or not a device exists, and Adopt replays that state, while effects are dropped until
 * then. OpenInBackground has to be called before Poll can settle.
 */
#include "engine/audio/deferred_audio_device.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace Engine {

class DeferredAudioDevice::EffectVoice final : public EffectSource {
 public:
  explicit EffectVoice(DeferredAudioDevice& device) : _device(device) {}
  void PlayOneShot(const AudioClip& clip) override {
    if (_device._real) _device._real->Effects().PlayOneShot(_device.RealClip(clip));
  }

 private:
  DeferredAudioDevice& _device;
};

// Keeps the music's state while there is no device, and hands every call on once there is one.
class DeferredAudioDevice::MusicVoice final : public MusicSource {
 public:
  explicit MusicVoice(DeferredAudioDevice& device) : _device(device) {}

  void SetClip(const AudioClip& clip) override {
    _clip = clip;
    _playing = false;
    if (MusicSource* real = Real()) real->SetClip(_device.RealClip(clip));
  }
  const AudioClip* Clip() const override { return _clip ? &*_clip : nullptr; }
  void SetLoop(bool loop) override {
    _loop = loop;
    if (MusicSource* real = Real()) real->SetLoop(loop);
  }
  bool Loop() const override { return _loop; }
  void Play() override {
    if (!_clip) return;
    _playing = true;
    if (MusicSource* real = Real()) real->Play();
  }
  void Pause() override {
    _playing = false;
    if (MusicSource* real = Real()) real->Pause();
  }
  bool IsPlaying() const override {
    // The real voice is asked because a clip that does not loop can end by itself, which _playing
    // would not show.
    if (const MusicSource* real = Real()) return real->IsPlaying();
    return _playing;
  }
  void SetVolume(float volume) override {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (MusicSource* real = Real()) real->SetVolume(_volume);
  }
  float Volume() const override { return _volume; }

  // The real device has just been taken: it gets the state so far.
  void Adopt() {
    // Order matters: SetClip leaves the music stopped, so Play comes last, and the loop setting is
    // in place before playback starts. Poll must have filled _realClips by now, or RealClip
    // throws.
    MusicSource& real = _device._real->Music();
    real.SetVolume(_volume);
    real.SetLoop(_loop);
    if (_clip) real.SetClip(_device.RealClip(*_clip));
    if (_playing) real.Play();
  }

 private:
  MusicSource* Real() const { return _device._real ? &_device._real->Music() : nullptr; }

  DeferredAudioDevice& _device;
  std::optional<AudioClip> _clip;
  bool _loop = false;
  bool _playing = false;
  float _volume = 1.0f;
};

DeferredAudioDevice::DeferredAudioDevice(Opener opener)
    : _opener(std::move(opener)), _effects(std::make_unique<EffectVoice>(*this)), _music(std::make_unique<MusicVoice>(*this)) {
  // Refused here, where the caller can see it, because calling an empty function on the worker
  // would only surface as an exception in Poll.
  if (!_opener) throw std::logic_error("Function can not be null");
}

DeferredAudioDevice::~DeferredAudioDevice() {
  // The opener may still be talking to SDL; it must finish before anything shuts SDL down.
  if (_opening.valid()) _opening.wait();
  _music.reset();
  _real.reset();
}

void DeferredAudioDevice::OpenInBackground() {
  // The future stops being valid once Poll has called get, so _settled is what prevents a second
  // opening after that.
  if (_opening.valid() || _settled) return;
#ifdef __EMSCRIPTEN__
  // The browser build has no threads, and its audio context opens at once: it opens here, and the
  // next Poll takes it.
  std::promise<std::unique_ptr<AudioDevice>> opened;
  try {
    opened.set_value(_opener());
  } catch (...) {
    opened.set_exception(std::current_exception());
  }
  _opening = opened.get_future();
#else
  _opening = std::async(std::launch::async, _opener);
#endif
}

bool DeferredAudioDevice::Poll() {
  if (_settled) return true;
  // The zero timeout makes this a check rather than a wait, so Poll can be called every frame.
  if (!_opening.valid() || _opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  // Set before get, which rethrows whatever the opener threw; a failed opening is then settled too
  // and is not asked for again.
  _settled = true;
  try {
    _real = _opening.get();
  } catch (const std::exception&) {
    _real.reset();  // the opener reports its own failures; the game stays silent
  }
  if (!_real) return true;
  _realClips.clear();
  for (const std::string& file : _files) _realClips.push_back(_real->Load(file));
  _music->Adopt();
  return true;
}

AudioClip DeferredAudioDevice::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  // Files are matched by the exact path text, so two spellings of one path get two slots.
  const auto found = std::find(_files.begin(), _files.end(), name);
  if (found != _files.end()) return AudioClip{static_cast<int>(found - _files.begin()), name};
  _files.push_back(name);
  // Keeps both lists the same length once the real device is there; before that, Poll does the
  // loading.
  if (_real) _realClips.push_back(_real->Load(file));
  return AudioClip{static_cast<int>(_files.size() - 1), name};
}

const AudioClip& DeferredAudioDevice::RealClip(const AudioClip& clip) const {
  // The name is checked as well as the range, because another device's clip can carry a slot
  // number that exists here. With two files loaded, slot 2 throws, and so does slot 1 under a
  // different name.
  if (clip.slot < 0 || clip.slot >= static_cast<int>(_realClips.size()) ||
      _files[static_cast<std::size_t>(clip.slot)] != clip.file) {
    throw std::logic_error("The sound clip " + clip.file + " was not loaded by this audio device; load it with its Load");
  }
  return _realClips[static_cast<std::size_t>(clip.slot)];
}

EffectSource& DeferredAudioDevice::Effects() { return *_effects; }
MusicSource& DeferredAudioDevice::Music() { return *_music; }

}  // namespace Engine
