/*
 * Takes a stage reward chest from closed to paid out, and builds the popup that holds it. Show
 * loads the next chest and resets the cells, OnOpenPressed unfolds the cells that have an amount
 * and then offers the claim button, and OnClaimRequest checks the chest against the profile, pays,
 * saves and sends the icons flying before the popup hides. These steps share _sequence, where Play
 * kills the previous sequence before starting another, and _rewardConfig, which ties the claim to
 * the chest that was shown. Cells, amounts and flights are matched by index, so their common order
 * must be kept.
 */
#include "menus/stage_reward_popup_ui.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/base/log.h"
#include "engine/base/saturating.h"
#include "engine/base/translation.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "widgets/bankroll_ui.h"
#include "widgets/powerup_widget_ui.h"
#include "widgets/menu_widgets.h"
#include "widgets/ui_kit.h"
#include "widgets/popup_frame.h"
#include "menus/stage_reward_item_ui.h"
#include "menus/stage_reward_progress.h"
#include "profile/user_data.h"
#include "profile/powerup_type.h"

namespace Tundrel {

namespace {

constexpr float kGroupFadeIn = 0.5f;
constexpr float kGroupFadeOut = 0.25f;
// Both the height of a folded cell and the full scale of an unfolded one, so unfolding changes the
// width alone.
constexpr float kCellScale = 0.9f;
constexpr float kCellTime = 0.5f;
// The closed chest shrinks from 1 to this scale and then springs back to kChestPop, 0.8 seconds in
// all, before the open picture replaces it.
constexpr float kChestSquash = 0.6f;
constexpr float kChestSquashTime = 0.5f;
constexpr float kChestPop = 0.8f;
constexpr float kChestPopTime = 0.3f;
constexpr float kIconFlight = 0.5f;
// Counted from the start of the claim sequence. The last icon leaves at 0.75 and lands at 1.25, so
// the final counts stay in view for another 1.25 seconds.
constexpr double kHideAt = 2.5;

// What a chest gives, in the order of its cells and of the icons that fly: coins, change colour, rocket.
std::array<int, 3> Amounts(const LevelRewardConfig& reward) {
  return {reward.numCoin, reward.numChangeColor, reward.numRocket};
}

// Gives the published profile, or throws when there is none, so callers need no null check.
UserData& Profile() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) throw std::logic_error("The stage reward needs the player profile; publish it first");
  return *profile;
}

}  // namespace

StageRewardPopupUI::~StageRewardPopupUI() {
  if (_sequence) _sequence->Kill();
}

// Takes over as the single running sequence: steps of the earlier one that have not run yet are
// dropped.
void StageRewardPopupUI::Play(Engine::SequencePtr sequence) {
  if (_sequence) _sequence->Kill();
  _sequence = std::move(sequence);
  _sequence->Play();
}

