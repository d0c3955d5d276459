/*
 * Exercises a cache reached through static calls, which maps string keys to values of any type and
 * files each entry under a lifetime in seconds or a category name. Its content outlives a single
 * test, so the fixture freezes the device clock before each one and empties the cache afterwards.
 * Expiry is tested by advancing that clock by hand, not by waiting.
 */
#include "core/mem_cache.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/base/clock.h"

namespace {

using GameCore::MemCache;

// A value of a type of its own, like the match record handed to the game screen.
struct Record {
  int stage = 0;
  int score = 0;
};

class MemCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Clock::Device().Freeze(1'700'000'000); }
  // Clear handles one category per call, with std::nullopt standing for the entries set with a
  // lifetime. A test that introduces another category name must clear it here too, or its entries
  // leak into the next test.
  void TearDown() override {
    Engine::Clock::Device().Reset();
    MemCache::Clear(std::nullopt);
    MemCache::Clear("screen");
    MemCache::Clear("popup");
  }
};

TEST_F(MemCacheTest, SetIgnoresEmptyKeysAndEmptyValues) {
  MemCache::Set("", std::any(true), MemCache::kInfinity);
  MemCache::Set("load_game", std::any(), MemCache::kInfinity);
  EXPECT_FALSE(MemCache::Get<bool>(""));
  MemCache::Set("load_game", true, MemCache::kInfinity);
  MemCache::Set("load_game", std::any(), MemCache::kInfinity);  // leaves the stored value alone
  EXPECT_TRUE(MemCache::Get<bool>("load_game"));
}

// A null shared_ptr wrapped in std::any would still count as holding a value, so it needs a check
// apart from the empty std::any above. Both forms of Set are tried, by lifetime and by category.
TEST_F(MemCacheTest, SetWithAnEmptySharedObjectLeavesTheEntryAlone) {
  const auto chosen = std::make_shared<Record>(Record{3, 300});
  MemCache::Set("custom_game", chosen, MemCache::kInfinity);
  MemCache::Set("custom_game", std::shared_ptr<Record>(), MemCache::kInfinity);
  MemCache::Set("custom_game", std::shared_ptr<Record>(), std::optional<std::string>("popup"));
  EXPECT_EQ(MemCache::Get<std::shared_ptr<Record>>("custom_game"), chosen);
}

TEST_F(MemCacheTest, SecondSetReplacesTheFirstEvenOfAnotherType) {
  MemCache::Set("custom_game", Record{1, 10}, MemCache::kInfinity);
  MemCache::Set("custom_game", Record{4, 400}, MemCache::kInfinity);
  EXPECT_EQ(MemCache::Get<Record>("custom_game").stage, 4);
  MemCache::Set("custom_game", 7, MemCache::kInfinity);
  EXPECT_EQ(MemCache::Get<int>("custom_game"), 7);
}

TEST_F(MemCacheTest, AbsentKeysGiveTheDefaultAndMismatchedTypesThrow) {
  EXPECT_FALSE(MemCache::Get<bool>("load_game"));
  EXPECT_EQ(MemCache::Get<int>("nothing"), 0);
  EXPECT_EQ(MemCache::Get<std::shared_ptr<Record>>("nothing"), nullptr);
  MemCache::Set("custom_game", true, MemCache::kInfinity);
  EXPECT_THROW(MemCache::Get<Record>("custom_game"), std::bad_any_cast);
}

TEST_F(MemCacheTest, GetWithRemoveTakesTheValueOutOnce) {
  MemCache::Set("load_game", true, MemCache::kInfinity);
  EXPECT_TRUE(MemCache::Get<bool>("load_game", false));
  EXPECT_TRUE(MemCache::Get<bool>("load_game", true));
  EXPECT_FALSE(MemCache::Get<bool>("load_game", true));
}

// With the clock frozen at T, "now" lasts until T and "minute" until T+60. An entry survives its
// own last second: at T+1 "now" is gone, and at T+61 so is "minute".
TEST_F(MemCacheTest, EntriesExpireOnceTheClockPassesTheirSecond) {
  MemCache::Set("now", 1, 0);
  MemCache::Set("minute", 2, 60);
  MemCache::Set("forever", 3, MemCache::kInfinity);
  // Adding this lifetime to the current time would overflow 64 bits, yet the entry must not wrap
  // round into the past and expire.
  MemCache::Set("absurd", 4, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(MemCache::Get<int>("now"), 1);  // same second: still there

  Engine::Clock::Device().Advance(1);
  EXPECT_EQ(MemCache::Get<int>("now"), 0);
  EXPECT_EQ(MemCache::Get<int>("minute"), 2);
  Engine::Clock::Device().Advance(60);
  MemCache::CheckExpiredData();
  EXPECT_EQ(MemCache::Get<int>("minute"), 0);
  // The LL suffix matters: the product is 3,153,600,000 seconds, more than a 32-bit int can hold.
  Engine::Clock::Device().Advance(100LL * 365 * 24 * 3600);
  EXPECT_EQ(MemCache::Get<int>("forever"), 0);  // 68 years are over
  EXPECT_EQ(MemCache::Get<int>("absurd"), 4);
}

TEST_F(MemCacheTest, ClearRemovesExactlyOneCategory) {
  MemCache::Set("a", 1, "screen");
  MemCache::Set("b", 2, "popup");
  MemCache::Set("c", 3, MemCache::kInfinity);
  MemCache::Clear("screen");
  EXPECT_EQ(MemCache::Get<int>("a"), 0);
  EXPECT_EQ(MemCache::Get<int>("b"), 2);
  EXPECT_EQ(MemCache::Get<int>("c"), 3);
  MemCache::Clear(std::nullopt);
  EXPECT_EQ(MemCache::Get<int>("b"), 2);
  EXPECT_EQ(MemCache::Get<int>("c"), 0);
}

}  // namespace
