/*
 * Draws an SVG as a stretchable frame: corners keep their size, edges stretch along one axis and
 * the middle along both. The picture is rasterised once at the given scale, then cut into a 3 x 3
 * grid that is copied piece by piece.
 */
#include "nine_slice.h"

#include "svg_raster.h"

#include <cmath>
#include <stdexcept>

namespace Tundrel::ArtTools {

void DrawNineSlice(SDL_Surface& target, const std::string& svg, const ViewBox& box, const NineSliceBorder& border,
                   double scale, const SDL_Rect& where) {
  const int width = static_cast<int>(std::lround(box.width * scale));
  const int height = static_cast<int>(std::lround(box.height * scale));
  const Surface picture = RasterizeSvg(svg, width, height);
  if (!picture) {
    throw std::runtime_error(std::string("cannot rasterise a stretchable picture: ") + SDL_GetError());
  }
  const int left = static_cast<int>(std::lround(border.left * scale));
  const int top = static_cast<int>(std::lround(border.top * scale));
  const int right = static_cast<int>(std::lround(border.right * scale));
  const int bottom = static_cast<int>(std::lround(border.bottom * scale));
  // Without this check opposite borders would overlap in the target.
  if (where.w < left + right || where.h < top + bottom) {
    throw std::runtime_error("the rectangle is smaller than the picture's border");
  }
  // Four cuts bound three strips. A 48-pixel picture with side borders of 12 is cut at 0, 12, 36
  // and 48; in a target at x 100, 200 wide, these land on 100, 112, 288 and 300, so the middle
  // grows from 24 to 176.
  const int sourceX[] = {0, left, picture->w - right, picture->w};
  const int sourceY[] = {0, top, picture->h - bottom, picture->h};
  const int targetX[] = {where.x, where.x + left, where.x + where.w - right, where.x + where.w};
  const int targetY[] = {where.y, where.y + top, where.y + where.h - bottom, where.y + where.h};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      SDL_Rect from{sourceX[column], sourceY[row], sourceX[column + 1] - sourceX[column],
                    sourceY[row + 1] - sourceY[row]};
      SDL_Rect to{targetX[column], targetY[row], targetX[column + 1] - targetX[column],
                  targetY[row + 1] - targetY[row]};
      // A border of 0 leaves an empty strip, which has nothing to copy.
      if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0) {
        SDL_BlitScaled(picture.get(), &from, &target, &to);
      }
    }
  }
}

}  // namespace Tundrel::ArtTools
