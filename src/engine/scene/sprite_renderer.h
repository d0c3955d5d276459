#pragma once

#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/drawable.h"

namespace Engine {

// Draws a picture in the world, centred on its object, at the picture's natural world size (or
// the size set, in world units) times the object's scale, tinted by a colour whose alpha is the
// opacity. Sliced drawing stretches a nine-slice picture to the set size keeping its borders.
// With no sprite it draws a solid rectangle of the set size (a placeholder or a plain cover).
class SpriteRenderer : public Drawable {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpritePtr sprite) : _sprite(std::move(sprite)) {}

  const SpritePtr& GetSprite() const { return _sprite; }
  void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float Opacity() const { return _color.a; }
  void SetOpacity(float alpha) { _color.a = alpha; }
  bool FlipX() const { return _flipX; }
  bool FlipY() const { return _flipY; }
  void SetFlip(bool x, bool y) { _flipX = x; _flipY = y; }
  // The drawn size in world units at scale 1: the set size, else the sprite's natural size.
  Vector2 Size() const;
  void SetSize(Vector2 worldSize) { _size = worldSize; _hasSize = true; }
  void ClearSize() { _hasSize = false; }
  bool Sliced() const { return _sliced; }
  void SetSliced(bool sliced) { _sliced = sliced; }

  void Draw(Renderer& renderer, const DrawContext& context) const override;

 private:
  SpritePtr _sprite;
  Color _color = Color::White();
  Vector2 _size{1, 1};
  bool _hasSize = false;
  bool _flipX = false;
  bool _flipY = false;
  bool _sliced = false;
};

}  // namespace Engine
