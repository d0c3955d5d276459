#pragma once

#include <memory>

#include "audio/audio_listener.h"
#include "audio/audio_system.h"

namespace Tundrel {

class UserData;

// The name of the background music in the sound list.
inline constexpr const char* kBackgroundMusic = "music_bg";

// Sets up the process's audio once: an AudioSystem over the device with the sound list and the
// profile's sound and music switches, the background music started (or waiting while music is
// off), and the system put into Locator<IAudioSystem>. Returns the listener that plays the game's
// news, which the caller keeps for the rest of the process; returns nullptr and changes nothing
// when the locator already holds an audio system.
std::unique_ptr<AudioListener> SetUpAudio(std::unique_ptr<Engine::AudioDevice> device,
                                          AudioList audioList, const UserData& profile);

}  // namespace Tundrel
