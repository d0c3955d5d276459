#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

namespace Engine {

// A device that makes no sound but keeps a record of what would have played, for headless runs,
// machines without sound output, and tests. Its music "plays" until paused or replaced. A sound
// file that does not exist is reported once, as the real device would.
class NullAudioDevice final : public AudioDevice {
 public:
  NullAudioDevice();
  ~NullAudioDevice() override;

  AudioClip Load(const std::filesystem::path& file) override;
  EffectSource& Effects() override;
  MusicSource& Music() override;

  // The files of every effect played, in order.
  const std::vector<std::string>& PlayedEffects() const { return _playedEffects; }
  // What the music voice was asked to do, in order: "clip <file>", "play <file>",
  // "resume <file>", "pause".
  const std::vector<std::string>& MusicHistory() const { return _musicHistory; }
  void ClearHistory();

 private:
  class EffectVoice;
  class MusicVoice;

  std::vector<std::string> _playedEffects;
  std::vector<std::string> _musicHistory;
  std::unordered_map<std::string, int> _slots;
  std::unique_ptr<EffectVoice> _effects;
  std::unique_ptr<MusicVoice> _music;
};

}  // namespace Engine
