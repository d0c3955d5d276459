/*
 * Show fills the panel from the first description matching the type and slides it down; Hide
 * slides it back up and deactivates it on arrival. Both animate the same anchored y and first kill
 * a slide still running, so a quick switch carries on from wherever the panel is.
 */
#include "widgets/powerup_description_ui.h"

#include <algorithm>

#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace Tundrel {

PowerupDescriptionUI::PowerupDescriptionUI(Parts parts)
    : _rt(std::move(parts.rt)),
      _imgPowerup(std::move(parts.imgPowerup)),
      _text(std::move(parts.text)),
      _descriptions(std::move(parts.descriptions)) {}

void PowerupDescriptionUI::Show(PowerupType type) {
  const auto found =
      std::find_if(_descriptions.begin(), _descriptions.end(),
                   [type](const PowerupDescription& entry) { return entry.type == type; });
  // Leaving before any part is touched keeps a panel that is already open as it was, with its
  // earlier picture and text.
  if (found == _descriptions.end()) {
    Engine::Log::Error("Something is wrong!");
    return;
  }
  if (Engine::Image* picture = _imgPowerup.Get()) picture->SetSprite(found->spr);
  if (Engine::Text* text = _text.Get()) text->SetText(found->text);
  Engine::RectTransform* rect = _rt.Get();
  if (rect == nullptr) return;
  // A hide still sliding out would otherwise hide the panel again when it ends.
  Engine::FrameLoop::Main().Tweens().KillByTarget(rect->Life());
  // The target depends on the panel's height: at 200 high it is -50 - 200 = -250, against 0 when
  // hidden.
  Engine::DoAnchorPosY(*rect, -kTopGap - rect->Size().y, kDuration);
  rect->Owner().SetActive(true);
}

void PowerupDescriptionUI::Hide() {
  Engine::RectTransform* rect = _rt.Get();
  if (rect == nullptr) return;
  // A slide-in still running would pull y down while this one moves it back to 0.
  Engine::FrameLoop::Main().Tweens().KillByTarget(rect->Life());
  // The handle lets the end of the slide pass over a panel destroyed in the meantime.
  const Engine::ObjectHandle panel = rect->Owner().Handle();
  Engine::DoAnchorPosY(*rect, 0.0f, kDuration)->OnComplete([panel] {
    if (Engine::GameObject* object = panel.Get()) object->SetActive(false);
  });
}

}  // namespace Tundrel
