#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class CanvasGroup;
class Graphic;
class RectTransform;
class Text;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// Tweens of interface properties, targeting the element's object and played at once (see
// object_tweens.h for the rules they share).
TweenPtr DoFade(Graphic& graphic, float alpha, float duration);  // images and texts
TweenPtr DoFade(CanvasGroup& group, float alpha, float duration);
TweenPtr DoAnchorPosX(RectTransform& rect, float to, float duration);
TweenPtr DoAnchorPosY(RectTransform& rect, float to, float duration);
// Counts a whole number from `from` to `to` into the text, formatted by `format` (decimal digits
// by default; pass FormatN0 for grouped digits). The text shows `from` as soon as it starts.
TweenPtr DoCount(Text& text, int from, int to, float duration,
                 std::function<std::string(int)> format = nullptr);

}  // namespace Engine
