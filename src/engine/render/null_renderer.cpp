/*
 * Records draw calls instead of rendering: beginning a frame empties the lists, draws append to
 * them, and EndFrame only counts, so entries stay readable until the next begin.
 */
#include "engine/render/null_renderer.h"

namespace Engine {

void NullRenderer::BeginFrame(Color clear) {
  _entries.clear();
  _regions.clear();
  _clear = clear;
}

// _clear keeps its earlier colour until ClearRegion sets it.
void NullRenderer::BeginPartialFrame() {
  _entries.clear();
  _regions.clear();
}

void NullRenderer::ClearRegion(Color clear, PixelRect region) {
  _clear = clear;
  _regions.push_back(region);
}

void NullRenderer::DrawSprite(const SpriteDraw& draw) {
  // Runs on across frames; neither begin resets it.
  ++_spriteDraws;
  Entry entry;
  // Only the pointer is kept, so the sprite must outlive any use through the entry.
  entry.sprite = draw.sprite;
  entry.quad = draw.quad;
  entry.color = draw.color;
  _entries.push_back(std::move(entry));
}

void NullRenderer::DrawText(const TextDraw& draw) {
  ++_textDraws;
  Entry entry;
  entry.isText = true;
  entry.textId = draw.id;
  entry.text = std::string(draw.text);
  entry.quad = draw.box;
  entry.color = draw.color;
  _entries.push_back(std::move(entry));
}

void NullRenderer::EndFrame(bool) { ++_frames; }

bool NullRenderer::SaveScreenshot(const std::filesystem::path&) { return false; }

}  // namespace Engine
