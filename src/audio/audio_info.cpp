/*
 * Picks one clip of a sound entry and returns a pointer into its vector, so changing clips can
 * invalidate it.
 */
#include "audio/audio_info.h"

#include "engine/base/random.h"

namespace Tundrel {

const Engine::AudioClip* AudioInfo::GetAudioClip() const {
  if (clips.empty()) return nullptr;
  if (audioType == AudioType::Single) return &clips.front();
  return &clips[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
}

}  // namespace Tundrel
