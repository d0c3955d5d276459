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
