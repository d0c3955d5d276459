#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/vector2.h"

namespace Engine {

// The fixed borders of a nine-slice picture, in the picture's own pixels: the corners keep their
// size when the picture is stretched, the edges stretch along one axis, the centre along both.
struct SpriteBorder {
  float left = 0;
  float bottom = 0;
  float right = 0;
  float top = 0;

  bool Any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

// A picture: an SVG (or PNG) file of the assets, its natural size in pixels, how many of those
// pixels make one world unit, and its nine-slice borders. Sprites are shared read-only by every
// renderer that shows them. A sprite whose file is missing keeps a default size and draws as a
// placeholder shape (the library has logged a warning naming the file).
struct Sprite {
  std::string name;                // e.g. "cat_red_0"
  std::filesystem::path file;      // absolute path of the file
  Vector2 pixelSize{100, 100};     // natural size in the picture's own pixels
  float pixelsPerUnit = 100.0f;    // picture pixels per world unit
  SpriteBorder border;
  bool missing = false;
  std::uint64_t id = 0;            // unique per loaded sprite, for texture caches
  std::uint64_t contentHash = 0;   // of the SVG's text: its renderings on disk are found by it

  // The size in world units at scale 1.
  Vector2 WorldSize() const { return {pixelSize.x / pixelsPerUnit, pixelSize.y / pixelsPerUnit}; }
  // Read from the name's end: drawing asks for every sprite of every frame.
  bool IsSvg() const {
    const auto& name = file.native();
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".svg") == 0;
  }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Engine
