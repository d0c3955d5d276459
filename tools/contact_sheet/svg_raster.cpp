/*
 * Finds and reads SVG files, rasterises them through SDL_image, and measures, recolours or saves
 * the result. Rasterised pictures and new canvases share one pixel format, ARGB8888, and the
 * functions that touch pixels directly depend on it. Making a surface reports failure with null
 * and SDL's error text, whereas file operations throw.
 */
#include "svg_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Tundrel::ArtTools {

std::vector<std::filesystem::path> ListSvgFiles(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::directory_iterator it(dir, error);
  if (error) {
    throw std::runtime_error("cannot list " + dir.string() + ": " + error.message());
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : it) {
    // The comparison is case-sensitive, and subfolders are not entered.
    if (entry.is_regular_file() && entry.path().extension() == ".svg") {
      files.push_back(entry.path());
    }
  }
  // Directory iteration has no defined order, so sorting makes the output repeatable.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
  return files;
}

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Surface RasterizeSvg(const std::string& svg, int width, int height) {
  // The stream reads the string's memory in place, so the string has to stay alive until loading
  // is done. The loader leaves the stream open, hence the explicit close.
  SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (source == nullptr) {
    return nullptr;
  }
  Surface loaded(IMG_LoadSizedSVG_RW(source, width, height));
  SDL_RWclose(source);
  if (!loaded) {
    return nullptr;
  }
  if (loaded->w <= 0 || loaded->h <= 0) {
    // SDL has not failed in this case, so a reason is set for callers that print SDL_GetError
    // after a null result.
    SDL_SetError("the picture has no size");
    return nullptr;
  }
  // The loader's own format may differ; converting fixes where each channel sits for the shifts
  // used below.
  Surface converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (converted) {
    SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_BLEND);
  }
  return converted;
}

Surface RasterizeFitted(const std::string& svg, int box) {
  // A height of 0 lets the loader derive it from the aspect. For a box of 64 and a 100x200 picture
  // the first try gives 64x128, which is too tall, so the second fixes the height and gives 32x64.
  Surface wide = RasterizeSvg(svg, box, 0);
  if (!wide || wide->h <= box) {
    return wide;
  }
  return RasterizeSvg(svg, 0, box);
}

Surface NewCanvas(int width, int height) {
  Surface canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (canvas) {
    SDL_FillRect(canvas.get(), nullptr, 0);
    SDL_SetSurfaceBlendMode(canvas.get(), SDL_BLENDMODE_BLEND);
  }
  return canvas;
}

namespace {

std::uint32_t* Row(const SDL_Surface& surface, int y) {
  // The pitch counts bytes and may include padding after the last pixel, so the offset is added
  // before the cast to 32-bit pixels.
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
}

}  // namespace

// The surface must not be empty, because the count is divided by its area.
double VisibleShare(const SDL_Surface& surface) {
  long visible = 0;
  for (int y = 0; y < surface.h; ++y) {
    const std::uint32_t* row = Row(surface, y);
    for (int x = 0; x < surface.w; ++x) {
      if ((row[x] >> 24) >= 8) {
        ++visible;
      }
    }
  }
  return static_cast<double>(visible) / (static_cast<double>(surface.w) * surface.h);
}

void ToGreyscale(SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    std::uint32_t* row = Row(surface, y);
    for (int x = 0; x < surface.w; ++x) {
      const std::uint32_t p = row[x];
      const double r = (p >> 16) & 0xFF;
      const double g = (p >> 8) & 0xFF;
      const double b = p & 0xFF;
      // The weights add up to 1, so white stays 255 and the result fits in 8 bits. The added 0.5
      // rounds instead of truncating: pure red gives 76.245 and becomes 76.
      const auto luma = static_cast<std::uint32_t>(0.299 * r + 0.587 * g + 0.114 * b + 0.5);
      row[x] = (p & 0xFF000000u) | (luma << 16) | (luma << 8) | luma;
    }
  }
}

void SavePng(SDL_Surface& surface, const std::filesystem::path& path) {
  if (IMG_SavePNG(&surface, path.string().c_str()) != 0) {
    throw std::runtime_error("cannot write " + path.string() + ": " + SDL_GetError());
  }
}

}  // namespace Tundrel::ArtTools
