/*
 * Awake measures the object's resting scale, derives the pressed scale from it and hooks the
 * button's down and up listeners. Each press or release then goes through ScaleTo, which replaces
 * a scale tween still running with one toward the new target.
 */
#include "widgets/button_bubble_animation.h"

#include <stdexcept>

#include "engine/anim/frame_loop.h"
#include "engine/anim/tween_manager.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"

namespace Tundrel {

void ButtonBubbleAnimation::Awake() {
  Engine::Button* button = Owner().GetComponent<Engine::Button>();
  if (button == nullptr) {
    throw std::logic_error("ButtonBubbleAnimation on " + Owner().Name() +
                           " has no Button to follow; add the Button first");
  }
  _defaultScale = Owner().LocalScale().x;
  // Only x was read because the tween drives one uniform scale; an object at 1.2 with a factor of
  // 0.9 is pressed to 1.08.
  _pressedScale = _defaultScale * _scaleDownValue;
  // The listeners live on the same object as this component, so they end together with it.
  const Engine::Handle<ButtonBubbleAnimation> self = Engine::GameObject::HandleOf(*this);
  button->OnPointerDownListeners().Add([self] {
    if (ButtonBubbleAnimation* bubble = self.Get()) bubble->OnPointerDown();
  });
  button->OnPointerUpListeners().Add([self] {
    if (ButtonBubbleAnimation* bubble = self.Get()) bubble->OnPointerUp();
  });
}

void ButtonBubbleAnimation::OnPointerDown() { ScaleTo(_pressedScale); }

void ButtonBubbleAnimation::OnPointerUp() { ScaleTo(_defaultScale); }

void ButtonBubbleAnimation::ScaleTo(float scale) {
  // A release within 0.1 s of the press would otherwise leave the shrink and the growth driving
  // the scale together.
  Engine::FrameLoop::Main().Tweens().KillByTarget(Owner().Life());
  Engine::DoScale(Owner(), scale, kDuration);
}

}  // namespace Tundrel
