#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer_library.h"

namespace Engine {

// The machine's sound output through the SDL mixer: effects on a pool of mixer channels, music
// streamed from its file. Sound files are decoded on first use; one that cannot be decoded is
// reported once, naming the file, and stays silent. One per process, since the mixer is.
class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kEffectChannels = 16;

  // Loads the mixer and opens the default output; nullptr, after one warning giving the reason (no
  // mixer library, or SDL's), when either fails.
  static std::unique_ptr<SdlAudioDevice> Open();
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  AudioClip Load(const std::filesystem::path& file) override;
  EffectSource& Effects() override;
  MusicSource& Music() override;

 private:
  class EffectVoice;
  class MusicVoice;

  struct ChunkDeleter {
    decltype(&Mix_FreeChunk) free;
    void operator()(Mix_Chunk* chunk) const;
  };
  using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  struct Slot {
    std::string file;
    Chunk chunk;
    // Set once decoding failed, so the warning is written once and the file not read again.
    bool failed = false;
  };

  explicit SdlAudioDevice(const MixerLibrary& mix);
  Slot& SlotOf(const AudioClip& clip);
  Mix_Chunk* ChunkOf(const AudioClip& clip);

  const MixerLibrary& _mix;
  std::vector<Slot> _slotList;
  std::unordered_map<std::string, int> _slotByFile;
  std::unique_ptr<EffectVoice> _effects;
  std::unique_ptr<MusicVoice> _music;
};

}  // namespace Engine
