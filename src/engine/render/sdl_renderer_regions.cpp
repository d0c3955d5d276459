// The SDL renderer's partial frames: the regions a frame redraws, each cleared in turn, limiting
// every draw while it is drawn; EndFrame shows only them.
#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include "engine/render/sdl_draw.h"

namespace Engine {

using SdlDraw::Channel;

void SdlRenderer::BeginPartialFrame() {
  _backdropOnScreen = false;
  _backdropPending = false;
  _partial = true;
  _regions.clear();
}

void SdlRenderer::ClearRegion(Color clear, PixelRect region) {
  _regions.push_back(region);
  Clip(nullptr);
  const SDL_Rect rect{region.x, region.y, region.w, region.h};
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
  SDL_RenderFillRect(_renderer, &rect);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::Clip(const PixelRect* area) {
  PixelRect clip;
  if (_partial && !_regions.empty()) {
    clip = area != nullptr ? _regions.back().Intersected(*area) : _regions.back();
  } else if (area != nullptr) {
    clip = *area;
  } else {
    SDL_RenderSetClipRect(_renderer, nullptr);
    return true;
  }
  if (clip.Empty()) return false;
  const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
  SDL_RenderSetClipRect(_renderer, &rect);
  return true;
}

}  // namespace Engine
