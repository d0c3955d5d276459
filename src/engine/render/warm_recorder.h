#pragma once

#include "engine/render/renderer.h"

namespace Engine {

class GameObject;
struct DrawContext;

// A renderer that draws nothing: each draw it is given becomes a warm-up of `target`, so what an
// object would draw (one hidden now, or drawn at another scale later) can be made ahead; with
// `fontsOnly` a text warms only its font (its string will be another). Never fails; a target that
// makes nothing ahead ignores it all.
class WarmRecorder final : public Renderer {
 public:
  explicit WarmRecorder(Renderer& target, bool fontsOnly = false) : _target(target), _fontsOnly(fontsOnly) {}

  void BeginFrame(Color) override {}
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame(bool) override {}
  int OutputWidth() const override { return _target.OutputWidth(); }
  int OutputHeight() const override { return _target.OutputHeight(); }
  bool SaveScreenshot(const std::filesystem::path&) override { return false; }

 private:
  Renderer& _target;
  bool _fontsOnly;
};

// Warms on `target` what `root` and its children would draw in `context`, drawn or not: the root
// whether or not it is active, its children as their own active flags say, at their scales now.
void WarmDrawsOf(const GameObject& root, Renderer& target, const DrawContext& context, bool fontsOnly = false);

}  // namespace Engine
