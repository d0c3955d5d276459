// The SDL renderer's picture cache: renderings of each picture at the sizes it is drawn, rasterised
// from its SVG (or decoded from its PNG), found in the disk cache, or halved from a larger rendering,
// and uploaded as textures the compositor can read.
#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/half_size.h"
#include "engine/render/media_libraries.h"
#include "engine/render/sdl_draw.h"
#include "engine/render/sdl_renderer_entries.h"

namespace Engine {

using SdlDraw::LockedPixels;

namespace {

constexpr int kMaxTextureSide = 4096;

// True when every pixel of the surface is fully opaque.
bool IsOpaque(SDL_Surface* surface) {
  if (surface->format->Amask == 0) return true;
  // Read where it lies when it is in the screen's order already (as the software renderer's
  // pictures are), so a large picture is not copied once more only to be read.
  const bool inPlace = surface->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(surface);
  SDL_Surface* argb = inPlace ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (argb == nullptr) return false;
  bool opaque = true;
  for (int y = 0; y < argb->h && opaque; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      if ((row[x] >> 24) != 0xff) {
        opaque = false;
        break;
      }
    }
  }
  if (!inPlace) SDL_FreeSurface(argb);
  return opaque;
}

}  // namespace

float SdlRenderer::NeededScale(const Sprite& sprite, int widthPx, int heightPx) {
  // In texture pixels per picture pixel.
  const float needed =
      std::max(static_cast<float>(widthPx) / sprite.pixelSize.x, static_cast<float>(heightPx) / sprite.pixelSize.y);
  return std::max(needed, 1.0f / 64.0f);
}

SdlRenderer::Picture* SdlRenderer::Fitting(const std::vector<std::unique_ptr<Picture>>& list, const Sprite& sprite,
                                           float needed, float over) {
  const bool svg = sprite.IsSvg();
  Picture* best = nullptr;
  for (const auto& picture : list) {
    // A PNG has one rendering; an SVG rendering serves from its own size down to 1 / `over` of it.
    const bool fits = !svg || (picture->scale >= needed * 0.999f && picture->scale <= needed * over);
    if (fits && (best == nullptr || picture->scale < best->scale)) best = picture.get();
  }
  return best;
}

std::pair<int, int> SdlRenderer::DrawPixels(const SpriteDraw& draw) {
  // A sliced picture is rendered once at its border scale and cut to any size.
  if (draw.sliced && draw.sprite->border.Any()) {
    return {static_cast<int>(std::ceil(draw.sprite->pixelSize.x * draw.borderScale)),
            static_cast<int>(std::ceil(draw.sprite->pixelSize.y * draw.borderScale))};
  }
  return {static_cast<int>(std::ceil(draw.quad.width)), static_cast<int>(std::ceil(draw.quad.height))};
}

SDL_Texture* SdlRenderer::PictureFor(const Sprite& sprite, int widthPx, int heightPx, float& scaleX, float& scaleY,
                                      bool& opaque) {
  Picture* best = Rendering(sprite, widthPx, heightPx, false, true);
  if (best == nullptr || best->texture == nullptr) return nullptr;
  best->lastDrawn = _frame;
  opaque = best->opaque;
  scaleX = static_cast<float>(best->width) / sprite.pixelSize.x;
  scaleY = static_cast<float>(best->height) / sprite.pixelSize.y;
  return best->texture;
}

SdlRenderer::Picture* SdlRenderer::Rendering(const Sprite& sprite, int widthPx, int heightPx, bool exact, bool fromFile) {
  if (sprite.missing || sprite.pixelSize.x <= 0 || sprite.pixelSize.y <= 0) return nullptr;
  auto& list = _pictures[sprite.id];
  const float needed = NeededScale(sprite, widthPx, heightPx);
  Picture* best = Fitting(list, sprite, needed, exact ? kWarmOver : 2.0f);
  // Drawn in the last frame at a size none serves now: a scale tween, which takes renderings of a
  // few size steps. A picture appearing at a new size is made at exactly that size, for its rest.
  const bool moving = !exact && std::any_of(list.begin(), list.end(), [this](const auto& p) {
    return p->lastDrawn != kNeverDrawn && p->lastDrawn + 1 >= _frame;
  });
  if (best == nullptr && !exact && sprite.IsSvg()) {
    best = Halved(list, needed);
    if (best != nullptr && !moving) {
      // Halved for now, so this frame reads no file; the exact one is made when there is time.
      SpriteDraw rest;
      rest.sprite = &sprite;
      rest.quad.width = static_cast<float>(widthPx);
      rest.quad.height = static_cast<float>(heightPx);
      _warmUps.Add(WarmUp::Picture(rest));
    }
  }
  if (best == nullptr) best = Rasterised(list, sprite, needed, exact || !moving, fromFile);
  if (best == nullptr) {
    if (list.empty()) _pictures.erase(sprite.id);
    return nullptr;
  }
  best->lastUsed = _frame;
  return best;
}

