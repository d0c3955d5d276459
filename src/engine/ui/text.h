#pragma once

#include <cstdint>
#include <string>

#include "engine/render/draw_commands.h"
#include "engine/ui/graphic.h"

namespace Engine {

// A text, in the interface or in the world. On an interface object it is laid out inside the
// object's rectangle by its alignment, with the font size in canvas units; on a world object it
// sits at the object's position (aligned around it), with the font size in world units, and sorts
// by its own sorting order. Optional outline and vertical two-colour gradient. The renderer keeps
// its rendering until the string, size or style changes; colour and opacity changes are free.
// Does not catch touches by default.
class Text : public Graphic {
 public:
  Text();
  explicit Text(std::string text, float fontSize = 60.0f);

  const std::string& GetText() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  float FontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  FontFace Face() const { return _style.face; }
  void SetFace(FontFace face) { _style.face = face; }
  void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
  HorizontalAlign Horizontal() const { return _style.horizontal; }
  VerticalAlign Vertical() const { return _style.vertical; }
  // Wraps words at the rectangle's width (interface texts only).
  void SetWrap(bool on) { _wrap = on; }
  bool Wraps() const { return _wrap; }
  // Outline width in the same units as the font size; 0 turns it off.
  void SetOutline(Color color, float width) { _outlineColor = color; _outlineWidth = width; }
  float OutlineWidth() const { return _outlineWidth; }
  Color OutlineColor() const { return _outlineColor; }
  void SetGradient(Color top, Color bottom);
  void ClearGradient() { _style.gradient = false; }
  bool HasGradient() const { return _style.gradient; }

  std::uint64_t Id() const { return _id; }
  void Draw(Renderer& renderer, const DrawContext& context) const override;

 private:
  std::uint64_t _id;
  std::string _text;
  float _fontSize = 60.0f;
  TextStyle _style;
  bool _wrap = false;
  Color _outlineColor = Color::Black();
  float _outlineWidth = 0;
};

}  // namespace Engine
