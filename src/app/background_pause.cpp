#include "app/background_pause.h"

#include "core/runner.h"
#include "engine/audio/audio_device.h"

namespace Tundrel {

namespace {

// The notices go the way the platform sends them, through the runner's host, which relays them
// to Runner::AppPause / AppResume; before the runner is set up, straight to those.
void NotifyRunner(bool pause) {
  if (GameCore::RunnerHost* host = GameCore::Runner::Host()) {
    pause ? host->NotifyPause() : host->NotifyResume();
  } else {
    pause ? GameCore::Runner::AppPause() : GameCore::Runner::AppResume();
  }
}

}  // namespace

void BackgroundPause::Enter(Engine::MusicSource* music) {
  if (_away) return;
  _away = true;
  _musicWasPlaying = music != nullptr && music->IsPlaying();
  if (_musicWasPlaying) music->Pause();
  NotifyRunner(true);
}

void BackgroundPause::Leave(Engine::MusicSource* music) {
  if (!_away) return;
  _away = false;
  if (_musicWasPlaying && music != nullptr) music->Play();
  _musicWasPlaying = false;
  NotifyRunner(false);
}

}  // namespace Tundrel
