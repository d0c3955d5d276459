#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

// Which nine-slice picture a composite shows, at what size and in which tint (RGBA, 8 bits each).
struct SliceKey {
  std::uint64_t sprite = 0;
  int width = 0;
  int height = 0;
  float borderScale = 1.0f;
  std::uint32_t tint = 0xffffffffu;

  friend bool operator==(const SliceKey&, const SliceKey&) = default;
};

// Nine-slice pictures composed once at the whole-pixel size and in the tint they are drawn with, as
// target textures of the renderer, so that drawing one is a single unscaled, untinted copy (the
// software renderer's fast, clip-exact path) instead of nine stretched and tinted ones. The composites hold at most `pixelBudget` pixels
// together: making a new one first frees those not used in this frame, oldest first, and fails
// (null) when it would still not fit or the renderer cannot make it; the caller then draws the
// slices one by one. Main thread only.
class SliceCache {
 public:
  SliceCache(SDL_Renderer* renderer, long long pixelBudget);
  ~SliceCache();
  SliceCache(const SliceCache&) = delete;
  SliceCache& operator=(const SliceCache&) = delete;

  void SetPixelBudget(long long pixels) { _budget = pixels; }
  // The composite of that key, marked as used in `frame`; null when there is none.
  SDL_Texture* Find(const SliceKey& key, std::uint64_t frame);
  // A composite for the key, its pixels undefined until drawn into. The composites of the same
  // picture and border scale that this frame has not drawn go first (an animation's earlier
  // steps); one of this size among them lends its texture, else a new one is made; null as above.
  SDL_Texture* Make(const SliceKey& key, std::uint64_t frame);
  // Forgets a composite whose drawing failed.
  void Drop(const SliceKey& key);
  // Frees the composites last used before `frame`.
  void FreeUnusedSince(std::uint64_t frame);
  // Frees them all; a renderer does so before it is destroyed, which destroys their textures.
  void Clear();

  std::size_t Count() const { return _entries.size(); }
  long long Pixels() const { return _pixels; }

 private:
  struct Entry;

  // Adds the entry of a texture the cache now owns, and returns the texture.
  SDL_Texture* Keep(const SliceKey& key, SDL_Texture* texture, std::uint64_t frame);

  SDL_Renderer* _renderer;
  long long _budget;
  long long _pixels = 0;
  std::vector<std::unique_ptr<Entry>> _entries;
};

}  // namespace Engine