// Sets every part back to its starting state, since an earlier showing may have ended at any step.
// The level configuration is checked before anything is changed.
void StageRewardPopupUI::Show() {
  const auto& config = GameCore::Locator<LevelConfig>::Instance();
  if (!config) throw std::logic_error("The stage reward needs the level configuration; publish it first");
  // Killed before the reset, so that a pending step, such as the hide after a claim, cannot act on
  // the fresh showing.
  if (_sequence) _sequence->Kill();
  _claimed = false;

  const Engine::GameObject* in = _markerIn.Get();
  for (const auto& item : _items) {
    StageRewardItemUI* cell = item.Get();
    if (cell == nullptr) continue;
    // A move or scale still running on the cell would overwrite the position and scale set below.
    Engine::FrameLoop::Main().Tweens().KillByTarget(cell->Life());
    if (in != nullptr) cell->Owner().SetPosition(in->Position());
    // Width 0: the cells stay unseen inside the chest until they unfold.
    cell->Owner().SetLocalScale(Engine::Vector3(0.0f, kCellScale, kCellScale));
  }
  MenuWidgets::SetShown(_imgChestClose, true);
  if (Engine::Image* chest = _imgChestClose.Get()) chest->Owner().SetLocalScale(1.0f);
  MenuWidgets::SetShown(_imgChestOpen, false);
  MenuWidgets::SetShown(_buttonOpen, true);
  MenuWidgets::SetShown(_buttonClaim, false);
  for (const auto* group : {&_bankrollUI, &_widgetChangeColor, &_widgetRocket}) {
    if (Engine::CanvasGroup* target = group->Get()) target->SetAlpha(0.0f);
  }

  // The next chest is shown whether or not its stage is reached; OnClaimRequest is where that is
  // decided.
  _rewardConfig = StageRewardProgress::Of(*config, Profile()).next;
  const std::array<int, 3> amounts = Amounts(_rewardConfig);
  for (std::size_t i = 0; i < _items.size() && i < std::size(amounts); ++i) {
    if (StageRewardItemUI* cell = _items[i].Get()) {
      cell->SetValue(amounts[i]);
      // The chest shows only what it gives: a kind it holds none of has no cell.
      cell->Owner().SetActive(amounts[i] > 0);
    }
  }

  // Comes after the cells are filled, so the panel appears with the right amounts.
  BasePopupUI::Show();
  // The counters fade in once the panel has sprung up.
  Engine::SequencePtr sequence = Engine::Sequence::Make()->AppendInterval(kDuration);
  for (const auto* group : {&_bankrollUI, &_widgetChangeColor, &_widgetRocket}) {
    if (Engine::CanvasGroup* target = group->Get()) sequence->Join(Engine::DoFade(*target, 1.0f, kGroupFadeIn));
  }
  Play(sequence);
}

void StageRewardPopupUI::OnOpenPressed() {
  // Hidden at once, so a second press cannot restart the opening.
  MenuWidgets::SetShown(_buttonOpen, false);
  Engine::SequencePtr sequence = Engine::Sequence::Make();
  if (Engine::Image* chest = _imgChestClose.Get()) {
    sequence->Append(Engine::DoScale(chest->Owner(), kChestSquash, kChestSquashTime));
    sequence->Append(Engine::DoScale(chest->Owner(), kChestPop, kChestPopTime));
  }
  const Engine::Handle<StageRewardPopupUI> self = Engine::GameObject::HandleOf(*this);
  // The pictures are swapped only after the squash and pop, which act on the closed chest.
  sequence->AppendCallback([self] {
    if (StageRewardPopupUI* popup = self.Get()) {
      MenuWidgets::SetShown(popup->_imgChestClose, false);
      MenuWidgets::SetShown(popup->_imgChestOpen, true);
    }
  });
  // The cells the chest gives are laid out centred on the row of markers: all three on their own
  // markers, two between them, one on the middle marker.
  std::vector<StageRewardItemUI*> given;
  // Show left active only the cells with an amount above zero, so the active state tells which
  // ones the chest gives.
  for (const auto& item : _items) {
    if (StageRewardItemUI* cell = item.Get(); cell != nullptr && cell->Owner().ActiveSelf()) given.push_back(cell);
  }
  std::vector<Engine::Vector3> markers;
  for (const auto& marker : _markerOuts) {
    if (const Engine::GameObject* out = marker.Get()) markers.push_back(out->Position());
  }
  // With no markers left the cells stay folded, yet the claim button is still offered after the
  // loop.
  for (std::size_t k = 0; k < given.size() && !markers.empty(); ++k) {
    // Position of the k-th cell, counted in markers. Two cells on three markers get 0.5 and 1.5;
    // with markers at x = -300, 0 and 300 that puts them at -150 and 150. A single cell gets 1,
    // the middle marker.
    const float at = static_cast<float>(k) + (static_cast<float>(markers.size()) - static_cast<float>(given.size())) * 0.5f;
    // Positions outside the row are held at its ends: four cells on three markers would give -0.5
    // for the first and 2.5 for the last, which then land on the first and last markers.
    const std::size_t below = std::min(markers.size() - 1, static_cast<std::size_t>(std::max(0.0f, at)));
    const std::size_t above = std::min(markers.size() - 1, below + 1);
    const float f = std::clamp(at - static_cast<float>(below), 0.0f, 1.0f);
    const Engine::Vector3 place = markers[below] + (markers[above] - markers[below]) * f;
    // Fired once for each cell, just before it unfolds, rather than once for the chest.
    sequence->AppendCallback([] { GameCore::SignalHub::Fire(ChestOpenSignal()); });
    sequence->Append(Engine::DoMove(given[k]->Owner(), place, kCellTime));
    // Joined to the move, so the cell widens on its way out. The cells follow one another, and
    // three of them take 1.5 seconds.
    sequence->Join(Engine::DoScale(given[k]->Owner(), kCellScale, kCellTime));
  }
  // Appended last, so the claim button appears only when each given cell is in place: 0.8 + 1.5 =
  // 2.3 seconds after the press for a full chest.
  sequence->AppendCallback([self] {
    if (StageRewardPopupUI* popup = self.Get()) MenuWidgets::SetShown(popup->_buttonClaim, true);
  });
  Play(sequence);
}

