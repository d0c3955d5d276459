// The SDL renderer's frame: making it for a window or a surface, beginning, ending and presenting a
// frame, freeing what frames stopped using, and dispatching each draw to the picture, slice and text
// paths (sdl_renderer_pictures.cpp, _slices.cpp, _texts.cpp) and to the compositor
// (sdl_renderer_compositor.cpp) or SDL's own copies (sdl_draw.h).
#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/base/log.h"
#include "engine/render/sdl_draw.h"
#include "engine/render/sdl_renderer_entries.h"
#include "engine/render/png_file.h"

namespace Engine {

using SdlDraw::Channel;
using SdlDraw::Rgba8;
using SdlDraw::Tint;
using SdlDraw::Rotate;
using SdlDraw::Snapped;
using SdlDraw::Landing;
using SdlDraw::CopyPart;

namespace {

// Renderings unused for this many frames are freed.
constexpr std::uint64_t kPictureKeepFrames = 600;
constexpr std::uint64_t kTextKeepFrames = 300;
// After a scene change, renderings its first frames did not use are freed this many frames later.
constexpr std::uint64_t kSettleFrames = 30;

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, RendererKind kind, bool vsync,
                                                    std::filesystem::path fontsDir, std::string& error) {
  SDL_Renderer* renderer = nullptr;
  if (kind == RendererKind::Accelerated) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  }
  if (renderer == nullptr) {
    // Without this SDL backs the window surface with a GL texture on Linux, probing GL first.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, window, nullptr, std::move(fontsDir), software));
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForSurface(int width, int height, std::filesystem::path fontsDir,
                                                     std::string& error) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    error = SDL_GetError();
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, surface, std::move(fontsDir), true));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Window* window, SDL_Surface* surface, std::filesystem::path fontsDir,
                         bool software)
    : _renderer(renderer),
      _window(window),
      _surface(surface),
      _fontsDir(std::move(fontsDir)),
      _software(software) {
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
  _pictures.clear();
  _texts.clear();
  _fonts.clear();
  if (_white != nullptr) SDL_DestroyTexture(_white);
  DropBackdrop();
  SDL_DestroyRenderer(_renderer);
  if (_surface != nullptr) SDL_FreeSurface(_surface);
}

std::size_t SdlRenderer::CachedRenderingCount() const {
  std::size_t count = 0;
  for (const auto& [id, list] : _pictures) count += list.size();
  return count;
}

int SdlRenderer::OutputWidth() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return w;
}

int SdlRenderer::OutputHeight() const {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(_renderer, &w, &h);
  return h;
}

void SdlRenderer::BeginFrame(Color clear) {
  _backdropOnScreen = false;
  _backdropPending = false;
  _partial = false;
  _regions.clear();
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b), 255);
  SDL_RenderClear(_renderer);
}

void SdlRenderer::EndFrame(bool present) {
  SettleBackdrop();
  if (_surface != nullptr) {
    SDL_RenderFlush(_renderer);  // the surface holds the frame only once queued commands ran
  } else if (present && _partial && _window != nullptr) {
    // The software renderer draws into the window's surface, which keeps the rest of the frame:
    // only the redrawn regions go to the display.
    SDL_RenderFlush(_renderer);
    _shownRects.clear();
    for (const PixelRect& r : _regions) _shownRects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(_window, _shownRects.data(), static_cast<int>(_shownRects.size()));
  } else if (present) {
    SDL_RenderPresent(_renderer);
  }
  if (_partial) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    _partial = false;
  }
}

void SdlRenderer::FrameRecorded() {
  ++_frame;
  if (_replacedAt && _frame - *_replacedAt >= kSettleFrames) {
    const std::uint64_t since = *_replacedAt;
    _replacedAt.reset();
    FreeUnusedSince(since);
#ifdef __GLIBC__
    // The old scene's objects and renderings were freed in many pieces; give back what they held
    // so the next screen starts from the same footprint, trip after trip.
    malloc_trim(0);
#endif
  }
  if (_frame % 60 == 0) Sweep();
}

void SdlRenderer::ScreenReplaced() { _replacedAt = _frame; }

void SdlRenderer::Sweep() {
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    auto& list = it->second;
    std::erase_if(list, [this](const auto& p) { return _frame - p->lastUsed > kPictureKeepFrames; });
    it = list.empty() ? _pictures.erase(it) : std::next(it);
  }
  std::erase_if(_texts, [this](const auto& entry) { return _frame - entry.second->lastUsed > kTextKeepFrames; });
  std::erase_if(_textPixels, [](const auto& entry) { return entry.second.expired(); });
  CloseFontsUnusedSince(_frame > kTextKeepFrames ? _frame - kTextKeepFrames : 0);
}

