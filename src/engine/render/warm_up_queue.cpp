/*
 * Builds self-contained warm-up requests and keeps them in a bounded first-in, first-out queue.
 * The builders copy what a draw only points at, since a request may wait for frames, and Add uses
 * Same to refuse duplicates.
 */
#include "engine/render/warm_up_queue.h"

#include <algorithm>
#include <utility>

namespace Engine {

WarmUp WarmUp::Picture(const SpriteDraw& draw) {
  WarmUp request;
  request.kind = Kind::Picture;
  if (draw.sprite != nullptr) request.sprite = std::make_shared<const Sprite>(*draw.sprite);
  request.draw = draw;
  // Points at the copy the shared pointer owns, not at the caller's sprite. That copy stays at its
  // address when the request is copied or moved, so the pointer stays good.
  request.draw.sprite = request.sprite.get();
  return request;
}

WarmUp WarmUp::Text(const TextDraw& draw) {
  WarmUp request;
  request.kind = Kind::Text;
  request.string.assign(draw.text);
  request.text = draw;
  // The view still refers to the caller's characters, so it is emptied; the owned `string` is what
  // Same compares.
  request.text.text = {};
  return request;
}

WarmUp WarmUp::Font(const TextStyle& style, std::string_view glyphs) {
  WarmUp request;
  request.kind = Kind::Font;
  request.string.assign(glyphs);
  request.text.style = style;
  return request;
}

bool WarmUp::Same(const WarmUp& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::Picture:
      if ((sprite == nullptr) != (other.sprite == nullptr)) return false;
      // Only what is listed here tells two pictures apart. The copied sprite kept its id, so
      // separate copies of one sprite still match.
      return (sprite == nullptr || sprite->id == other.sprite->id) && draw.quad.width == other.draw.quad.width &&
             draw.quad.height == other.draw.quad.height && draw.sliced == other.draw.sliced &&
             draw.borderScale == other.draw.borderScale && draw.color == other.draw.color;
    case Kind::Text:
      return text.id == other.text.id && string == other.string && text.style == other.text.style;
    case Kind::Font:
      return text.style.face == other.text.style.face && text.style.pixelSize == other.text.style.pixelSize &&
             text.style.outlineWidth == other.text.style.outlineWidth && string == other.string;
  }
  return false;
}

bool WarmUpQueue::Add(WarmUp request) {
  // A full queue turns away the newcomer and keeps those already waiting.
  if (_waiting.size() >= _capacity) return false;
  if (std::any_of(_waiting.begin(), _waiting.end(), [&request](const WarmUp& w) { return w.Same(request); })) return false;
  _waiting.push_back(std::move(request));
  return true;
}

WarmUp WarmUpQueue::Take() {
  WarmUp request = std::move(_waiting.front());
  _waiting.pop_front();
  return request;
}

}  // namespace Engine
