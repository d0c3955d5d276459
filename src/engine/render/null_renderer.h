#pragma once

#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/warm_up_queue.h"

namespace Engine {

// A renderer that draws nothing and remembers what it was asked to draw in the last frame, so
// every screen can run and be checked without a display. It can pretend to keep its pixels, so
// partial frames can be checked too: then Regions() tells what the last partial frame cleared.
// Warm-ups are kept as asked, so a test can see what a screen wants made ahead.
class NullRenderer : public Renderer {
 public:
  struct Entry {
    bool isText = false;
    const Sprite* sprite = nullptr;
    std::uint64_t textId = 0;
    std::string text;
    ScreenQuad quad;
    Color color;
  };

  NullRenderer(int width = 1080, int height = 1920) : _width(width), _height(height) {}

  void BeginFrame(Color clear) override;
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame(bool present = true) override;
  bool KeepsPixels() const override { return _keepsPixels; }
  void BeginPartialFrame() override;
  void ClearRegion(Color clear, PixelRect region) override;
  void SetKeepsPixels(bool keeps) { _keepsPixels = keeps; }
  const std::vector<PixelRect>& Regions() const { return _regions; }
  int OutputWidth() const override { return _width; }
  int OutputHeight() const override { return _height; }
  bool SaveScreenshot(const std::filesystem::path& file) override;
  void Resize(int width, int height) { _width = width; _height = height; }

  // Every warm-up asked for, in order, kept until cleared; MakeWarmUps makes none.
  void Warm(const SpriteDraw& draw) override { _warmUps.push_back(WarmUp::Picture(draw)); }
  void Warm(const TextDraw& draw) override { _warmUps.push_back(WarmUp::Text(draw)); }
  void WarmFont(const TextStyle& style, std::string_view glyphs = {}) override { _warmUps.push_back(WarmUp::Font(style, glyphs)); }
  const std::vector<WarmUp>& WarmUps() const { return _warmUps; }
  void ClearWarmUps() { _warmUps.clear(); }

  // What the last (or current) frame drew, in order.
  const std::vector<Entry>& Entries() const { return _entries; }
  int FrameCount() const { return _frames; }
  int SpriteDrawCount() const { return _spriteDraws; }
  int TextDrawCount() const { return _textDraws; }
  Color LastClear() const { return _clear; }

 private:
  int _width;
  int _height;
  std::vector<Entry> _entries;
  int _frames = 0;
  int _spriteDraws = 0;
  int _textDraws = 0;
  Color _clear;
  bool _keepsPixels = false;
  std::vector<PixelRect> _regions;
  std::vector<WarmUp> _warmUps;
};

}  // namespace Engine
