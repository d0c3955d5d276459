#include "engine/render/slice_cache.h"

#include <algorithm>
#include <utility>

#include <SDL.h>

namespace Engine {

struct SliceCache::Entry {
  SliceKey key;
  SDL_Texture* texture = nullptr;
  std::uint64_t lastUsed = 0;

  Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  ~Entry() {
    if (texture != nullptr) SDL_DestroyTexture(texture);
  }
  long long Pixels() const { return static_cast<long long>(key.width) * key.height; }
};

SliceCache::SliceCache(SDL_Renderer* renderer, long long pixelBudget) : _renderer(renderer), _budget(pixelBudget) {}

SliceCache::~SliceCache() = default;

SDL_Texture* SliceCache::Find(const SliceKey& key, std::uint64_t frame) {
  for (const auto& entry : _entries) {
    if (entry->key == key) {
      entry->lastUsed = frame;
      return entry->texture;
    }
  }
  return nullptr;
}

SDL_Texture* SliceCache::Make(const SliceKey& key, std::uint64_t frame) {
  const long long pixels = static_cast<long long>(key.width) * key.height;
  if (key.width <= 0 || key.height <= 0 || pixels > _budget) return nullptr;
  // A fade or a size animation asks for the same picture in a new tint or size every frame. The
  // composites of that picture this frame has not drawn are the animation's earlier steps: one of
  // this size is drawn over, the others are freed before a new one is made, so an animation holds
  // one step, not a budget full of steps no longer shown, and does not churn the heap.
  SDL_Texture* reused = nullptr;
  std::erase_if(_entries, [&](auto& entry) {
    const SliceKey& old = entry->key;
    if (entry->lastUsed >= frame || old.sprite != key.sprite || old.borderScale != key.borderScale) return false;
    if (reused == nullptr && old.width == key.width && old.height == key.height) {
      reused = std::exchange(entry->texture, nullptr);
    }
    _pixels -= entry->Pixels();
    return true;
  });
  if (reused != nullptr) return Keep(key, reused, frame);
  // Oldest first, so a size animation replaces its own earlier sizes before anything still shown.
  std::sort(_entries.begin(), _entries.end(), [](const auto& a, const auto& b) { return a->lastUsed < b->lastUsed; });
  std::size_t freed = 0;
  long long kept = _pixels;
  while (kept + pixels > _budget && freed < _entries.size() && _entries[freed]->lastUsed < frame) {
    kept -= _entries[freed]->Pixels();
    ++freed;
  }
  if (kept + pixels > _budget) return nullptr;
  _entries.erase(_entries.begin(), _entries.begin() + static_cast<std::ptrdiff_t>(freed));
  _pixels = kept;

  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, key.width, key.height);
  if (texture == nullptr) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return Keep(key, texture, frame);
}

SDL_Texture* SliceCache::Keep(const SliceKey& key, SDL_Texture* texture, std::uint64_t frame) {
  auto entry = std::make_unique<Entry>();
  entry->key = key;
  entry->texture = texture;
  entry->lastUsed = frame;
  _pixels += entry->Pixels();
  _entries.push_back(std::move(entry));
  return texture;
}

void SliceCache::Drop(const SliceKey& key) {
  for (auto it = _entries.begin(); it != _entries.end(); ++it) {
    if ((*it)->key == key) {
      _pixels -= (*it)->Pixels();
      _entries.erase(it);
      return;
    }
  }
}

void SliceCache::Clear() {
  _entries.clear();
  _pixels = 0;
}

void SliceCache::FreeUnusedSince(std::uint64_t frame) {
  std::erase_if(_entries, [this, frame](const auto& entry) {
    if (entry->lastUsed >= frame) return false;
    _pixels -= entry->Pixels();
    return true;
  });
}

}  // namespace Engine
