#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine {

// The machine's sound output through the SDL mixer: effects on a pool of mixer channels, music
// streamed from its file. Sound files are decoded on first use; one that cannot be decoded is
// reported once, naming the file, and stays silent. One per process, since the mixer is.
class SdlAudioDevice final : public AudioDevice {
 public:
  static constexpr int kEffectChannels = 16;

  // Opens the default output; nullptr, after one warning giving SDL's reason, when there is none.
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
    void operator()(Mix_Chunk* chunk) const;
  };
  struct Slot {
    std::string file;
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    // Set once decoding failed, so the warning is written once and the file not read again.
    bool failed = false;
  };

  SdlAudioDevice();
  Slot& SlotOf(const AudioClip& clip);
  Mix_Chunk* Chunk(const AudioClip& clip);

  std::vector<Slot> _slotList;
  std::unordered_map<std::string, int> _slotByFile;
  std::unique_ptr<EffectVoice> _effects;
  std::unique_ptr<MusicVoice> _music;
};

}  // namespace Engine