void SdlRenderer::Rest() {
  DropBackdrop();
  _aheadFills.clear();
  // Every draw on screen was recorded in the last frame: what that frame did not take belongs to
  // something gone (a closed popup) and goes now, not after seconds of frames that a resting
  // screen does not draw, so popups opened one after another do not pile up their renderings.
  if (_frame > 0) FreeUnusedSince(_frame - 1);
#ifdef __GLIBC__
  // Screen-sized blocks freed back into the heap stay with the process until trimmed.
  malloc_trim(0);
#endif
}

void SdlRenderer::FreeUnusedSince(std::uint64_t since) {
  for (auto it = _pictures.begin(); it != _pictures.end();) {
    std::erase_if(it->second, [since](const auto& p) { return p->lastUsed < since; });
    it = it->second.empty() ? _pictures.erase(it) : std::next(it);
  }
  std::erase_if(_texts, [since](const auto& entry) { return entry.second->lastUsed < since; });
  std::erase_if(_textPixels, [](const auto& entry) { return entry.second.expired(); });
  CloseFontsUnusedSince(since);
}

bool SdlRenderer::SaveScreenshot(const std::filesystem::path& file) {
  SettleBackdrop();
  SDL_RenderFlush(_renderer);
  int result = -1;
  if (_surface != nullptr) {
    result = SavePng(_surface, file) ? 0 : -1;
  } else {
    const int w = OutputWidth();
    const int h = OutputHeight();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot != nullptr && SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0) {
      result = SavePng(shot, file) ? 0 : -1;
    }
    if (shot != nullptr) SDL_FreeSurface(shot);
  }
  if (result != 0) {
    Log::Warning("Screenshot " + file.string() + " could not be written: " + SDL_GetError());
    return false;
  }
  return true;
}

SDL_Texture* SdlRenderer::WhiteTexture() {
  if (_white == nullptr) {
    _white = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const Uint32 pixel = 0xffffffffu;
    SDL_UpdateTexture(_white, nullptr, &pixel, 4);
    SDL_SetTextureBlendMode(_white, SDL_BLENDMODE_BLEND);
  }
  return _white;
}

void SdlRenderer::DrawPlaceholder(const ScreenQuad& quad, Color color) {
  SDL_Texture* white = WhiteTexture();
  const SDL_Rect src{0, 0, 1, 1};
  Tint(white, Color{0.85f, 0.2f, 0.75f, 0.6f * color.a});
  CopyPart(_renderer, white, src, quad, 0, 0, quad.width, quad.height);
  Tint(white, Color{1.0f, 0.85f, 0.95f, 0.6f * color.a});
  CopyPart(_renderer, white, src, quad, 0, 0, quad.width * 0.6f, quad.height * 0.6f);
}

