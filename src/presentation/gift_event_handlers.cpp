/*
 * Flies the random gift's button and the stage reward's button onto the screen and off again. Both
 * handlers end in FlyGiftButton, whose sequence plays by itself, outside the board's animation
 * queue. The random gift flies straight away and passes a callback that ends the offer once its
 * button has left. The chest instead queues a single callback, which starts a routine that looks
 * at the HUD again and again until nothing covers the button.
 */
#include "presentation/gift_event_handlers.h"

#include "core/runner.h"
#include "engine/anim/routine.h"
#include "engine/anim/tween.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "presentation/hud_view.h"
#include "engine/ui/image.h"
#include "menus/unlock_item_popup_ui.h"
#include "rules/gift_checks.h"

namespace Tundrel {

void FlyGiftButton(const HudView& hud, Engine::Button& button, std::function<void()> onFlownAway) {
  using Self = ShowRandomGiftEventHandler;
  Engine::GameObject& object = button.Owner();
  const Engine::GameObject* out = hud.giftMarkerOut.Get();
  const Engine::GameObject* in = hud.giftMarkerIn.Get();
  const Engine::Vector3 outside = out != nullptr ? out->Position() : object.Position();
  const Engine::Vector3 inside = in != nullptr ? in->Position() : object.Position();
  object.SetActive(true);
  object.SetPosition(outside);
  // An earlier flight can leave the button tilted, for instance when a press stopped it in the
  // middle of a wobble.
  object.SetLocalRotation(0.0f);

  Engine::SequencePtr flight = Engine::Sequence::Make()->SetTarget(object.Life());
  flight->Append(Engine::DoMove(object, inside, Self::kFlyTime));
  for (int i = 0; i < Self::kWobbles; ++i) {
    flight->Append(Engine::DoRotateZ(object, -Self::kWobbleAngle, Self::kWobbleTime));
    flight->Append(Engine::DoRotateZ(object, Self::kWobbleAngle, Self::kWobbleTime));
  }
  flight->Append(Engine::DoMove(object, outside, Self::kFlyTime));
  const Engine::ObjectHandle handle = object.Handle();
  // Reached only when the flight runs to its end: a press stops the sequence first, so the offer
  // is not ended then. The button is held by handle, since this runs seconds after the call.
  flight->AppendCallback([handle, onFlownAway = std::move(onFlownAway)] {
    if (Engine::GameObject* target = handle.Get()) target->SetActive(false);
    if (onFlownAway) onFlownAway();
  });
  flight->Play();
}

void ShowRandomGiftEventHandler::Handle(ShowRandomGiftEvent&) {
  const HudView* hud = Shared().uiController.Get();
  if (hud == nullptr) return;
  Engine::Button* button = hud->buttonRandomGift.Get();
  if (button == nullptr) return;
  const Engine::LifeHandle life = _life.Handle();
  // The flight is bound to the button and not to this handler, so the handler's lifetime is
  // checked before `this` is used.
  FlyGiftButton(*hud, *button, [this, life] {
    if (life.Alive()) Hub().Process(std::make_shared<EndRandomGiftOfferCommand>());
  });
}

namespace {

// How often a chest that waits looks again; timed waits let the window sleep in between.
constexpr double kCoveredCheckSeconds = 0.25;

// The unlock popup ("New powerup!"), or the cover of the tutorial after it, takes every touch above
// the status row: a chest flying in then could not be tapped.
bool ChestCovered(const HudView& hud) {
  const UnlockItemPopupUI* unlock = hud.unlockItemPopupUI.Get();
  if (unlock != nullptr && unlock->IsShown()) return true;
  const Engine::Image* cover = hud.imgCover.Get();
  return cover != nullptr && cover->Owner().ActiveInHierarchy() && cover->CatchesTouches();
}

// The handle is looked up anew in each round, because the HUD can go away during a wait.
Engine::Routine FlyChestWhenUncovered(Engine::Handle<HudView> hud) {
  for (;;) {
    const HudView* display = hud.Get();
    if (display == nullptr) co_return;
    if (!ChestCovered(*display)) {
      if (Engine::Button* button = display->buttonStageReward.Get()) FlyGiftButton(*display, *button);
      co_return;
    }
    co_await Engine::WaitSeconds(kCoveredCheckSeconds);
  }
}

}  // namespace

void ShowChestEventHandler::Handle(ShowChestEvent&) {
  const Engine::Handle<HudView> hud = Shared().uiController;
  Engine::SequencePtr turn = Shared().MakeSequence();
  // The queued sequence holds nothing but this callback, so the queue does not wait for the chest
  // to be uncovered or to fly.
  turn->AppendCallback([hud] {
    if (const HudView* display = hud.Get()) GameCore::Runner::StartRoutine(FlyChestWhenUncovered(hud), display->Life());
  });
  Shared().Enqueue(std::move(turn));
}

}  // namespace Tundrel
