#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace Engine {

// The sound output, opened off the start's critical path (with no sound card answering, opening
// takes about 100 ms). It answers at once, silently, and opens the real device on a worker thread;
// at the first Poll after the worker is done it plays through that device, carrying over the clips
// loaded so far and the music's clip, loop, volume and play state. Effects played before then are
// not heard. When no device opens it stays silent for good (the opener has warned why). Main
// thread only, apart from the opener, which runs on the worker.
class DeferredAudioDevice final : public AudioDevice {
 public:
  using Opener = std::function<std::unique_ptr<AudioDevice>()>;

  explicit DeferredAudioDevice(Opener opener);
  ~DeferredAudioDevice() override;  // waits for the worker
  DeferredAudioDevice(const DeferredAudioDevice&) = delete;
  DeferredAudioDevice& operator=(const DeferredAudioDevice&) = delete;

  // Starts opening the real device; later calls do nothing.
  void OpenInBackground();
  // Takes the real device once it is open; true from then on (and once opening has failed).
  bool Poll();
  // The real device, once taken; null before and when none opened.
  AudioDevice* Real() const { return _real.get(); }

  AudioClip Load(const std::filesystem::path& file) override;
  EffectSource& Effects() override;
  MusicSource& Music() override;

 private:
  class EffectVoice;
  class MusicVoice;

  // The real device's clip for one of ours.
  const AudioClip& RealClip(const AudioClip& clip) const;

  Opener _opener;
  std::future<std::unique_ptr<AudioDevice>> _opening;
  bool _settled = false;
  std::unique_ptr<AudioDevice> _real;
  std::vector<std::string> _files;       // by our slot
  std::vector<AudioClip> _realClips;     // by our slot, once the real device is taken
  std::unique_ptr<EffectVoice> _effects;
  std::unique_ptr<MusicVoice> _music;
};

}  // namespace Engine
