/*
 * Runs the popup from opening to the next spin: Show builds the wheel once, then CheckSpinTime
 * chooses between the countdown and the button. A press asks for a rewarded video, and its
 * completion leads to Spin, which credits and saves the prize before starting a sequence that
 * merely shows the result. The end of that sequence goes back to CheckSpinTime, so the rest
 * appears once the prize has landed. _spinning is set from the start of the sequence to its last
 * step, and OnSpinPressed refuses while it is set. Callbacks hold handles rather than `this`,
 * since the popup may be gone when they run.
 */
#include "menus/spin_popup_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/runner.h"
#include "core/signal_hub.h"
#include "engine/anim/tween.h"
#include "engine/base/clock.h"
#include "engine/base/random.h"
#include "engine/base/saturating.h"
#include "engine/base/stored_time.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "widgets/coin_flight.h"
#include "widgets/menu_widgets.h"
#include "profile/user_data.h"
#include "rules/game_utils.h"
#include "profile/powerup_type.h"

namespace Tundrel {

namespace {

constexpr float kFade = 0.5f;
constexpr float kTurnTime = 4.0f;
constexpr double kIconWait = 0.5;
// Also the interval that follows the take-off, so the copy is destroyed just as it reaches its
// counter.
constexpr float kSpinIconFlight = 1.0f;

// Also false when no ads service is published, which leaves the spin button visible but disabled.
bool VideoReady() {
  const auto& ads = GameCore::Locator<Engine::IAdsService>::Instance();
  return ads && ads->IsRewardedVideoReady();
}

void SetTextsActive(const std::vector<Engine::Handle<Engine::Text>>& texts, bool active) {
  for (const auto& text : texts) {
    if (Engine::Text* label = text.Get()) label->Owner().SetActive(active);
  }
}

}  // namespace

SpinPopupUI::SpinPopupUI(SpinConfig config, Engine::SpriteLibrary& sprites)
    : _sprites(sprites), _waitTimeBeforeNextSpin(config.waitTimeBeforeNextSpin), _items(std::move(config.items)) {}

SpinPopupUI::~SpinPopupUI() {
  StopCountDown();
  if (_spinSequence) _spinSequence->Kill();
  if (_adsListener != 0) {
    if (const auto& ads = GameCore::Locator<Engine::IAdsService>::Instance()) {
      ads->RemoveRewardedVideoCompletedListener(_adsListener);
    }
  }
}

// Segment i is turned to -(i + 0.5) steps, so eight items give a step of 45 degrees and angles of
// -22.5, -67.5 and so on. Spin relies on this same formula to stop the wheel.
void SpinPopupUI::BuildWheel() {
  if (_wheelBuilt) return;
  _wheelBuilt = true;
  _itemUIs.clear();
  // Counting at least one segment avoids a division by zero when no items are configured.
  _stepAngle = 360.0f / static_cast<float>(std::max<std::size_t>(_items.size(), 1));
  float angle = _stepAngle * 0.5f;
  Engine::GameObject* wheel = _tfSpin.Get();
  for (const SpinItem& item : _items) {
    if (wheel == nullptr || !_itemUITemplate) break;
    Engine::GameObject& view = wheel->Instantiate(_itemUITemplate);
    view.SetLocalRotation(-angle);
    if (SpinItemUI* ui = view.GetComponent<SpinItemUI>()) {
      ui->SetSprite(_sprites.Get(item.sprite));
      ui->SetText(std::to_string(item.quantity));
      // Kept in the order of _items, because Spin uses one drawn index for both lists.
      _itemUIs.push_back(Engine::GameObject::HandleOf(*ui));
    }
    view.SetActive(true);
    angle += _stepAngle;
  }
  // The flying prize starts at this point, and its distance to the counter is measured from it.
  if (SpinItemUI* base = _itemTemplate.Get()) {
    if (const Engine::Image* image = base->image().Get()) _baseIconPos = image->Owner().Position();
  }
  UpdatePowerupItem();
}

void SpinPopupUI::UpdatePowerupItem() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  const int stock = profile ? profile->powerupQuantities[PowerupType::ChangeColor] : 0;
  MenuWidgets::WriteAll(_textPowerups, std::to_string(stock));
}

