// The SDL renderer's software compositor: pictures, texts and solids blended straight into the
// software screen's pixels by pixel_blend, scaled, turned and tinted in one pass, each pixel the same
// however a draw is clipped; what it cannot read goes through SDL (sdl_draw.h).
#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include "engine/render/pixel_blend.h"
#include "engine/render/sdl_draw.h"

namespace Engine {

using SdlDraw::Tint;
using SdlDraw::ModulationOf;
using SdlDraw::LockedPixels;
using SdlDraw::Rotate;
using SdlDraw::Landing;
using SdlDraw::CopyPart;

SDL_Surface* SdlRenderer::ScreenSurface() const {
  if (!_software) return nullptr;
  SDL_Surface* screen = _surface != nullptr ? _surface : (_window != nullptr ? SDL_GetWindowSurface(_window) : nullptr);
  if (screen == nullptr || SDL_MUSTLOCK(screen) || screen->format->BytesPerPixel != 4 || screen->format->Rmask != 0x00ff0000u ||
      screen->format->Gmask != 0x0000ff00u || screen->format->Bmask != 0x000000ffu) {
    return nullptr;
  }
  return screen;
}

bool SdlRenderer::ScreenPixels(PixelTarget& target, PixelRect& clip) {
  if (!_software) return false;
  // What was queued lies under the draw; running it also takes up a window surface made anew
  // after a resize.
  SDL_RenderFlush(_renderer);
  SDL_Surface* screen = ScreenSurface();
  if (screen == nullptr) return false;
  target = PixelTarget{static_cast<std::uint8_t*>(screen->pixels), screen->pitch, screen->w, screen->h};
  SDL_Rect rect{0, 0, screen->w, screen->h};
  if (SDL_RenderIsClipEnabled(_renderer)) SDL_RenderGetClipRect(_renderer, &rect);
  clip = PixelRect{rect.x, rect.y, rect.w, rect.h}.Intersected(PixelRect{0, 0, screen->w, screen->h});
  return true;
}

bool SdlRenderer::DrawsDirectly(SDL_Texture* texture) {
  if (!_software || texture == nullptr) return false;
  Uint32 format = 0;
  int access = 0;
  return SDL_QueryTexture(texture, &format, &access, nullptr, nullptr) == 0 && access == SDL_TEXTUREACCESS_STREAMING &&
         format == SDL_PIXELFORMAT_ARGB8888;
}

void SdlRenderer::DrawTexture(SDL_Texture* texture, const SDL_Rect& src, const ScreenQuad& quad, float ox, float oy,
                              float width, float height, Color color) {
  PixelTarget screen;
  PixelRect clip;
  if (DrawsDirectly(texture) && ScreenPixels(screen, clip)) {
    if (const LockedPixels pixels(texture); pixels) {
      const PixelRect part{src.x, src.y, src.w, src.h};
      const SDL_FPoint offset = Rotate(ox, oy, quad.angle);
      const float cx = quad.center.x + offset.x;
      const float cy = quad.center.y + offset.y;
      if (quad.angle == 0.0f) {
        const SDL_Rect at = Landing(cx, cy, width, height, src.w, src.h);
        BlendUpright(screen, clip, pixels.Source(), part, PixelRect{at.x, at.y, at.w, at.h}, ModulationOf(color), quad.flipX,
                     quad.flipY);
      } else {
        BlendTurned(screen, clip, pixels.Source(), part, cx, cy, width, height, quad.angle, quad.flipX, quad.flipY,
                    ModulationOf(color));
      }
      return;
    }
  }
  Tint(texture, color);
  CopyPart(_renderer, texture, src, quad, ox, oy, width, height);
}

bool SdlRenderer::BlendOnScreen(SDL_Rect rect, Color color) {
  PixelTarget screen;
  PixelRect clip;
  if (!ScreenPixels(screen, clip)) return false;
  BlendColour(screen, PixelRect{rect.x, rect.y, rect.w, rect.h}.Intersected(clip), ModulationOf(color));
  return true;
}

}  // namespace Engine
