/*
 * Draws a folder of SVG sprites as one labelled PNG grid. It works in two passes: the first
 * rasterises each picture and its label and records the largest label, the second places
 * everything in cells of that common size. Nothing can be placed before the first pass ends, since
 * one long name widens every column.
 */
#include "contact_sheet.h"

#include "sheet_drawing.h"
#include "svg_raster.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tundrel::ArtTools {

namespace {

constexpr int kPadding = 12;
constexpr int kSheetWidth = 1800;

// An empty picture marks a sprite that could not be rasterised; it turns the label red and later
// the cell too.
struct Cell {
  std::string name;
  Surface picture;
  Surface label;
};

}  // namespace

int MakeContactSheet(const SheetOptions& options) {
  if (options.size < 8 || options.size > 1024) {
    throw std::runtime_error("--size must be between 8 and 1024 pixels");
  }
  // The label height follows the cell size within limits: 128 / 9 gives 14, while size 8 is raised
  // to 12 and size 1024 is lowered to 18.
  const Font font = OpenFont(options.fontFile, std::clamp(options.size / 9, 12, 18));
  std::vector<Cell> cells;
  int labelWidth = 0;
  int labelHeight = 0;
  for (const std::filesystem::path& path : ListSvgFiles(options.spritesDir)) {
    Cell cell;
    cell.name = path.stem().string();
    cell.picture = RasterizeFitted(ReadTextFile(path), options.size);
    cell.label = RenderText(*font, cell.name, cell.picture ? SDL_Color{0x3A, 0x30, 0x46, 0xFF}
                                                          : SDL_Color{0xD0, 0x10, 0x20, 0xFF});
    labelWidth = std::max(labelWidth, cell.label->w);
    labelHeight = std::max(labelHeight, cell.label->h);
    cells.push_back(std::move(cell));
  }
  // Must precede the column count, because clamp needs an upper bound of at least 1.
  if (cells.empty()) {
    throw std::runtime_error("no .svg files in " + options.spritesDir.string());
  }
  const int cellWidth = std::max(options.size, labelWidth) + kPadding;
  const int cellHeight = options.size + labelHeight + kPadding + 4;
  // With size 128 and narrower labels a cell is 140 wide, so 1800 / 140 gives 12 columns; 3
  // sprites use only 3. A cell wider than the sheet still gets one column.
  const int columns = std::clamp(kSheetWidth / cellWidth, 1, static_cast<int>(cells.size()));
  // Rounds up, so 13 sprites in 12 columns take (13 + 11) / 12 = 2 rows.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  const Surface sheet = NewCanvas(columns * cellWidth + kPadding, rows * cellHeight + kPadding);
  if (!sheet) {
    throw std::runtime_error(std::string("cannot make the sheet: ") + SDL_GetError());
  }
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGBA(sheet->format, 0xF4, 0xF1, 0xF8, 0xFF));
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const int x = kPadding + static_cast<int>(i) % columns * cellWidth;
    const int y = kPadding + static_cast<int>(i) / columns * cellHeight;
    const int boxX = x + (cellWidth - kPadding - options.size) / 2;
    const SDL_Rect box{boxX, y, options.size, options.size};
    if (cells[i].picture) {
      FillChecker(*sheet, box, options.size / 16);
      SDL_Surface& picture = *cells[i].picture;
      // A fitted picture may be smaller than the cell in one direction, so it is centred in both.
      Paste(picture, *sheet, boxX + (options.size - picture.w) / 2, y + (options.size - picture.h) / 2);
    } else {
      SDL_FillRect(sheet.get(), &box, SDL_MapRGBA(sheet->format, 0xF0, 0x40, 0x50, 0xFF));
    }
    SDL_Surface& label = *cells[i].label;
    Paste(label, *sheet, x + (cellWidth - kPadding - label.w) / 2, y + options.size + 4);
  }
  // Runs after all drawing, so backgrounds, labels and the red cells lose their colour as well.
  if (options.grey) {
    ToGreyscale(*sheet);
  }
  SavePng(*sheet, options.outFile);
  return static_cast<int>(cells.size());
}

}  // namespace Tundrel::ArtTools