// Returns true only when the reward was paid by this call. A repeated request, or one while the
// popup is not shown, changes nothing.
bool StageRewardPopupUI::OnClaimRequest() {
  if (_claimed || !IsShown()) return false;
  UserData& profile = Profile();
  const auto& config = GameCore::Locator<LevelConfig>::Instance();
  // Without a level configuration the progress counts as not reached, so the claim is refused
  // below.
  const StageRewardProgress progress =
      config ? StageRewardProgress::Of(*config, profile) : StageRewardProgress{_rewardConfig, false};
  // Only the chest shown, while it is still the next one and reached: wherever the popup was opened
  // from, a chest of a stage not reached (or one claimed meanwhile) pays nothing and the popup goes.
  if (!progress.reached || progress.next.stage != _rewardConfig.stage) {
    Engine::Log::Line("Stage reward: the chest of stage " + std::to_string(_rewardConfig.stage) +
                      " is not due (highest stage reached " + std::to_string(profile.maxStage) +
                      ", last chest claimed at " + std::to_string(profile.lastReceivedRewardStage) +
                      "); nothing is claimed");
    Hide();
    return false;
  }
  // Set before the payment: the popup stays shown during the flights, and a second request must
  // stop at the check above.
  _claimed = true;
  // The additions saturate, so a balance near the limit of its type stays at that limit instead of
  // wrapping round.
  profile.coin = Engine::SaturatingAdd(profile.coin, _rewardConfig.numCoin);
  int& changeColor = profile.powerupQuantities[PowerupType::ChangeColor];
  changeColor = Engine::SaturatingAdd(changeColor, _rewardConfig.numChangeColor);
  int& rocket = profile.powerupQuantities[PowerupType::Rocket];
  rocket = Engine::SaturatingAdd(rocket, _rewardConfig.numRocket);
  // Stored in the same save as the amounts, so the chest cannot be recorded as claimed without its
  // reward, or the other way round.
  profile.lastReceivedRewardStage = _rewardConfig.stage;
  // Saved before anything moves: closing the game during the flights keeps the reward.
  profile.Save();

  Engine::SequencePtr sequence = Engine::Sequence::Make();
  const Engine::Handle<StageRewardPopupUI> self = Engine::GameObject::HandleOf(*this);
  // The steps of this sequence are inserted at fixed times rather than appended, which lets the
  // flights overlap.
  sequence->InsertCallback(0.0, [self] {
    if (StageRewardPopupUI* popup = self.Get()) MenuWidgets::SetShown(popup->_buttonClaim, false);
  });
  // One icon's trip: it leaves at `at` and lands kIconFlight later, when `arrived` tells the
  // counters to update.
  struct Flight {
    double at;
    Engine::Handle<Engine::Image> icon;
    Engine::ObjectHandle target;
    std::function<void()> arrived;
  };
  // Coins land at 0.75, change colour at 1.0 and rocket at 1.25 seconds. A kind the chest lacks
  // leaves its time unused; the others do not move up.
  const Flight flights[] = {
      {0.25, _imgIconCoin, _targetCoin, [] { GameCore::SignalHub::Fire(BankrollUpdatedSignal()); }},
      {0.5, _imgIconChangeColor, _targetChangeColor,
       [] { GameCore::SignalHub::Fire(ItemUpdatedSignal(PowerupType::ChangeColor)); }},
      {0.75, _imgIconRocket, _targetRocket, [] { GameCore::SignalHub::Fire(ItemUpdatedSignal(PowerupType::Rocket)); }},
  };
  const std::array<int, 3> amounts = Amounts(_rewardConfig);
  Engine::GameObject* panel = _transformPanel.Get();
  for (std::size_t i = 0; i < std::size(flights); ++i) {
    const Flight& flight = flights[i];
    // Only what the chest gives flies to its counter.
    if (amounts[i] <= 0) continue;
    const Engine::Image* icon = flight.icon.Get();
    const Engine::GameObject* target = flight.target.Get();
    if (icon == nullptr || target == nullptr || panel == nullptr) {
      // With a part missing nothing flies, but the signal still comes at the landing time, so the
      // counter shows the new amount.
      sequence->InsertCallback(flight.at + kIconFlight, flight.arrived);
      continue;
    }
    // Made when its time comes, from where the icon is then.
    auto copy = std::make_shared<Engine::ObjectHandle>();
    // Copied into locals because the `flights` array ends with this method, long before the
    // callbacks run. The shared `copy` lets the landing step find the picture that the take-off
    // step made.
    const Engine::Handle<Engine::Image> source = flight.icon;
    const Engine::ObjectHandle parent = panel->Handle();
    const Engine::ObjectHandle to = flight.target;
    sequence->InsertCallback(flight.at, [copy, source, parent, to] {
      Engine::Image* from = source.Get();
      Engine::GameObject* under = parent.Get();
      const Engine::GameObject* goal = to.Get();
      // Parts are looked up again at take-off, as they may have gone since the claim. `copy` then
      // stays empty, and the landing step just fires its signal.
      if (from == nullptr || under == nullptr || goal == nullptr) return;
      Engine::Image& flying = CopyPicture(*from, *under, from->Owner().Name() + "Flying");
      *copy = flying.Owner().Handle();
      Engine::DoMove(flying.Owner(), goal->Position(), kIconFlight);
    });
    sequence->InsertCallback(flight.at + kIconFlight, [copy, arrived = flight.arrived] {
      arrived();
      if (Engine::GameObject* flying = copy->Get()) flying->Destroy();
    });
  }
  // Goes through the handle and calls this class's Hide, so the counters fade out along with the
  // popup.
  sequence->InsertCallback(kHideAt, [self] {
    if (StageRewardPopupUI* popup = self.Get()) popup->Hide();
  });
  Play(sequence);
  return true;
}

