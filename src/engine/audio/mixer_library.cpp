#include "engine/audio/mixer_library.h"

#include <SDL.h>

#include <initializer_list>

#ifndef TUNDREL_MIXER_LIBRARY
// Used only when the build has not defined a name of its own.
#define TUNDREL_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0"
#endif

namespace Engine {

namespace {

#ifdef __EMSCRIPTEN__

// Linking has already resolved these functions, so nothing can be missing here and no error is
// set.
bool Fill(MixerLibrary& mix, std::string&) {
  mix.openAudio = &Mix_OpenAudio;
  mix.closeAudio = &Mix_CloseAudio;
  mix.allocateChannels = &Mix_AllocateChannels;
  mix.loadWav = &Mix_LoadWAV_RW;
  mix.freeChunk = &Mix_FreeChunk;
  mix.playChannelTimed = &Mix_PlayChannelTimed;
  mix.groupOldest = &Mix_GroupOldest;
  mix.haltChannel = &Mix_HaltChannel;
  mix.loadMusic = &Mix_LoadMUS;
  mix.freeMusic = &Mix_FreeMusic;
  mix.playMusic = &Mix_PlayMusic;
  mix.playingMusic = &Mix_PlayingMusic;
  mix.pauseMusic = &Mix_PauseMusic;
  mix.resumeMusic = &Mix_ResumeMusic;
  mix.haltMusic = &Mix_HaltMusic;
  mix.volumeMusic = &Mix_VolumeMusic;
  return true;
}

#else

// Sets `slot` to the library's function `name`; false, naming it, when the library lacks it.
template <typename Function>
bool Find(void* library, Function& slot, const char* name, std::string& error) {
  slot = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  if (slot == nullptr) {
    // Appended, not summed: GCC 12 sees a false out-of-bounds copy in a sum of temporaries here.
    error = "the sound library " TUNDREL_MIXER_LIBRARY " has no ";
    error += name;
  }
  return slot != nullptr;
}

bool Fill(MixerLibrary& mix, std::string& error) {
  // The versioned name is the one Debian's runtime package installs; the bare one comes with the
  // development files.
  void* library = nullptr;
  for (const char* name : {TUNDREL_MIXER_LIBRARY, "libSDL2_mixer.so"}) {
    if ((library = SDL_LoadObject(name)) != nullptr) break;
  }
  if (library == nullptr) {
    error = "the sound library " TUNDREL_MIXER_LIBRARY " can not be loaded: ";
    error += SDL_GetError();
    return false;
  }
  return Find(library, mix.openAudio, "Mix_OpenAudio", error) && Find(library, mix.closeAudio, "Mix_CloseAudio", error) &&
         Find(library, mix.allocateChannels, "Mix_AllocateChannels", error) &&
         Find(library, mix.loadWav, "Mix_LoadWAV_RW", error) && Find(library, mix.freeChunk, "Mix_FreeChunk", error) &&
         Find(library, mix.playChannelTimed, "Mix_PlayChannelTimed", error) &&
         Find(library, mix.groupOldest, "Mix_GroupOldest", error) &&
         Find(library, mix.haltChannel, "Mix_HaltChannel", error) && Find(library, mix.loadMusic, "Mix_LoadMUS", error) &&
         Find(library, mix.freeMusic, "Mix_FreeMusic", error) && Find(library, mix.playMusic, "Mix_PlayMusic", error) &&
         Find(library, mix.playingMusic, "Mix_PlayingMusic", error) &&
         Find(library, mix.pauseMusic, "Mix_PauseMusic", error) &&
         Find(library, mix.resumeMusic, "Mix_ResumeMusic", error) && Find(library, mix.haltMusic, "Mix_HaltMusic", error) &&
         Find(library, mix.volumeMusic, "Mix_VolumeMusic", error);
}

#endif

}  // namespace

const MixerLibrary* MixerLibrary::Open(std::string& error) {
  struct Loaded {
    MixerLibrary mix;
    std::string error;
    bool usable = false;
  };
  // Found once, whichever thread asks first; the library stays loaded for the process.
  static const Loaded loaded = [] {
    Loaded result;
    result.usable = Fill(result.mix, result.error);
    return result;
  }();
  if (!loaded.usable) {
    error = loaded.error;
    return nullptr;
  }
  // Points into the static, so callers share the table and must not free it.
  return &loaded.mix;
}

}  // namespace Engine
