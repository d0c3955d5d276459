// The SDL renderer's sliced pictures: nine cells cut from one rendering, corners at their border size,
// edges and centre stretched, on whole pixels; blended by the compositor when upright and readable,
// copied through SDL otherwise, and clipped to a bar's fill.
#include "engine/render/sdl_renderer.h"

#include <array>
#include <cmath>

#include <SDL.h>

#include "engine/render/pixel_blend.h"
#include "engine/render/sdl_draw.h"

namespace Engine {

using SdlDraw::ModulationOf;
using SdlDraw::LockedPixels;

SdlRenderer::SliceGeometry SdlRenderer::SlicesOf(int texW, int texH, float scaleX, float scaleY, const SpriteDraw& draw,
                                                const ScreenQuad& quad) {
  const SpriteBorder& border = draw.sprite->border;
  // Screen sizes of the borders, shrunk together when the quad is smaller than both borders.
  float left = border.left * draw.borderScale;
  float right = border.right * draw.borderScale;
  float top = border.top * draw.borderScale;
  float bottom = border.bottom * draw.borderScale;
  if (left + right > quad.width) {
    const float k = quad.width / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > quad.height) {
    const float k = quad.height / (top + bottom);
    top *= k;
    bottom *= k;
  }
  SliceGeometry g;
  g.srcX = {0, static_cast<int>(std::lround(border.left * scaleX)), texW - static_cast<int>(std::lround(border.right * scaleX)), texW};
  g.srcY = {0, static_cast<int>(std::lround(border.top * scaleY)), texH - static_cast<int>(std::lround(border.bottom * scaleY)), texH};
  g.dstX = {0, left, quad.width - right, quad.width};
  g.dstY = {0, top, quad.height - bottom, quad.height};
  g.originX = quad.center.x - 0.5f * quad.width;
  g.originY = quad.center.y - 0.5f * quad.height;
  // Upright, every cell lands on a rectangle of whole pixels, its sides taken from one shared list
  // of rounded edges, so each cell ends exactly where its neighbour begins. (A float rectangle
  // would not do: the software renderer truncates its position and its width apart, and a width a
  // hair under a whole number leaves a one-pixel gap.)
  for (std::size_t i = 0; i < 4; ++i) {
    g.edgeX[i] = static_cast<int>(std::lround(g.originX + g.dstX[i]));
    g.edgeY[i] = static_cast<int>(std::lround(g.originY + g.dstY[i]));
  }
  return g;
}

// Draws the nine cells of a sliced picture over `quad`: corners at their border size, edges and
// centre stretched.
void SdlRenderer::DrawSlices(SDL_Texture* texture, int texW, int texH, float scaleX, float scaleY,
                             const SpriteDraw& draw, const ScreenQuad& quad) {
  const SliceGeometry g = SlicesOf(texW, texH, scaleX, scaleY, draw, quad);
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t col = 0; col < 3; ++col) {
      const SDL_Rect src{g.srcX[col], g.srcY[row], g.srcX[col + 1] - g.srcX[col], g.srcY[row + 1] - g.srcY[row]};
      if (src.w <= 0 || src.h <= 0) continue;
      if (quad.angle == 0.0f) {
        const SDL_Rect dst{g.edgeX[col], g.edgeY[row], g.edgeX[col + 1] - g.edgeX[col], g.edgeY[row + 1] - g.edgeY[row]};
        if (dst.w > 0 && dst.h > 0) SDL_RenderCopy(_renderer, texture, &src, &dst);
        continue;
      }
      const float w = g.dstX[col + 1] - g.dstX[col];
      const float h = g.dstY[row + 1] - g.dstY[row];
      if (w <= 0.0f || h <= 0.0f) continue;
      const SDL_FRect dst{g.originX + g.dstX[col], g.originY + g.dstY[row], w, h};
      const SDL_FPoint pivot{quad.center.x - dst.x, quad.center.y - dst.y};
      SDL_RenderCopyExF(_renderer, texture, &src, &dst, quad.angle, &pivot, SDL_FLIP_NONE);
    }
  }
}

bool SdlRenderer::SlicedBar(const SpriteDraw& draw, PixelRect& bar) {
  bar = {};
  const ScreenQuad& quad = draw.quad;
  if (draw.fill == FillMethod::None || draw.fillAmount >= 1.0f || quad.angle != 0.0f) return true;
  // Bars drawn sliced: show the filled part of the upright quad.
  const float f = std::clamp(draw.fillAmount, 0.0f, 1.0f);
  SDL_Rect area{static_cast<int>(std::lround(quad.center.x - 0.5f * quad.width)),
                static_cast<int>(std::lround(quad.center.y - 0.5f * quad.height)), static_cast<int>(std::lround(quad.width)),
                static_cast<int>(std::lround(quad.height))};
  if (draw.fill == FillMethod::Horizontal) {
    const int w = static_cast<int>(std::lround(quad.width * f));
    if (draw.fillFromEnd) area.x += area.w - w;
    area.w = w;
  } else {
    const int h = static_cast<int>(std::lround(quad.height * f));
    if (!draw.fillFromEnd) area.y += area.h - h;
    area.h = h;
  }
  bar = PixelRect{area.x, area.y, area.w, area.h};
  return !bar.Empty();
}

bool SdlRenderer::ClipToSlicedBar(const SpriteDraw& draw, bool& clipped) {
  clipped = false;
  PixelRect bar;
  if (!SlicedBar(draw, bar)) return false;
  if (bar == PixelRect{}) return true;
  if (!Clip(&bar)) {
    Clip(nullptr);
    return false;
  }
  clipped = true;
  return true;
}

void SdlRenderer::DrawSliced(SDL_Texture* texture, int texW, int texH, float scaleX, float scaleY,
                             const SpriteDraw& draw) {
  bool clip = false;
  if (!ClipToSlicedBar(draw, clip)) return;
  DrawSlices(texture, texW, texH, scaleX, scaleY, draw, draw.quad);
  if (clip) Clip(nullptr);
}

bool SdlRenderer::BlendSlices(SDL_Texture* picture, int texW, int texH, float scaleX, float scaleY, const SpriteDraw& draw) {
  PixelTarget screen;
  PixelRect clip;
  if (!DrawsDirectly(picture) || !ScreenPixels(screen, clip)) return false;
  PixelRect bar;
  if (!SlicedBar(draw, bar)) return true;
  if (!(bar == PixelRect{})) clip = clip.Intersected(bar);
  if (clip.Empty()) return true;
  const LockedPixels pixels(picture);
  if (!pixels) return false;
  const PixelSource source = pixels.Source();
  const Modulation tint = ModulationOf(draw.color);
  const SliceGeometry g = SlicesOf(texW, texH, scaleX, scaleY, draw, draw.quad);
  for (std::size_t row = 0; row < 3; ++row) {
    for (std::size_t col = 0; col < 3; ++col) {
      const PixelRect src{g.srcX[col], g.srcY[row], g.srcX[col + 1] - g.srcX[col], g.srcY[row + 1] - g.srcY[row]};
      const PixelRect dst{g.edgeX[col], g.edgeY[row], g.edgeX[col + 1] - g.edgeX[col], g.edgeY[row + 1] - g.edgeY[row]};
      BlendStretched(screen, clip, source, src, dst, tint);
    }
  }
  return true;
}

}  // namespace Engine
