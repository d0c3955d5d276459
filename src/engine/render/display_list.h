#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

// One draw of a recorded frame: what to draw, which drawable asked for it (and its how-manieth
// draw that was), and the pixels it can touch.
struct DisplayCommand {
  const void* source = nullptr;
  int ordinal = 0;
  bool isText = false;
  SpriteDraw sprite;
  TextDraw text;          // its string lives in textStorage; `text.text` is left empty
  std::string textStorage;
  PixelRect bounds;
  bool clipSafe = true;  // see Renderer::ClipSafe

  // Same drawing, wherever it came from.
  bool SameDrawing(const DisplayCommand& other) const;
  // Plays the draw into a renderer.
  void Replay(Renderer& renderer) const;
};

// A frame recorded instead of drawn: the draws of every drawable in order, with their bounds as
// `measure` (the renderer that will draw them) tells them. Recording the next frame reuses the
// storage of this one, so steady frames allocate nothing. Never fails.
class DisplayList final : public Renderer {
 public:
  explicit DisplayList(Renderer& measure) : _measure(&measure) {}

  void SetMeasure(Renderer& measure) { _measure = &measure; }
  Color ClearColor() const { return _clear; }
  std::size_t Size() const { return _count; }
  const DisplayCommand& operator[](std::size_t index) const { return _commands[index]; }
  bool SameAs(const DisplayList& other) const;

  void BeginFrame(Color clear) override;
  void BeginSource(const void* source) override;
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame(bool) override {}
  // Warm-ups asked for while recording go to the renderer that will draw.
  void Warm(const SpriteDraw& draw) override { _measure->Warm(draw); }
  void Warm(const TextDraw& draw) override { _measure->Warm(draw); }
  void WarmFont(const TextStyle& style, std::string_view glyphs = {}) override { _measure->WarmFont(style, glyphs); }
  int OutputWidth() const override { return _measure->OutputWidth(); }
  int OutputHeight() const override { return _measure->OutputHeight(); }
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }

 private:
  DisplayCommand& Next();

  Renderer* _measure;
  std::vector<DisplayCommand> _commands;  // the first _count are this frame's
  std::size_t _count = 0;
  Color _clear = Color::Black();
  const void* _source = nullptr;
  int _ordinal = 0;
};

}  // namespace Engine
