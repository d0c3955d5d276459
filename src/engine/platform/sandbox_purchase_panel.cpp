/*
 * Builds the sandbox purchase dialog in code and passes the player's choice to a callback. Open
 * creates a root object with a canvas, a shade and a card, then fills the card with texts, a coin
 * picture and two buttons through small placing helpers. Both buttons lead to Answer, one with
 * true and the other with false. Answer acts on its first call alone: it destroys the panel's
 * object and then runs the callback.
 */
#include "engine/platform/sandbox_purchase_panel.h"

#include "engine/base/translation.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

constexpr Color kShade = Color::Hex(0x140d24, 0.82f);
constexpr Color kInk = Color::Hex(0x3b2a3f);
constexpr Color kMuted = Color::Hex(0x7a5c85);
constexpr Color kPaper = Color::Hex(0xffffff);

GameObject& Place(GameObject& parent, std::string name, Vector2 position, Vector2 size) {
  GameObject& object = parent.AddChild(std::move(name));
  RectTransform& rect = *object.Rect();
  // Anchored to the parent's centre, so the positions passed in are offsets from the middle of the
  // parent.
  rect.SetAnchor({0.5f, 0.5f});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return object;
}

Image& Picture(GameObject& parent, std::string name, SpritePtr sprite, Vector2 position, Vector2 size) {
  GameObject& object = Place(parent, std::move(name), position, size);
  // Read before the sprite is moved into the Image on the next line. The sprite must not be null.
  const bool sliced = sprite->border.Any();
  Image& image = object.AddComponent<Image>(std::move(sprite));
  if (sliced) image.SetType(Image::Type::Sliced);
  return image;
}

Text& Label(GameObject& parent, std::string name, std::string text, float size, Vector2 position, Color color) {
  // The box grows with the type: size 74 gives a height of 118.4. The width of 780 stays inside
  // the card's 900.
  GameObject& object = Place(parent, std::move(name), position, {780.0f, size * 1.6f});
  Text& label = object.AddComponent<Text>(std::move(text), size);
  label.SetColor(color);
  return label;
}

void AnswerButton(GameObject& card, SpriteLibrary& sprites, std::string name, const std::string& colour,
                  std::string caption, Vector2 position, const Handle<SandboxPurchasePanel>& panel,
                  bool approved) {
  // The name is copied, not moved, because the label below builds its own name from it.
  Image& face = Picture(card, name, sprites.Get("button_" + colour), position, {340.0f, 150.0f});
  Button& button = face.Owner().AddComponent<Button>();
  button.SetPressedSprite(sprites.Get("button_" + colour + "_pressed"));
  button.SetCancel(!approved);
  // The click holds a handle, not a reference, so a press that comes after the panel is gone finds
  // null and does nothing.
  button.OnClick().Add([panel, approved] {
    if (SandboxPurchasePanel* target = panel.Get()) target->Answer(approved);
  });
  Text& label = Label(face.Owner(), name + "Label", std::move(caption), 60.0f, {0.0f, 6.0f}, kPaper);
  label.SetOutline(Color::Hex(0x3b2a3f, 0.6f), 3.0f);
}

}  // namespace

SandboxPurchasePanel& SandboxPurchasePanel::Open(SceneManager& scenes, SpriteLibrary& sprites,
                                                 const std::string& title, int coins,
                                                 const std::string& price, Answered onAnswer) {
  GameObject& root = scenes.Persistent().CreateObject(kObjectName);
  root.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
  root.Rect()->Stretch();
  // Far larger than the canvas, so it shades any screen shape and catches every touch.
  Place(root, "sandboxShade", {0.0f, 0.0f}, {6000.0f, 6000.0f}).AddComponent<Image>().SetColor(kShade);
  // Added before the buttons are built, since they need a handle to this component.
  SandboxPurchasePanel& panel = root.AddComponent<SandboxPurchasePanel>(std::move(onAnswer));

  Image& card = Picture(root, "sandboxCard", sprites.Get("panel_popup"), {0.0f, 0.0f}, {900.0f, 920.0f});
  GameObject& cardObject = card.Owner();
  Label(cardObject, "sandboxTitle", Engine::Tr("Confirm purchase"), 74.0f, {0.0f, 340.0f}, kInk);
  Picture(cardObject, "sandboxCoin", sprites.Get("coin"), {0.0f, 150.0f}, {200.0f, 200.0f});
  Label(cardObject, "sandboxProduct", FormatText(TrN("{0} coin", "{0} coins", coins), {std::to_string(coins)}), 66.0f, {0.0f, -10.0f}, kInk);
  // TRANSLATORS: a coin pack's name and its price in the store's currency, "Bag of coins - $4.99".
  const std::string named = title.empty() ? price : FormatText(Tr("{0} - {1}"), {Tr(title), price});
  Label(cardObject, "sandboxPrice", named, 46.0f, {0.0f, -95.0f}, kMuted);
  Label(cardObject, "sandboxNotice", Engine::Tr("Sandbox store: nothing is charged"), 40.0f, {0.0f, -170.0f}, kMuted);
  const Handle<SandboxPurchasePanel> self = GameObject::HandleOf(panel);
  // The buttons are 340 wide and centred at -190 and 190, so they span -360 to -20 and 20 to 360,
  // with a gap of 40.
  AnswerButton(cardObject, sprites, "buttonSandboxDecline", "grey", Engine::Tr("Cancel"), {-190.0f, -320.0f}, self, false);
  AnswerButton(cardObject, sprites, "buttonSandboxApprove", "green", Engine::Tr("Buy"), {190.0f, -320.0f}, self, true);
  return panel;
}

void SandboxPurchasePanel::Answer(bool approved) {
  if (_answered) return;
  // Set before the callback runs, so a second press in the same frame, or a call from inside the
  // callback, returns above.
  _answered = true;
  Owner().Destroy();
  // Moved out first: the answer may open the next panel.
  Answered onAnswer = std::move(_onAnswer);
  // Calling an empty std::function would throw, so a panel opened without a callback just closes.
  if (onAnswer) onAnswer(approved);
}

}  // namespace Engine
