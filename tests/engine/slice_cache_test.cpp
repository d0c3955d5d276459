#include "engine/render/slice_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

namespace Engine {
namespace {

// A software renderer drawing into a small surface, with a cache of three 100 × 100 composites.
class SliceCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    cache.emplace(renderer, 3 * 100 * 100);
  }
  void TearDown() override {
    cache.reset();  // its textures go before their renderer
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  static SliceKey Key(std::uint64_t sprite, int size = 100) { return SliceKey{sprite, size, size, 1.0f}; }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::optional<SliceCache> cache;
};

TEST_F(SliceCacheTest, NewSizesReplaceTheOldestUnusedOnesAndNeverThoseOfThisFrame) {
  ASSERT_NE(cache->Make(Key(1), 1), nullptr);
  ASSERT_NE(cache->Make(Key(2), 1), nullptr);
  ASSERT_NE(cache->Make(Key(3), 1), nullptr);
  // All three are on screen in frame 1: a fourth does not fit.
  EXPECT_EQ(cache->Make(Key(4), 1), nullptr);

  // Frame 2 draws 1 and 3 again; 2 is the one left over for a new size.
  EXPECT_NE(cache->Find(Key(3), 2), nullptr);
  EXPECT_NE(cache->Find(Key(1), 2), nullptr);
  EXPECT_NE(cache->Make(Key(4), 2), nullptr);
  EXPECT_EQ(cache->Find(Key(2), 2), nullptr);
  EXPECT_NE(cache->Find(Key(1), 2), nullptr);
  EXPECT_EQ(cache->Pixels(), 3 * 100 * 100);

  // A size animation: each frame's size takes the place of the last frame's.
  for (int frame = 3; frame < 20; ++frame) {
    cache->Find(Key(1), frame);
    cache->Find(Key(3), frame);
    ASSERT_NE(cache->Make(Key(5, 90 + frame % 7), frame), nullptr) << frame;
  }
  EXPECT_EQ(cache->Count(), 3u);
  EXPECT_NE(cache->Find(Key(1), 20), nullptr);
  EXPECT_NE(cache->Find(Key(3), 20), nullptr);
}

// An animated picture holds one step, however much room is left: a fade draws each tint into the
// texture of the last step, a size animation frees the last step's; a step taken in this frame
// (another copy of the picture on screen) is never touched.
TEST_F(SliceCacheTest, AnAnimationHoldsOnlyItsLatestStep) {
  cache->SetPixelBudget(100 * 100 * 100);
  const auto tinted = [](std::uint32_t tint) { return SliceKey{7, 100, 100, 1.0f, tint}; };
  SDL_Texture* first = cache->Make(tinted(0xffffff40u), 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache->Make(tinted(0xffffff80u), 2), first);
  EXPECT_EQ(cache->Find(tinted(0xffffff40u), 3), nullptr);
  EXPECT_EQ(cache->Find(tinted(0xffffff80u), 3), first);
  EXPECT_EQ(cache->Count(), 1u);

  for (int frame = 4; frame < 20; ++frame) ASSERT_NE(cache->Make(Key(8, 50 + frame), frame), nullptr) << frame;
  EXPECT_EQ(cache->Count(), 2u);
  EXPECT_EQ(cache->Pixels(), 100 * 100 + 69 * 69);

  ASSERT_NE(cache->Make(Key(8, 30), 20), nullptr);
  ASSERT_NE(cache->Make(Key(8, 31), 20), nullptr);
  EXPECT_NE(cache->Find(Key(8, 30), 20), nullptr);
  EXPECT_EQ(cache->Count(), 3u);
}

TEST_F(SliceCacheTest, KeysDifferBySpriteSizeAndBorderScale) {
  ASSERT_NE(cache->Make(SliceKey{1, 50, 40, 1.0f}, 1), nullptr);
  EXPECT_NE(cache->Find(SliceKey{1, 50, 40, 1.0f}, 1), nullptr);
  EXPECT_EQ(cache->Find(SliceKey{2, 50, 40, 1.0f}, 1), nullptr);
  EXPECT_EQ(cache->Find(SliceKey{1, 40, 50, 1.0f}, 1), nullptr);
  EXPECT_EQ(cache->Find(SliceKey{1, 50, 40, 0.5f}, 1), nullptr);
}

TEST_F(SliceCacheTest, WhatCannotFitIsRefusedAndUnusedOnesAreFreed) {
  EXPECT_EQ(cache->Make(SliceKey{1, 400, 100, 1.0f}, 1), nullptr);
  EXPECT_EQ(cache->Make(SliceKey{1, 0, 100, 1.0f}, 1), nullptr);
  ASSERT_NE(cache->Make(Key(1), 1), nullptr);
  ASSERT_NE(cache->Make(Key(2), 5), nullptr);
  cache->FreeUnusedSince(5);
  EXPECT_EQ(cache->Find(Key(1), 6), nullptr);
  EXPECT_NE(cache->Find(Key(2), 6), nullptr);
  cache->Drop(Key(2));
  EXPECT_EQ(cache->Count(), 0u);
  EXPECT_EQ(cache->Pixels(), 0);
}

}  // namespace
}  // namespace Engine
