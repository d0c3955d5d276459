/*
 * Loads a font, turns text into a picture, lays a checker background and blends pictures onto a
 * target surface. Font and Surface own their SDL objects, so a result is released when its owner
 * goes, and failures to open or render leave as exceptions carrying SDL_ttf's reason.
 */
#include "sheet_drawing.h"

#include <algorithm>
#include <stdexcept>

namespace Tundrel::ArtTools {

Font OpenFont(const std::filesystem::path& file, int pointSize) {
  Font font(TTF_OpenFont(file.string().c_str(), pointSize));
  if (!font) {
    throw std::runtime_error("cannot open the font " + file.string() + ": " + TTF_GetError());
  }
  return font;
}

Surface RenderText(TTF_Font& font, const std::string& text, SDL_Color colour) {
  Surface rendered(TTF_RenderUTF8_Blended(&font, text.c_str(), colour));
  if (!rendered) {
    throw std::runtime_error("cannot render the text \"" + text + "\": " + TTF_GetError());
  }
  SDL_SetSurfaceBlendMode(rendered.get(), SDL_BLENDMODE_BLEND);
  return rendered;
}

void FillChecker(SDL_Surface& target, const SDL_Rect& area, int square) {
  const Uint32 light = SDL_MapRGBA(target.format, 0xD4, 0xD2, 0xDA, 0xFF);
  const Uint32 dark = SDL_MapRGBA(target.format, 0xB4, 0xB1, 0xBD, 0xFF);
  // The floor of 2 keeps both loops advancing, because a step of zero would never end.
  square = std::max(square, 2);
  for (int y = 0; y < area.h; y += square) {
    for (int x = 0; x < area.w; x += square) {
      // Cells are trimmed at the right and bottom edges: with a width of 50 and squares of 16, the
      // last column starts at 48 and is 2 wide.
      SDL_Rect cell{area.x + x, area.y + y, std::min(square, area.w - x), std::min(square, area.h - y)};
      SDL_FillRect(&target, &cell, ((x / square + y / square) % 2 == 0) ? light : dark);
    }
  }
}

void Paste(SDL_Surface& picture, SDL_Surface& target, int x, int y) {
  SDL_Rect where{x, y, picture.w, picture.h};
  SDL_BlitSurface(&picture, nullptr, &target, &where);
}

}  // namespace Tundrel::ArtTools
