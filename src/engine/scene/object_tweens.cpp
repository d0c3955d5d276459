/*
 * Builds tweens that animate the position, scale, rotation or opacity of scene objects and starts
 * them at once. Each one pairs a getter and a setter that go through a checked handle with an end
 * value, and is tied to the lifetime of the object. The position and scale variants share two
 * builders and differ only in the member functions they pass in.
 */
#include "engine/scene/object_tweens.h"

#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/sprite_renderer.h"

namespace Engine {

namespace {

// Every helper captures a checked handle, never the bare object: a tween outliving its target is
// killed by the manager, and the handle keeps the getter and setter safe until then.
TweenPtr Play(TweenPtr tween) {
  // Returns the same tween, so callers can go on configuring it after it has been started.
  tween->Play();
  return tween;
}

// The get and set pointers choose the property and its space. Once the object is gone the getter
// yields zeros and the setter does nothing.
TweenPtr Vector3Tween(GameObject& object, Vector3 to, float duration, Vector3 (GameObject::*get)() const,
                      void (GameObject::*set)(Vector3)) {
  ObjectHandle handle = object.Handle();
  return Play(Tween::Make(
      handle.Life(),
      [handle, get] {
        const Vector3 v = handle.Get() != nullptr ? (handle.Get()->*get)() : Vector3{};
        return TweenValue{v.x, v.y, v.z, 0};
      },
      [handle, set](const TweenValue& v) {
        if (GameObject* o = handle.Get()) (o->*set)(Vector3(v[0], v[1], v[2]));
      },
      TweenValue{to.x, to.y, to.z, 0}, 3, duration));
}

// One axis (0 = x, 1 = y) of a position, leaving the others where they are at each step.
TweenPtr AxisTween(GameObject& object, int axis, float to, float duration, Vector3 (GameObject::*get)() const,
                   void (GameObject::*set)(Vector3)) {
  ObjectHandle handle = object.Handle();
  return Play(Tween::Make(
      handle.Life(),
      [handle, get, axis] {
        const Vector3 v = handle.Get() != nullptr ? (handle.Get()->*get)() : Vector3{};
        return TweenValue{axis == 0 ? v.x : v.y, 0, 0, 0};
      },
      [handle, get, set, axis](const TweenValue& v) {
        GameObject* o = handle.Get();
        if (o == nullptr) return;
        // The whole position is read again at each step, so other changes survive: if y moves from
        // 3 to 4 while x is tweened, the next step writes the new x with y 4. This also lets an x
        // and a y tween run side by side.
        Vector3 p = (o->*get)();
        (axis == 0 ? p.x : p.y) = v[0];
        (o->*set)(p);
      },
      TweenValue{to, 0, 0, 0}, 1, duration));
}

}  // namespace

TweenPtr DoMove(GameObject& object, Vector3 to, float duration) {
  // SetPosition converts through the parent at each step, so the object heads for the same world
  // point even while its parent moves.
  return Vector3Tween(object, to, duration, &GameObject::Position, &GameObject::SetPosition);
}
TweenPtr DoMoveX(GameObject& object, float to, float duration) {
  return AxisTween(object, 0, to, duration, &GameObject::Position, &GameObject::SetPosition);
}
TweenPtr DoMoveY(GameObject& object, float to, float duration) {
  return AxisTween(object, 1, to, duration, &GameObject::Position, &GameObject::SetPosition);
}
TweenPtr DoLocalMove(GameObject& object, Vector3 to, float duration) {
  // The target is in the parent's space, so the object is carried along with a moving parent. For
  // a rectangle inside another, the setter turns it into an anchored position.
  return Vector3Tween(object, to, duration, &GameObject::LocalPosition, &GameObject::SetLocalPosition);
}
TweenPtr DoLocalMoveX(GameObject& object, float to, float duration) {
  return AxisTween(object, 0, to, duration, &GameObject::LocalPosition, &GameObject::SetLocalPosition);
}
TweenPtr DoLocalMoveY(GameObject& object, float to, float duration) {
  return AxisTween(object, 1, to, duration, &GameObject::LocalPosition, &GameObject::SetLocalPosition);
}

TweenPtr DoScale(GameObject& object, Vector3 to, float duration) {
  // The pointer's type picks the Vector3 overload of SetLocalScale, not the uniform one.
  void (GameObject::*set)(Vector3) = &GameObject::SetLocalScale;
  return Vector3Tween(object, to, duration, &GameObject::LocalScale, set);
}
TweenPtr DoScale(GameObject& object, float uniform, float duration) {
  return DoScale(object, Vector3::Uniform(uniform), duration);
}

// Works on the plain number of degrees without taking the shorter way round: from 350 to 10 it
// turns back through 340 degrees, not forward by 20.
TweenPtr DoRotateZ(GameObject& object, float degrees, float duration) {
  ObjectHandle handle = object.Handle();
  return Play(Tween::Make(
      handle.Life(),
      [handle] { return TweenValue{handle.Get() != nullptr ? handle.Get()->LocalRotation() : 0.0f, 0, 0, 0}; },
      [handle](const TweenValue& v) {
        if (GameObject* o = handle.Get()) o->SetLocalRotation(v[0]);
      },
      TweenValue{degrees, 0, 0, 0}, 1, duration));
}

TweenPtr DoFade(SpriteRenderer& sprite, float alpha, float duration) {
  // A component's handle carries its owner's lifetime, so killing the tweens of the object also
  // ends this fade.
  Handle<SpriteRenderer> handle = GameObject::HandleOf(sprite);
  return Play(Tween::Make(
      handle.Life(),
      [handle] { return TweenValue{handle.Get() != nullptr ? handle.Get()->Opacity() : 0.0f, 0, 0, 0}; },
      [handle](const TweenValue& v) {
        if (SpriteRenderer* s = handle.Get()) s->SetOpacity(v[0]);
      },
      TweenValue{alpha, 0, 0, 0}, 1, duration));
}

}  // namespace Engine