void SdlRenderer::DrawSprite(const SpriteDraw& draw) {
  if (_backdropPending && CoverFromBackdrop(draw)) return;
  SettleBackdrop();
  const ScreenQuad& quad = draw.quad;
  if (quad.width < 0.25f || quad.height < 0.25f || draw.color.a <= 0.0f) return;

  SDL_Texture* texture = nullptr;
  float sx = 1.0f;
  float sy = 1.0f;
  int texW = 1;
  int texH = 1;
  bool plain = false;  // opaque and untinted
  if (draw.sprite == nullptr) {
    texture = WhiteTexture();
  } else {
    const bool sliced = draw.sliced && draw.sprite->border.Any();
    const auto [w, h] = DrawPixels(draw);
    bool opaque = false;
    texture = PictureFor(*draw.sprite, w, h, sx, sy, opaque);
    if (texture == nullptr) {
      DrawPlaceholder(quad, draw.color);
      return;
    }
    // Blending costs most of a software frame; an opaque picture at full opacity needs none.
    SDL_SetTextureBlendMode(texture, opaque && draw.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    plain = opaque && Rgba8(draw.color) == 0xffffffffu;
    if (sliced) {
      if (quad.angle == 0.0f && BlendSlices(texture, texW, texH, sx, sy, draw)) return;
      Tint(texture, draw.color);
      // Slices stretch only along lines of equal colour, where nearest sampling looks the same
      // and costs the software renderer far less than filtering.
      // The mode is read when queued copies run, so the queue is flushed around the change.
      if (_software) {
        SDL_RenderFlush(_renderer);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
      }
      DrawSliced(texture, texW, texH, sx, sy, draw);
      if (_software) {
        SDL_RenderFlush(_renderer);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
      }
      return;
    }
  }

  SDL_Rect src{0, 0, texW, texH};
  float ox = 0, oy = 0, w = quad.width, h = quad.height;
  const float f = std::clamp(draw.fillAmount, 0.0f, 1.0f);
  if (draw.fill == FillMethod::Horizontal && f < 1.0f) {
    if (f <= 0.0f) return;
    w = quad.width * f;
    ox = draw.fillFromEnd ? 0.5f * (quad.width - w) : -0.5f * (quad.width - w);
    src.w = std::max(1, static_cast<int>(std::lround(texW * f)));
    const bool fromRight = draw.fillFromEnd != quad.flipX;
    src.x = fromRight ? texW - src.w : 0;
  } else if (draw.fill == FillMethod::Vertical && f < 1.0f) {
    if (f <= 0.0f) return;
    h = quad.height * f;
    oy = draw.fillFromEnd ? -0.5f * (quad.height - h) : 0.5f * (quad.height - h);  // screen y grows down
    src.h = std::max(1, static_cast<int>(std::lround(texH * f)));
    const bool fromTop = draw.fillFromEnd != quad.flipY;
    src.y = fromTop ? 0 : texH - src.h;
  }
  if (draw.sprite == nullptr && quad.angle == 0.0f) {
    // An upright solid rectangle is a fill: the software renderer blends it in one pass, where
    // stretching a white texture over it would sample that texture for every pixel.
    const SDL_Rect rect = Snapped(quad.center.x + ox, quad.center.y + oy, w, h);
    if (draw.color.a < 1.0f && BlendOnScreen(rect, draw.color)) return;
    SDL_SetRenderDrawBlendMode(_renderer, draw.color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, Channel(draw.color.r), Channel(draw.color.g), Channel(draw.color.b), Channel(draw.color.a));
    SDL_RenderFillRect(_renderer, &rect);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return;
  }
  if (draw.sprite != nullptr) {
    // An opaque untinted picture at its own size is copied row by row, SDL's fastest path;
    // every other picture is blended in one pass.
    const SDL_Rect at = Landing(quad.center.x + ox, quad.center.y + oy, w, h, src.w, src.h);
    const bool copy = plain && quad.angle == 0.0f && !quad.flipX && !quad.flipY && at.w == src.w && at.h == src.h;
    if (!copy) {
      DrawTexture(texture, src, quad, ox, oy, w, h, draw.color);
      return;
    }
  }
  Tint(texture, draw.color);
  CopyPart(_renderer, texture, src, quad, ox, oy, w, h);
}

void SdlRenderer::DrawText(const TextDraw& draw) {
  SettleBackdrop();
  if (draw.text.empty() || draw.color.a <= 0.0f) return;
  TextEntry* entry = TextFor(draw);
  const TextPlace place = Place(draw, entry);
  const float width = place.width;
  const float height = place.height;
  const float ox = place.ox;
  const float oy = place.oy;
  const ScreenQuad& box = draw.box;
  ScreenQuad at = box;
  at.flipX = at.flipY = false;
  if (entry == nullptr) {
    at.width = width;
    at.height = height;
    const SDL_FPoint offset = Rotate(ox, oy, box.angle);
    at.center = {box.center.x + offset.x, box.center.y + offset.y};
    DrawPlaceholder(at, draw.color);
    return;
  }
  if (entry->pixels->outline != nullptr) {
    const SDL_Rect src{0, 0, entry->pixels->outlineWidth, entry->pixels->outlineHeight};
    DrawTexture(entry->pixels->outline, src, at, ox, oy, entry->pixels->outlineWidth * draw.scale.x,
                entry->pixels->outlineHeight * draw.scale.y, draw.outlineColor);
  }
  const SDL_Rect src{0, 0, entry->pixels->fillWidth, entry->pixels->fillHeight};
  DrawTexture(entry->pixels->fill, src, at, ox, oy, width, height, draw.color);
}

bool SdlRenderer::ClipSafe(const SpriteDraw& draw) {
  const ScreenQuad& quad = draw.quad;
  const bool upright = quad.angle == 0.0f && !quad.flipX && !quad.flipY;
  // A solid rectangle (and the placeholder) is one colour however it is cut.
  if (draw.sprite == nullptr || draw.sprite->missing) return upright;
  if (draw.sliced && draw.sprite->border.Any()) {
    // Exact when its cells are blended here; SDL's stretched copies are not.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool opaque = false;
    SDL_Texture* picture = PictureFor(*draw.sprite, static_cast<int>(std::ceil(draw.sprite->pixelSize.x * draw.borderScale)),
                                      static_cast<int>(std::ceil(draw.sprite->pixelSize.y * draw.borderScale)), scaleX, scaleY, opaque);
    if (picture == nullptr) return upright;
    return upright && DrawsDirectly(picture) && ScreenSurface() != nullptr;
  }
  float sx = 1.0f;
  float sy = 1.0f;
  bool opaque = false;
  SDL_Texture* texture = PictureFor(*draw.sprite, static_cast<int>(std::ceil(quad.width)), static_cast<int>(std::ceil(quad.height)),
                                    sx, sy, opaque);
  if (texture == nullptr) return upright;
  if (DrawsDirectly(texture) && ScreenSurface() != nullptr) return true;
  if (!upright || (draw.fill != FillMethod::None && draw.fillAmount < 1.0f)) return false;
  int w = 0;
  int h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  const SDL_Rect dst = Landing(quad.center.x, quad.center.y, quad.width, quad.height, w, h);
  return dst.w == w && dst.h == h;
}

bool SdlRenderer::ClipSafe(const TextDraw& draw) {
  if (_software && ScreenSurface() != nullptr) {
    const TextEntry* entry = TextFor(draw);
    if (entry == nullptr) return draw.box.angle == 0.0f;
    return DrawsDirectly(entry->pixels->fill) && (entry->pixels->outline == nullptr || DrawsDirectly(entry->pixels->outline));
  }
  if (draw.box.angle != 0.0f) return false;
  const TextEntry* entry = TextFor(draw);
  if (entry == nullptr) return true;
  const TextPlace place = Place(draw, entry);
  const float cx = draw.box.center.x + place.ox;
  const float cy = draw.box.center.y + place.oy;
  const SDL_Rect fill = Landing(cx, cy, place.width, place.height, entry->pixels->fillWidth, entry->pixels->fillHeight);
  if (fill.w != entry->pixels->fillWidth || fill.h != entry->pixels->fillHeight) return false;
  if (entry->pixels->outline == nullptr) return true;
  const SDL_Rect outline = Landing(cx, cy, entry->pixels->outlineWidth * draw.scale.x, entry->pixels->outlineHeight * draw.scale.y,
                                   entry->pixels->outlineWidth, entry->pixels->outlineHeight);
  return outline.w == entry->pixels->outlineWidth && outline.h == entry->pixels->outlineHeight;
}

PixelRect SdlRenderer::Bounds(const SpriteDraw& draw) {
  // A picture still on screen but outside the regions drawn stays in use: the rendering this draw
  // takes, not every size the picture was ever drawn at (an advert's large coin, the steps of a
  // popup's spring), which would otherwise live as long as any coin is on screen.
  if (draw.sprite != nullptr && !draw.sprite->missing && draw.sprite->pixelSize.x > 0 && draw.sprite->pixelSize.y > 0) {
    const auto found = _pictures.find(draw.sprite->id);
    if (found != _pictures.end()) {
      const auto [w, h] = DrawPixels(draw);
      if (Picture* picture = Fitting(found->second, *draw.sprite, NeededScale(*draw.sprite, w, h))) {
        picture->lastUsed = _frame;
      }
    }
  }
  return Renderer::Bounds(draw);
}

PixelRect SdlRenderer::Bounds(const TextDraw& draw) {
  if (draw.text.empty() || draw.color.a <= 0.0f) return {};
  const TextEntry* entry = TextFor(draw);
  const TextPlace place = Place(draw, entry);
  float width = place.width;
  float height = place.height;
  if (entry != nullptr && entry->pixels->outline != nullptr) {
    width = std::max(width, entry->pixels->outlineWidth * draw.scale.x);
    height = std::max(height, entry->pixels->outlineHeight * draw.scale.y);
  }
  ScreenQuad at = draw.box;
  const SDL_FPoint offset = Rotate(place.ox, place.oy, draw.box.angle);
  at.center = {draw.box.center.x + offset.x, draw.box.center.y + offset.y};
  return BoundsOf(at, width, height);
}

}  // namespace Engine
