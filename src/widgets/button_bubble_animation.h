#pragma once

#include "engine/scene/game_object.h"

namespace Tundrel {

// Press feedback of a button: while pressed the button's object shrinks to _scaleDownValue of
// the scale it had when this was added, and grows back on release, 0.1 s each way. It reacts to
// the Button on its own object; added to an object without one it throws std::logic_error
// naming the object, since such feedback would never play.
class ButtonBubbleAnimation : public Engine::Component {
 public:
  static constexpr float kDuration = 0.1f;

  explicit ButtonBubbleAnimation(float scaleDownValue = 0.9f) : _scaleDownValue(scaleDownValue) {}

  float DefaultScale() const { return _defaultScale; }
  float PressedScale() const { return _pressedScale; }

 protected:
  void Awake() override;

 private:
  void OnPointerDown();
  void OnPointerUp();
  void ScaleTo(float scale);

  float _scaleDownValue;
  float _defaultScale = 1.0f;
  float _pressedScale = 0.9f;
};

}  // namespace Tundrel
