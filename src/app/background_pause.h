#pragma once

namespace Engine {
class MusicSource;
}

namespace Tundrel {

// What the game does on its way to the background and back, besides holding its frames (the
// application does that): the music pauses and, on return, plays on from where it stopped, but
// only if it was playing before (music the player switched off stays off); and the runner's pause
// and resume listeners hear it. Entering twice or leaving without entering does nothing more.
class BackgroundPause {
 public:
  // `music` may be null (a game without sound).
  void Enter(Engine::MusicSource* music);
  void Leave(Engine::MusicSource* music);

 private:
  bool _away = false;
  bool _musicWasPlaying = false;
};

}  // namespace Tundrel
