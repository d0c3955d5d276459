/*
 * Connects game signals to named sound effects. ForEachSound holds the table of signal types and
 * effect names; the constructor walks it to bind a subscriber per row, and the destructor walks it
 * again to unbind them. A delivered batch ends in one PlayEffect call on the shared audio system.
 */
#include "audio/audio_listener.h"

#include <stdexcept>

#include "core/signals.h"

namespace Tundrel {

namespace {

// Calls `action` once per signal type the listener hears, with its effect name, in binding order;
// the one table serves both binding and unbinding.
template <typename Action>
void ForEachSound(Action&& action) {
  // No parameter mentions the signal type, so it cannot be deduced and is given explicitly. A new
  // row here is bound and unbound without further changes.
  action.template operator()<ButtonPressedSignal>("button_press");
  action.template operator()<StageClearSignal>("stage_clear");
  action.template operator()<GameOverSignal>("game_over");
  action.template operator()<DestroyTileSignal>("destroy_tile");
  action.template operator()<ChangeColorSignal>("change_color");
  action.template operator()<ShuffleSignal>("shuffle");
  action.template operator()<RocketSignal>("rocket");
  action.template operator()<BombSignal>("bomb");
  action.template operator()<TileFallSignal>("tile_fall");
  action.template operator()<SelectTileSignal>("select_tile");
  action.template operator()<MakeComboSignal>("combo");
  action.template operator()<UnlockItemSignal>("unlock_item");
  action.template operator()<SpinSignal>("spin");
  action.template operator()<GiftFallSignal>("gift_fall");
  action.template operator()<GiftOpenSignal>("gift_open");
  action.template operator()<ChestOpenSignal>("chest_open");
}

}  // namespace

AudioListener::AudioListener(std::shared_ptr<IAudioSystem> audioSystem)
    : _audioSystem(std::move(audioSystem)) {
  if (!_audioSystem) throw std::logic_error("AudioListener needs the audio system; create it first");
  ForEachSound([this]<typename T>(const char* effectName) { GameCore::SignalHub::Bind<T>(Subscription<T>(effectName)); });
}

AudioListener::~AudioListener() {
  // Subscribers are rebuilt here rather than stored, so they must be made with the same owner as
  // at binding. Members are destroyed after this body, so the audio system is still held while
  // unbinding.
  ForEachSound([this]<typename T>(const char* effectName) { GameCore::SignalHub::Unbind<T>(Subscription<T>(effectName)); });
}

template <typename T>
GameCore::BatchSubscriber<T> AudioListener::Subscription(const char* effectName) const {
  // The callback keeps a plain pointer, which stays valid because the listener's shared pointer
  // holds the system until unbinding is done.
  IAudioSystem* audioSystem = _audioSystem.get();
  // The signals' contents and count do not matter: one delivery, one effect.
  return GameCore::BatchSubscriber<T>::Owned(
      this, [audioSystem, effectName](std::span<const T>, int) { audioSystem->PlayEffect(effectName); });
}

}  // namespace Tundrel
