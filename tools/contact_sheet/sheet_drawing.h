#pragma once

#include "svg_raster.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <memory>
#include <string>

namespace Tundrel::ArtTools {

struct FontDeleter {
  void operator()(TTF_Font* font) const noexcept { TTF_CloseFont(font); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

// Opens a TrueType font at a point size. Throws std::runtime_error naming the file when it cannot.
Font OpenFont(const std::filesystem::path& file, int pointSize);

// The text rendered in one colour on a transparent surface. Throws std::runtime_error on failure.
Surface RenderText(TTF_Font& font, const std::string& text, SDL_Color colour);

// Fills a rectangle with a two-tone checker of the given square size, to show transparency.
void FillChecker(SDL_Surface& target, const SDL_Rect& area, int square);

// Blends the picture onto the target with its top-left corner at (x, y).
void Paste(SDL_Surface& picture, SDL_Surface& target, int x, int y);

}  // namespace Tundrel::ArtTools
