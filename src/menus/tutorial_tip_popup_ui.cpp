/*
 * Switches the info groups of the tip popup and scales its panel up and down. Show clears all
 * groups before it activates one, and Hide deactivates the owner only when the shrinking has
 * ended.
 */
#include "menus/tutorial_tip_popup_ui.h"

#include <string>

#include "engine/anim/tween.h"
#include "engine/base/log.h"
#include "engine/scene/object_tweens.h"

namespace Tundrel {

TutorialTipPopupUI::TutorialTipPopupUI(std::vector<TutorialTipData> datas,
                                       Engine::ObjectHandle transformPanel)
    : _datas(std::move(datas)), _transformPanel(std::move(transformPanel)) {}

void TutorialTipPopupUI::Show(PowerupType type) {
  for (const TutorialTipData& data : _datas) {
    if (Engine::GameObject* group = data.infoGroup.Get()) group->SetActive(false);
  }
  bool found = false;
  for (const TutorialTipData& data : _datas) {
    if (data.type != type) continue;
    if (Engine::GameObject* group = data.infoGroup.Get()) group->SetActive(true);
    // Set even when the group itself is gone: the warning is about a missing entry only.
    found = true;
    break;
  }
  if (!found) {
    Engine::Log::Warning("The tutorial tip has no explanation of " +
                         std::string(PowerupTypeName(type)) +
                         "; give the popup one entry per powerup");
  }
  Owner().SetActive(true);
  if (Engine::GameObject* panel = _transformPanel.Get()) {
    // Starts from nothing, whatever scale an earlier Show or Hide left.
    panel->SetLocalScale(0.0f);
    Engine::DoScale(*panel, 1.0f, kDuration)->SetEase(Engine::Ease::OutBack);
  }
}

void TutorialTipPopupUI::Hide() {
  Engine::GameObject* panel = _transformPanel.Get();
  // Without a panel there is no tween whose end could close the popup.
  if (panel == nullptr) {
    Owner().SetActive(false);
    return;
  }
  const Engine::ObjectHandle self = Owner().Handle();
  Engine::DoScale(*panel, 0.0f, kDuration)->SetEase(Engine::Ease::OutBack)->OnComplete([self] {
    if (Engine::GameObject* popup = self.Get()) popup->SetActive(false);
  });
}

}  // namespace Tundrel
