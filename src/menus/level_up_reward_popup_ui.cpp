/*
 * Draws a coin gift, pays it once by one of two routes and then plays the payment. Show picks the
 * amount and clears the state of the last opening; the take button pays at once, while the video
 * button only registers a listener and pays when the result comes in. Both routes set _paid, drop
 * the listeners, add to the profile, save it and hand over to FlyCoins, whose timeline ends by
 * calling Hide. The money is therefore settled before any coin moves, and the animation has no
 * part in it. The level configuration and the profile must be available before Show.
 */
#include "menus/level_up_reward_popup_ui.h"

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/base/saturating.h"
#include "engine/base/translation.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "widgets/ui_kit.h"
#include "widgets/coin_flight.h"
#include "widgets/menu_widgets.h"
#include "widgets/popup_frame.h"
#include "profile/payment.h"
#include "profile/user_data.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

constexpr float kRewardCoverOpacity = 0.7f;
constexpr float kMotion = 0.5f;
constexpr int kFlyingCoins = 4;
constexpr double kCoinStep = 0.15;
constexpr float kFlightTime = 1.0f;
constexpr float kPlainCoinScale = 1.2f;
// The coins start at 0, 0.15, 0.3 and 0.45 s and fly for 1 s, so the last arrives at 1.45 s. This
// value must follow any change to kFlyingCoins, kCoinStep or kFlightTime.
constexpr double kFlightsEnd = 1.45;
constexpr double kPauseBeforeHide = 1.0;

void ShowNumber(const std::vector<Engine::Handle<Engine::Text>>& texts, int value) {
  MenuWidgets::WriteAll(texts, std::to_string(value));
}

// The pointer is looked up at each use and does not own the service; callers must allow for null.
Engine::IAdsService* AdsService() { return GameCore::Locator<Engine::IAdsService>::Instance().get(); }

}  // namespace

// The listeners and the timeline are dropped with the popup, so neither goes on working for an
// object that is gone.
LevelUpRewardPopupUI::~LevelUpRewardPopupUI() {
  StopListening();
  if (_sequence) _sequence->Kill();
}

// The popup's own configuration comes first, then the published one; with neither, it throws
// instead of inventing an amount.
const LevelConfig& LevelUpRewardPopupUI::Config() const {
  if (_levelConfig) return *_levelConfig;
  const auto& published = GameCore::Locator<LevelConfig>::Instance();
  if (!published) throw std::logic_error("The level-up reward needs the level configuration; publish it first");
  return *published;
}

void LevelUpRewardPopupUI::Show(std::function<void()> onPaid) {
  _onPaid = std::move(onPaid);
  const LevelConfig& config = Config();
  const UserData& profile = *GameCore::Locator<UserData>::Instance();
  // A listener left from an earlier opening must not pay into this one.
  StopListening();
  // The last timeline may still have its closing callback to come, which would hide this new
  // opening.
  if (_sequence) _sequence->Kill();
  _paid = false;

  // The draw is kept for the whole opening, so the amount shown is the amount paid.
  _randomCoin = config.GetRandomCoin();
  const int maxCoin = config.randomRewardConfig.maxCoin;
  ShowNumber(_textTopCoins, _randomCoin);
  ShowNumber(_textCoins, _randomCoin);
  ShowNumber(_textMaxCoins, maxCoin);
  // The test is the same as in OnRewardedAdsCompleted, so the button promises what the video pays:
  // double at steps 0 to 3, the maximum at step 4.
  ShowNumber(_textX2Coins, profile.currentRandomStep >= kVideosPerMaximum - 1 ? maxCoin : 2 * _randomCoin);

  if (Engine::Button* take = _buttonX1.Get()) take->SetInteractable(true);
  Engine::IAdsService* ads = AdsService();
  // Readiness is read once per opening; a video that becomes ready later does not enable the
  // button.
  if (Engine::Button* video = _buttonX2.Get()) video->SetInteractable(ads != nullptr && ads->IsRewardedVideoReady());

  Owner().SetActive(true);
  if (Engine::Slider* slider = _sliderProgress.Get()) {
    // Step 4 of 5 gives 0.8. The bar is set only here, so a video paid in this opening shows on
    // the bar at the next one.
    slider->SetValue(static_cast<float>(profile.currentRandomStep) / static_cast<float>(kVideosPerMaximum));
  }
  if (Engine::Image* cover = _imgCover.Get()) cover->SetColor(Engine::Color::Black().WithAlpha(kRewardCoverOpacity));
  if (Engine::GameObject* panel = _transformPanel.Get()) {
    // A closing shrink still under way is stopped here; its completion would switch the popup off
    // again.
    Engine::FrameLoop::Main().Tweens().KillByTarget(panel->Life());
    panel->SetLocalScale(0.0f);
    Engine::DoScale(*panel, 1.0f, kMotion)->SetEase(Engine::Ease::OutBack);
  }
}

