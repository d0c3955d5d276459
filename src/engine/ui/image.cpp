#include "engine/ui/image.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/scene/camera.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

void Image::SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (_sprite && Owner().Rect() != nullptr) Owner().Rect()->SetSize(_sprite->pixelSize);
}

void Image::Draw(Renderer& renderer, const DrawContext& context) const {
  const RectTransform* rect = Owner().Rect();
  const Color color = GetColor() * Tint();
  const float alpha = color.a * context.groupAlpha;
  if (rect == nullptr || alpha <= 0.0f) return;
  RectTransform::Rect area = rect->LocalRect();
  if (area.width <= 0.0f || area.height <= 0.0f) return;
  if (_preserveAspect && _sprite && _sprite->pixelSize.x > 0 && _sprite->pixelSize.y > 0) {
    // Fit the picture inside the rectangle, centred, keeping its shape.
    const float k = std::min(area.width / _sprite->pixelSize.x, area.height / _sprite->pixelSize.y);
    const float w = _sprite->pixelSize.x * k;
    const float h = _sprite->pixelSize.y * k;
    area = {area.x + 0.5f * (area.width - w), area.y + 0.5f * (area.height - h), w, h};
  }
  SpriteDraw draw;
  draw.sprite = _sprite.get();
  draw.quad = MakeScreenQuad(context.camera, Owner().WorldMatrix(), area.x, area.y, area.width, area.height);
  draw.color = color.WithAlpha(alpha);
  const bool bordered = _sprite && _sprite->border.Any();
  if (_type == Type::Sliced || (_type == Type::Filled && bordered)) {
    // A bordered bar keeps its rounded ends: drawn sliced over the whole rectangle, then cut to
    // the filled part.
    draw.sliced = bordered;
    draw.borderScale = draw.quad.height / area.height;  // one canvas unit per picture pixel
  }
  if (_type == Type::Filled) {
    if (_fillAmount <= 0.0f) return;
    draw.fill = _fillMethod;
    draw.fillAmount = _fillAmount;
    draw.fillFromEnd = _fillFromEnd;
  }
  renderer.DrawSprite(draw);
}

}  // namespace Engine
