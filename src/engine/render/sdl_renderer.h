#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
typedef struct _TTF_Font TTF_Font;

namespace Engine {

// Draws with SDL_Renderer into a window (hardware accelerated where the machine has it, software
// otherwise) or into an off-screen surface (headless runs, always software). SVG pictures are
// rasterised at the size they take on screen, rounded up to a size step so that scale tweens reuse
// a few renderings, and cached; texts are rendered with the bundled fonts (<fonts dir>/
// Quicksand-Bold.ttf, Quicksand-Medium.ttf) and kept while their string and style stay the same.
// A missing picture or font is reported once with a warning naming the file, and a placeholder
// shape is drawn instead. Renderings unused for a few seconds are freed.
class SdlRenderer : public Renderer {
 public:
  // For a window; false-y (null) result with `error` set when no renderer can be made.
  static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, bool vsync, std::filesystem::path fontsDir,
                                                std::string& error);
  // For an off-screen surface of the given size (the surface is owned by the renderer).
  static std::unique_ptr<SdlRenderer> ForSurface(int width, int height, std::filesystem::path fontsDir,
                                                 std::string& error);
  ~SdlRenderer() override;

  void BeginFrame(Color clear) override;
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame(bool present = true) override;
  int OutputWidth() const override;
  int OutputHeight() const override;
  bool SaveScreenshot(const std::filesystem::path& file) override;

  // True when drawing goes through the software renderer.
  bool IsSoftware() const { return _software; }
  std::size_t CachedPictureCount() const { return _pictures.size(); }
  std::size_t CachedTextCount() const { return _texts.size(); }
  std::size_t RasterCount() const { return _rasterCount; }
  std::size_t TextRenderCount() const { return _textRenderCount; }

 private:
  struct Picture;
  struct TextEntry;
  struct FontKey;

  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, std::filesystem::path fontsDir, bool software);
  SDL_Texture* PictureFor(const Sprite& sprite, int widthPx, int heightPx, float& scaleX, float& scaleY, bool& opaque);
  TextEntry* TextFor(const TextDraw& draw);
  TTF_Font* Font(FontFace face, int pixelSize);
  SDL_Texture* WhiteTexture();
  void DrawPlaceholder(const ScreenQuad& quad, Color color);
  void DrawSliced(SDL_Texture* texture, int texW, int texH, float pictureScale, const SpriteDraw& draw);
  void Sweep();

  SDL_Renderer* _renderer;
  SDL_Surface* _surface;  // owned when drawing off screen
  std::filesystem::path _fontsDir;
  bool _software;
  std::uint64_t _frame = 0;
  std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<Picture>>> _pictures;  // by sprite id
  std::unordered_map<std::uint64_t, std::unique_ptr<TextEntry>> _texts;                 // by text id
  std::unordered_map<std::uint32_t, TTF_Font*> _fonts;                                  // face and size
  std::vector<std::string> _reported;  // files already warned about
  SDL_Texture* _white = nullptr;
  std::size_t _rasterCount = 0;
  std::size_t _textRenderCount = 0;
};

}  // namespace Engine
