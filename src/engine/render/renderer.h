#pragma once

#include <filesystem>

#include "engine/render/draw_commands.h"

namespace Engine {

// Where a frame is drawn: a window or an off-screen surface through SDL, or nothing at all in tests
// (NullRenderer). A frame is BeginFrame, draws in back-to-front order, EndFrame. Drawing never
// fails: a picture or font that cannot be loaded draws a placeholder and is reported once.
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void BeginFrame(Color clear) = 0;
  virtual void DrawSprite(const SpriteDraw& draw) = 0;
  virtual void DrawText(const TextDraw& draw) = 0;
  // Finishes the frame; `present` false keeps it off the window (for screenshots of a fresh frame).
  virtual void EndFrame(bool present = true) = 0;

  // The output size in render pixels.
  virtual int OutputWidth() const = 0;
  virtual int OutputHeight() const = 0;

  // Writes what was last drawn as a PNG; false (with a warning) when it cannot.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace Engine
