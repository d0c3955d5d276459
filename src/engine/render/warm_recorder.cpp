/*
 * Turns the drawing code of a scene subtree into warm-up requests: WarmDrawsOf walks the objects,
 * lets each enabled drawable draw into a WarmRecorder, and the recorder passes what the choice
 * admits to the target renderer.
 */
#include "engine/render/warm_recorder.h"

#include <algorithm>

#include "engine/scene/drawable.h"
#include "engine/scene/game_object.h"

namespace Engine {

namespace {

// The object's own active flag is not tested here, only its children's before descending, which is
// what lets a hidden root be warmed.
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
  if (draw.sprite == nullptr) return;
  // With a limit of 512, a 600 x 40 quad is skipped and a 512 x 512 one is still warmed.
  if (_choice.largestSide > 0.0f && std::max(draw.quad.width, draw.quad.height) > _choice.largestSide) return;
  _target.Warm(draw);
}

void WarmRecorder::DrawText(const TextDraw& draw) {
  switch (_choice.texts) {
    case WarmChoice::Texts::Rendering:
      _target.Warm(draw);
      break;
    case WarmChoice::Texts::Font:
      _target.WarmFont(draw.style, draw.text);
      break;
    case WarmChoice::Texts::None:
      break;
  }
}

void WarmDrawsOf(const GameObject& root, Renderer& target, const DrawContext& context, WarmChoice choice) {
  WarmRecorder recorder(target, choice);
  WarmWalk(root, recorder, context);
}

}  // namespace Engine
