#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/render/draw_commands.h"
#include "engine/render/sdl_renderer.h"

// The renderings the SDL renderer caches, shared by its files: a picture at one size, a text's
// white renderings, and what a drawn text holds of them.
namespace Engine {

// A picture made ahead is made at the size asked for unless one at most this much larger exists:
// at rest it blits unscaled, the fast and sharp way.
inline constexpr float kWarmOver = 1.05f;
inline constexpr std::uint64_t kNeverDrawn = ~std::uint64_t{0};

struct SdlRenderer::Picture {
  SDL_Texture* texture = nullptr;  // null: rasterising failed at this size, do not retry
  int width = 0;
  int height = 0;
  float scale = 1.0f;  // texture pixels per picture pixel
  bool opaque = false;  // every pixel fully opaque: drawn without blending when not faded
  std::uint64_t lastUsed = 0;
  std::uint64_t lastDrawn = kNeverDrawn;  // by a frame, not a warm-up

  Picture() = default;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
};

// A text's white renderings, shared by every text of the same string and look (the floating
// scores of one pop all show one number), so each is rendered through the font once.
struct SdlRenderer::TextPixels {
  std::string text;
  TextStyle style;
  SDL_Texture* fill = nullptr;
  SDL_Texture* outline = nullptr;
  int fillWidth = 0;
  int fillHeight = 0;
  int outlineWidth = 0;
  int outlineHeight = 0;

  TextPixels() = default;
  TextPixels(const TextPixels&) = delete;
  TextPixels& operator=(const TextPixels&) = delete;
  ~TextPixels() {
    if (fill != nullptr) SDL_DestroyTexture(fill);
    if (outline != nullptr) SDL_DestroyTexture(outline);
  }
};

struct SdlRenderer::TextEntry {
  std::string text;
  TextStyle style;
  std::shared_ptr<const TextPixels> pixels;  // null until rendered, or when rendering failed
  std::uint64_t lastUsed = 0;
};

}  // namespace Engine
