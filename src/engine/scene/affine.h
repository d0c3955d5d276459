#pragma once

#include "engine/scene/vector3.h"

namespace Engine {

// A 2D affine map (2x2 linear part plus a translation) with a depth offset: how a transform
// hierarchy carries local points into world space. Rotations are in degrees, counter-clockwise.
struct Affine {
  float a = 1, b = 0;  // first column: where the local x axis goes
  float c = 0, d = 1;  // second column: where the local y axis goes
  float tx = 0, ty = 0, tz = 0;

  static Affine FromTrs(Vector3 position, float rotationDegrees, Vector3 scale);
  Affine Then(const Affine& parent) const;  // parent * this
  Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
  Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // The inverse map; a degenerate map (a scale of 0) inverts to one that sends every point to the
  // local origin, so callers never divide by zero.
  Affine Inverse() const;
  float Determinant() const { return a * d - b * c; }
};

}  // namespace Engine