// The counters are built under the frame's root rather than its panel, and each has its own canvas
// group, so they are faded here as well.
void StageRewardPopupUI::Hide() {
  BasePopupUI::Hide();
  FadeGroups(0.0f, kGroupFadeOut);
}

void StageRewardPopupUI::FadeGroups(float alpha, float duration) {
  for (const auto* group : {&_bankrollUI, &_widgetChangeColor, &_widgetRocket}) {
    if (Engine::CanvasGroup* target = group->Get()) Engine::DoFade(*target, alpha, duration);
  }
}

}  // namespace Tundrel

namespace Tundrel {

namespace {

// A counter at the top of the screen: a card with an icon and a number, faded as a group.
struct Counter {
  Engine::CanvasGroup& group;
  Engine::Image& icon;
  Engine::Text& text;
};

// Hangs the card from the top centre of the parent, `x` units from the middle. Cards are 300 wide,
// so the offsets -330, 0 and 330 leave gaps of 30 between them.
Counter BuildCounter(Engine::GameObject& parent, const UiKit& kit, const std::string& name, const std::string& sprite,
                     float x) {
  Engine::Image& card = kit.Picture(parent, name, "panel_card", {{0.5f, 1.0f}, {0.5f, 0.5f}, {x, -120}, {300, 130}});
  card.SetCatchesTouches(false);
  // Placed on the card, the group fades the icon and the number with it, since both are its
  // children.
  auto& group = card.Owner().AddComponent<Engine::CanvasGroup>();
  Engine::Image& icon = kit.Picture(card.Owner(), name + "Icon", sprite, {{0.0f, 0.5f}, {0.5f, 0.5f}, {70, 0}, {100, 100}});
  icon.SetPreserveAspect(true);
  icon.SetCatchesTouches(false);
  Engine::Text& text = kit.Label(card.Owner(), name + "Text", "0", 64, {{0.0f, 0.5f}, {0.0f, 0.5f}, {135, 4}, {150, 100}},
                                 UiKit::kInk, Engine::HorizontalAlign::Left);
  return Counter{group, icon, text};
}

}  // namespace

// Builds the popup on the frame's root and links its parts. It does not show it: Show must be
// called to fill in the amounts and set which chest picture and button are visible.
StageRewardPopupUI& BuildStageRewardPopup(Engine::GameObject& canvas, const UiKit& kit) {
  PopupFrame frame = BuildPopupFrame(canvas, kit, "StageRewardPopupUI", {960, 1280});
  auto& popup = frame.root.AddComponent<StageRewardPopupUI>();
  popup._imgCover = Engine::GameObject::HandleOf(frame.cover);
  popup._transformPanel = frame.panel.Handle();
  Engine::GameObject& panel = frame.panel;
  const Engine::Vector2 centre{0.5f, 0.5f};

  kit.Label(panel, "textStageRewardTitle", Engine::Tr("Stage reward!"), 92, {centre, centre, {0, 540}, {900, 130}});
  // Both chest pictures have the same place and size, so swapping them looks like one chest
  // opening.
  Engine::Image& closed = kit.Picture(panel, "imgChestClose", "chest_closed", {centre, centre, {0, 200}, {480, 480}});
  Engine::Image& open = kit.Picture(panel, "imgChestOpen", "chest_open", {centre, centre, {0, 200}, {480, 480}});
  for (Engine::Image* chest : {&closed, &open}) {
    chest->SetPreserveAspect(true);
    chest->SetCatchesTouches(false);
  }
  popup._imgChestClose = Engine::GameObject::HandleOf(closed);
  popup._imgChestOpen = Engine::GameObject::HandleOf(open);
  // Close to the middle of the chest; Show puts the folded cells here, so they seem to come out of
  // it.
  popup._markerIn = kit.Group(panel, "markerIn", {centre, centre, {0, 170}, {10, 10}}).Handle();

  // `icon` refers to a field of the popup, so the loop below can store each handle straight into
  // it.
  struct Cell {
    const char* name;
    const char* sprite;
    Engine::Handle<Engine::Image>& icon;
  };
  // Must keep the order used by Amounts, because Show writes the amounts into the cells by index.
  const Cell cells[] = {{"rewardCoin", "coin", popup._imgIconCoin},
                        {"rewardChangeColor", "powerup_change_color", popup._imgIconChangeColor},
                        {"rewardRocket", "powerup_rocket", popup._imgIconRocket}};
  for (int i = 0; i < 3; ++i) {
    // Gives -300, 0 and 300. At its unfolded scale of 0.9 a 260-wide card takes 234, which leaves
    // 66 between neighbours.
    const float x = static_cast<float>(i - 1) * 300.0f;
    popup._markerOuts.push_back(
        kit.Group(panel, "markerOut" + std::to_string(i), {centre, centre, {x, -230}, {10, 10}}).Handle());
    // Starts at the same place as markerIn; OnOpenPressed moves it out to the row of markers.
    Engine::Image& card = kit.Picture(panel, cells[i].name, "panel_card", {centre, centre, {0, 170}, {260, 300}});
    card.SetCatchesTouches(false);
    Engine::Image& icon = kit.Picture(card.Owner(), std::string(cells[i].name) + "Icon", cells[i].sprite,
                                      {centre, centre, {0, 40}, {160, 160}});
    icon.SetPreserveAspect(true);
    icon.SetCatchesTouches(false);
    cells[i].icon = Engine::GameObject::HandleOf(icon);
    Engine::Text& amount = kit.Label(card.Owner(), std::string(cells[i].name) + "Text", "0", 70,
                                     {centre, centre, {0, -95}, {240, 90}});
    auto& item = card.Owner().AddComponent<StageRewardItemUI>();
    item._texts = {Engine::GameObject::HandleOf(amount)};
    popup._items.push_back(Engine::GameObject::HandleOf(item));
  }

  // The buttons keep a handle rather than a reference, so a press that comes after the popup is
  // gone does nothing.
  const Engine::Handle<StageRewardPopupUI> self = Engine::GameObject::HandleOf(popup);
  popup._buttonOpen = Engine::GameObject::HandleOf(
      kit.TextButton(panel, "buttonOpen", "green", Engine::Tr("Open"), {centre, centre, {0, -500}, {520, 170}}, [self] {
        if (StageRewardPopupUI* target = self.Get()) target->OnOpenPressed();
      }));
  // Has the same place and size as the open button. Show displays the open button first, and
  // OnOpenPressed hides it before this one appears.
  popup._buttonClaim = Engine::GameObject::HandleOf(
      kit.TextButton(panel, "buttonClaim", "green", Engine::Tr("Claim"), {centre, centre, {0, -500}, {520, 170}}, [self] {
        if (StageRewardPopupUI* target = self.Get()) target->OnClaimRequest();
      }));

  // The counters show the profile and move on when each icon lands (the signals of the claim).
  Counter coins = BuildCounter(frame.root, kit, "stageRewardCoins", "coin", -330);
  coins.group.Owner().AddComponent<BankrollUI>(std::vector{Engine::GameObject::HandleOf(coins.text)});
  Counter changeColor = BuildCounter(frame.root, kit, "stageRewardChangeColor", "powerup_change_color", 0);
  changeColor.group.Owner().AddComponent<PowerupWidgetUI>(PowerupType::ChangeColor,
                                                          std::vector{Engine::GameObject::HandleOf(changeColor.text)});
  Counter rocket = BuildCounter(frame.root, kit, "stageRewardRocket", "powerup_rocket", 330);
  rocket.group.Owner().AddComponent<PowerupWidgetUI>(PowerupType::Rocket,
                                                     std::vector{Engine::GameObject::HandleOf(rocket.text)});
  // The groups are kept for fading the counters, while the icons inside them serve as the end
  // points of the flights.
  popup._bankrollUI = Engine::GameObject::HandleOf(coins.group);
  popup._widgetChangeColor = Engine::GameObject::HandleOf(changeColor.group);
  popup._widgetRocket = Engine::GameObject::HandleOf(rocket.group);
  popup._targetCoin = coins.icon.Owner().Handle();
  popup._targetChangeColor = changeColor.icon.Owner().Handle();
  popup._targetRocket = rocket.icon.Owner().Handle();
  return popup;
}

}  // namespace Tundrel
