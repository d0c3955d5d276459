/*
 * Plays the gift-picking scene on one timeline and reports a single pick. Show resets what an
 * earlier opening left behind, builds a new sequence for the cover, the boxes and the texts, and
 * starts it; the rocking of the boxes runs as separate endless tweens. A press on a box reaches
 * OnGiftPressed through a handle, which closes the popup and then calls the stored action. The
 * builder has to fill the handles before Show, because the timeline is made from whatever they
 * resolve to at that moment.
 */
#include "menus/level_up_choose_reward_popup_ui.h"

#include "core/game_signals.h"
#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/base/translation.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "widgets/ui_kit.h"
#include "widgets/popup_frame.h"

namespace Tundrel {

namespace {

constexpr float kChooseCoverOpacity = 0.7f;
constexpr float kChooseCoverFade = 0.5f;
// With three boxes the drops start at 0.5, 0.75 and 1.0 s and the texts at 1.25 s. The last box
// lands at 1.0 + 0.5 = 1.5 s, just as the texts finish at 1.25 + 0.25.
constexpr double kFirstDrop = 0.5;
constexpr double kDropStep = 0.25;
constexpr float kDropTime = 0.5f;
constexpr float kTextFade = 0.25f;
constexpr float kRockAngle = -10.0f;
constexpr float kRockTime = 1.5f;
constexpr int kGiftCount = 3;

}  // namespace

LevelUpChooseRewardPopupUI::~LevelUpChooseRewardPopupUI() {
  if (_sequence) _sequence->Kill();
}

void LevelUpChooseRewardPopupUI::Show(std::function<void()> onGiftSelected) {
  _onGiftSelected = std::move(onGiftSelected);
  Owner().SetActive(true);
  // The old timeline is stopped before the colours and positions are reset, or it could go on
  // changing them alongside the new one.
  if (_sequence) _sequence->Kill();
  if (Engine::Image* cover = _imgCover.Get()) cover->SetColor(Engine::Color::Clear());
  for (const auto& text : _texts) {
    if (Engine::Text* label = text.Get()) label->SetOpacity(0.0f);
  }

  _sequence = Engine::Sequence::Make();
  if (Engine::Image* cover = _imgCover.Get()) _sequence->Insert(0.0, Engine::DoFade(*cover, kChooseCoverOpacity, kChooseCoverFade));
  for (std::size_t i = 0; i < _gifts.size(); ++i) {
    Engine::GameObject* gift = _gifts[i].transform.Get();
    // A missing box leaves its time slot empty: the later boxes and the texts keep their times.
    if (gift == nullptr) continue;
    // Only the height is animated; x and z are read back so that each box stays in its column.
    const Engine::Vector3 at = gift->Position();
    gift->SetPosition({at.x, kDropHeight, at.z});
    // Each opening rocks from a still box: the last opening's rocking is stopped, not stacked.
    Engine::FrameLoop::Main().Tweens().KillByTarget(gift->Life());
    gift->SetLocalRotation(0.0f);
    // This tween is not part of the sequence, so killing the sequence does not stop it. It swings
    // between 0 and -10 degrees, 1.5 s each way.
    Engine::DoRotateZ(*gift, kRockAngle, kRockTime)->SetLoops(Engine::kEndlessLoops, Engine::LoopType::Yoyo);

    const double drop = kFirstDrop + kDropStep * static_cast<double>(i);
    if (Engine::CanvasGroup* group = _gifts[i].group.Get()) {
      // The box stays invisible at its drop height until its turn comes.
      group->SetAlpha(0.0f);
      _sequence->Insert(drop, Engine::DoFade(*group, 1.0f, kDropTime));
    }
    _sequence->Insert(drop, Engine::DoMoveY(*gift, kLandHeight, kDropTime));
    // The signal goes out as the box starts to fall, once per box, not when it lands.
    _sequence->InsertCallback(drop, [] { GameCore::SignalHub::Fire(GiftFallSignal()); });
  }
  const double textsAt = kFirstDrop + kDropStep * static_cast<double>(_gifts.size());
  for (const auto& text : _texts) {
    if (Engine::Text* label = text.Get()) _sequence->Insert(textsAt, Engine::DoFade(*label, 1.0f, kTextFade));
  }
  _sequence->Play();
}

void LevelUpChooseRewardPopupUI::OnGiftPressed() {
  if (!IsShown()) return;
  GameCore::SignalHub::Fire(GiftOpenSignal());
  // Closed before the action runs, so the next popup it opens finds this one gone.
  Owner().SetActive(false);
  // The action is kept after the call; the next Show replaces it.
  if (_onGiftSelected) _onGiftSelected();
}

LevelUpChooseRewardPopupUI& BuildLevelUpChooseRewardPopup(Engine::GameObject& canvas, const UiKit& kit) {
  PopupFrame frame = BuildPopupFrame(canvas, kit, "LevelUpChooseRewardPopupUI", {1000, 1200}, false);
  auto& popup = frame.root.AddComponent<LevelUpChooseRewardPopupUI>();
  popup._imgCover = Engine::GameObject::HandleOf(frame.cover);
  popup._transformPanel = frame.panel.Handle();

  Engine::Text& title = kit.Label(frame.panel, "textChooseTitle", Engine::Tr("Pick a gift!"), 110,
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 430}, {1000, 160}}, UiKit::kPaper);
  title.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.7f), 6.0f);
  Engine::Text& hint = kit.Label(frame.panel, "textChooseHint", Engine::Tr("Every box holds coins"), 58,
                                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -330}, {1000, 100}}, UiKit::kPaper);
  hint.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.6f), 4.0f);
  popup._texts = {Engine::GameObject::HandleOf(title), Engine::GameObject::HandleOf(hint)};

  // The buttons hold a handle instead of a reference, so a press that finds the popup gone does
  // nothing.
  const Engine::Handle<LevelUpChooseRewardPopupUI> self = Engine::GameObject::HandleOf(popup);
  for (int i = 0; i < kGiftCount; ++i) {
    // The offsets are -320, 0 and 320; boxes 280 wide leave gaps of 40.
    Engine::Image& box = kit.Picture(frame.panel, "gift" + std::to_string(i), "gift_box",
                                     {{0.5f, 0.5f}, {0.5f, 0.5f}, {static_cast<float>(i - 1) * 320.0f, 0}, {280, 280}});
    box.SetPreserveAspect(true);
    Engine::GameObject& object = box.Owner();
    auto& group = object.AddComponent<Engine::CanvasGroup>();
    object.AddComponent<Engine::Button>().OnClick().Add([self] {
      if (LevelUpChooseRewardPopupUI* target = self.Get()) target->OnGiftPressed();
    });
    // The order of this list is the order of the drops, here from left to right.
    popup._gifts.push_back({Engine::GameObject::HandleOf(group), object.Handle()});
  }
  return popup;
}

}  // namespace Tundrel
