#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SDL.h>

#include "engine/render/color.h"
#include "engine/render/draw_commands.h"
#include "engine/render/pixel_blend.h"

// What the SDL renderer's files share: colours as SDL applies them, 8 bits a channel; a streaming
// texture's pixels, locked for reading or writing; and SDL's own copies of a texture's part onto
// the screen, the accelerated path (and the software one's, for what it cannot read directly).
namespace Engine::SdlDraw {

inline Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The colour as the renderer applies it, 8 bits a channel, RGBA from the high byte down.
inline std::uint32_t Rgba8(Color c) {
  return static_cast<std::uint32_t>(Channel(c.r)) << 24 | static_cast<std::uint32_t>(Channel(c.g)) << 16 |
         static_cast<std::uint32_t>(Channel(c.b)) << 8 | Channel(c.a);
}

inline void Tint(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

inline Modulation ModulationOf(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// A streaming texture's pixels, locked while this lives. The software renderer's lock is the
// texture's own memory: nothing is copied either way. Empty when the texture cannot be locked.
class LockedPixels {
 public:
  explicit LockedPixels(SDL_Texture* texture) {
    void* pixels = nullptr;
    int pitch = 0;
    int w = 0;
    int h = 0;
    if (texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) == 0 &&
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      _texture = texture;
      _pixels = static_cast<std::uint8_t*>(pixels);
      _pitch = pitch;
      _width = w;
      _height = h;
    }
  }
  ~LockedPixels() {
    if (_texture != nullptr) SDL_UnlockTexture(_texture);
  }
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;

  explicit operator bool() const { return _texture != nullptr; }
  PixelSource Source() const { return {_pixels, _pitch, _width, _height}; }
  PixelTarget Target() const { return {_pixels, _pitch, _width, _height}; }

 private:
  SDL_Texture* _texture = nullptr;
  std::uint8_t* _pixels = nullptr;
  int _pitch = 0;
  int _width = 0;
  int _height = 0;
};


// Rotates an offset given in the quad's own (unrotated, y down) frame by the quad's angle.
SDL_FPoint Rotate(float x, float y, float degrees);
// The whole pixels an upright copy of that size centred at (x, y) lands on, as CopyPart snaps it.
SDL_Rect Snapped(float centerX, float centerY, float width, float height);
// Where an upright copy of a src × srcH source centred at (x, y) lands. A source within a pixel
// of the size asked for keeps its own size: it was rasterised for that quad, whose edges round one
// way or the other with its position, and an unscaled blit is far cheaper in software and exact
// when clipped. Any other source is stretched over the whole pixels of the quad.
SDL_Rect Landing(float centerX, float centerY, float width, float height, int srcW, int srcH);
// Draws the src part of a texture into the part of `quad` that is `offset` from its centre (in the
// quad's frame) and `width` × `height` in size, turned with the quad.
void CopyPart(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& src, const ScreenQuad& quad, float ox,
              float oy, float width, float height);

}  // namespace Engine::SdlDraw
