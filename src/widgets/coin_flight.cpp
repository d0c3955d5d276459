/*
 * Builds coin showers out of small independent tweens. Shower only schedules callbacks on the
 * caller's sequence; when one comes due it makes a Copy and passes it to Fly, which layers a
 * travel and a sideways swing through AddMove. From then on the coin's tweens run apart from the
 * sequence, and the coin is destroyed when its travel completes.
 */
#include "widgets/coin_flight.h"

#include "core/game_signals.h"
#include "core/signal_hub.h"
#include "engine/anim/tween.h"
#include "engine/ui/image.h"
#include "widgets/popup_frame.h"

namespace Tundrel::CoinFlight {

Engine::GameObject* Copy(Engine::GameObject& parent, const Engine::Handle<Engine::Image>& source,
                         Engine::Vector3 worldPosition, bool active) {
  const Engine::Image* image = source.Get();
  if (image == nullptr) return nullptr;
  Engine::GameObject& copy = CopyPicture(*image, parent, image->Owner().Name() + "Flying").Owner();
  // CopyPicture puts the copy at the source's own position, so the wanted start has to be set
  // after it.
  copy.SetPosition(worldPosition);
  copy.SetActive(active);
  return &copy;
}

Engine::TweenPtr AddMove(Engine::GameObject& object, Engine::Vector3 by, float duration, int loops) {
  const Engine::ObjectHandle handle = object.Handle();
  // Each step moves the object by what the offset grew since the last one, so any number of these
  // tweens on one object add up instead of overwriting each other.
  auto applied = std::make_shared<Engine::TweenValue>(Engine::TweenValue{0, 0, 0, 0});
  Engine::TweenPtr tween = Engine::Tween::Make(
      object.Life(), [] { return Engine::TweenValue{0, 0, 0, 0}; },
      [handle, applied](const Engine::TweenValue& offset) {
        Engine::GameObject* target = handle.Get();
        if (target == nullptr) return;
        // If the offset was 0.6 at the last step and is 1.0 now, the object moves by 0.4. On a
        // Yoyo pass back the offset shrinks, the step turns negative and the object returns.
        const Engine::Vector3 step(offset[0] - (*applied)[0], offset[1] - (*applied)[1], offset[2] - (*applied)[2]);
        *applied = offset;
        target->SetPosition(target->Position() + step);
      },
      Engine::TweenValue{by.x, by.y, by.z, 0}, 3, duration);
  if (loops > 1) tween->SetLoops(loops, Engine::LoopType::Yoyo);
  tween->Play();
  return tween;
}

void Fly(Engine::GameObject& coin, Engine::Vector3 moveBy, float duration) {
  const Engine::ObjectHandle handle = coin.Handle();
  AddMove(coin, moveBy, duration)->OnComplete([handle] {
    if (Engine::GameObject* landed = handle.Get()) landed->Destroy();
  });
  // Two passes of half the duration fill the whole flight: over 1 s the coin is 1.25 to the left
  // at 0.5 s and back by 1 s, so the swing adds nothing to where it lands.
  AddMove(coin, Engine::Vector3(kSwing, 0.0f, 0.0f), duration * 0.5f, 2);
}

void Shower(const Engine::SequencePtr& sequence, double at, double interval, const Engine::ObjectHandle& parent,
            const Engine::Handle<Engine::Image>& source, Engine::Vector3 start, Engine::Vector3 moveBy,
            float duration) {
  for (int k = 0; k < kCoins; ++k) {
    // With at 0.5 and interval 0.1 the coins start at 0.5, 0.6 and so on up to 1.4. Parent and
    // source are held as handles and looked up when each coin is due, so those due after either is
    // gone are skipped.
    sequence->InsertCallback(at + interval * k, [parent, source, start, moveBy, duration] {
      Engine::GameObject* owner = parent.Get();
      if (owner == nullptr) return;
      if (Engine::GameObject* coin = Copy(*owner, source, start)) Fly(*coin, moveBy, duration);
    });
  }
}

void TellDisplaysIfFlying(const Engine::SequencePtr& shower) {
  if (shower && shower->IsActive()) GameCore::SignalHub::Fire(BankrollUpdatedSignal{});
}

}  // namespace Tundrel::CoinFlight