void SpinPopupUI::Show(std::function<void()> onClosed) {
  _onClosed = std::move(onClosed);
  Owner().SetActive(true);
  BuildWheel();
  // BuildWheel refreshes the counter on the first show only; this call covers later ones, when the
  // stock may have changed.
  UpdatePowerupItem();
  if (Engine::CanvasGroup* group = _canvasGroup.Get()) Engine::DoFade(*group, 1.0f, kFade);
  CheckSpinTime();
}

void SpinPopupUI::ShowButton() {
  if (Engine::Button* button = _buttonSpin.Get()) {
    button->Owner().SetActive(true);
    // A wheel still turning from the last spin (the popup closed and opened again meanwhile)
    // takes no spin until it stops, and its button says so.
    button->SetInteractable(VideoReady() && !_spinning);
  }
  SetTextsActive(_textCountdowns, false);
}

// Without a profile the button and countdown stay as they are. Otherwise exactly one of them is
// shown, depending on the seconds left.
void SpinPopupUI::CheckSpinTime() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) return;
  const std::int64_t remain = Engine::StoredTime::SecondsLeft(
      profile->lastSpinTime, Engine::Clock::Device().UnixSeconds(), _waitTimeBeforeNextSpin);
  // Stopped before a new one starts, so that two routines never write to the same texts.
  StopCountDown();
  if (remain > 0) {
    if (Engine::Button* button = _buttonSpin.Get()) button->Owner().SetActive(false);
    SetTextsActive(_textCountdowns, true);
    _countDown = GameCore::Runner::StartRoutine(CountDown(remain), Owner().Life());
  } else {
    ShowButton();
  }
}

// Lowers the number before writing it: with 3 seconds left it shows 2, 1 and 0 for a second each,
// and the button returns after the full 3 seconds.
Engine::Routine SpinPopupUI::CountDown(std::int64_t remainTime) {
  while (remainTime > 0) {
    --remainTime;
    const std::string text = GameUtils::TimeToString(remainTime);
    MenuWidgets::WriteAll(_textCountdowns, text);
    co_await Engine::WaitSeconds(1.0);
  }
  // The routine is ending by itself, so its handle is dropped rather than stopped, and
  // CountingDown turns false before the button appears.
  _countDown = {};
  ShowButton();
}

void SpinPopupUI::StopCountDown() {
  if (_countDown) GameCore::Runner::StopRoutine(_countDown);
  _countDown = {};
}

void SpinPopupUI::OnSpinPressed() {
  const auto& ads = GameCore::Locator<Engine::IAdsService>::Instance();
  if (!ads || !ads->IsRewardedVideoReady() || _spinning) return;
  const Engine::Handle<SpinPopupUI> self = Engine::GameObject::HandleOf(*this);
  // A listener may remain from a video that was not completed. Replacing it means one completed
  // video starts one spin.
  if (_adsListener != 0) ads->RemoveRewardedVideoCompletedListener(_adsListener);
  _adsListener = ads->AddRewardedVideoCompletedListener(
      Owner().Life(), [self](const std::string& network, const std::string& name, double value) {
        if (SpinPopupUI* popup = self.Get()) popup->OnRewardedAdsCompleted(network, name, value);
      });
  ads->ShowRewardedVideo();
}

// The listener serves a single video: it is removed before the spin, so a rewarded video completed
// later for another purpose does not turn the wheel.
void SpinPopupUI::OnRewardedAdsCompleted(const std::string&, const std::string&, double) {
  if (const auto& ads = GameCore::Locator<Engine::IAdsService>::Instance()) {
    ads->RemoveRewardedVideoCompletedListener(_adsListener);
  }
  _adsListener = 0;
  Spin();
}

