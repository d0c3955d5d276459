#pragma once

namespace Engine {

// A 2D vector of two floats: a position or an offset in world units (x right, y up).
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float k) { return {a.x * k, a.y * k}; }
  friend constexpr bool operator==(Vector2 a, Vector2 b) = default;
};

}  // namespace Engine
