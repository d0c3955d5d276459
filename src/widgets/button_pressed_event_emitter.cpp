/*
 * Turns a Button's clicks into signals on the hub, and offers one call that equips a button with
 * both this emitter and the bubble animation.
 */
#include "widgets/button_pressed_event_emitter.h"

#include <stdexcept>

#include "core/signals.h"
#include "engine/ui/button.h"
#include "widgets/button_bubble_animation.h"

namespace Tundrel {

void ButtonPressedEventEmitter::Awake() {
  Engine::Button* button = Owner().GetComponent<Engine::Button>();
  if (button == nullptr) {
    throw std::logic_error("ButtonPressedEventEmitter on " + Owner().Name() +
                           " has no Button to listen to; add the Button first");
  }
  // The listener keeps its own copy of the name, so it reads nothing from the component at click
  // time.
  button->OnClick().Add(
      [name = _buttonName] { GameCore::SignalHub::Fire(ButtonPressedSignal(name)); });
}

void AddPressFeedback(Engine::GameObject& buttonObject) {
  // Both components look for the Button in Awake and throw without one, so it has to be added
  // before this call.
  buttonObject.AddComponent<ButtonBubbleAnimation>();
  buttonObject.AddComponent<ButtonPressedEventEmitter>(buttonObject.Name());
}

}  // namespace Tundrel
