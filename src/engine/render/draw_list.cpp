/*
 * Flattens the scene hierarchies into one sorted list and plays it into a renderer. Build walks
 * the current scene and then the persistent one, Walk passes canvas and group state down by value,
 * and Draw hands that state to each drawable. DrawFrame ties the steps together between BeginFrame
 * and EndFrame, rebuilding the list before drawing from it.
 */
#include "engine/render/draw_list.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/camera.h"
#include "engine/scene/drawable.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"

namespace Engine {

void DrawList::Build(SceneManager& scenes) {
  _items.clear();
  _next = 0;
  Walk(scenes.Current().Root(), 0, 1.0f, false, 1.0f, true, true);
  Walk(scenes.Persistent().Root(), 0, 1.0f, false, 1.0f, true, true);
  std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
    // std::sort is not stable, so the unique index settles equal orders and keeps them from
    // swapping between frames.
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
}

void DrawList::Walk(const GameObject& object, int canvasOrder, float canvasScale, bool underCanvas, float alpha,
                    bool blocks, bool interactable) {
  // An inactive object ends the walk here, so its children are not visited either.
  if (!object.ActiveInHierarchy()) return;
  // One cast tells a drawable (most components); the rest may be layers and groups, which apply
  // to this object's drawables whatever their place among the components.
  constexpr std::size_t kFew = 8;
  const Drawable* drawables[kFew];
  std::size_t count = 0;
  bool more = false;
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) {
      if (count < kFew) {
        drawables[count++] = drawable;
      } else {
        // A ninth drawable does not fit; the flag makes the second pass below collect them all
        // again in component order.
        more = true;
      }
    } else if (const auto* canvas = dynamic_cast<const Canvas*>(component.get())) {
      // The outermost canvas fixes the scale for everything below it; a nested one can change only
      // the order, and only when it overrides sorting.
      if (!underCanvas) {
        underCanvas = true;
        canvasOrder = canvas->SortingOrder();
        canvasScale = canvas->ScaleFactor();
      } else if (canvas->OverrideSorting()) {
        canvasOrder = canvas->SortingOrder();
      }
    } else if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) {
      // Groups multiply: 0.5 inside 0.5 leaves 0.25 for the drawables here and below.
      alpha *= group->Alpha();
      blocks = blocks && group->BlocksTouches();
      interactable = interactable && group->Interactable();
    }
  }
  // An object without a rect keeps its drawables' own sorting orders even under a canvas.
  const bool isInterface = underCanvas && object.Rect() != nullptr;
  const auto add = [&](const Drawable* drawable) {
    DrawItem item;
    item.drawable = drawable;
    item.order = isInterface ? canvasOrder : drawable->SortingOrder();
    item.index = _next++;
    item.groupAlpha = alpha;
    item.canvasScale = canvasScale;
    item.isInterface = isInterface;
    item.blocksTouches = blocks;
    item.interactable = interactable;
    _items.push_back(item);
  };
  if (!more) {
    for (std::size_t i = 0; i < count; ++i) add(drawables[i]);
  } else {
    for (const auto& component : object.Components()) {
      if (!component->Enabled()) continue;
      if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) add(drawable);
    }
  }
  // Children come after this object's own items, so at equal order they draw over their parent.
  for (const auto& child : object.Children()) Walk(*child, canvasOrder, canvasScale, underCanvas, alpha, blocks, interactable);
}

void DrawList::Draw(Renderer& renderer, const Camera& camera) const {
  for (const DrawItem& item : _items) {
    // Transparent items are skipped here rather than in Build, so Items still lists them.
    if (item.groupAlpha <= 0.0f) continue;
    const DrawContext context{camera, item.groupAlpha, item.canvasScale, item.isInterface};
    renderer.BeginSource(item.drawable);
    item.drawable->Draw(renderer, context);
  }
}

void DrawFrame(SceneManager& scenes, Renderer& renderer, DrawList& scratch, bool present) {
  const Camera* camera = scenes.MainCamera();
  renderer.BeginFrame(camera != nullptr ? camera->BackgroundColor() : Color::Black());
  if (camera != nullptr) {
    scratch.Build(scenes);
    scratch.Draw(renderer, *camera);
  }
  renderer.EndFrame(present);
}

}  // namespace Engine
