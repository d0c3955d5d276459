#pragma once

#include <cstdint>
#include <string>

#include "rules/main_game_data.h"

namespace Tundrel {

// Pure helpers of the match rules: cell check, group score, a fresh board, clock texts. The
// presentation adds its own helpers to this namespace.
namespace GameUtils {

// Whether (c, r) is a cell of the 10 x 10 board.
bool IsValidIndex(int c, int r);
// The score of a popped group of totalTile tiles: 5 x n x n.
int CalculateScore(int totalTile);
// One tile's share of its group's score: 5 x n, so the shares add up to CalculateScore.
int ScorePerTile(int totalTile);
// Fills every cell with a new balanced board: 20 tiles of each of the five colours, ids 0-99,
// placed at random from the shared generator. Nothing checks that a group can be popped.
void RandomTiles(MainGameData& gameData);
// The 100 tiles of a fresh board, in id order: colour 0 ids 0-19, colour 1 ids 20-39, ...
TileList MakeBoardTiles();
// A duration in whole seconds as "mm:ss", or "hh:mm:ss" from one hour on. A negative duration (a
// countdown that has run out) reads as "00:00".
std::string TimeToString(std::int64_t time);

}  // namespace GameUtils

}  // namespace Tundrel
