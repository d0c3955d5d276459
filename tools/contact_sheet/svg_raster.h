#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Tundrel::ArtTools {

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const noexcept { SDL_FreeSurface(surface); }
};
// An owned software surface; null when making it failed (SDL_GetError says why).
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The SVG files of a folder, sorted by file name. Throws std::runtime_error when the folder
// cannot be listed.
std::vector<std::filesystem::path> ListSvgFiles(const std::filesystem::path& dir);

// The whole file as text. Throws std::runtime_error naming the file when it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

// Rasterises SVG text with SDL_image's loader, the one the game uses, at width x height pixels
// (either may be 0 to keep the picture's aspect), as ARGB8888. Null when the loader refuses it.
Surface RasterizeSvg(const std::string& svg, int width, int height);

// Rasterises so the whole picture fits in a box x box square, keeping its aspect.
Surface RasterizeFitted(const std::string& svg, int box);

// A transparent ARGB8888 surface with alpha blending on, or null when SDL cannot make it.
Surface NewCanvas(int width, int height);

// The share (0..1) of pixels of an ARGB8888 surface whose alpha is at least 8 of 255.
double VisibleShare(const SDL_Surface& surface);

// Replaces every pixel of an ARGB8888 surface by its luma, keeping alpha.
void ToGreyscale(SDL_Surface& surface);

// Writes the surface as PNG. Throws std::runtime_error naming the file when it cannot.
void SavePng(SDL_Surface& surface, const std::filesystem::path& path);

}  // namespace Tundrel::ArtTools