void LevelUpRewardPopupUI::OnReceiveReward() {
  if (_paid || !IsShown()) return;
  // Set before anything else, so that a second press or a late video result finds the opening
  // already paid.
  _paid = true;
  StopListening();
  SetButtons(false);
  UserData& profile = *GameCore::Locator<UserData>::Instance();
  // The sum stops at the type's limit instead of overflowing.
  profile.coin = Engine::SaturatingAdd(profile.coin, _randomCoin);
  SavePayment(profile);
  FlyCoins(_imageCoin, kPlainCoinScale);
}

void LevelUpRewardPopupUI::OnReceiveX2Reward() {
  Engine::IAdsService* ads = AdsService();
  // Readiness is asked again because the button's state dates from the opening. _paid stays false
  // while the video runs, so the plain reward can still be taken if no result comes.
  if (_paid || !IsShown() || ads == nullptr || !ads->IsRewardedVideoReady()) return;
  // One listener per video asked for: the service removes those of skipped videos, and the first
  // result that pays ends the others.
  const Engine::Handle<LevelUpRewardPopupUI> self = Engine::GameObject::HandleOf(*this);
  _adsListeners.push_back(ads->AddRewardedVideoCompletedListener(
      Life(), [self](const std::string& network, const std::string& name, double value) {
        if (LevelUpRewardPopupUI* popup = self.Get()) popup->OnRewardedAdsCompleted(network, name, value);
      }));
  ads->ShowRewardedVideo();
}

// The network, name and value reported with the video are ignored; the amount comes from the draw
// or the configuration.
void LevelUpRewardPopupUI::OnRewardedAdsCompleted(const std::string&, const std::string&, double) {
  // A result for an opening already paid is ignored.
  if (_paid) return;
  _paid = true;
  StopListening();
  SetButtons(false);
  UserData& profile = *GameCore::Locator<UserData>::Instance();
  const LevelConfig& config = Config();
  // The fifth video, at step 4, pays the maximum and starts the count again at 0.
  if (profile.currentRandomStep >= kVideosPerMaximum - 1) {
    profile.coin = Engine::SaturatingAdd(profile.coin, config.randomRewardConfig.maxCoin);
    profile.currentRandomStep = 0;
  } else {
    // The doubling saturates by itself before it is added: a draw of 30 adds 60, and a huge draw
    // cannot overflow on the way.
    profile.coin = Engine::SaturatingAdd(profile.coin, Engine::SaturatingAdd(_randomCoin, _randomCoin));
    // A negative stored step counts as 0, so -1 becomes 1 and 2 becomes 3.
    profile.currentRandomStep = std::max(profile.currentRandomStep, 0) + 1;
  }
  SavePayment(profile);
  // A scale of 0 tells FlyCoins to leave the copied coin's scale as it is.
  FlyCoins(_imageCoinX2, 0.0f);
}

// The exchange empties _onPaid as it is handed over, so this popup passes the action on at most
// once per Show.
void LevelUpRewardPopupUI::SavePayment(const UserData& profile) {
  // One write, so that a kill can neither lose the payment nor leave the caller's record of it
  // (the game screen's: the gift is no longer owed) out of step with it.
  SavePaymentWith(profile, std::exchange(_onPaid, nullptr));
}

