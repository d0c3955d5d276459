/*
 * Builds interface elements by layering small steps: an object is created under its parent and
 * placed, then gets its picture or text, and the buttons add a click action and press feedback on
 * top. Group is the base of the pictures and labels, and Picture is the base of all three kinds of
 * button. The kit keeps no list of what it builds; the objects belong to the scene or parent they
 * were created in, and callers get plain references. The only shared state is the sprite library.
 */
#include "widgets/ui_kit.h"

#include "engine/render/sprite_library.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/button_pressed_event_emitter.h"

namespace Tundrel {

namespace {

// Needs an object that has a RectTransform, as Rect() is dereferenced without a check.
void Arrange(Engine::GameObject& object, const Place& place) {
  Engine::RectTransform& rect = *object.Rect();
  rect.SetAnchor(place.anchor);
  rect.SetPivot(place.pivot);
  rect.SetAnchoredPosition(place.position);
  rect.SetSizeDelta(place.size);
}

}  // namespace

// Only a reference is stored, so the library must outlive the kit.
UiKit::UiKit(Engine::SpriteLibrary& sprites) : _sprites(sprites) {}

Engine::GameObject& UiKit::Canvas(Engine::Scene& scene, std::string name, int sortingOrder) const {
  Engine::GameObject& object = scene.CreateObject(std::move(name));
  object.AddComponent<Engine::Canvas>().SetSortingOrder(sortingOrder);
  return object;
}

Engine::GameObject& UiKit::Group(Engine::GameObject& parent, std::string name, const Place& place) const {
  Engine::GameObject& object = parent.AddChild(std::move(name));
  Arrange(object, place);
  return object;
}

Engine::Image& UiKit::Picture(Engine::GameObject& parent, std::string name, const std::string& sprite,
                              const Place& place) const {
  Engine::GameObject& object = Group(parent, std::move(name), place);
  Engine::SpritePtr picture = _sprites.Get(sprite);
  // Pictures with borders in sprites/borders.json stretch by nine slices, keeping their corners.
  const bool sliced = picture->border.Any();
  // The sprite pointer is moved into the image here, which is why its border had to be read
  // beforehand.
  Engine::Image& image = object.AddComponent<Engine::Image>(std::move(picture));
  if (sliced) image.SetType(Engine::Image::Type::Sliced);
  return image;
}

Engine::Text& UiKit::Label(Engine::GameObject& parent, std::string name, std::string text, float fontSize,
                           const Place& place, Engine::Color color, Engine::HorizontalAlign align) const {
  Engine::GameObject& object = Group(parent, std::move(name), place);
  Engine::Text& label = object.AddComponent<Engine::Text>(std::move(text), fontSize);
  label.SetColor(color);
  label.SetAlignment(align, Engine::VerticalAlign::Middle);
  return label;
}

Engine::Button& UiKit::TextButton(Engine::GameObject& parent, std::string name, const std::string& colour,
                                  std::string label, const Place& place,
                                  std::function<void()> onClick) const {
  // Copied before `name` is moved into Picture on the next line; taken afterwards it could be
  // built from an empty string.
  const std::string labelName = name + "Label";
  Engine::Image& face = Picture(parent, std::move(name), "button_" + colour, place);
  Engine::GameObject& object = face.Owner();
  Engine::Button& button = object.AddComponent<Engine::Button>();
  button.SetPressedSprite(_sprites.Get("button_" + colour + "_pressed"));
  button.OnClick().Add(std::move(onClick));
  // The font follows the button's height: a button 100 units high gets a text of size 42. The
  // label has the full size of the button and sits 6 units above its centre.
  Engine::Text& text = Label(object, labelName, std::move(label), place.size.y * 0.42f,
                             Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 6.0f}, place.size}, kPaper);
  text.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.6f), 3.0f);
  // The label is passed as a handle beside the grey face, so the button can reach both when it is
  // not interactable.
  button.SetDisabledLook(_sprites.Get(kDisabledFace), Engine::GameObject::HandleOf<Engine::Graphic>(text));
  AddPressFeedback(object);
  return button;
}

// Built like TextButton, but with a square picture in place of the label and with no disabled look
// set.
Engine::Button& UiKit::IconButton(Engine::GameObject& parent, std::string name, const std::string& colour,
                                  const std::string& icon, const Place& place, std::function<void()> onClick,
                                  float iconShare) const {
  const std::string iconName = name + "Icon";
  Engine::Image& face = Picture(parent, std::move(name), "button_" + colour, place);
  Engine::GameObject& object = face.Owner();
  Engine::Button& button = object.AddComponent<Engine::Button>();
  button.SetPressedSprite(_sprites.Get("button_" + colour + "_pressed"));
  button.OnClick().Add(std::move(onClick));
  // Taken from the height alone, so a wide button does not stretch its icon: 100 high with the
  // default share of 0.62 gives a square of 62 x 62.
  const float side = place.size.y * iconShare;
  Engine::Image& picture =
      Picture(object, iconName, icon, Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 4.0f}, {side, side}});
  picture.SetPreserveAspect(true);
  // The icon lies over the face, so it must let touches through to the button underneath.
  picture.SetCatchesTouches(false);
  AddPressFeedback(object);
  return button;
}

// The picture itself is the touch surface here, and no pressed sprite is set, so AddPressFeedback
// supplies the reaction to a press.
Engine::Button& UiKit::PictureButton(Engine::GameObject& parent, std::string name, const std::string& sprite,
                                     const Place& place, std::function<void()> onClick) const {
  Engine::Image& picture = Picture(parent, std::move(name), sprite, place);
  picture.SetPreserveAspect(true);
  Engine::GameObject& object = picture.Owner();
  Engine::Button& button = object.AddComponent<Engine::Button>();
  button.OnClick().Add(std::move(onClick));
  AddPressFeedback(object);
  return button;
}

Engine::Text& UiKit::ShadowedLabel(Engine::GameObject& parent, std::string name, std::string text, float fontSize,
                                   const Place& place, Engine::Color color, Engine::Text** shadow) const {
  // The shadow comes first so that it draws under the label.
  Place under = place;
  // The offset grows with the font: at size 100 the copy sits 6 units lower. Only `under` is
  // changed, so the front label keeps the caller's place.
  under.position.y -= fontSize * 0.06f;
  // `name` and `text` are copied for the shadow and moved only into the front label, so this order
  // must stay.
  Engine::Text& back = Label(parent, name + "Under", text, fontSize, under, kShadow);
  Engine::Text& front = Label(parent, std::move(name), std::move(text), fontSize, place, color);
  front.SetOutline(Engine::Color::Hex(0xffffff, 0.9f), fontSize * 0.04f);
  // The two labels are separate objects, so a caller that changes the text later needs this
  // pointer to change the shadow as well.
  if (shadow != nullptr) *shadow = &back;
  return front;
}

}  // namespace Tundrel
