#pragma once

#include "sprite_manifest.h"
#include "svg_scan.h"

#include <SDL.h>

#include <string>

namespace Tundrel::ArtTools {

// Draws a stretchable SVG picture into a rectangle the way the engine does with its 9-slice
// border: the picture is rasterised at `scale` pixels per viewBox unit, the corners are kept, the
// edges stretch along one axis and the middle along both. Throws std::runtime_error when the
// picture cannot be rasterised or the rectangle is smaller than the border.
void DrawNineSlice(SDL_Surface& target, const std::string& svg, const ViewBox& box, const NineSliceBorder& border,
                   double scale, const SDL_Rect& where);

}  // namespace Tundrel::ArtTools