SdlRenderer::Picture* SdlRenderer::Halved(std::vector<std::unique_ptr<Picture>>& list, float needed) {
  // Only the software renderer's textures can be read back without a copy kept beside them.
  Picture* source = nullptr;
  for (const auto& picture : list) {
    if (DrawsDirectly(picture->texture) && picture->scale > needed * 2.0f &&
        (source == nullptr || picture->scale < source->scale)) {
      source = picture.get();
    }
  }
  if (source == nullptr) return nullptr;
  int halvings = 0;
  int w = source->width;
  int h = source->height;
  float scale = source->scale;
  while (scale * 0.5f >= needed * 0.999f && w > 1 && h > 1) {
    scale *= 0.5f;
    w = (w + 1) / 2;
    h = (h + 1) / 2;
    ++halvings;
  }
  if (halvings == 0) return nullptr;
  const LockedPixels pixels(source->texture);
  if (!pixels) return nullptr;
  // Halved step by step: each step is the mean of 2 x 2 pixels, as a rasteriser's coverage would be.
  // The first reads the rendering where it lies.
  const std::uint8_t* read = pixels.Source().pixels;
  int fromPitch = pixels.Source().pitch;
  int fromW = source->width;
  int fromH = source->height;
  std::vector<std::uint8_t> from;
  std::vector<std::uint8_t> to;
  for (int i = 0; i < halvings; ++i) {
    const int toW = (fromW + 1) / 2;
    const int toH = (fromH + 1) / 2;
    to.resize(static_cast<std::size_t>(toW) * static_cast<std::size_t>(toH) * 4);
    HalfSize(read, fromPitch, fromW, fromH, to.data(), toW * 4);
    std::swap(from, to);
    read = from.data();
    fromW = toW;
    fromH = toH;
    fromPitch = toW * 4;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(from.data(), fromW, fromH, 32, fromPitch, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  auto picture = std::make_unique<Picture>();
  picture->scale = scale;
  picture->opaque = source->opaque;
  Upload(*picture, surface);
  SDL_FreeSurface(surface);
  if (picture->texture == nullptr) return nullptr;
  ++_halvedCount;
  list.push_back(std::move(picture));
  return list.back().get();
}

SdlRenderer::Picture* SdlRenderer::Rasterised(std::vector<std::unique_ptr<Picture>>& list, const Sprite& sprite, float needed,
                                              bool exact, bool fromFile) {
  auto picture = std::make_unique<Picture>();
  SDL_Surface* surface = nullptr;
  std::optional<std::uint64_t> storeAs;  // the cache key a new rendering is kept under
  if (sprite.IsSvg()) {
    // A first rendering, and one made ahead, is made at exactly the size asked for, so a picture
    // at rest blits unscaled; later ones (a scale tween outgrowing what exists) round the scale up
    // to a step of a quarter octave, so a tween makes a few renderings, not one per frame.
    float bucket = exact ? needed : std::exp2(std::ceil(std::log2(needed) * 4.0f) / 4.0f);
    const float largest = std::max(sprite.pixelSize.x, sprite.pixelSize.y);
    bucket = std::min(bucket, static_cast<float>(kMaxTextureSide) / largest);
    const int w = std::max(1, static_cast<int>(std::lround(sprite.pixelSize.x * bucket)));
    const int h = std::max(1, static_cast<int>(std::lround(sprite.pixelSize.y * bucket)));
    // Every rendering made from the file is kept on disk, so the next run finds any size it drew.
    // Each kind of renderer keeps its own copy: the software one in the screen's channel order.
    const bool keep = sprite.contentHash != 0 && _cache.Enabled();
    const std::uint64_t size = (static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint32_t>(h);
    const std::uint64_t key = keep ? Hash64(&sprite.contentHash, sizeof sprite.contentHash, _software ? ~size : size) : 0;
    if (keep && _software) {
      // Read from the cache straight into the texture it is drawn from: a full-screen picture
      // would otherwise be read into a surface, scanned for its alpha and copied once more.
      if (SDL_Texture* texture = CachedTexture(key, w, h, picture->opaque)) {
        picture->scale = bucket;
        picture->width = w;
        picture->height = h;
        picture->texture = texture;
        list.push_back(std::move(picture));
        return list.back().get();
      }
    }
    if (keep) {
      surface = _cache.Find(key);
      if (surface != nullptr && (surface->w != w || surface->h != h)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
      }
    }
    if (surface == nullptr && !fromFile) return nullptr;
    if (surface == nullptr) {
      std::string error;
      const ImageLibrary* image = ImageLibrary::Open(error);
      if (image == nullptr) SDL_SetError("%s", error.c_str());
      if (SDL_RWops* rw = image != nullptr ? SDL_RWFromFile(sprite.file.string().c_str(), "rb") : nullptr) {
        surface = image->loadSizedSvg(rw, w, h);
        SDL_RWclose(rw);
      }
      if (surface != nullptr) ++_rasterCount;
      if (keep) storeAs = key;
    }
    picture->scale = bucket;
  } else {
    if (!fromFile) return nullptr;
    std::string error;
    const ImageLibrary* image = ImageLibrary::Open(error);
    if (image == nullptr) SDL_SetError("%s", error.c_str());
    surface = image != nullptr ? image->load(sprite.file.string().c_str()) : nullptr;
    if (surface != nullptr) ++_rasterCount;
    picture->scale = 1.0f;
  }
  if (surface != nullptr && _software && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    // The software renderer copies a picture in the screen's channel order as it is, and
    // blends it on its fast path; in any other order every pixel is converted on the way.
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
      SDL_FreeSurface(surface);
      surface = converted;
    }
  }
  // Kept as it is drawn, so a start that finds it has nothing to convert.
  if (storeAs && surface != nullptr) _cache.Store(*storeAs, surface);
  if (surface != nullptr) {
    picture->opaque = IsOpaque(surface);
    Upload(*picture, surface);
    SDL_FreeSurface(surface);
  }
  if (picture->texture == nullptr) {
    const std::string file = sprite.file.string();
    if (std::find(_reported.begin(), _reported.end(), file) == _reported.end()) {
      _reported.push_back(file);
      Log::Warning("Picture " + file + " can not be drawn (" + SDL_GetError() + "); a placeholder is drawn instead.");
    }
  }
  list.push_back(std::move(picture));
  return list.back().get();
}

void SdlRenderer::Upload(Picture& picture, SDL_Surface* surface) {
  picture.width = surface->w;
  picture.height = surface->h;
  picture.texture = MakeTexture(surface);
  if (picture.texture != nullptr) SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
}

SDL_Texture* SdlRenderer::CachedTexture(std::uint64_t key, int w, int h, bool& opaque) {
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (texture == nullptr) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  bool found = false;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    found = _cache.FindInto(key, w, h, SDL_PIXELFORMAT_ARGB8888, pixels, pitch, &opaque);
    SDL_UnlockTexture(texture);
  }
  if (!found) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_Texture* SdlRenderer::MakeTexture(SDL_Surface* surface) {
  SDL_Texture* texture = nullptr;
  if (_software && surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
    // A streaming texture of the software renderer is its pixels, which a smaller rendering can
    // be halved from and a draw blended from; it costs nothing beside them.
    texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    if (texture != nullptr && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
      SDL_DestroyTexture(texture);
      texture = nullptr;
    }
  }
  if (texture == nullptr) texture = SDL_CreateTextureFromSurface(_renderer, surface);
  if (texture != nullptr) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

}  // namespace Engine