// If the picture, panel or target is missing, no coins fly, but the timeline still sends its
// signal and closes the popup.
void LevelUpRewardPopupUI::FlyCoins(const Engine::Handle<Engine::Image>& picture, float scale) {
  if (_sequence) _sequence->Kill();
  _sequence = Engine::Sequence::Make();
  Engine::GameObject* panel = _transformPanel.Get();
  const Engine::GameObject* target = _imageTargetCoin.Get();
  const Engine::Image* source = picture.Get();
  if (source != nullptr && panel != nullptr && target != nullptr) {
    const Engine::ObjectHandle parent = panel->Handle();
    const Engine::Vector3 start = source->Owner().Position();
    // The path is measured once, now; every coin follows it even if the button or the target moves
    // meanwhile.
    const Engine::Vector3 travel = target->Position() - start;
    for (int k = 0; k < kFlyingCoins; ++k) {
      // Each coin is made later than this call, so the panel is held by handle and looked up again
      // at launch.
      _sequence->InsertCallback(kCoinStep * k, [parent, picture, start, travel, scale] {
        Engine::GameObject* owner = parent.Get();
        Engine::GameObject* coin = owner != nullptr ? CoinFlight::Copy(*owner, picture, start) : nullptr;
        if (coin == nullptr) return;
        if (scale > 0.0f) coin->SetLocalScale(scale);
        CoinFlight::Fly(*coin, travel, kFlightTime);
      });
    }
  }
  // Listeners hear of the new balance only when the last coin arrives, although the profile was
  // saved before the first one left.
  _sequence->InsertCallback(kFlightsEnd, [] { GameCore::SignalHub::Fire(BankrollUpdatedSignal()); });
  const Engine::Handle<LevelUpRewardPopupUI> self = Engine::GameObject::HandleOf(*this);
  // The popup starts to close at 1.45 + 1.0 = 2.45 s after the payment.
  _sequence->InsertCallback(kFlightsEnd + kPauseBeforeHide, [self] {
    if (LevelUpRewardPopupUI* popup = self.Get()) popup->Hide();
  });
  _sequence->Play();
}

// With a panel, the popup stays active until the 0.5 s shrink ends, and IsShown stays true for
// that time. Without one there is no tween to wait for, so it is switched off at once.
void LevelUpRewardPopupUI::Hide() {
  if (Engine::Image* cover = _imgCover.Get()) Engine::DoFade(*cover, 0.0f, kMotion);
  Engine::GameObject* panel = _transformPanel.Get();
  if (panel == nullptr) {
    Owner().SetActive(false);
    return;
  }
  const Engine::ObjectHandle self = Owner().Handle();
  Engine::DoScale(*panel, 0.0f, kMotion)->SetEase(Engine::Ease::InBack)->OnComplete([self] {
    if (Engine::GameObject* popup = self.Get()) popup->SetActive(false);
  });
}

void LevelUpRewardPopupUI::SetButtons(bool interactable) {
  if (Engine::Button* take = _buttonX1.Get()) take->SetInteractable(interactable);
  if (Engine::Button* video = _buttonX2.Get()) video->SetInteractable(interactable);
}

// Ids are forgotten even when the service is absent, and a repeated call finds an empty list and
// does nothing.
void LevelUpRewardPopupUI::StopListening() {
  Engine::IAdsService* ads = AdsService();
  for (const Engine::IAdsService::ListenerId id : _adsListeners) {
    if (ads != nullptr) ads->RemoveRewardedVideoCompletedListener(id);
  }
  _adsListeners.clear();
}

