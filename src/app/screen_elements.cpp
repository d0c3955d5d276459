/*
 * Lists what is drawn on the canvases below an object by walking its tree depth first. Walk
 * carries two things down the tree, whether a canvas has been met and the product of the group
 * opacities so far, and appends one entry per object that passes its checks. Parents are written
 * before their children, which gives the drawing order.
 */
#include "app/screen_elements.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Tundrel {

namespace {

// Pixels are written with two decimals: enough for layout checks, short enough to read.
double Rounded(float value) { return std::round(static_cast<double>(value) * 100.0) / 100.0; }

// `underCanvas` and `alpha` are passed by value, so what one object changes reaches its own
// children and not its siblings.
void Walk(const Engine::GameObject& object, const Engine::Camera& camera, bool underCanvas, float alpha,
          nlohmann::ordered_json& out) {
  // Leaving here skips the children too, since nothing below an inactive object is active in the
  // hierarchy.
  if (!object.ActiveInHierarchy()) return;
  const Engine::Graphic* graphic = nullptr;
  const Engine::Text* label = nullptr;
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (dynamic_cast<const Engine::Canvas*>(component.get()) != nullptr) underCanvas = true;
    if (const auto* group = dynamic_cast<const Engine::CanvasGroup*>(component.get())) alpha *= group->Alpha();
    if (const auto* drawn = dynamic_cast<const Engine::Graphic*>(component.get()); drawn != nullptr && graphic == nullptr)
      graphic = drawn;
    if (const auto* text = dynamic_cast<const Engine::Text*>(component.get()); text != nullptr && label == nullptr)
      label = text;
  }
  const Engine::RectTransform* rect = object.Rect();
  // Tested after the component loop, so a group listed behind the graphic still counts. With group
  // opacities 0.5 and 0.5 and a graphic at 0.8, the result is 0.2 and the element is listed.
  if (underCanvas && rect != nullptr && graphic != nullptr && alpha * graphic->Opacity() > 0.0f) {
    const Engine::RectTransform::Rect local = rect->LocalRect();
    // Starting from infinities lets the first corner set all four bounds.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (float fx : {0.0f, 1.0f}) {
      for (float fy : {0.0f, 1.0f}) {
        const Engine::Vector2 corner = camera.WorldToScreen(
            object.LocalToWorld({local.x + local.width * fx, local.y + local.height * fy, 0.0f}));
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
      }
    }
    // A corner that projects to no finite pixel would give numbers JSON cannot hold, so the
    // element is left out.
    if (std::isfinite(minX) && std::isfinite(minY) && std::isfinite(maxX) && std::isfinite(maxY)) {
      nlohmann::ordered_json element;
      element["name"] = object.Name();
      element["x"] = Rounded(minX);
      element["y"] = Rounded(minY);
      element["width"] = Rounded(maxX - minX);
      element["height"] = Rounded(maxY - minY);
      if (label != nullptr) element["text"] = label->GetText();
      out.push_back(std::move(element));
    }
  }
  // Children are visited even when this object drew nothing itself, as with a plain container.
  for (const auto& child : object.Children()) Walk(*child, camera, underCanvas, alpha, out);
}

}  // namespace

nlohmann::ordered_json ShownElements(const Engine::GameObject& root, const Engine::Camera& camera) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  Walk(root, camera, false, 1.0f, out);
  return out;
}

}  // namespace Tundrel
