// The SDL renderer's backdrop (software only): the screen's bottom draws composed once and kept in a
// texture of the screen's size and format, so a frame or a region begins from a copy of its rows
// instead of drawing them again, and a translucent cover over all of it blends straight from it.
#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <SDL.h>

#include "engine/render/pixel_blend.h"
#include "engine/render/sdl_draw.h"

namespace Engine {

using SdlDraw::ModulationOf;
using SdlDraw::LockedPixels;
using SdlDraw::Snapped;

namespace {

// The pixels of `area` copied row by row between two 32-bit pictures of the same format.
void CopyRows(PixelTarget to, PixelSource from, PixelRect area) {
  area = area.Intersected(PixelRect{0, 0, std::min(to.width, from.width), std::min(to.height, from.height)});
  if (area.Empty()) return;
  const auto bytes = static_cast<std::size_t>(area.w) * 4;
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::memcpy(to.pixels + static_cast<std::ptrdiff_t>(y) * to.pitch + static_cast<std::ptrdiff_t>(area.x) * 4,
                from.pixels + static_cast<std::ptrdiff_t>(y) * from.pitch + static_cast<std::ptrdiff_t>(area.x) * 4, bytes);
  }
}

}  // namespace

bool SdlRenderer::BeginBackdrop(Color clear) {
  // Composed on the screen itself, as every frame is drawn, and then kept: the pixels it restores
  // are exactly those its draws make on screen.
  if (!HoldBackdrop()) return false;
  BeginFrame(clear);
  return true;
}

bool SdlRenderer::KeepScreenAsBackdrop() {
  if (!HoldBackdrop()) return false;
  _partial = false;
  _regions.clear();
  SDL_RenderSetClipRect(_renderer, nullptr);
  EndBackdrop();
  return true;
}

bool SdlRenderer::HoldBackdrop() {
  const SDL_Surface* screen = ScreenSurface();
  if (screen == nullptr) return false;
  Uint32 format = 0;
  int w = 0;
  int h = 0;
  if (_backdrop != nullptr) SDL_QueryTexture(_backdrop, &format, nullptr, &w, &h);
  if (_backdrop == nullptr || format != screen->format->format || w != screen->w || h != screen->h) {
    DropBackdrop();
    // In the screen's own format, restoring it is a plain copy of rows.
    _backdrop = SDL_CreateTexture(_renderer, screen->format->format, SDL_TEXTUREACCESS_STREAMING, screen->w, screen->h);
    if (_backdrop == nullptr) return false;
    SDL_SetTextureBlendMode(_backdrop, SDL_BLENDMODE_NONE);
  }
  return true;
}

void SdlRenderer::EndBackdrop() {
  SDL_RenderFlush(_renderer);
  SDL_Surface* screen = ScreenSurface();
  const LockedPixels backdrop(_backdrop);
  if (screen == nullptr || !backdrop) return;
  CopyRows(backdrop.Target(), PixelSource{static_cast<const std::uint8_t*>(screen->pixels), screen->pitch, screen->w, screen->h},
           PixelRect{0, 0, screen->w, screen->h});
  _backdropOnScreen = true;
}

void SdlRenderer::DrawBackdrop() { CopyBackdrop(nullptr); }

void SdlRenderer::CopyBackdrop(const SDL_Rect* rect) {
  if (_backdrop == nullptr) return;
  PixelTarget screen;
  PixelRect clip;
  Uint32 format = 0;
  const SDL_Surface* surface = ScreenSurface();
  if (surface != nullptr && SDL_QueryTexture(_backdrop, &format, nullptr, nullptr, nullptr) == 0 &&
      format == surface->format->format && ScreenPixels(screen, clip)) {
    // In the screen's format, opaque and unscaled: its rows are copied as they are, several
    // times faster than SDL's blit of the same.
    if (const LockedPixels backdrop(_backdrop); backdrop) {
      CopyRows(screen, backdrop.Source(), rect != nullptr ? clip.Intersected(PixelRect{rect->x, rect->y, rect->w, rect->h}) : clip);
      return;
    }
  }
  SDL_RenderCopy(_renderer, _backdrop, rect, rect);
}

void SdlRenderer::BeginFrameFromBackdrop(Color clear) {
  if (_backdrop == nullptr) {
    BeginFrame(clear);
    return;
  }
  // The backdrop is opaque and the screen's size: copied unblended, it leaves nothing to clear;
  // just composed, it is on screen already. The copy waits for the frame's first draw, which may
  // be a cover over all of it, blended in the same pass.
  _partial = false;
  _regions.clear();
  SDL_RenderSetClipRect(_renderer, nullptr);
  _backdropPending = !std::exchange(_backdropOnScreen, false);
}

bool SdlRenderer::ExtendBackdrop() {
  if (_backdrop == nullptr || ScreenSurface() == nullptr) return false;
  _backdropOnScreen = false;
  _partial = false;
  _regions.clear();
  SDL_RenderSetClipRect(_renderer, nullptr);
  CopyBackdrop(nullptr);
  return true;
}

void SdlRenderer::SettleBackdrop() {
  if (std::exchange(_backdropPending, false)) CopyBackdrop(nullptr);
}

bool SdlRenderer::CoverFromBackdrop(const SpriteDraw& draw) {
  const ScreenQuad& quad = draw.quad;
  if (draw.sprite != nullptr || quad.angle != 0.0f || draw.color.a <= 0.0f || draw.color.a >= 1.0f || _backdrop == nullptr) {
    return false;
  }
  PixelTarget screen;
  PixelRect clip;
  if (!ScreenPixels(screen, clip)) return false;
  const SDL_Rect rect = Snapped(quad.center.x, quad.center.y, quad.width, quad.height);
  const PixelRect whole{0, 0, screen.width, screen.height};
  if (!(clip == whole) || !(PixelRect{rect.x, rect.y, rect.w, rect.h}.Intersected(whole) == whole)) return false;
  const LockedPixels backdrop(_backdrop);
  if (!backdrop || backdrop.Source().width != screen.width || backdrop.Source().height != screen.height) return false;
  BlendColourFrom(screen, backdrop.Source(), ModulationOf(draw.color));
  _backdropPending = false;
  return true;
}

void SdlRenderer::BackdropRegion(PixelRect region) {
  _regions.push_back(region);
  Clip(nullptr);
  const SDL_Rect rect{region.x, region.y, region.w, region.h};
  CopyBackdrop(&rect);
}

void SdlRenderer::DropBackdrop() {
  SettleBackdrop();
  if (_backdrop != nullptr) SDL_DestroyTexture(_backdrop);
  _backdrop = nullptr;
}

}  // namespace Engine
