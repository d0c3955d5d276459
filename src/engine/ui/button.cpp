/*
 * Turns pointer events and state changes into listener calls and a look for the target image.
 * Pressed, interactable and tint state is stored first, then ApplyLook works out picture and tint
 * from it, so down and up listeners run with the new look in place. Scripted and pointer clicks
 * share one walk up the hierarchy.
 */
#include "engine/ui/button.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace Engine {

void Button::SetInteractable(bool on) {
  _interactable = on;
  if (Graphic* label = _disabledLabel.Get()) label->SetOpacity(on ? 1.0f : kDisabledLabelOpacity);
  ApplyLook();
}

void Button::SetDisabledLook(SpritePtr face, Handle<Graphic> label) {
  _disabledSprite = std::move(face);
  _disabledLabel = label;
  SetInteractable(_interactable);
}

bool Button::IsInteractableInHierarchy() const { return _interactable && HierarchyAllowsPresses(); }

bool Button::HierarchyAllowsPresses() const {
  if (!IsActiveAndEnabled()) return false;
  // The walk starts at the button's own object, so a group placed there counts too; a disabled
  // group is ignored.
  for (const GameObject* object = &Owner(); object != nullptr; object = object->Parent()) {
    for (const auto& component : object->Components()) {
      const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
      if (group != nullptr && group->Enabled() && !group->Interactable()) return false;
    }
  }
  return true;
}

bool Button::Click() {
  if (!IsInteractableInHierarchy()) return false;
  _onClick.Invoke();
  return true;
}

void Button::SetTargetImage(Image& image) { _target = GameObject::HandleOf(image); }

Image* Button::TargetImage() const {
  // Once the handle has a life key its answer stands, even null; only without one does the
  // object's own Image serve.
  if (_target.Life().Key() != nullptr) return _target.Get();
  return Owner().GetComponent<Image>();
}

void Button::SetTints(Color normal, Color pressed, Color disabled) {
  _normalTint = normal;
  _pressedTint = pressed;
  _disabledTint = disabled;
  ApplyLook();
}

void Button::OnPointerDown(const PointerEvent&) {
  _pressed = true;
  ApplyLook();
  _onDown.Invoke();
}

void Button::OnPointerUp(const PointerEvent&) {
  _pressed = false;
  ApplyLook();
  _onUp.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
  if (!HierarchyAllowsPresses()) return;
  // The hierarchy already allows presses here, so only the button's own flag decides which
  // listeners run.
  _interactable ? _onClick.Invoke() : _onRefusedClick.Invoke();
}

void Button::ApplyLook() {
  Image* target = TargetImage();
  if (target == nullptr) return;
  const bool pressedLook = _pressed && _interactable;
  if (_pressedSprite || _disabledSprite) {
    // Swap pictures in place; the normal picture is remembered while another one shows.
    const SpritePtr& swap = !_interactable ? _disabledSprite : pressedLook ? _pressedSprite : _normalSprite;
    if (swap && swap != _normalSprite) {
      // Saved only on the first swap: going from pressed to disabled, the target already shows the
      // pressed picture, which must not be kept as the normal one.
      if (!_normalSprite) _normalSprite = target->GetSprite();
      target->SetSprite(swap);
    } else if (_normalSprite) {
      target->SetSprite(_normalSprite);
      _normalSprite = nullptr;
    }
    target->SetTint(_interactable || _disabledSprite ? _normalTint : _disabledTint);
    return;
  }
  target->SetTint(!_interactable ? _disabledTint : pressedLook ? _pressedTint : _normalTint);
}

}  // namespace Engine
