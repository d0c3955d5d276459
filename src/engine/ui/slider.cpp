/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and the handle. Presses
 * and drags become a value along the rectangle's width and, like the range and whole-number
 * setters, end in SetValue, which updates the visuals before it tells the listeners.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/ui/rect_transform.h"

namespace Engine {

void Slider::SetRange(float min, float max) {
  // Checked before anything is stored, so a refused range leaves the old one in place; std::clamp
  // also needs min <= max.
  if (min > max) throw std::invalid_argument("Slider minimum is above its maximum; give min <= max.");
  _min = min;
  _max = max;
  SetValue(_value);
}

void Slider::SetWholeNumbers(bool on) {
  _wholeNumbers = on;
  SetValue(_value);
}

void Slider::SetValue(float value) {
  value = std::clamp(value, _min, _max);
  if (_wholeNumbers) value = std::round(value);
  const bool changed = value != _value;
  _value = value;
  // Runs even for an unchanged value, because a new range moves it: 5 sits at 0.5 in 0..10 but at
  // 0.25 in 0..20.
  UpdateVisuals();
  if (changed) _onChanged.Invoke(_value);
}

float Slider::NormalizedValue() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0f; }

void Slider::SetFillRect(RectTransform& fill) {
  _fill = GameObject::HandleOf(fill);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform& handle) {
  _handle = GameObject::HandleOf(handle);
  UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEvent& event) { SetFromPointer(event); }
void Slider::OnDrag(const PointerEvent& event) { SetFromPointer(event); }

void Slider::SetFromPointer(const PointerEvent& event) {
  const RectTransform* rect = Owner().Rect();
  if (!_interactable || !IsActiveAndEnabled() || rect == nullptr) return;
  const RectTransform::Rect area = rect->LocalRect();
  if (area.width <= 0.0f) return;
  const Vector3 local = Owner().WorldToLocal(Vector3(event.world));
  // A 200 wide rectangle with a centred pivot starts at -100, so local x 50 gives 0.75. Dragging
  // past an end holds the value there.
  const float t = std::clamp((local.x - area.x) / area.width, 0.0f, 1.0f);
  SetValue(_min + t * (_max - _min));
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  if (RectTransform* fill = _fill.Get()) {
    fill->SetAnchors({0, 0}, {t, 1});
    fill->SetSizeDelta({0, 0});
    fill->SetAnchoredPosition({0, 0});
  }
  if (RectTransform* handle = _handle.Get()) {
    handle->SetAnchorMin({t, handle->AnchorMin().y});
    handle->SetAnchorMax({t, handle->AnchorMax().y});
    handle->SetAnchoredPosition({0, handle->AnchoredPosition().y});
  }
}

}  // namespace Engine
