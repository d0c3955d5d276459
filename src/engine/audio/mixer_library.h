#pragma once

#include <SDL_mixer.h>

#include <string>

namespace Engine {

// The SDL mixer functions the sound device calls. On the desktop they are found in the mixer's
// shared library when the device is first opened, after the first frame, instead of at the
// process start: the mixer's decoders bring in some thirty libraries whose loading was about a
// tenth of the time to the first frame. In the browser build the mixer is linked in and the table
// points at it. Opened once per process and never closed, since the mixer is process-wide; when
// the library or one of its functions is missing, Open gives null and says which.
class MixerLibrary {
 public:
  // The process's table, found on the first call (from any thread); null with `error` set when
  // the mixer cannot be used.
  static const MixerLibrary* Open(std::string& error);

  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&Mix_GroupOldest) groupOldest = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_LoadMUS) loadMusic = nullptr;
  decltype(&Mix_FreeMusic) freeMusic = nullptr;
  decltype(&Mix_PlayMusic) playMusic = nullptr;
  decltype(&Mix_PlayingMusic) playingMusic = nullptr;
  decltype(&Mix_PauseMusic) pauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) resumeMusic = nullptr;
  decltype(&Mix_HaltMusic) haltMusic = nullptr;
  decltype(&Mix_VolumeMusic) volumeMusic = nullptr;

 private:
  MixerLibrary() = default;
};

}  // namespace Engine
