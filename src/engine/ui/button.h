#pragma once

#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/listener_list.h"
#include "engine/ui/pointer_handler.h"

namespace Engine {

class Graphic;
class Image;

// A pressable interface element. A press that starts and ends on it is a click; the click
// listeners run only while it is interactable in the hierarchy (active, enabled, interactable
// itself and inside no group that is not interactable). Pointer down and up listeners run for
// every press it receives; a click on it while it alone refuses presses (not interactable itself,
// though its hierarchy would let it be pressed) runs the refused-click listeners instead, so the
// screen can say what would make it pressable. Press feedback: a pressed picture, or tints of the
// target image for normal, pressed and not-interactable looks (the target is the object's own Image
// unless set).
// A disabled look (a face of its own and a faded label) makes a button that is not interactable
// read as such at a glance, whatever its colour.
class Button : public Component, public PointerHandler {
 public:
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on);
  bool IsInteractableInHierarchy() const;
  bool IsPressed() const { return _pressed; }
  // A button that backs out of the dialog it sits in (its close, back or "no" button): the
  // keyboard's Escape presses it.
  bool IsCancel() const { return _cancel; }
  void SetCancel(bool on) { _cancel = on; }

  ListenerList<>& OnClick() { return _onClick; }
  ListenerList<>& OnRefusedClick() { return _onRefusedClick; }
  ListenerList<>& OnPointerDownListeners() { return _onDown; }
  ListenerList<>& OnPointerUpListeners() { return _onUp; }
  // Clicks it as a player would (scripted runs); false, doing nothing, when not interactable.
  bool Click();

  void SetTargetImage(Image& image);
  Image* TargetImage() const;
  void SetPressedSprite(SpritePtr sprite) { _pressedSprite = std::move(sprite); }
  void SetTints(Color normal, Color pressed, Color disabled);
  // While not interactable the target shows `face` untinted and `label` (if any) fades to
  // kDisabledLabelOpacity.
  void SetDisabledLook(SpritePtr face, Handle<Graphic> label);
  static constexpr float kDisabledLabelOpacity = 0.55f;

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;

 private:
  void ApplyLook();
  // Active, enabled and inside no group that refuses presses: whether pressing it is up to it.
  bool HierarchyAllowsPresses() const;

  bool _interactable = true;
  bool _pressed = false;
  bool _cancel = false;
  Handle<Image> _target;
  SpritePtr _pressedSprite;
  SpritePtr _disabledSprite;
  Handle<Graphic> _disabledLabel;
  SpritePtr _normalSprite;
  Color _normalTint = Color::White();
  Color _pressedTint = Color{0.8f, 0.8f, 0.8f, 1.0f};
  Color _disabledTint = Color{0.6f, 0.6f, 0.6f, 0.8f};
  ListenerList<> _onClick;
  ListenerList<> _onRefusedClick;
  ListenerList<> _onDown;
  ListenerList<> _onUp;
};

}  // namespace Engine
