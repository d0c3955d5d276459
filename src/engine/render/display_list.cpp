/*
 * Records draws as comparable commands that can be replayed into another renderer later.
 * BeginFrame resets the list, BeginSource names the drawable whose draws follow, and each draw
 * takes a slot from Next, which stamps it with that source and a running ordinal. Bounds and clip
 * safety are asked of the measuring renderer while recording.
 */
#include "engine/render/display_list.h"

namespace Engine {

bool DisplayCommand::SameDrawing(const DisplayCommand& other) const {
  if (isText != other.isText) return false;
  if (!isText) return sprite == other.sprite;
  return text.id == other.text.id && textStorage == other.textStorage && text.style == other.text.style &&
         text.color == other.text.color && text.outlineColor == other.text.outlineColor && text.box == other.text.box &&
         text.scale == other.text.scale;
}

void DisplayCommand::Replay(Renderer& renderer) const {
  if (!isText) {
    renderer.DrawSprite(sprite);
    return;
  }
  // The view is set on a copy: a stored one could dangle when the vector grows and moves its
  // strings.
  TextDraw draw = text;
  draw.text = textStorage;
  renderer.DrawText(draw);
}

bool DisplayList::SameAs(const DisplayList& other) const {
  if (_count != other._count || !(_clear == other._clear)) return false;
  for (std::size_t i = 0; i < _count; ++i) {
    if (_commands[i].source != other._commands[i].source || !_commands[i].SameDrawing(other._commands[i])) return false;
  }
  return true;
}

void DisplayList::BeginFrame(Color clear) {
  _clear = clear;
  // Old commands stay as reusable slots, so readers must stop at _count.
  _count = 0;
  _source = nullptr;
  _ordinal = 0;
}

void DisplayList::BeginSource(const void* source) {
  _source = source;
  _ordinal = 0;
}

DisplayCommand& DisplayList::Next() {
  // Growing can move every command, so the returned reference holds only until the following call.
  if (_count == _commands.size()) _commands.emplace_back();
  DisplayCommand& command = _commands[_count++];
  command.source = _source;
  command.ordinal = _ordinal++;
  return command;
}

void DisplayList::DrawSprite(const SpriteDraw& draw) {
  DisplayCommand& command = Next();
  command.isText = false;
  command.sprite = draw;
  command.bounds = _measure->Bounds(draw);
  command.clipSafe = _measure->ClipSafe(draw);
}

void DisplayList::DrawText(const TextDraw& draw) {
  DisplayCommand& command = Next();
  command.isText = true;
  command.textStorage.assign(draw.text);
  command.text = draw;
  // The caller's characters may be gone by replay, so only the copy is kept.
  command.text.text = {};
  command.bounds = _measure->Bounds(draw);
  command.clipSafe = _measure->ClipSafe(draw);
}

}  // namespace Engine
