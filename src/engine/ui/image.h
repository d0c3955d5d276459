#pragma once

#include "engine/render/draw_commands.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Engine {

// An interface picture filling its object's rectangle: simple (stretched, or keeping the picture's
// proportions), sliced (nine-slice borders at one canvas unit per picture pixel), or filled (a bar:
// only FillAmount of the rectangle is drawn along the fill axis; a picture with borders is drawn
// sliced and cut, so its rounded ends keep their shape). With no sprite it draws a solid
// rectangle in its colour (a dimming cover). Catches touches by default.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };

  Image() : Graphic(true) {}
  explicit Image(SpritePtr sprite) : Graphic(true), _sprite(std::move(sprite)) {}

  const SpritePtr& GetSprite() const { return _sprite; }
  void SetSprite(SpritePtr sprite) { _sprite = std::move(sprite); }
  Type GetType() const { return _type; }
  void SetType(Type type) { _type = type; }
  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool on) { _preserveAspect = on; }
  FillMethod GetFillMethod() const { return _fillMethod; }
  void SetFillMethod(FillMethod method) { _fillMethod = method; }
  float FillAmount() const { return _fillAmount; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);
  bool FillFromEnd() const { return _fillFromEnd; }
  void SetFillFromEnd(bool on) { _fillFromEnd = on; }
  // Sizes the rectangle to the picture's natural size (one canvas unit per picture pixel).
  void SetNativeSize();

  void Draw(Renderer& renderer, const DrawContext& context) const override;

 private:
  SpritePtr _sprite;
  Type _type = Type::Simple;
  bool _preserveAspect = false;
  FillMethod _fillMethod = FillMethod::Horizontal;
  float _fillAmount = 1.0f;
  bool _fillFromEnd = false;
};

}  // namespace Engine
