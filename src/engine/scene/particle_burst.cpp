/*
 * Throws out a fixed set of particles once, moves them on each frame update and destroys the
 * owning object when they have expired. Awake creates them and registers the step, Step ages and
 * moves them, and Draw derives size and opacity from their age.
 */
#include "engine/scene/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/frame_loop.h"
#include "engine/base/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/camera.h"

namespace Engine {

ParticleBurst::ParticleBurst(FrameLoop& loop, ParticleBurstSettings settings)
    : _loop(loop), _settings(std::move(settings)) {
  SetSortingOrder(_settings.sortingOrder);
}

// The callback captures this, so it must not outlive the component.
ParticleBurst::~ParticleBurst() { _loop.Remove(_callback); }

void ParticleBurst::Awake() {
  const int count = std::max(0, _settings.count);
  _particles.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float angle = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // Speed 4 with jitter 1.5 gives 2.5 to 5.5. The clamp keeps a jitter larger than the speed
    // from reversing the direction.
    const float speed = std::max(0.0f, _settings.speed + Random::Range(-_settings.speedJitter, _settings.speedJitter));
    _particles.push_back({{0, 0}, {std::cos(angle) * speed, std::sin(angle) * speed}, 0});
  }
  _callback = _loop.Add(FramePhase::Update, [this] { Step(_loop.DeltaTime()); });
}

int ParticleBurst::AliveCount() const {
  return static_cast<int>(std::count_if(_particles.begin(), _particles.end(),
                                        [this](const Particle& p) { return p.age < _settings.lifetime; }));
}

void ParticleBurst::Step(float dt) {
  if (_done) return;
  for (Particle& p : _particles) {
    p.age += dt;
    // Velocity changes before position: with gravity -6, a step of 0.1 and upward speed 4, the
    // speed becomes 3.4 and the particle rises 0.34.
    p.velocity.y += _settings.gravity * dt;
    p.position = p.position + p.velocity * dt;
  }
  // Particles share one age, so they expire together. A count of zero or less ends the burst at
  // its first step.
  if (AliveCount() == 0) {
    _done = true;
    Owner().Destroy();
  }
}

void ParticleBurst::Draw(Renderer& renderer, const DrawContext& context) const {
  // Also guards the division by the lifetime below.
  if (_settings.lifetime <= 0.0f) return;
  const Affine world = Owner().WorldMatrix();
  for (const Particle& p : _particles) {
    if (p.age >= _settings.lifetime) continue;
    // Runs from 0 to 1. With the default settings, age 0.3 of 0.6 gives 0.5, hence size 0.225 and
    // half the opacity.
    const float t = p.age / _settings.lifetime;
    const float size = _settings.startSize + (_settings.endSize - _settings.startSize) * t;
    const float alpha = _settings.color.a * context.groupAlpha * (_settings.fade ? 1.0f - t : 1.0f);
    if (size <= 0.0f || alpha <= 0.0f) continue;
    SpriteDraw draw;
    draw.sprite = _settings.sprite.get();
    draw.quad = MakeScreenQuad(context.camera, world, p.position.x - 0.5f * size, p.position.y - 0.5f * size, size, size);
    draw.color = _settings.color.WithAlpha(alpha);
    renderer.DrawSprite(draw);
  }
}

}  // namespace Engine
