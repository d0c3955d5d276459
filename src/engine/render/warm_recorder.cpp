#include "engine/render/warm_recorder.h"

#include "engine/scene/drawable.h"
#include "engine/scene/game_object.h"

namespace Engine {

namespace {

void WarmWalk(const GameObject& object, Renderer& recorder, const DrawContext& context) {
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    if (const auto* drawable = dynamic_cast<const Drawable*>(component.get())) drawable->Draw(recorder, context);
  }
  for (const auto& child : object.Children()) {
    if (child->ActiveSelf()) WarmWalk(*child, recorder, context);
  }
}

}  // namespace

void WarmRecorder::DrawSprite(const SpriteDraw& draw) {
  // A solid fill has no picture to make.
  if (draw.sprite != nullptr) _target.Warm(draw);
}

void WarmRecorder::DrawText(const TextDraw& draw) {
  if (_fontsOnly) {
    _target.WarmFont(draw.style, draw.text);
  } else {
    _target.Warm(draw);
  }
}

void WarmDrawsOf(const GameObject& root, Renderer& target, const DrawContext& context, bool fontsOnly) {
  WarmRecorder recorder(target, fontsOnly);
  WarmWalk(root, recorder, context);
}

}  // namespace Engine
