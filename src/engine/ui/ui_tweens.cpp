/*
 * Builds tweens that each drive one interface property. The fades and anchor moves pass a getter
 * and a setter to FloatTween, while DoCount makes a whole-number tween of its own. Both reach the
 * component through a handle checked at each use, so a step that comes after the component is gone
 * writes nothing.
 */
#include "engine/ui/ui_tweens.h"

#include <cmath>

#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Engine {

namespace {

// A one-component tween of a component property, reached through a checked handle.
template <class T, class Get, class Set>
TweenPtr FloatTween(T& component, float to, float duration, Get get, Set set) {
  Handle<T> handle = GameObject::HandleOf(component);
  // Just the first of the four slots carries the value. The start is read through the getter,
  // which gives 0 if the component no longer exists.
  TweenPtr tween = Tween::Make(
      handle.Life(), [handle, get] { return TweenValue{handle.Get() != nullptr ? get(*handle.Get()) : 0.0f, 0, 0, 0}; },
      [handle, set](const TweenValue& v) {
        if (T* c = handle.Get()) set(*c, v[0]);
      },
      TweenValue{to, 0, 0, 0}, 1, duration);
  tween->Play();
  return tween;
}

}  // namespace

TweenPtr DoFade(Graphic& graphic, float alpha, float duration) {
  return FloatTween(graphic, alpha, duration, [](const Graphic& g) { return g.Opacity(); },
                    [](Graphic& g, float v) { g.SetOpacity(v); });
}

TweenPtr DoFade(CanvasGroup& group, float alpha, float duration) {
  return FloatTween(group, alpha, duration, [](const CanvasGroup& g) { return g.Alpha(); },
                    [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

// Writes x alone, so it can run beside DoAnchorPosY on the same rectangle without either undoing
// the other.
TweenPtr DoAnchorPosX(RectTransform& rect, float to, float duration) {
  return FloatTween(rect, to, duration, [](const RectTransform& r) { return r.AnchoredPosition().x; },
                    [](RectTransform& r, float v) { r.SetAnchoredX(v); });
}

TweenPtr DoAnchorPosY(RectTransform& rect, float to, float duration) {
  return FloatTween(rect, to, duration, [](const RectTransform& r) { return r.AnchoredPosition().y; },
                    [](RectTransform& r, float v) { r.SetAnchoredY(v); });
}

TweenPtr DoCount(Text& text, int from, int to, float duration, std::function<std::string(int)> format) {
  Handle<Text> handle = GameObject::HandleOf(text);
  // Calling an empty std::function throws, so the default has to be in place before the lambda
  // below copies format.
  if (!format) format = [](int value) { return std::to_string(value); };
  TweenPtr tween = Tween::MakeCount(handle.Life(), from, to, duration, [handle, format](int value) {
    if (Text* t = handle.Get()) t->SetText(format(value));
  });
  tween->Play();
  return tween;
}

}  // namespace Engine
