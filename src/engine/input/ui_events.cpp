/*
 * Finds the interface object under a screen point and delivers presses, drags, releases and clicks
 * to its pointer handlers. Step picks a target when the pointer goes down and remembers it in
 * _pressed; later drags and the release go to that object wherever the pointer is by then.
 */
#include "engine/input/ui_events.h"

#include <vector>

#include "engine/input/input.h"
#include "engine/scene/camera.h"
#include "engine/scene/drawable.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// Disabled handlers do not count, so a press climbs past an object whose handlers are all
// disabled.
bool HasHandler(const GameObject& object) {
  for (const auto& component : object.Components()) {
    if (component->Enabled() && dynamic_cast<const PointerHandler*>(component.get()) != nullptr) return true;
  }
  return false;
}

template <class Fn>
void ForEachHandler(GameObject& object, Fn fn) {
  // Collected first: a handler may add components to its object. Runs only on presses, so the
  // small list costs nothing while the pointer rests.
  std::vector<PointerHandler*> handlers;
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (auto* handler = dynamic_cast<PointerHandler*>(component.get())) handlers.push_back(handler);
  }
  for (PointerHandler* handler : handlers) fn(*handler);
}

}  // namespace

GameObject* UiEvents::HitTest(Vector2 screen) {
  const Camera* camera = _scenes.MainCamera();
  if (camera == nullptr) return nullptr;
  const Vector2 world = camera->ScreenToWorld(screen);
  // The draw list is rebuilt on every call, so the answer follows the scene as it is now, at the
  // cost of a full build per query.
  _list.Build(_scenes);
  const auto& items = _list.Items();
  // Later items are drawn on top, so walking backwards makes the first match the topmost one.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->isInterface || !it->blocksTouches) continue;
    const auto* graphic = dynamic_cast<const Graphic*>(it->drawable);
    if (graphic == nullptr || !graphic->CatchesTouches()) continue;
    const GameObject& object = graphic->Owner();
    if (object.Rect() != nullptr && object.Rect()->ContainsWorldPoint(world)) return &const_cast<GameObject&>(object);
  }
  return nullptr;
}

GameObject* UiEvents::HandlerObjectAt(Vector2 screen) {
  // A label inside a button usually catches the touch without a handler of its own; climbing the
  // parents hands the press to the button.
  for (GameObject* object = HitTest(screen); object != nullptr; object = object->Parent()) {
    if (HasHandler(*object)) return object;
  }
  return nullptr;
}

void UiEvents::Step() {
  const PointerState& pointer = _input.Pointer();
  const Camera* camera = _scenes.MainCamera();
  if (camera == nullptr) return;
  const PointerEvent event{pointer.position, camera->ScreenToWorld(pointer.position)};
  if (pointer.down) {
    GameObject* target = HandlerObjectAt(pointer.position);
    // Kept as a handle because the object may be destroyed before the release. A press that hits
    // no handler stores an empty one, dropping any earlier target.
    _pressed = target != nullptr ? target->Handle() : ObjectHandle();
    if (target != nullptr) ForEachHandler(*target, [&](PointerHandler& h) { h.OnPointerDown(event); });
  }
  if (pointer.moved) {  // also in the frame of the release, so the last stretch of a drag counts
    if (GameObject* pressed = _pressed.Get()) ForEachHandler(*pressed, [&](PointerHandler& h) { h.OnDrag(event); });
  }
  if (pointer.up || pointer.canceled) {
    GameObject* pressed = _pressed.Get();
    // Cleared before the handlers run, so PressedObject already returns nullptr inside OnPointerUp
    // and OnPointerClick.
    _pressed = {};
    if (pressed == nullptr) return;
    ForEachHandler(*pressed, [&](PointerHandler& h) { h.OnPointerUp(event); });
    // Checked after OnPointerUp, which may have hidden the object or covered it. Sliding off
    // before the release, or a canceled touch, gives the release call but no click.
    if (pointer.up && pressed->ActiveInHierarchy() && HandlerObjectAt(pointer.position) == pressed) {
      ForEachHandler(*pressed, [&](PointerHandler& h) { h.OnPointerClick(event); });
    }
  }
}

}  // namespace Engine
