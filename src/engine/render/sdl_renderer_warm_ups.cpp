// The SDL renderer's warm-ups: pictures, texts and fonts asked for ahead of their first draw, made in
// the time a frame leaves over, a step at a time, so no drawn frame renders them.
#include "engine/render/sdl_renderer.h"

#include <chrono>
#include <string>
#include <utility>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/media_libraries.h"
#include "engine/render/sdl_renderer_entries.h"

namespace Engine {

namespace {

// Fills rendered ahead and waiting for their outline; more means warm-ups asked for texts that
// are not drawn, and they are dropped.
constexpr std::size_t kMaxAheadFills = 8;

}  // namespace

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
        std::string unused;  // a font is open, so its library is loaded
        const FontLibrary& ttf = *FontLibrary::Open(unused);
        if (SDL_Surface* drawn = ttf.renderBlended(font, glyphs.c_str(), SDL_Color{255, 255, 255, 255})) SDL_FreeSurface(drawn);
      }
      return true;
    }
  }
  return true;
}

}  // namespace Engine
