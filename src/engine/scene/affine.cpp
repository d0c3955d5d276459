/*
 * Builds, chains and inverts the 2D maps of the transform hierarchy; depth is only ever added or
 * negated, apart from the linear part.
 */
#include "engine/scene/affine.h"

#include <cmath>
#include <numbers>

namespace Engine {

Affine Affine::FromTrs(Vector3 position, float rotationDegrees, Vector3 scale) {
  Affine m;
  float cosine = 1.0f;
  float sine = 0.0f;
  if (rotationDegrees != 0.0f) {
    const float radians = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    cosine = std::cos(radians);
    sine = std::sin(radians);
  }
  m.a = cosine * scale.x;
  m.b = sine * scale.x;
  m.c = -sine * scale.y;
  m.d = cosine * scale.y;
  m.tx = position.x;
  m.ty = position.y;
  m.tz = position.z;
  return m;
}

// This map acts first, then `p`: a local offset of 1 under a parent with scale 2 and offset 10
// lands at 2 * 1 + 10 = 12.
Affine Affine::Then(const Affine& p) const {
  Affine m;
  m.a = p.a * a + p.c * b;
  m.b = p.b * a + p.d * b;
  m.c = p.a * c + p.c * d;
  m.d = p.b * c + p.d * d;
  m.tx = p.a * tx + p.c * ty + p.tx;
  m.ty = p.b * tx + p.d * ty + p.ty;
  m.tz = tz + p.tz;
  return m;
}

Affine Affine::Inverse() const {
  Affine m;
  const float det = Determinant();
  if (std::fabs(det) < 1e-12f) {
    m.a = m.b = m.c = m.d = 0.0f;
    m.tx = m.ty = 0.0f;
    m.tz = -tz;
    return m;
  }
  const float inv = 1.0f / det;
  m.a = d * inv;
  m.b = -b * inv;
  m.c = -c * inv;
  m.d = a * inv;
  // Uses the linear part already inverted above, so it must come after it: scale 2 and offset 10
  // give 0.5 and -5, which take 12 back to 1.
  m.tx = -(m.a * tx + m.c * ty);
  m.ty = -(m.b * tx + m.d * ty);
  m.tz = -tz;
  return m;
}

}  // namespace Engine
