#pragma once

#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Image;
}

namespace Tundrel {

// The flying copies of the meta-game's coin and prize showers. A copy is a new image object with
// the source's picture and size, made under `parent` at a world position and unrotated; it is
// owned by `parent` and goes with it, so a popup that closes mid-shower takes its coins along.
namespace CoinFlight {

// Makes the copy now (active unless told otherwise); nullptr when the source is gone.
Engine::GameObject* Copy(Engine::GameObject& parent, const Engine::Handle<Engine::Image>& source,
                         Engine::Vector3 worldPosition, bool active = true);

// A move by `by` over `duration` that adds to whatever else moves the object, played at once;
// with `loops` above 1 it runs there and back that many passes.
Engine::TweenPtr AddMove(Engine::GameObject& object, Engine::Vector3 by, float duration, int loops = 1);

// Starts the two tweens of one flight on `coin`: a relative move by `moveBy` over `duration`,
// destroying the coin when it lands, and a relative swing by (-1.25, 0, 0) over half of it, played
// there and back. The moves add up, so the coin swings out to the left and back on its way.
void Fly(Engine::GameObject& coin, Engine::Vector3 moveBy, float duration);

// Ten coins from `start` by `moveBy`, one every `interval` seconds from `at`, added to `sequence`.
void Shower(const Engine::SequencePtr& sequence, double at, double interval, const Engine::ObjectHandle& parent,
            const Engine::Handle<Engine::Image>& source, Engine::Vector3 start, Engine::Vector3 moveBy,
            float duration);

// For a popup that closes while `shower` may still be in the air: the coins it shows were credited
// before it started, but its landing, which tells the coin displays, can go with the popup, so
// they are told now. Nothing when the shower is absent or over.
void TellDisplaysIfFlying(const Engine::SequencePtr& shower);

inline constexpr int kCoins = 10;
inline constexpr float kSwing = -1.25f;

}  // namespace CoinFlight

}  // namespace Tundrel
