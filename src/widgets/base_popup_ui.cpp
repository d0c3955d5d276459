/*
 * Opens and closes a popup by fading its cover and scaling its panel side by side over kDuration,
 * and works with either one missing.
 */
#include "widgets/base_popup_ui.h"

#include "engine/anim/tween.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"

namespace Tundrel {

void BasePopupUI::Show() {
  Owner().SetActive(true);
  if (Engine::Image* cover = _imgCover.Get()) {
    cover->SetColor(Engine::Color::Clear());
    Engine::DoFade(*cover, kCoverOpacity, kDuration);
  }
  if (Engine::GameObject* panel = _transformPanel.Get()) {
    panel->SetLocalScale(0.0f);
    Engine::DoScale(*panel, 1.0f, kDuration)->SetEase(Engine::Ease::OutBack);
  }
}

void BasePopupUI::Hide() {
  if (Engine::Image* cover = _imgCover.Get()) Engine::DoFade(*cover, 0.0f, kDuration);
  Engine::GameObject* panel = _transformPanel.Get();
  // No panel means no scale tween to wait for, so the popup goes inactive at once.
  if (panel == nullptr) {
    Owner().SetActive(false);
    return;
  }
  // A handle, because the popup may be destroyed before the tween ends.
  const Engine::ObjectHandle self = Owner().Handle();
  Engine::DoScale(*panel, 0.0f, kDuration)->SetEase(Engine::Ease::InBack)->OnComplete([self] {
    if (Engine::GameObject* popup = self.Get()) popup->SetActive(false);
  });
}

}  // namespace Tundrel
