/*
 * Helpers for the match rules: bounds check, group scoring, dealing a random board and formatting
 * a time.
 */
#include "rules/game_utils.h"

#include <cinttypes>
#include <cstdio>

#include "engine/base/random.h"

namespace Tundrel::GameUtils {

namespace {

constexpr int kTypeCount = MainGameData::kTileTypeCount;
constexpr int kTilesPerType = 20;

}  // namespace

// Check a position with this before indexing the board; a touch beside the board gives cells such
// as -1 or 10.
bool IsValidIndex(int c, int r) {
  return c >= 0 && c < MainGameData::kBoardWidth && r >= 0 && r < MainGameData::kBoardHeight;
}

int CalculateScore(int totalTile) { return 5 * totalTile * totalTile; }

// Each tile's share of CalculateScore: 5 tiles score 25 each, 125 together.
int ScorePerTile(int totalTile) { return 5 * totalTile; }

TileList MakeBoardTiles() {
  TileList tiles;
  tiles.reserve(kTypeCount * kTilesPerType);
  for (int typeId = 0; typeId < kTypeCount; ++typeId) {
    // Ids are unique across colours: type 2, i 3 gives 43.
    for (int i = 0; i < kTilesPerType; ++i) tiles.push_back(std::make_shared<Tile>(typeId * kTilesPerType + i, typeId));
  }
  return tiles;
}

// Draws without putting back, so no tile is dealt twice. The pool must hold at least one tile for
// each cell.
void RandomTiles(MainGameData& gameData) {
  TileList remaining = MakeBoardTiles();
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      const auto index = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(remaining.size())));
      TilePtr tile = remaining[index];
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
      tile->pos = TilePos(col, row);
      gameData.tiles[col][row] = std::move(tile);
    }
  }
}

std::string TimeToString(std::int64_t time) {
  if (time < 0) time = 0;
  const std::int64_t hours = time / 3600;
  // Minutes left after whole hours: 3725 gives 62 - 60 = 2, shown as "01:02:05", while 125 gives
  // "02:05".
  const std::int64_t minutes = time / 60 - hours * 60;
  const std::int64_t seconds = time % 60;
  char text[64];
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64 ":%02" PRId64, hours, minutes, seconds);
  } else {
    std::snprintf(text, sizeof text, "%02" PRId64 ":%02" PRId64, minutes, seconds);
  }
  return text;
}

}  // namespace Tundrel::GameUtils
