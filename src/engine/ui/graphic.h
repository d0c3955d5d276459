#pragma once

#include "engine/render/color.h"
#include "engine/scene/drawable.h"

namespace Engine {

// The shared part of interface pictures and texts: a colour (alpha is the opacity) and whether it
// catches touches (a touch target). Only touch targets make a point count as "over the interface".
class Graphic : public Drawable {
 public:
  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }
  float Opacity() const { return _color.a; }
  void SetOpacity(float alpha) { _color.a = alpha; }
  // A second colour multiplied in when drawing, set by press feedback so it never fights fades.
  Color Tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }
  bool CatchesTouches() const { return _catchesTouches; }
  void SetCatchesTouches(bool on) { _catchesTouches = on; }

 protected:
  explicit Graphic(bool catchesTouches) : _catchesTouches(catchesTouches) {}

 private:
  Color _color = Color::White();
  Color _tint = Color::White();
  bool _catchesTouches;
};

}  // namespace Engine
