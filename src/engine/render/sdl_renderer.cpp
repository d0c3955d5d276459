#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/half_size.h"
#include "engine/render/pixel_blend.h"
#include "engine/render/png_file.h"

namespace Engine {

namespace {

// Renderings unused for this many frames are freed.
constexpr std::uint64_t kPictureKeepFrames = 600;
constexpr std::uint64_t kTextKeepFrames = 300;
// After a scene change, renderings its first frames did not use are freed this many frames later.
constexpr std::uint64_t kSettleFrames = 30;
constexpr int kMaxTextureSide = 4096;
// Fills rendered ahead and waiting for their outline; more means warm-ups asked for texts that
// are not drawn, and they are dropped.
constexpr std::size_t kMaxAheadFills = 8;
// A picture made ahead is made at the size asked for unless one at most this much larger exists:
// at rest it blits unscaled, the fast and sharp way.
constexpr float kWarmOver = 1.05f;
constexpr std::uint64_t kNeverDrawn = ~std::uint64_t{0};
// How glyphs are fitted to the pixel grid; part of a text rendering's cache key.
constexpr int kGlyphHinting = TTF_HINTING_NONE;

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The colour as the renderer applies it, 8 bits a channel, RGBA from the high byte down.
std::uint32_t Rgba8(Color c) {
  return static_cast<std::uint32_t>(Channel(c.r)) << 24 | static_cast<std::uint32_t>(Channel(c.g)) << 16 |
         static_cast<std::uint32_t>(Channel(c.b)) << 8 | Channel(c.a);
}

void Tint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

Modulation ModulationOf(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// A streaming texture's pixels, locked while this lives. The software renderer's lock is the
// texture's own memory: nothing is copied either way. Empty when the texture cannot be locked.
class LockedPixels {
 public:
  explicit LockedPixels(SDL_Texture* texture) {
    void* pixels = nullptr;
    int pitch = 0;
    int w = 0;
    int h = 0;
    if (texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 &&
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      _texture = texture;
      _pixels = static_cast<std::uint8_t*>(pixels);
      _pitch = pitch;
      _width = w;
      _height = h;
    }
  }
  ~LockedPixels() {
    if (_texture != nullptr) SDL_UnlockTexture(_texture);
  }
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;

  explicit operator bool() const { return _texture != nullptr; }
  PixelSource Source() const { return {_pixels, _pitch, _width, _height}; }
  PixelTarget Target() const { return {_pixels, _pitch, _width, _height}; }

 private:
  SDL_Texture* _texture = nullptr;
  std::uint8_t* _pixels = nullptr;
  int _pitch = 0;
  int _width = 0;
  int _height = 0;
};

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

// Rotates an offset given in the quad's own (unrotated, y down) frame by the quad's angle.
SDL_FPoint Rotate(float x, float y, float degrees) {
  if (degrees == 0.0f) return {x, y};
  const float r = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {x * c - y * s, x * s + y * c};
}

SDL_RendererFlip Flip(const ScreenQuad& quad) {
  int flip = SDL_FLIP_NONE;
  if (quad.flipX) flip |= SDL_FLIP_HORIZONTAL;
  if (quad.flipY) flip |= SDL_FLIP_VERTICAL;
  return static_cast<SDL_RendererFlip>(flip);
}

// The whole pixels an upright copy of that size centred at (x, y) lands on, as CopyPart snaps it.
SDL_Rect Snapped(float centerX, float centerY, float width, float height) {
  const int left = static_cast<int>(std::lround(centerX - 0.5f * width));
  const int top = static_cast<int>(std::lround(centerY - 0.5f * height));
  return SDL_Rect{left, top, static_cast<int>(std::lround(centerX - 0.5f * width + width)) - left,
                  static_cast<int>(std::lround(centerY - 0.5f * height + height)) - top};
}

// Where an upright copy of a src × srcH source centred at (x, y) lands. A source within a pixel
// of the size asked for keeps its own size: it was rasterised for that quad, whose edges round one
// way or the other with its position, and an unscaled blit is far cheaper in software and exact
// when clipped. Any other source is stretched over the whole pixels of the quad.
SDL_Rect Landing(float centerX, float centerY, float width, float height, int srcW, int srcH) {
  if (std::fabs(width - static_cast<float>(srcW)) < 1.0f && std::fabs(height - static_cast<float>(srcH)) < 1.0f) {
    return SDL_Rect{static_cast<int>(std::lround(centerX - 0.5f * static_cast<float>(srcW))),
                    static_cast<int>(std::lround(centerY - 0.5f * static_cast<float>(srcH))), srcW, srcH};
  }
  return Snapped(centerX, centerY, width, height);
}

// Draws the src part of a texture into the part of `quad` that is `offset` from its centre (in the
// quad's frame) and `width` × `height` in size, turned with the quad.
void CopyPart(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const ScreenQuad& quad, float ox,
              float oy, float width, float height) {
  const SDL_FPoint offset = Rotate(ox, oy, quad.angle);
  const SDL_FRect dst{quad.center.x + offset.x - 0.5f * width, quad.center.y + offset.y - 0.5f * height, width, height};
  if (quad.angle == 0.0f && !quad.flipX && !quad.flipY) {
    // Upright copies land on whole pixels, so neighbouring pictures meet without gaps.
    const SDL_Rect at = Landing(quad.center.x + offset.x, quad.center.y + offset.y, width, height, src.w, src.h);
    SDL_RenderCopy(renderer, texture, &src, &at);
  } else {
    SDL_RenderCopyExF(renderer, texture, &src, &dst, quad.angle, nullptr, Flip(quad));
  }
}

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

struct SdlRenderer::Picture {
  SDL_Texture* texture = nullptr;  // null: rasterising failed at this size, do not retry
  int width = 0;
  int height = 0;
  float scale = 1.0f;  // texture pixels per picture pixel
  bool opaque = false;  // every pixel fully opaque: drawn without blending when not faded
  std::uint64_t lastUsed = 0;
  std::uint64_t lastDrawn = kNeverDrawn;  // by a frame, not a warm-up

  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
};

// A text's white renderings, shared by every text of the same string and look (the floating
// scores of one pop all show one number), so each is rendered through the font once.
struct SdlRenderer::TextPixels {
  std::string text;
  TextStyle style;
  SDL_Texture* fill = nullptr;
  SDL_Texture* outline = nullptr;
  int fillWidth = 0;
  int fillHeight = 0;
  int outlineWidth = 0;
  int outlineHeight = 0;

  TextPixels() = default;
  TextPixels(const TextPixels&) = delete;
  TextPixels& operator=(const TextPixels&) = delete;
  ~TextPixels() {
    if (fill != nullptr) SDL_DestroyTexture(fill);
    if (outline != nullptr) SDL_DestroyTexture(outline);
  }
};

struct SdlRenderer::TextEntry {
  std::string text;
  TextStyle style;
  std::shared_ptr<const TextPixels> pixels;  // null until rendered, or when rendering failed
  std::uint64_t lastUsed = 0;
};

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

void SdlRenderer::DropBackdrop() {
  SettleBackdrop();
  if (_backdrop != nullptr) SDL_DestroyTexture(_backdrop);
  _backdrop = nullptr;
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

void SdlRenderer::CloseFontsUnusedSince(std::uint64_t since) {
  // A kept text may change at any moment (a score); its size stays open so that costs no reopening.
  for (const auto& [id, entry] : _texts) {
    for (const int outline : {0, entry->style.outlineWidth}) {
      auto it = _fonts.find(FontKeyOf(entry->style.face, entry->style.pixelSize, outline));
      if (it != _fonts.end()) it->second.lastUsed = std::max(it->second.lastUsed, entry->lastUsed);
    }
  }
  std::erase_if(_fonts, [since](const auto& entry) { return entry.second.lastUsed < since; });
}

std::uint32_t SdlRenderer::FontKeyOf(FontFace face, int pixelSize, int outline) {
  return (static_cast<std::uint32_t>(face) << 24) | (static_cast<std::uint32_t>(outline & 0xff) << 16) |
         static_cast<std::uint32_t>(pixelSize & 0xffff);
}

void SdlRenderer::FontCloser::operator()(TTF_Font* font) const { TTF_CloseFont(font); }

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
    if (keep) {
      surface = _cache.Find(key);
      if (surface != nullptr && (surface->w != w || surface->h != h)) {
        SDL_FreeSurface(surface);
        surface = nullptr;
      }
    }
    if (surface == nullptr && !fromFile) return nullptr;
    if (surface == nullptr) {
      if (SDL_RWops* rw = SDL_RWFromFile(sprite.file.string().c_str(), "rb")) {
        surface = IMG_LoadSizedSVG_RW(rw, w, h);
        SDL_RWclose(rw);
      }
      if (surface != nullptr) ++_rasterCount;
      if (keep) storeAs = key;
    }
    picture->scale = bucket;
  } else {
    if (!fromFile) return nullptr;
    surface = IMG_Load(sprite.file.string().c_str());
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

void SdlRenderer::Warm(const SpriteDraw& draw) {
  if (draw.sprite == nullptr || draw.sprite->missing || draw.sprite->pixelSize.x <= 0 || draw.sprite->pixelSize.y <= 0) return;
  // A feeder asks again and again: one made already is only kept.
  if (const auto found = _pictures.find(draw.sprite->id); found != _pictures.end()) {
    const auto [w, h] = DrawPixels(draw);
    if (Picture* picture = Fitting(found->second, *draw.sprite, NeededScale(*draw.sprite, w, h), kWarmOver)) {
      picture->lastUsed = _frame;
      return;
    }
  }
  _warmUps.Add(WarmUp::Picture(draw));
}

void SdlRenderer::Warm(const TextDraw& draw) {
  if (!draw.text.empty()) _warmUps.Add(WarmUp::Text(draw));
}

void SdlRenderer::WarmFont(const TextStyle& style, std::string_view glyphs) { _warmUps.Add(WarmUp::Font(style, glyphs)); }

bool SdlRenderer::MakeWarmUps(double seconds, bool fromFiles) {
  const auto start = std::chrono::steady_clock::now();
  // Each waiting request is looked at once a call at most: one that needs a file waits at the end
  // of the queue for a call that may read it.
  for (std::size_t waiting = _warmUps.Size(); waiting > 0 && !_warmUps.Empty(); --waiting) {
    const double left = seconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (left <= 0.0) break;
    WarmUp request = _warmUps.Take();
    if (!MakeWarmUp(request, fromFiles, left)) _warmUps.Add(std::move(request));
  }
  return !_warmUps.Empty();
}

bool SdlRenderer::MakeWarmUp(const WarmUp& request, bool fromFiles, double seconds) {
  const TextStyle& style = request.text.style;
  const bool fontsOpen = _fonts.contains(FontKeyOf(style.face, style.pixelSize, 0)) &&
                         (style.outlineWidth == 0 || _fonts.contains(FontKeyOf(style.face, style.pixelSize, style.outlineWidth)));
  switch (request.kind) {
    case WarmUp::Kind::Picture: {
      const SpriteDraw& draw = request.draw;
      const auto [w, h] = DrawPixels(draw);
      return Rendering(*draw.sprite, w, h, true, fromFiles) != nullptr || fromFiles;
    }
    case WarmUp::Kind::Text: {
      if (!fromFiles && !fontsOpen) return false;
      TextDraw text = request.text;
      text.text = request.string;
      if (HasText(text)) return true;
      // A frame with nothing drawn has time enough; one that drew takes a step only where it
      // fits, the fill of an outlined text first and its outline in a later call.
      const bool outlined = style.outlineWidth > 0;
      const std::uint64_t fillKey = TextKey(text, false);
      if (outlined && !_aheadFills.contains(fillKey)) {
        if (!fromFiles && !LayerFits(text, false, seconds)) return false;
        SDL_Surface* fill = RenderLayer(text, false);
        if (fill == nullptr) return true;
        if (_aheadFills.size() >= kMaxAheadFills) _aheadFills.clear();
        _aheadFills.emplace(fillKey, fill);
        if (!fromFiles) return false;
      } else if (!fromFiles && !LayerFits(text, outlined, seconds)) {
        return false;
      }
      TextFor(text);
      return true;
    }
    case WarmUp::Kind::Font: {
      if (!fromFiles && !fontsOpen) return false;
      // Opened now, the glyphs asked for and a score's digits go through the glyph cache: a glyph
      // drawn for the first time costs most of a large text's rendering. Asked again, the fonts
      // are only kept open.
      const std::string glyphs = request.string + "0123456789+";
      const int outlines[] = {0, style.outlineWidth};
      for (std::size_t i = 0; i < (style.outlineWidth > 0 ? 2u : 1u); ++i) {
        TTF_Font* font = Font(style.face, style.pixelSize, outlines[i]);
        if (font == nullptr || fontsOpen) continue;
        if (SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, glyphs.c_str(), SDL_Color{255, 255, 255, 255})) SDL_FreeSurface(drawn);
      }
      return true;
    }
  }
  return true;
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

bool SdlRenderer::BlendOnScreen(SDL_Rect rect, Color color) {
  PixelTarget screen;
  PixelRect clip;
  if (!ScreenPixels(screen, clip)) return false;
  BlendColour(screen, PixelRect{rect.x, rect.y, rect.w, rect.h}.Intersected(clip), ModulationOf(color));
  return true;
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

SDL_Surface* SdlRenderer::ScreenSurface() const {
  if (!_software) return nullptr;
  SDL_Surface* screen = _surface != nullptr ? _surface : (_window != nullptr ? SDL_GetWindowSurface(_window) : nullptr);
  if (screen == nullptr || SDL_MUSTLOCK(screen) || screen->format->BytesPerPixel != 4 || screen->format->Rmask != 0x00ff0000u ||
      screen->format->Gmask != 0x0000ff00u || screen->format->Bmask != 0x000000ffu) {
    return nullptr;
  }
  return screen;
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

TTF_Font* SdlRenderer::Font(FontFace face, int pixelSize, int outline) {
  const std::uint32_t key = FontKeyOf(face, pixelSize, outline);
  auto it = _fonts.find(key);
  if (it != _fonts.end()) {
    it->second.lastUsed = _frame;
    return it->second.font.get();
  }
  const auto fileOf = [this](FontFace f) {
    return _fontsDir / (f == FontFace::Bold ? "Quicksand-Bold.ttf" : "Quicksand-Medium.ttf");
  };
  const std::filesystem::path file = fileOf(face);
  TTF_Font* font = TTF_WasInit() != 0 ? TTF_OpenFont(file.string().c_str(), pixelSize) : nullptr;
  if (font == nullptr) {
    const std::string reason = TTF_GetError();
    // The other face of the family still draws readable text.
    const std::filesystem::path other = fileOf(face == FontFace::Bold ? FontFace::Medium : FontFace::Bold);
    font = TTF_WasInit() != 0 ? TTF_OpenFont(other.string().c_str(), pixelSize) : nullptr;
    const std::string name = file.string();
    if (std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
      _reported.push_back(name);
      Log::Warning("Missing font " + name + " (" + reason + "); texts are drawn " +
                   (font != nullptr ? "with " + other.filename().string() + " instead." : "as placeholders."));
    }
  }
  // Changing a font's outline empties its glyph cache, so each outline has a font of its own.
  if (font != nullptr) TTF_SetFontOutline(font, outline);
  // At the sizes the game's texts take, hinting changes nothing one can see but doubles the time a
  // glyph takes the first time (a popup's first frame renders all of its texts).
  if (font != nullptr) TTF_SetFontHinting(font, kGlyphHinting);
  _fonts.emplace(key, FontSlot{std::unique_ptr<TTF_Font, FontCloser>(font), _frame});
  return font;
}

SdlRenderer::TextEntry* SdlRenderer::TextFor(const TextDraw& draw) {
  auto& slot = _texts[draw.id];
  if (slot && slot->text == draw.text && slot->style == draw.style) {
    slot->lastUsed = _frame;
    return slot->pixels != nullptr ? slot.get() : nullptr;
  }
  if (!slot) slot = std::make_unique<TextEntry>();
  TextEntry& entry = *slot;
  entry.pixels.reset();
  entry.text.assign(draw.text);
  entry.style = draw.style;
  entry.lastUsed = _frame;
  const std::uint64_t key = TextKey(draw, true);
  auto shared = _textPixels.find(key);
  if (shared != _textPixels.end()) {
    std::shared_ptr<const TextPixels> pixels = shared->second.lock();
    if (pixels != nullptr && pixels->text == entry.text && pixels->style == entry.style) {
      entry.pixels = std::move(pixels);
      return &entry;
    }
  }
  entry.pixels = RenderText(draw);
  if (entry.pixels == nullptr) return nullptr;
  _textPixels[key] = entry.pixels;
  return &entry;
}

void SdlRenderer::FreeSurface::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

bool SdlRenderer::HasText(const TextDraw& draw) {
  const auto slot = _texts.find(draw.id);
  if (slot != _texts.end() && slot->second->text == draw.text && slot->second->style == draw.style) return true;
  const auto shared = _textPixels.find(TextKey(draw, true));
  if (shared == _textPixels.end()) return false;
  const std::shared_ptr<const TextPixels> pixels = shared->second.lock();
  return pixels != nullptr && pixels->text == draw.text && pixels->style == draw.style;
}

bool SdlRenderer::LayerFits(const TextDraw& draw, bool outline, double seconds) const {
  const double size = draw.style.pixelSize;
  return _layerSecondsPerUnit[outline ? 1 : 0] * static_cast<double>(draw.text.size()) * size * size < seconds;
}

SDL_Surface* SdlRenderer::RenderLayer(const TextDraw& draw, bool outline) {
  const auto start = std::chrono::steady_clock::now();
  TTF_Font* font = Font(draw.style.face, draw.style.pixelSize, outline ? draw.style.outlineWidth : 0);
  if (font == nullptr) return nullptr;
  const int align = draw.style.horizontal == HorizontalAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                    : draw.style.horizontal == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER;
  TTF_SetFontWrappedAlign(font, align);
  const Uint32 wrap = static_cast<Uint32>(std::max(0, draw.style.wrapWidth));
  const std::string text(draw.text);
  SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
  if (drawn == nullptr) return nullptr;
  if (!outline) ++_textRenderCount;
  if (!outline && draw.style.gradient && SDL_LockSurface(drawn) == 0) {
    // Blended text is ARGB8888: shade each row from the top colour to the bottom one.
    for (int y = 0; y < drawn->h; ++y) {
      const float t = drawn->h > 1 ? static_cast<float>(y) / static_cast<float>(drawn->h - 1) : 0.0f;
      const Color c{draw.style.gradientTop.r + (draw.style.gradientBottom.r - draw.style.gradientTop.r) * t,
                    draw.style.gradientTop.g + (draw.style.gradientBottom.g - draw.style.gradientTop.g) * t,
                    draw.style.gradientTop.b + (draw.style.gradientBottom.b - draw.style.gradientTop.b) * t, 1.0f};
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(drawn->pixels) + y * drawn->pitch);
      const Uint32 rgb = (static_cast<Uint32>(Channel(c.r)) << 16) | (static_cast<Uint32>(Channel(c.g)) << 8) | Channel(c.b);
      for (int x = 0; x < drawn->w; ++x) row[x] = (row[x] & 0xff000000u) | rgb;
    }
    SDL_UnlockSurface(drawn);
  }
  const double size = draw.style.pixelSize;
  const double units = std::max<double>(1.0, static_cast<double>(draw.text.size()) * size * size);
  const double taken = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / units;
  double& rate = _layerSecondsPerUnit[outline ? 1 : 0];
  rate = rate == 0.0 ? taken : 0.7 * rate + 0.3 * taken;
  return drawn;
}

std::shared_ptr<const SdlRenderer::TextPixels> SdlRenderer::RenderText(const TextDraw& draw) {
  const bool keep = _keepTexts && _cache.Enabled();
  if (keep) {
    // A start's texts come from the cache without opening a font.
    SDL_Surface* fill = _cache.Find(TextKey(draw, false));
    SDL_Surface* outline = draw.style.outlineWidth > 0 && fill != nullptr ? _cache.Find(TextKey(draw, true)) : nullptr;
    if (fill != nullptr && (draw.style.outlineWidth == 0 || outline != nullptr)) return MakePixels(draw, fill, outline);
    if (fill != nullptr) SDL_FreeSurface(fill);
  }
  SDL_Surface* fill = nullptr;
  if (auto ahead = _aheadFills.extract(TextKey(draw, false)); !ahead.empty()) {
    fill = ahead.mapped().release();
  } else {
    fill = RenderLayer(draw, false);
  }
  if (fill == nullptr) return nullptr;
  SDL_Surface* outline = draw.style.outlineWidth > 0 ? RenderLayer(draw, true) : nullptr;
  if (keep) {
    _cache.Store(TextKey(draw, false), fill);
    if (outline != nullptr) _cache.Store(TextKey(draw, true), outline);
  }
  return MakePixels(draw, fill, outline);
}

std::shared_ptr<const SdlRenderer::TextPixels> SdlRenderer::MakePixels(const TextDraw& draw, SDL_Surface* fill,
                                                                      SDL_Surface* outline) {
  auto pixels = std::make_shared<TextPixels>();
  pixels->text.assign(draw.text);
  pixels->style = draw.style;
  pixels->fill = MakeTexture(fill);
  pixels->fillWidth = fill->w;
  pixels->fillHeight = fill->h;
  SDL_FreeSurface(fill);
  if (outline != nullptr) {
    pixels->outline = MakeTexture(outline);
    pixels->outlineWidth = outline->w;
    pixels->outlineHeight = outline->h;
    SDL_FreeSurface(outline);
  }
  if (pixels->fill == nullptr) return nullptr;
  return pixels;
}

std::uint64_t SdlRenderer::TextKey(const TextDraw& draw, bool outline) {
  const int face = draw.style.face == FontFace::Bold ? 0 : 1;
  if (_fontHash[face] == 0) {
    const auto bytes = Files::ReadAll(_fontsDir / (face == 0 ? "Quicksand-Bold.ttf" : "Quicksand-Medium.ttf"));
    _fontHash[face] = bytes ? Hash64(*bytes, 1) : 1;
  }
  // Everything of the style that changes the pixels; colours apart from the gradient are tints.
  const TextStyle& style = draw.style;
  const std::int64_t numbers[] = {face,
                                  kGlyphHinting,
                                  style.pixelSize,
                                  static_cast<int>(style.horizontal),
                                  style.wrapWidth,
                                  outline ? style.outlineWidth : -1,
                                  style.gradient ? 1 : 0,
                                  style.gradient ? Channel(style.gradientTop.r) << 16 | Channel(style.gradientTop.g) << 8 | Channel(style.gradientTop.b) : 0,
                                  style.gradient ? Channel(style.gradientBottom.r) << 16 | Channel(style.gradientBottom.g) << 8 | Channel(style.gradientBottom.b) : 0};
  return Hash64(draw.text, Hash64(numbers, sizeof numbers, _fontHash[face]));
}

SdlRenderer::TextPlace SdlRenderer::Place(const TextDraw& draw, const TextEntry* entry) const {
  TextPlace place;
  place.width = entry != nullptr ? entry->pixels->fillWidth * draw.scale.x
                                 : 0.55f * draw.style.pixelSize * static_cast<float>(draw.text.size()) * draw.scale.x;
  place.height = entry != nullptr ? entry->pixels->fillHeight * draw.scale.y : draw.style.pixelSize * draw.scale.y;
  const ScreenQuad& box = draw.box;
  place.ox = draw.style.horizontal == HorizontalAlign::Left    ? -0.5f * box.width + 0.5f * place.width
             : draw.style.horizontal == HorizontalAlign::Right ? 0.5f * box.width - 0.5f * place.width
                                                               : 0.0f;
  place.oy = draw.style.vertical == VerticalAlign::Top      ? -0.5f * box.height + 0.5f * place.height
             : draw.style.vertical == VerticalAlign::Bottom ? 0.5f * box.height - 0.5f * place.height
                                                            : 0.0f;
  return place;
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

}  // namespace Engine
