#pragma once

#include <filesystem>

#include "engine/render/draw_commands.h"

namespace Engine {

// Where a frame is drawn: a window or an off-screen surface through SDL, or nothing at all in tests
// (NullRenderer). A whole frame is BeginFrame, draws in back-to-front order, EndFrame. A renderer
// that keeps its pixels between frames can also draw part of a frame: BeginPartialFrame, then for
// each changed region ClearRegion and the draws that touch it (clipped to it), then EndFrame, which
// shows only those regions. Drawing never fails: a picture or font that cannot be loaded draws a
// placeholder and is reported once.
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void BeginFrame(Color clear) = 0;
  virtual void DrawSprite(const SpriteDraw& draw) = 0;
  virtual void DrawText(const TextDraw& draw) = 0;
  // Finishes the frame; `present` false keeps it off the window (for screenshots of a fresh frame).
  virtual void EndFrame(bool present = true) = 0;

  // Tells which drawable the next draws come from, so a frame's record can match its draws with
  // the previous frame's. Renderers that draw at once ignore it.
  virtual void BeginSource(const void* /*source*/) {}

  // True when what was drawn stays in place until drawn over, so a partial frame is possible.
  virtual bool KeepsPixels() const { return false; }
  virtual void BeginPartialFrame() { BeginFrame(Color::Black()); }
  // Limits later draws of the frame to `region` and fills it with `clear`.
  virtual void ClearRegion(Color /*clear*/, PixelRect /*region*/) {}

  // A backdrop: the bottom draws of a frame kept composed in one picture of the screen's size, so a
  // frame restores them with one opaque copy instead of drawing each again. BeginBackdrop starts
  // composing it (false when the renderer keeps none): the clear colour, then draws as usual until
  // EndBackdrop. DrawBackdrop copies all of it onto the screen (in a whole frame); BackdropRegion
  // does what ClearRegion does, filling the region from the backdrop. DropBackdrop frees it.
  virtual bool BeginBackdrop(Color /*clear*/) { return false; }
  virtual void EndBackdrop() {}
  virtual void DrawBackdrop() {}
  // Begins a whole frame with all of the backdrop: a renderer whose backdrop covers the screen
  // need not clear it first.
  virtual void BeginFrameFromBackdrop(Color clear) {
    BeginFrame(clear);
    DrawBackdrop();
  }
  // Begins composing a backdrop that holds more draws than the one held, from that one: its pixels
  // on screen, then the further draws until EndBackdrop. False when none is held (BeginBackdrop
  // then composes it all).
  virtual bool ExtendBackdrop() { return false; }
  // Keeps the screen as it is as the backdrop: it shows exactly the draws the backdrop is to
  // hold, so none is drawn again. False when the renderer keeps no backdrop.
  virtual bool KeepScreenAsBackdrop() { return false; }
  virtual void BackdropRegion(PixelRect /*region*/) {}
  // The screen will stay as it is for a while: what is kept only to draw the next frames faster
  // (the backdrop, composed pictures) may go, and comes back when frames are drawn again.
  virtual void Rest() {}
  virtual void DropBackdrop() {}

  // Whether a draw clipped to a region gives there exactly the pixels of the draw unclipped. A
  // scaled or turned picture is sampled from where the clip starts, so it is not: a region that
  // cuts through such a draw grows to take all of it.
  virtual bool ClipSafe(const SpriteDraw& /*draw*/) { return true; }
  virtual bool ClipSafe(const TextDraw& /*draw*/) { return true; }

  // Called once a frame after the frame's draws were recorded, whether or not any are drawn: the
  // frame's draws were all measured (Bounds) by then, so a renderer can tell what is still shown.
  virtual void FrameRecorded() {}
  // The scene on screen was replaced by another: what the new one does not draw in its first
  // frames need not be kept.
  virtual void ScreenReplaced() {}

  // Work done ahead of the frame that first shows it: the rendering a draw will take of its picture,
  // a text's rendering, or the font a text of that look renders with (its string not known yet).
  // Warmed renderings live by the same rules as drawn ones. Renderers that make nothing ahead
  // ignore these.
  virtual void Warm(const SpriteDraw& /*draw*/) {}
  virtual void Warm(const TextDraw& /*draw*/) {}
  // `glyphs` are drawn through the font once, so a first text of them renders from its glyph cache.
  virtual void WarmFont(const TextStyle& /*style*/, std::string_view /*glyphs*/ = {}) {}
  // Makes asked-for warm-ups, oldest first, until `seconds` have gone by; from a picture's file
  // only with `fromFiles` (the slow way: otherwise only what the disk cache or a larger rendering
  // serves). True while some are left.
  virtual bool MakeWarmUps(double /*seconds*/, bool /*fromFiles*/) { return false; }

  // The pixels a draw can touch.
  virtual PixelRect Bounds(const SpriteDraw& draw) { return BoundsOf(draw.quad, draw.quad.width, draw.quad.height); }
  virtual PixelRect Bounds(const TextDraw& draw) { return BoundsOf(draw.box, draw.box.width, draw.box.height); }

  // The output size in render pixels.
  virtual int OutputWidth() const = 0;
  virtual int OutputHeight() const = 0;

  // Writes what was last drawn as a PNG; false (with a warning) when it cannot.
  virtual bool SaveScreenshot(const std::filesystem::path& file) = 0;
};

}  // namespace Engine
