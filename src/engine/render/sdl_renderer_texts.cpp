// The SDL renderer's text cache and fonts: each text's white fill and outline rendered through its
// font once and shared by every text of the same string and look, kept in the disk cache at a start,
// and the fonts opened at each size and outline.
#include "engine/render/sdl_renderer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/translation.h"
#include "engine/render/media_libraries.h"
#include "engine/render/sdl_draw.h"
#include "engine/render/sdl_renderer_entries.h"
#include "engine/render/text_direction.h"
#include "engine/render/text_fit.h"

namespace Engine {

using SdlDraw::Channel;

namespace {

// How glyphs are fitted to the pixel grid; part of a text rendering's cache key.
constexpr int kGlyphHinting = TTF_HINTING_NONE;

// The font functions, for a font opened through them: they are loaded once that has happened.
const FontLibrary& Ttf() {
  std::string unused;
  return *FontLibrary::Open(unused);
}

}  // namespace

std::uint32_t SdlRenderer::FontKeyOf(FontFace face, int pixelSize, int outline) {
  return (static_cast<std::uint32_t>(face) << 24) | (static_cast<std::uint32_t>(outline & 0xff) << 16) |
         static_cast<std::uint32_t>(pixelSize & 0xffff);
}

void SdlRenderer::FontCloser::operator()(TTF_Font* font) const { Ttf().closeFont(font); }

std::string SdlRenderer::FontFileOf(FontFace face) {
  // Each language draws with the fonts of its script; a change of language opens them anew.
  if (_fontGeneration != Translation::Generation()) {
    _fontGeneration = Translation::Generation();
    _fonts.clear();
    _fontHash[0] = _fontHash[1] = 0;
  }
  const Language& language = Translation::Current();
  return face == FontFace::Bold ? language.fontBold : language.fontMedium;
}

TTF_Font* SdlRenderer::Font(FontFace face, int pixelSize, int outline) {
  FontFileOf(face);
  const std::uint32_t key = FontKeyOf(face, pixelSize, outline);
  auto it = _fonts.find(key);
  if (it != _fonts.end()) {
    it->second.lastUsed = _frame;
    return it->second.font.get();
  }
  const auto fileOf = [this](FontFace f) { return _fontsDir / FontFileOf(f); };
  const std::filesystem::path file = fileOf(face);
  std::string reason;
  const FontLibrary* ttf = FontLibrary::Open(reason);
  TTF_Font* font = ttf != nullptr ? ttf->openFont(file.string().c_str(), pixelSize) : nullptr;
  if (font == nullptr) {
    if (ttf != nullptr) reason = SDL_GetError();
    // The other face of the family still draws readable text.
    const std::filesystem::path other = fileOf(face == FontFace::Bold ? FontFace::Medium : FontFace::Bold);
    font = ttf != nullptr ? ttf->openFont(other.string().c_str(), pixelSize) : nullptr;
    const std::string name = file.string();
    if (std::find(_reported.begin(), _reported.end(), name) == _reported.end()) {
      _reported.push_back(name);
      Log::Warning("Missing font " + name + " (" + reason + "); texts are drawn " +
                   (font != nullptr ? "with " + other.filename().string() + " instead." : "as placeholders."));
    }
  }
  // Changing a font's outline empties its glyph cache, so each outline has a font of its own.
  if (font != nullptr) ttf->setFontOutline(font, outline);
  // At the sizes the game's texts take, hinting changes nothing one can see but doubles the time a
  // glyph takes the first time (a popup's first frame renders all of its texts).
  if (font != nullptr) ttf->setFontHinting(font, kGlyphHinting);
  if (font != nullptr && Translation::Current().rightToLeft) {
    ttf->setFontDirection(font, TTF_DIRECTION_RTL);
    ttf->setFontScriptName(font, "Arab");
  }
  _fonts.emplace(key, FontSlot{std::unique_ptr<TTF_Font, FontCloser>(font), _frame});
  return font;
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

int SdlRenderer::WrappedFitSize(const TextDraw& draw, const std::string& text) {
  // Lines are counted from the width of the whole text, with a tenth more for the words that do
  // not fill a line; each step shrinks by a tenth, down to the floor.
  const int floor = TextFitFloor(draw.style.pixelSize);
  int size = draw.style.pixelSize;
  for (; size > floor; size = std::max(floor, size * 9 / 10)) {
    TTF_Font* font = Font(draw.style.face, size, 0);
    int width = 0, height = 0;
    if (font == nullptr || Ttf().sizeUtf8(font, text.c_str(), &width, &height) != 0) break;
    const int lines = static_cast<int>(std::ceil(1.1 * width / std::max(1, draw.style.wrapWidth)));
    if (lines * Ttf().fontLineSkip(font) <= draw.style.fitHeight) break;
  }
  return size;
}

SDL_Surface* SdlRenderer::RenderLayer(const TextDraw& draw, bool outline) {
  const auto start = std::chrono::steady_clock::now();
  const std::string text = Translation::Current().rightToLeft ? LeftToRightRunsReversed(draw.text) : std::string(draw.text);
  // A line too wide for its box shrinks to fit, down to a floor; then it wraps if the box is tall
  // enough for two lines. Both layers take the size the fill takes.
  int pixelSize = draw.style.pixelSize;
  int wrapWidth = draw.style.wrapWidth;
  if (draw.style.fitWidth > 0) {
    TTF_Font* measure = Font(draw.style.face, pixelSize, 0);
    int width = 0, height = 0;
    if (measure != nullptr && Ttf().sizeUtf8(measure, text.c_str(), &width, &height) == 0 && width > draw.style.fitWidth) {
      pixelSize = FittedPixelSize(width, pixelSize, draw.style.fitWidth);
      if (TTF_Font* smaller = Font(draw.style.face, pixelSize, 0);
          smaller != nullptr && Ttf().sizeUtf8(smaller, text.c_str(), &width, &height) == 0 && width > draw.style.fitWidth &&
          draw.style.fitHeight >= 2 * Ttf().fontLineSkip(smaller)) {
        wrapWidth = draw.style.fitWidth;
      }
    }
  } else if (wrapWidth > 0 && draw.style.fitHeight > 0) {
    pixelSize = WrappedFitSize(draw, text);
  }
  TTF_Font* font = Font(draw.style.face, pixelSize, outline ? draw.style.outlineWidth : 0);
  if (font == nullptr) return nullptr;
  const int align = draw.style.horizontal == HorizontalAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                    : draw.style.horizontal == HorizontalAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER;
  Ttf().setFontWrappedAlign(font, align);
  const Uint32 wrap = static_cast<Uint32>(std::max(0, wrapWidth));
  SDL_Surface* drawn = Ttf().renderBlendedWrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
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
  const std::string file = FontFileOf(face == 0 ? FontFace::Bold : FontFace::Medium);
  if (_fontHash[face] == 0) {
    const auto bytes = Files::ReadAll(_fontsDir / file);
    _fontHash[face] = bytes ? Hash64(*bytes, 1) : 1;
  }
  // Everything of the style that changes the pixels; colours apart from the gradient are tints.
  const TextStyle& style = draw.style;
  const std::int64_t numbers[] = {face,
                                  kGlyphHinting,
                                  style.pixelSize,
                                  static_cast<int>(style.horizontal),
                                  style.wrapWidth,
                                  style.fitWidth,
                                  style.fitHeight,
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

}  // namespace Engine
