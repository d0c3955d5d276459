#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "audio/audio_info.h"

namespace Tundrel {

// The game's sounds by name, read from the sound configuration. Loading refuses a file that is
// missing, is not JSON or does not have the expected form, and a Random entry without clips,
// naming the file and the entry; a sound file that is missing only costs its sound (the device
// warns). Two entries with one id are allowed (with a warning): the first one is played.
class AudioList {
 public:
  std::vector<AudioInfo> audioInfos;

  // Where the game finds the sound configuration, relative to the assets folder.
  static constexpr const char* kAssetPath = "config/audio.json";

  // Reads {"audioInfos": [{"id": "...", "audioType": "Single"|"Random", "clips": ["sounds/x.wav"]}]}
  // and loads every clip through the device, clip paths taken relative to `assetsDir`. Throws
  // std::runtime_error naming the file and the entry when the file cannot be used.
  static AudioList Load(const std::filesystem::path& file, const std::filesystem::path& assetsDir,
                        Engine::AudioDevice& device);

  // The clip of the first entry named `id`, or nullptr when no entry has that name or the entry
  // has no clip.
  const Engine::AudioClip* GetAudioClip(std::string_view id) const;
};

}  // namespace Tundrel
