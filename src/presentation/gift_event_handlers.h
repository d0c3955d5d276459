#pragma once

#include <functional>

#include "engine/base/lifetime.h"
#include "presentation/board_event_handler.h"
#include "rules/events.h"

namespace Engine {
class Button;
}

namespace Tundrel {

class HudView;

// The gift or chest button's flight, on its own sequence bound to the button (so pressing the
// button, which stops the button's tweens, stops it): in from giftMarkerOut to giftMarkerIn in
// 1.5 s, four wobbles of 1.5 s, back out in 1.5 s, then hidden and `onFlownAway` called: 9 s on
// screen. Markers that are gone leave the button where it is.
void FlyGiftButton(const HudView& hud, Engine::Button& button, std::function<void()> onFlownAway = nullptr);

// The random gift's button flies at once. When it flies away unpressed the gift is taken off
// offer; pressed, it stays owed until its coins are paid.
class ShowRandomGiftEventHandler final : public BoardEventHandler<ShowRandomGiftEvent> {
 public:
  static constexpr float kFlyTime = 1.5f;
  static constexpr float kWobbleAngle = 15.0f;
  static constexpr float kWobbleTime = 0.75f;
  static constexpr int kWobbles = 4;

 protected:
  void Handle(ShowRandomGiftEvent& eventData) override;

 private:
  Engine::Lifetime _life;
};

// The chest's button flies in its turn on the animation queue, after what was queued before it
// (the new stage's fall-in among them), and not while the unlock popup or the tutorial's cover
// takes the touches: it waits until they are gone, so it can always be tapped.
class ShowChestEventHandler final : public BoardEventHandler<ShowChestEvent> {
 protected:
  void Handle(ShowChestEvent& eventData) override;
};

}  // namespace Tundrel
