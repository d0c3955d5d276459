#pragma once

#include <functional>
#include <string>

#include "engine/base/vector2.h"
#include "engine/render/color.h"
#include "engine/render/draw_commands.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Button;
class Image;
class SpriteLibrary;
class Text;
}  // namespace Engine

namespace Tundrel {

// The middle of a parent's rectangle, as an anchor, or of an element's own, as a pivot.
inline const Engine::Vector2 kCentre{0.5f, 0.5f};

// Where an interface element sits in its parent, in canvas units of the 1080 x 1920 layout: the
// anchor point of the parent (0,0 lower left, 1,1 upper right), the element's own pivot, the
// offset from the anchor to the pivot, and the size.
struct Place {
  Engine::Vector2 anchor{0.5f, 0.5f};
  Engine::Vector2 pivot{0.5f, 0.5f};
  Engine::Vector2 position{0.0f, 0.0f};
  Engine::Vector2 size{100.0f, 100.0f};
};

// Builds the game's interface elements in one look: rounded panels, glossy buttons with a sunk
// pressed picture, and Quicksand texts with a soft outline. Pictures come from the sprite library
// (a missing one draws as a placeholder after a warning); the stretchable ones get their borders.
class UiKit {
 public:
  explicit UiKit(Engine::SpriteLibrary& sprites);

  Engine::SpriteLibrary& Sprites() const { return _sprites; }

  // A root interface canvas on a new scene object.
  Engine::GameObject& Canvas(Engine::Scene& scene, std::string name, int sortingOrder = 10) const;
  // An empty interface object (a group to place others in).
  Engine::GameObject& Group(Engine::GameObject& parent, std::string name, const Place& place) const;
  // A picture; sliced when the picture is a stretchable one.
  Engine::Image& Picture(Engine::GameObject& parent, std::string name, const std::string& sprite,
                         const Place& place) const;
  Engine::Text& Label(Engine::GameObject& parent, std::string name, std::string text, float fontSize,
                      const Place& place, Engine::Color color = kInk,
                      Engine::HorizontalAlign align = Engine::HorizontalAlign::Center) const;
  // A button of the given colour ("green", "blue", "orange", "grey") with a centred label (the
  // label object is named after the button with "Label" added); `onClick` runs on each click.
  // Every button of the kit shrinks a little while pressed and clicks (a ButtonPressedSignal named
  // after its object).
  Engine::Button& TextButton(Engine::GameObject& parent, std::string name, const std::string& colour,
                             std::string label, const Place& place, std::function<void()> onClick) const;
  // A button of the given colour showing a picture (the picture object is named after the button
  // with "Icon" added), the picture filling `iconShare` of the button's height.
  Engine::Button& IconButton(Engine::GameObject& parent, std::string name, const std::string& colour,
                             const std::string& icon, const Place& place, std::function<void()> onClick,
                             float iconShare = 0.62f) const;
  // A button that is only a picture (a cat, a gift box).
  Engine::Button& PictureButton(Engine::GameObject& parent, std::string name, const std::string& sprite,
                                const Place& place, std::function<void()> onClick) const;
  // A label with a darker copy of itself drawn just below it, for the big numbers.
  Engine::Text& ShadowedLabel(Engine::GameObject& parent, std::string name, std::string text, float fontSize,
                              const Place& place, Engine::Color color, Engine::Text** shadow = nullptr) const;

  // The face of a text button that is not interactable.
  static constexpr const char* kDisabledFace = "button_disabled";
  static constexpr Engine::Color kInk = Engine::Color::Hex(0x3b2a3f);
  static constexpr Engine::Color kPaper = Engine::Color::Hex(0xffffff);
  // Small captions over the read-outs.
  static constexpr Engine::Color kMuted = Engine::Color::Hex(0x7a5c85);
  static constexpr Engine::Color kScore = Engine::Color::Hex(0xff7a3d);
  static constexpr Engine::Color kShadow = Engine::Color::Hex(0x3b2a3f, 0.35f);

 private:
  Engine::SpriteLibrary& _sprites;
};

// A click action that calls `method` on the T of `object` while both exist, and does nothing after.
template <class T>
std::function<void()> CallOn(const Engine::ObjectHandle& object, void (T::*method)()) {
  return [object, method] {
    if (Engine::GameObject* target = object.Get()) {
      if (T* component = target->GetComponent<T>()) (component->*method)();
    }
  };
}

}  // namespace Tundrel
