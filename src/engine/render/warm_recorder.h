#pragma once

#include "engine/render/renderer.h"

namespace Engine {

class GameObject;
struct DrawContext;

// What a warm recorder passes on: of a text its rendering, only its font and glyphs (a rendering
// takes memory, and its string may be another by then) or nothing; a picture whose draw is larger
// than `largestSide` pixels on a side (0: any) is left to be made when it is drawn.
struct WarmChoice {
  enum class Texts { Rendering, Font, None };
  Texts texts = Texts::Rendering;
  float largestSide = 0.0f;
};

// A renderer that draws nothing: each draw it is given becomes a warm-up of `target`, as `choice`
// says, so what an object would draw (one hidden now, or drawn at another scale later) can be made
// ahead. Never fails; a target that makes nothing ahead ignores it all.
class WarmRecorder final : public Renderer {
 public:
  explicit WarmRecorder(Renderer& target, WarmChoice choice = {}) : _target(target), _choice(choice) {}

  void BeginFrame(Color) override {}
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame(bool) override {}
  int OutputWidth() const override { return _target.OutputWidth(); }
  int OutputHeight() const override { return _target.OutputHeight(); }
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }

 private:
  Renderer& _target;
  WarmChoice _choice;
};

// Warms on `target` what `root` and its children would draw in `context`, drawn or not: the root
// whether or not it is active, its children as their own active flags say, at their scales now.
void WarmDrawsOf(const GameObject& root, Renderer& target, const DrawContext& context, WarmChoice choice = {});

}  // namespace Engine
