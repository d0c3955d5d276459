/*
 * Turns a centre and size in fractional pixels into an SDL copy: upright, unflipped parts land on
 * whole pixels, while turned or mirrored ones keep their fractional place.
 */
#include "engine/render/sdl_draw.h"

#include <numbers>

namespace Engine::SdlDraw {

// With y down, a positive angle turns clockwise, as SDL's does: (1, 0) at 90 degrees becomes about
// (0, 1).
SDL_FPoint Rotate(float x, float y, float degrees) {
  if (degrees == 0.0f) return {x, y};
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {x * c - y * s, x * s + y * c};
}

namespace {

SDL_RendererFlip Flip(const ScreenQuad& quad) {
  int flip = SDL_FLIP_NONE;
  if (quad.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (quad.flipY) flip |= SDL_FLIP_VERTICAL;
  return static_cast<SDL_RendererFlip>(flip);
}

}  // namespace

SDL_Rect Snapped(float centerX, float centerY, float width, float height) {
  const int left = static_cast<int>(std::lround(centerX - 0.5f * width));
  const int top = static_cast<int>(std::lround(centerY - 0.5f * height));
  // The size is the difference of two rounded edges, so neighbours meet: spans 0 to 10.4 and 10.4
  // to 20.8 become 0 to 10 and 10 to 21.
  return SDL_Rect{left, top, static_cast<int>(std::lround(centerX - 0.5f * width + width)) - left,
                  static_cast<int>(std::lround(centerY - 0.5f * height + height)) - top};
}

SDL_Rect Landing(float centerX, float centerY, float width, float height, int srcW, int srcH) {
  // Both axes must be within the pixel, otherwise both are stretched.
  if (std::fabs(width - static_cast<float>(srcW)) < 1.0f && std::fabs(height - static_cast<float>(srcH)) < 1.0f) {
    return SDL_Rect{static_cast<int>(std::lround(centerX - 0.5f * static_cast<float>(srcW))),
                    static_cast<int>(std::lround(centerY - 0.5f * static_cast<float>(srcH))), srcW, srcH};
  }
  return Snapped(centerX, centerY, width, height);
}


void CopyPart(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const ScreenQuad& quad, float ox,
              float oy, float width, float height) {
  const SDL_FPoint offset = Rotate(ox, oy, quad.angle);
  const SDL_FRect dst{quad.center.x + offset.x - 0.5f * width, quad.center.y + offset.y - 0.5f * height, width, height};
  if (quad.angle == 0.0f && !quad.flipX && !quad.flipY) {
    // Upright copies land on whole pixels, so neighbouring pictures meet without gaps.
    const SDL_Rect at = Landing(quad.center.x + offset.x, quad.center.y + offset.y, width, height, src.w, src.h);
    SDL_RenderCopy(renderer, texture, &src, &at);
  } else {
    // The null centre turns the part about its own middle, which the rotated offset has already
    // carried around the quad's centre. Flipping mirrors only the part's pixels, so callers choose
    // src and offset to match.
    SDL_RenderCopyExF(renderer, texture, &src, &dst, quad.angle, nullptr, Flip(quad));
  }
}


}  // namespace Engine::SdlDraw
