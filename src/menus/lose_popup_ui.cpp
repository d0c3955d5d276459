/*
 * Runs the game-over offer: Show fills in the numbers, picks the free or the paid continue and
 * opens the popup, and one of three button handlers then settles it. The _choosing flag is set by
 * Show and cleared by the first handler to run, and every handler ends in Close, which shrinks the
 * popup and hides it. The caller's action is kept in _onContinue between Show and the press.
 */
#include "menus/lose_popup_ui.h"

#include <string>

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/signal_hub.h"
#include "engine/anim/tween.h"
#include "engine/base/translation.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "widgets/menu_widgets.h"
#include "profile/payment.h"
#include "profile/user_data.h"

namespace Tundrel {

LosePopupUI::LosePopupUI(Parts parts)
    : _imgFree(std::move(parts.imgFree)),
      _textScores(std::move(parts.textScores)),
      _textTarget(std::move(parts.textTarget)),
      _buttonContinueFree(std::move(parts.buttonContinueFree)),
      _buttonContinuePrice(std::move(parts.buttonContinuePrice)),
      _textPrices(std::move(parts.textPrices)) {}

void LosePopupUI::Show(int score, int target, int stage, std::function<void()> onContinue) {
  _onContinue = std::move(onContinue);
  MenuWidgets::WriteAll(_textScores, Engine::FormatN0(score));
  MenuWidgets::WriteAll(_textTarget, Engine::FormatN0(target));
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // Without a profile there is nothing to charge, so the free continue is offered, just as it is
  // to a player who has not used it yet.
  if (profile == nullptr || !profile->useFreeContinue) {
    MenuWidgets::SetShown(_buttonContinueFree, true);
    MenuWidgets::SetShown(_buttonContinuePrice, false);
  } else {
    MenuWidgets::SetShown(_buttonContinueFree, false);
    MenuWidgets::SetShown(_buttonContinuePrice, true);
    // Kept in the member so that OnContinuePrice charges the same amount as the label displays.
    // Stage 3, for example, costs 2 + (3 + 3) = 8 coins.
    price = ContinuePrice(stage);
    MenuWidgets::WriteAll(_textPrices, Engine::FormatText(Engine::Tr("Continue {0}"), {std::to_string(price)}));
    if (Engine::Button* button = _buttonContinuePrice.Get())
      button->SetInteractable(profile->coin >= price);
  }
  _choosing = true;
  Owner().SetActive(true);
  // The scale is set to zero before the tween starts, so the popup grows from nothing on every
  // Show, whatever scale it was left at.
  Owner().SetLocalScale(0.0f);
  Engine::DoScale(Owner(), 1.0f, kDuration)->SetEase(Engine::Ease::OutBack);
}

void LosePopupUI::OnContinueFree() {
  if (!_choosing) return;
  _choosing = false;
  if (const auto& profile = GameCore::Locator<UserData>::Instance()) {
    // Set before the save so that the written profile already has the free continue spent, which
    // makes the next Show offer the paid one.
    profile->useFreeContinue = true;
    SavePaymentWith(*profile, _onContinue);
  } else if (_onContinue) {
    _onContinue();
  }
  Close(nullptr);
}

void LosePopupUI::OnContinuePrice() {
  if (!_choosing) return;
  _choosing = false;
  if (const auto& profile = GameCore::Locator<UserData>::Instance()) {
    profile->coin -= price;
    SavePaymentWith(*profile, _onContinue);
    // The coin displays follow the payment.
    GameCore::SignalHub::Fire(BankrollUpdatedSignal{});
  } else if (_onContinue) {
    // With no profile there is no payment to store, so the action is run directly.
    _onContinue();
  }
  Close(nullptr);
}

void LosePopupUI::OnClose() {
  if (!_choosing) return;
  _choosing = false;
  Engine::SceneManager* scenes = &Owner().OwnerScene().Manager();
  Close([scenes] { scenes->LoadScene("MainMenu"); });
}

// Shrinks the popup, deactivates it and only then runs afterClosed, which may be null. The tween
// holds a handle instead of the component, so if the popup is destroyed while shrinking, nothing
// is hidden and afterClosed is not run.
void LosePopupUI::Close(std::function<void()> afterClosed) {
  const Engine::ObjectHandle self = Owner().Handle();
  Engine::DoScale(Owner(), 0.0f, kDuration)
      ->SetEase(Engine::Ease::InBack)
      ->OnComplete([self, afterClosed = std::move(afterClosed)] {
        Engine::GameObject* popup = self.Get();
        if (popup == nullptr) return;
        popup->SetActive(false);
        if (afterClosed) afterClosed();
      });
}

}  // namespace Tundrel
