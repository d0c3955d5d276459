#pragma once

#include <vector>

#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/scene/drawable.h"

namespace Engine {

class FrameLoop;

// How a burst looks: `count` copies of a picture thrown out from the centre in random directions
// at `speed` (± `speedJitter`) world units per second, pulled by `gravity` (world units per s²,
// negative is down), each living `lifetime` seconds while it shrinks from startSize to endSize
// (world units) and, with `fade`, fades out.
struct ParticleBurstSettings {
  SpritePtr sprite;
  int count = 10;
  float speed = 4.0f;
  float speedJitter = 1.5f;
  float lifetime = 0.6f;
  float gravity = -6.0f;
  float startSize = 0.35f;
  float endSize = 0.1f;
  bool fade = true;
  Color color = Color::White();
  int sortingOrder = 5;
};

// A small one-shot burst of particles that destroys its own object when the last particle dies.
// It steps on the frame loop's Update phase; particles live in the object's local space.
class ParticleBurst : public Drawable {
 public:
  ParticleBurst(FrameLoop& loop, ParticleBurstSettings settings);
  ~ParticleBurst() override;

  int AliveCount() const;
  void Draw(Renderer& renderer, const DrawContext& context) const override;

 protected:
  void Awake() override;

 private:
  struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0;
  };
  void Step(float dt);

  FrameLoop& _loop;
  ParticleBurstSettings _settings;
  std::vector<Particle> _particles;
  std::uint64_t _callback = 0;
  bool _done = false;
};

}  // namespace Engine
