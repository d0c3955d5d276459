#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/render/draw_commands.h"

namespace Engine {

// One thing to make ahead of the frame that first shows it: a picture as a draw will ask for it
// (its sprite copied, so the request outlives whoever asked), a text with its string and look, or
// only the font a text of that look renders with (a score whose number is not known yet) and the
// glyphs to draw through it once.
struct WarmUp {
  enum class Kind { Picture, Text, Font };
  Kind kind = Kind::Picture;
  std::shared_ptr<const Sprite> sprite;
  SpriteDraw draw;     // its sprite points at `sprite`
  TextDraw text;       // its string is `string`, left out of the view so copies do not dangle
  std::string string;

  static WarmUp Picture(const SpriteDraw& draw);
  static WarmUp Text(const TextDraw& draw);
  static WarmUp Font(const TextStyle& style, std::string_view glyphs = {});
  // Same request: the same picture at the same pixels, or the same text, or the same font.
  bool Same(const WarmUp& other) const;
};

// The requests not yet made, oldest first. It holds at most `capacity` of them: a request beyond
// that, or one equal to a waiting one, is dropped, so a feeder asking every frame cannot grow it.
class WarmUpQueue {
 public:
  explicit WarmUpQueue(std::size_t capacity = 256) : _capacity(capacity) {}

  // False when the request was dropped.
  bool Add(WarmUp request);
  bool Empty() const { return _waiting.empty(); }
  std::size_t Size() const { return _waiting.size(); }
  // The oldest request, taken off the queue; the queue must not be empty.
  WarmUp Take();
  void Clear() { _waiting.clear(); }

 private:
  std::size_t _capacity;
  std::deque<WarmUp> _waiting;
};

}  // namespace Engine
