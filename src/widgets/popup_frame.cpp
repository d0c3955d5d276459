/*
 * Builds the hidden skeleton of a dialog and makes loose copies of pictures for flights. The frame
 * is put together back to front, with the root first, then the cover and then the panel, and the
 * returned references point at objects the canvas's tree holds.
 */
#include "widgets/popup_frame.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "widgets/ui_kit.h"

namespace Tundrel {

namespace {
// Far beyond the canvas, so the cover hides every screen shape.
constexpr float kCoverSize = 6000.0f;
}  // namespace

PopupFrame BuildPopupFrame(Engine::GameObject& canvas, const UiKit& kit, std::string name, Engine::Vector2 panelSize,
                           bool panelCard) {
  Engine::GameObject& root = kit.Group(canvas, name, Place{});
  root.Rect()->Stretch();
  Engine::GameObject& coverObject = kit.Group(root, name + "Cover", Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kCoverSize, kCoverSize}});
  Engine::Image& cover = coverObject.AddComponent<Engine::Image>();
  // The cover starts fully transparent, so a fade-in has nothing to reset before the first
  // opening.
  cover.SetColor(Engine::Color::Clear());
  const Place panelPlace{{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize};
  // The panel is added after the cover so that it lies over it; both are children of the root and
  // are hidden with it.
  Engine::GameObject& panel = panelCard ? kit.Picture(root, name + "Panel", "panel_popup", panelPlace).Owner()
                                        : kit.Group(root, name + "Panel", panelPlace);
  root.SetActive(false);
  return PopupFrame{root, cover, panel};
}

Engine::Image& CopyPicture(const Engine::Image& source, Engine::GameObject& parent, std::string name) {
  Engine::GameObject& object = parent.AddChild(std::move(name));
  const Engine::RectTransform* from = source.Owner().Rect();
  // A source without a rect leaves the copy at its default size.
  if (from != nullptr) object.Rect()->SetSizeDelta(from->Size());
  Engine::Image& copy = object.AddComponent<Engine::Image>(source.GetSprite());
  copy.SetPreserveAspect(source.PreserveAspect());
  // A copy in flight must not take touches meant for what lies beneath it.
  copy.SetCatchesTouches(false);
  object.SetPosition(source.Owner().Position());
  object.SetRotation(0.0f);
  return copy;
}

}  // namespace Tundrel
