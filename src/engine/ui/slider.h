#pragma once

#include "engine/scene/game_object.h"
#include "engine/ui/listener_list.h"
#include "engine/ui/pointer_handler.h"

namespace Engine {

class RectTransform;

// A horizontal slider: a value between MinValue and MaxValue (optionally whole numbers), shown by
// a fill rectangle stretched from the left to the value and a handle placed at it, both children
// set with SetFillRect / SetHandleRect. Pressing or dragging along its rectangle sets the value.
// Value listeners run when the value changes. A min above max is refused (std::invalid_argument).
class Slider : public Component, public PointerHandler {
 public:
  float Value() const { return _value; }
  // Clamped into range (and rounded when whole numbers are set).
  void SetValue(float value);
  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  void SetRange(float min, float max);
  void SetWholeNumbers(bool on);
  float NormalizedValue() const;
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }

  void SetFillRect(RectTransform& fill);
  void SetHandleRect(RectTransform& handle);
  ListenerList<float>& OnValueChanged() { return _onChanged; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 private:
  void SetFromPointer(const PointerEvent& event);
  void UpdateVisuals();

  float _value = 0;
  float _min = 0;
  float _max = 1;
  bool _wholeNumbers = false;
  bool _interactable = true;
  Handle<RectTransform> _fill;
  Handle<RectTransform> _handle;
  ListenerList<float> _onChanged;
};

}  // namespace Engine
