#include "engine/ui/text.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/translation.h"
#include "engine/render/renderer.h"
#include "engine/render/text_direction.h"
#include "engine/scene/camera.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

// Ids start at 1, and the atomic counter keeps them distinct even when texts are created on
// several threads.
std::uint64_t NextTextId() {
  static std::atomic<std::uint64_t> next{0};
  return ++next;
}

int ToPixels(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 1024); }

}  // namespace

Text::Text() : Graphic(false), _id(NextTextId()) {}

Text::Text(std::string text, float fontSize) : Graphic(false), _id(NextTextId()), _text(std::move(text)), _fontSize(fontSize) {}

void Text::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
  _style.horizontal = horizontal;
  _style.vertical = vertical;
}

void Text::SetGradient(Color top, Color bottom) {
  _style.gradient = true;
  _style.gradientTop = top;
  _style.gradientBottom = bottom;
}

void Text::Draw(Renderer& renderer, const DrawContext& context) const {
  const Color color = GetColor() * Tint();
  const float alpha = color.a * context.groupAlpha;
  if (_text.empty() || alpha <= 0.0f || _fontSize <= 0.0f) return;
  const Affine world = Owner().WorldMatrix();
  // Screen pixels per local unit along each axis, taken from a unit square.
  const ScreenQuad unit = MakeScreenQuad(context.camera, world, 0, 0, 1, 1);

  TextDraw draw;
  draw.id = _id;
  draw.text = _text;
  draw.style = _style;
  // Right-to-left languages read from the right: their words start at the right of their box. A
  // number keeps its place, since the layout around it is not mirrored.
  if (Translation::Current().rightToLeft && draw.style.horizontal != HorizontalAlign::Center && HasRightToLeftLetters(_text)) {
    draw.style.horizontal = draw.style.horizontal == HorizontalAlign::Left ? HorizontalAlign::Right : HorizontalAlign::Left;
  }
  draw.color = color.WithAlpha(alpha);
  draw.outlineColor = _outlineColor.WithAlpha(_outlineColor.a * alpha);

  // The font is rendered at its size in pixels without the object's own scale, so scale tweens
  // stretch one rendering instead of making a new one every frame.
  float basePixelsPerUnit = context.camera.PixelsPerUnit();
  const RectTransform* rect = Owner().Rect();
  if (context.isInterface && rect != nullptr) {
    basePixelsPerUnit = context.canvasScale;
    const RectTransform::Rect area = rect->LocalRect();
    draw.box = MakeScreenQuad(context.camera, world, area.x, area.y, area.width, area.height);
    draw.style.wrapWidth = _wrap ? std::max(1, static_cast<int>(area.width * basePixelsPerUnit)) : 0;
    if (!_wrap) draw.style.fitWidth = std::max(1, static_cast<int>(area.width * basePixelsPerUnit));
    draw.style.fitHeight = std::max(1, static_cast<int>(area.height * basePixelsPerUnit));
  } else {
    draw.box = MakeScreenQuad(context.camera, world, 0, 0, 0, 0);
    draw.style.wrapWidth = 0;
  }
  draw.box.angle = unit.angle;
  draw.scale = {unit.width / basePixelsPerUnit, unit.height / basePixelsPerUnit};
  draw.style.pixelSize = ToPixels(_fontSize * basePixelsPerUnit);
  draw.style.outlineWidth = _outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(_outlineWidth * basePixelsPerUnit))) : 0;
  if (draw.scale.x <= 0.0f || draw.scale.y <= 0.0f) return;
  renderer.DrawText(draw);
}

}  // namespace Engine
