#pragma once

#include <optional>

#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"
#include "engine/ui/hover_handler.h"
#include "engine/ui/listener_list.h"
#include "engine/ui/pointer_handler.h"

namespace Engine {

class Image;

// A pressable interface element. A press that starts and ends on it is a click; the click
// listeners run only while it is interactable in the hierarchy (active, enabled, interactable
// itself and inside no group that is not interactable). Pointer down and up listeners run for
// every press it receives. Press feedback: a pressed picture, or tints of the target image for
// normal, pressed and not-interactable looks (the target is the object's own Image unless set).
// A hover tint, when set, shows while the mouse rests over an interactable button that is not
// pressed; without one the button leaves the resting mouse alone.
class Button : public Component, public PointerHandler, public HoverHandler {
 public:
  ~Button() override;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on);
  bool IsInteractableInHierarchy() const;
  bool IsPressed() const { return _pressed; }
  // A button that backs out of the dialog it sits in (its close, back or "no" button): the
  // keyboard's Escape presses it.
  bool IsCancel() const { return _cancel; }
  void SetCancel(bool on) { _cancel = on; }

  ListenerList<>& OnClick() { return _onClick; }
  ListenerList<>& OnPointerDownListeners() { return _onDown; }
  ListenerList<>& OnPointerUpListeners() { return _onUp; }
  // Clicks it as a player would (scripted runs); false, doing nothing, when not interactable.
  bool Click();

  void SetTargetImage(Image& image);
  Image* TargetImage() const;
  void SetPressedSprite(SpritePtr sprite) { _pressedSprite = std::move(sprite); }
  void SetTints(Color normal, Color pressed, Color disabled);
  void SetHoverTint(Color hover);
  bool IsHovered() const { return _hovered; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;

 private:
  void ApplyLook();
  // The tint of an interactable button that is not pressed.
  Color RestingTint() const;

  bool _interactable = true;
  bool _pressed = false;
  bool _cancel = false;
  bool _hovered = false;
  Handle<Image> _target;
  SpritePtr _pressedSprite;
  SpritePtr _normalSprite;
  Color _normalTint = Color::White();
  Color _pressedTint = Color{0.8f, 0.8f, 0.8f, 1.0f};
  Color _disabledTint = Color{0.6f, 0.6f, 0.6f, 0.8f};
  std::optional<Color> _hoverTint;  // set: the button watches the resting mouse
  ListenerList<> _onClick;
  ListenerList<> _onDown;
  ListenerList<> _onUp;
};

}  // namespace Engine