void SpinPopupUI::Spin() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile || _items.empty()) return;
  GameCore::SignalHub::Fire(SpinSignal{});
  // The upper bound is exclusive, so the result is a valid index into _items.
  const int index = Engine::Random::Range(0, static_cast<int>(_items.size()));
  _lastIndex = index;
  const SpinItem& item = _items[static_cast<std::size_t>(index)];
  if (item.reward == SpinReward::Coin) {
    profile->coin = Engine::SaturatingAdd(profile->coin, item.quantity);
  } else {
    int& stock = profile->powerupQuantities[PowerupType::ChangeColor];
    stock = Engine::SaturatingAdd(stock, item.quantity);
  }
  // Stamped before the save below, so the prize and the start of the rest are stored together.
  profile->lastSpinTime = Engine::StoredTime::StampAfterWait(
      profile->lastSpinTime, Engine::Clock::Device().UnixSeconds(), _waitTimeBeforeNextSpin);
  profile->Save();

  const int turns = Engine::Random::Range(4, 6);
  Engine::GameObject* wheel = _tfSpin.Get();
  const float z = wheel != nullptr ? wheel->LocalRotation() : 0.0f;
  // Cancels the wheel's present angle within a turn, adds whole turns backwards and ends at (index
  // + 0.5) steps, which undoes the segment's own rotation. With a step of 45, index 2, 4 turns and
  // z = 30, delta is 112.5 - 1440 - 30 = -1357.5; the wheel stops at -1327.5, the same as 112.5.
  const float delta = _stepAngle * (static_cast<float>(index) + 0.5f) - 360.0f * static_cast<float>(turns) -
                      (z - 360.0f * std::floor(z / 360.0f));

  // The copy is made now but switched on only after the wheel has stopped. If its view is gone the
  // handle stays empty and the later steps skip it.
  Engine::ObjectHandle icon;
  if (index < static_cast<int>(_itemUIs.size())) {
    if (SpinItemUI* view = _itemUIs[static_cast<std::size_t>(index)].Get()) {
      if (Engine::GameObject* copy = CoinFlight::Copy(Owner(), view->image(), _baseIconPos, false)) icon = copy->Handle();
    }
  }
  const Engine::GameObject* targetObject = (item.reward == SpinReward::Coin ? _tfCoinIcon : _tfPowerUpIcon).Get();
  const Engine::Vector3 moveBy = targetObject != nullptr ? targetObject->Position() - _baseIconPos : Engine::Vector3();
  const bool coinPrize = item.reward == SpinReward::Coin;
  const Engine::Handle<SpinPopupUI> self = Engine::GameObject::HandleOf(*this);

  _spinning = true;
  _spinSequence = Engine::Sequence::Make();
  _spinSequence->AppendCallback([self] {
    if (SpinPopupUI* popup = self.Get()) {
      if (Engine::Button* button = popup->_buttonSpin.Get()) button->SetInteractable(false);
    }
  });
  if (wheel != nullptr) {
    _spinSequence->Append(Engine::DoRotateZ(*wheel, delta, kTurnTime)->SetRelative());
  } else {
    // Without a wheel the same time passes, so the prize and the counters keep their timing.
    _spinSequence->AppendInterval(kTurnTime);
  }
  _spinSequence->AppendInterval(kIconWait);
  _spinSequence->AppendCallback([icon, moveBy] {
    if (Engine::GameObject* copy = icon.Get()) {
      copy->SetActive(true);
      CoinFlight::Fly(*copy, moveBy, kSpinIconFlight);
    }
  });
  _spinSequence->AppendInterval(kSpinIconFlight);
  // The profile already holds the prize; only the display catches up here. The coin signal is
  // fired even if the popup is gone, as it does not depend on it.
  _spinSequence->AppendCallback([self, icon, coinPrize] {
    if (Engine::GameObject* copy = icon.Get()) copy->Destroy();
    SpinPopupUI* popup = self.Get();
    if (coinPrize) {
      GameCore::SignalHub::Fire(BankrollUpdatedSignal{});
    } else if (popup != nullptr) {
      popup->UpdatePowerupItem();
    }
    if (popup == nullptr) return;
    // Cleared before CheckSpinTime, because ShowButton keeps the button disabled while it is set.
    popup->_spinning = false;
    if (Engine::Button* button = popup->_buttonSpin.Get()) button->SetInteractable(true);
    popup->CheckSpinTime();
  });
  _spinSequence->SetTarget(Owner().Life());
  _spinSequence->Play();
}

// The close callback, the deactivation and the end of the countdown wait for the fade, or happen
// at once without a canvas group. A running spin sequence is not killed here.
void SpinPopupUI::Close() {
  const Engine::Handle<SpinPopupUI> self = Engine::GameObject::HandleOf(*this);
  auto finish = [self] {
    SpinPopupUI* popup = self.Get();
    if (popup == nullptr) return;
    if (popup->_onClosed) popup->_onClosed();
    popup->Owner().SetActive(false);
    popup->StopCountDown();
  };
  if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
    Engine::DoFade(*group, 0.0f, kFade)->OnComplete(finish);
  } else {
    finish();
  }
}

}  // namespace Tundrel
