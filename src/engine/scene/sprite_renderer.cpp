/*
 * Turns the sprite's world size, its owner's world matrix and the camera into one screen quad for
 * the renderer.
 */
#include "engine/scene/sprite_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/camera.h"

namespace Engine {

Vector2 SpriteRenderer::Size() const {
  if (_hasSize || !_sprite) return _size;
  return _sprite->WorldSize();
}

void SpriteRenderer::Draw(Renderer& renderer, const DrawContext& context) const {
  const Vector2 size = Size();
  const float alpha = _color.a * context.groupAlpha;
  if (alpha <= 0.0f || size.x == 0.0f || size.y == 0.0f) return;
  SpriteDraw draw;
  draw.sprite = _sprite.get();
  draw.quad = MakeScreenQuad(context.camera, Owner().WorldMatrix(), -0.5f * size.x, -0.5f * size.y, size.x, size.y);
  // The quad may arrive already flipped, and two flips cancel each other out.
  draw.quad.flipX = draw.quad.flipX != _flipX;
  draw.quad.flipY = _flipY;
  draw.color = _color.WithAlpha(alpha);
  if (_sliced && _sprite && _sprite->border.Any()) {
    // A size of 2 units drawn 200 pixels high, at 50 picture pixels per unit, gives 200 / 2 / 50 =
    // 2.
    draw.sliced = true;
    // Screen pixels per world unit of this object, then per picture pixel.
    draw.borderScale = draw.quad.height / size.y / _sprite->pixelsPerUnit;
  }
  renderer.DrawSprite(draw);
}

}  // namespace Engine
