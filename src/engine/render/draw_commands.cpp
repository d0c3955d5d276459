#include "engine/render/draw_commands.h"

#include <cmath>
#include <numbers>

#include "engine/scene/affine.h"
#include "engine/scene/camera.h"

namespace Engine {

ScreenQuad MakeScreenQuad(const Camera& camera, const Affine& world, float left, float bottom, float width,
                          float height) {
  const float ppu = camera.PixelsPerUnit();
  const Vector3 center = world.Apply(Vector3(left + 0.5f * width, bottom + 0.5f * height, 0.0f));
  // The local unit axes on screen (y flipped: screen y grows downwards).
  const Vector2 ux = world.ApplyVector({1, 0});
  const Vector2 uy = world.ApplyVector({0, 1});
  Vector2 sx{ux.x * ppu, -ux.y * ppu};
  const Vector2 sy{uy.x * ppu, -uy.y * ppu};

  ScreenQuad quad;
  quad.center = camera.WorldToScreen(center);
  quad.flipX = world.Determinant() < 0;  // a mirrored map: draw mirrored, turn by the unmirrored axis
  if (quad.flipX) sx = {-sx.x, -sx.y};
  quad.width = std::hypot(sx.x, sx.y) * std::fabs(width);
  quad.height = std::hypot(sy.x, sy.y) * std::fabs(height);
  const float angle = std::atan2(sx.y, sx.x) * 180.0f / std::numbers::pi_v<float>;
  quad.angle = std::fabs(angle) < 1e-4f ? 0.0f : angle;
  return quad;
}

}  // namespace Engine

namespace Engine {

PixelRect BoundsOf(const ScreenQuad& quad, float width, float height) {
  const float r = quad.angle * std::numbers::pi_v<float> / 180.0f;
  const float c = std::fabs(std::cos(r));
  const float s = std::fabs(std::sin(r));
  const float halfW = 0.5f * (width * c + height * s);
  const float halfH = 0.5f * (width * s + height * c);
  // One pixel more on each side covers rounding to whole pixels and linear filtering.
  const int left = static_cast<int>(std::floor(quad.center.x - halfW)) - 1;
  const int top = static_cast<int>(std::floor(quad.center.y - halfH)) - 1;
  const int right = static_cast<int>(std::ceil(quad.center.x + halfW)) + 1;
  const int bottom = static_cast<int>(std::ceil(quad.center.y + halfH)) + 1;
  return {left, top, right - left, bottom - top};
}

}  // namespace Engine
