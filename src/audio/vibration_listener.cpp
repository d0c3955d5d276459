/*
 * Binds one batch subscriber per buzzing signal type to the signal hub and turns each delivered
 * batch into one call of the buzz function. A single table of types and lengths drives both
 * constructor and destructor, so what is bound is also unbound. The sound switch is read at
 * delivery, so toggling it needs no rebinding.
 */
#include "audio/vibration_listener.h"

#include <stdexcept>

#include "core/signals.h"

namespace Tundrel {

namespace {

// Calls `action` once per signal type that buzzes, with its length, for binding and unbinding.
template <typename Action>
void ForEachBuzz(Action&& action) {
  // The signal type appears in no argument, so it cannot be deduced and is named explicitly.
  action.template operator()<DestroyTileSignal>(VibrationListener::kPopMs);
  action.template operator()<ChangeColorSignal>(VibrationListener::kPowerupMs);
  action.template operator()<ShuffleSignal>(VibrationListener::kPowerupMs);
  action.template operator()<RocketSignal>(VibrationListener::kPowerupMs);
  action.template operator()<BombSignal>(VibrationListener::kPowerupMs);
}

}  // namespace

VibrationListener::VibrationListener(std::shared_ptr<IAudioSystem> audioSystem, Buzz buzz)
    : _audioSystem(std::move(audioSystem)), _buzz(std::move(buzz)) {
  // Tests the member, as the parameter has been moved from; throwing before any binding matters
  // because the destructor would not run.
  if (!_audioSystem) throw std::logic_error("VibrationListener needs the audio system; create it first");
  if (!_buzz) throw std::logic_error("Function can not be null");
  ForEachBuzz([this]<typename T>(int ms) { GameCore::SignalHub::Bind<T>(Subscription<T>(ms)); });
}

VibrationListener::~VibrationListener() {
  ForEachBuzz([this]<typename T>(int ms) { GameCore::SignalHub::Unbind<T>(Subscription<T>(ms)); });
}

template <typename T>
GameCore::BatchSubscriber<T> VibrationListener::Subscription(int milliseconds) const {
  // The callback keeps a raw pointer, so the destructor must unbind before the members go.
  const VibrationListener* self = this;
  return GameCore::BatchSubscriber<T>::Owned(this, [self, milliseconds](std::span<const T>, int) {
    if (self->_audioSystem->EnableSound()) self->_buzz(milliseconds);
  });
}

}  // namespace Tundrel
