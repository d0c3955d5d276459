#pragma once

#include <memory>

#include "engine/scene/vector3.h"

namespace Engine {

class GameObject;
class SpriteRenderer;
class Tween;
using TweenPtr = std::shared_ptr<Tween>;

// Tweens of scene object properties. Each targets the object's lifetime (so it dies with the
// object, and KillByTarget / CompleteByTarget on the object find it) and is played at once, as a
// lone tween should; appending it to a sequence hands it to the sequence instead. Start values are
// read when the tween starts. Chain SetEase, SetRelative, OnComplete … on the result.
TweenPtr DoMove(GameObject& object, Vector3 to, float duration);   // world position
TweenPtr DoMoveX(GameObject& object, float to, float duration);
TweenPtr DoMoveY(GameObject& object, float to, float duration);
TweenPtr DoLocalMove(GameObject& object, Vector3 to, float duration);
TweenPtr DoLocalMoveX(GameObject& object, float to, float duration);
TweenPtr DoLocalMoveY(GameObject& object, float to, float duration);
TweenPtr DoScale(GameObject& object, Vector3 to, float duration);  // local scale
TweenPtr DoScale(GameObject& object, float uniform, float duration);
TweenPtr DoRotateZ(GameObject& object, float degrees, float duration);  // local z rotation
TweenPtr DoFade(SpriteRenderer& sprite, float alpha, float duration);

}  // namespace Engine