LevelUpRewardPopupUI& BuildLevelUpRewardPopup(Engine::GameObject& canvas, const UiKit& kit) {
  PopupFrame frame = BuildPopupFrame(canvas, kit, "LevelUpRewardPopupUI", {920, 1180});
  auto& popup = frame.root.AddComponent<LevelUpRewardPopupUI>();
  popup._imgCover = Engine::GameObject::HandleOf(frame.cover);
  popup._transformPanel = frame.panel.Handle();
  // If no configuration is published yet, this stays null and Config looks for one at each use.
  popup._levelConfig = GameCore::Locator<LevelConfig>::Instance();
  Engine::GameObject& panel = frame.panel;
  const Engine::Vector2 centre{0.5f, 0.5f};
  const Engine::Color gold = Engine::Color::Hex(0xf0a020);

  kit.Label(panel, "textRewardTitle", Engine::Tr("Your gift!"), 92, {centre, centre, {0, 460}, {860, 130}});
  Engine::Image& gift = kit.Picture(panel, "imgRewardGift", "gift_box", {centre, centre, {-170, 250}, {230, 230}});
  gift.SetPreserveAspect(true);
  gift.SetCatchesTouches(false);
  Engine::Image& coin = kit.Picture(panel, "imgRewardCoin", "coin", {centre, centre, {60, 250}, {130, 130}});
  coin.SetCatchesTouches(false);
  Engine::Text& top = kit.Label(panel, "textTopCoins", "0", 120, {centre, centre, {270, 250}, {260, 160}}, gold,
                                Engine::HorizontalAlign::Left);
  top.SetOutline(Engine::Color::Hex(0x7a4a10, 0.8f), 5.0f);
  popup._textTopCoins = {Engine::GameObject::HandleOf(top)};

  // The bar towards the maximum: one step per video taken.
  kit.Label(panel, "textMaxCaption", Engine::Tr("Every 5th video pays"), 46, {centre, centre, {-60, 60}, {620, 70}},
            Engine::Color::Hex(0x7a5c85));
  kit.Picture(panel, "imgMaxCoin", "coin", {centre, centre, {290, 60}, {64, 64}}).SetCatchesTouches(false);
  Engine::Text& max = kit.Label(panel, "textMaxCoins", "0", 56, {centre, centre, {390, 60}, {140, 70}}, gold,
                                Engine::HorizontalAlign::Left);
  popup._textMaxCoins = {Engine::GameObject::HandleOf(max)};
  Engine::Image& track = kit.Picture(panel, "sliderProgress", "progress_track", {centre, centre, {0, -30}, {720, 48}});
  track.SetCatchesTouches(false);
  Engine::Image& fill = kit.Picture(track.Owner(), "sliderProgressFill", "progress_fill", Place{});
  fill.SetCatchesTouches(false);
  auto& slider = track.Owner().AddComponent<Engine::Slider>();
  // The bar only displays progress, so the player cannot drag it.
  slider.SetInteractable(false);
  slider.SetFillRect(*fill.Owner().Rect());
  popup._sliderProgress = Engine::GameObject::HandleOf(slider);

  const Engine::Handle<LevelUpRewardPopupUI> self = Engine::GameObject::HandleOf(popup);
  // The caption is left empty because the loop below gives both buttons their own coin, amount and
  // caption.
  Engine::Button& take = kit.TextButton(panel, "buttonX1", "green", "", {centre, centre, {-215, -300}, {380, 200}}, [self] {
    if (LevelUpRewardPopupUI* target = self.Get()) target->OnReceiveReward();
  });
  Engine::Button& video = kit.TextButton(panel, "buttonX2", "orange", "", {centre, centre, {215, -300}, {380, 200}}, [self] {
    if (LevelUpRewardPopupUI* target = self.Get()) target->OnReceiveX2Reward();
  });
  popup._buttonX1 = Engine::GameObject::HandleOf(take);
  popup._buttonX2 = Engine::GameObject::HandleOf(video);
  // The references point at the popup's own members, so writing through a Face wires the popup
  // itself, even though each Face is a copy.
  struct Face {
    Engine::Button& button;
    const char* caption;
    std::vector<Engine::Handle<Engine::Text>>& texts;
    Engine::Handle<Engine::Image>& coin;
  };
  for (Face face : {Face{take, Engine::TrNoop("Take"), popup._textCoins, popup._imageCoin},
                    Face{video, Engine::TrNoop("Watch video"), popup._textX2Coins, popup._imageCoinX2}}) {
    Engine::GameObject& object = face.button.Owner();
    Engine::Image& icon = kit.Picture(object, object.Name() + "Coin", "coin", {centre, centre, {-70, 12}, {84, 84}});
    // The coin lies over the button and must not take the press meant for it.
    icon.SetCatchesTouches(false);
    Engine::Text& amount = kit.Label(object, object.Name() + "Coins", "0", 78, {centre, centre, {85, 18}, {170, 100}},
                                     UiKit::kPaper, Engine::HorizontalAlign::Left);
    amount.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.6f), 3.0f);
    // TrNoop leaves the caption in its source wording in the table; the translation happens here.
    kit.Label(object, object.Name() + "Caption", Engine::Tr(face.caption), 44, {centre, centre, {0, -150}, {380, 60}});
    face.texts = {Engine::GameObject::HandleOf(amount)};
    face.coin = Engine::GameObject::HandleOf(icon);
  }
  // Where the coins go: the coin display at the top of the game screen.
  popup._imageTargetCoin =
      kit.Group(frame.root, "imageTargetCoin", {{0.0f, 1.0f}, centre, {170, -110}, {10, 10}}).Handle();
  return popup;
}

}  // namespace Tundrel
