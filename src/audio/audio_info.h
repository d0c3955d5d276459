#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace Tundrel {

enum class AudioType { Single = 0, Random = 1 };

// One named sound of the sound list: a Single entry always plays its first clip, a Random entry
// any of its clips. An entry without clips has nothing to play (the list refuses a Random one at
// load).
struct AudioInfo {
  std::string id;
  AudioType audioType = AudioType::Single;
  std::vector<Engine::AudioClip> clips;

  // The clip to play now, or nullptr when there is none; valid while the entry lives.
  const Engine::AudioClip* GetAudioClip() const;
};

}  // namespace Tundrel
