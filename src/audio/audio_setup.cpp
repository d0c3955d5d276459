/*
 * Assembles the audio system, applies the profile, starts the music and publishes the result for
 * the rest of the process.
 */
#include "audio/audio_setup.h"

#include "core/locator.h"
#include "profile/user_data.h"

namespace Tundrel {

std::unique_ptr<AudioListener> SetUpAudio(std::unique_ptr<Engine::AudioDevice> device,
                                          AudioList audioList, const UserData& profile) {
  if (GameCore::Locator<IAudioSystem>::Instance()) return nullptr;
  auto audioSystem = std::make_shared<AudioSystem>(std::move(device));
  audioSystem->Initialize(std::move(audioList));
  audioSystem->SetEnableSound(profile.enableSound);
  audioSystem->SetEnableMusic(profile.enableMusic);
  audioSystem->PlayMusic(kBackgroundMusic);
  auto listener = std::make_unique<AudioListener>(audioSystem);
  // Publishing comes last because the move empties audioSystem; the listener already holds its own
  // share.
  GameCore::Locator<IAudioSystem>::Set(std::move(audioSystem));
  return listener;
}

}  // namespace Tundrel
