#pragma once

namespace Engine {

// The standard easing curves a tween can follow.
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

// The ease of every tween that is not given one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for a linear progress t. t is clamped to [0, 1] and the ends are exact (0 and
// 1), so a tween lands on its target whatever the curve; the back curves overshoot in between.
float EaseValue(Ease ease, float t);

}  // namespace Engine
