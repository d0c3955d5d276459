// Draws the page's home-screen icons from one cat picture:
//   tundrel_web_icons CAT.svg OUT_DIR
// icon-192.png and icon-512.png are the cat's tile on its own (transparent corners); the maskable
// ones, which a phone crops to its own shape, fill the square with the page's colour and keep the
// cat inside the middle circle every crop leaves. Exits non-zero, naming the file, on a failure.
#include <SDL.h>

#include <iostream>
#include <stdexcept>
#include <string>

#include "svg_raster.h"

namespace {

using namespace Tundrel::ArtTools;

constexpr int kSizes[] = {192, 512};
// The page's background, #3b2a3f.
constexpr Uint8 kBackground[] = {0x3b, 0x2a, 0x3f};
// A cropped icon keeps a circle of 80 % of its width; a square inside it is at most 56 %, and the
// tile's rounded corners let the cat take a little more.
constexpr double kMaskableShare = 0.62;

void Draw(const std::string& svg, int size, bool maskable, const std::filesystem::path& file) {
  Surface canvas = NewCanvas(size, size);
  if (!canvas) throw std::runtime_error(std::string("cannot make a canvas: ") + SDL_GetError());
  const int side = maskable ? static_cast<int>(size * kMaskableShare) : size;
  if (maskable) {
    SDL_FillRect(canvas.get(), nullptr, SDL_MapRGBA(canvas->format, kBackground[0], kBackground[1], kBackground[2], 255));
  }
  Surface cat = RasterizeFitted(svg, side);
  if (!cat) throw std::runtime_error(std::string("the cat picture cannot be drawn: ") + SDL_GetError());
  SDL_Rect where{(size - cat->w) / 2, (size - cat->h) / 2, cat->w, cat->h};
  SDL_SetSurfaceBlendMode(cat.get(), SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(cat.get(), nullptr, canvas.get(), &where);
  SavePng(*canvas, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tundrel_web_icons CAT.svg OUT_DIR\n";
    return 2;
  }
  try {
    const std::string svg = ReadTextFile(argv[1]);
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out);
    for (const int size : kSizes) {
      Draw(svg, size, false, out / ("icon-" + std::to_string(size) + ".png"));
      Draw(svg, size, true, out / ("icon-maskable-" + std::to_string(size) + ".png"));
    }
  } catch (const std::exception& error) {
    std::cerr << "tundrel_web_icons: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
