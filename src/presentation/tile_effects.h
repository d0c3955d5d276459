#pragma once

namespace Tundrel {

class MainGameSharedData;
class TileRenderer;

// The presentation's helpers of one tile, beside the rules' own GameUtils.
namespace GameUtils {

// Bursts a tile view: the explosion of its colour where it stands, with score > 0 a small score
// that flies to the score display and shrinks away, and the view hidden. A view without a tile
// is only hidden.
void DestroyTile(MainGameSharedData& data, TileRenderer& tileRenderer, int score);
// A large score rising from a tile view, growing, then shrinking away.
void ShowLargeScore(MainGameSharedData& data, TileRenderer& tileRenderer, int score);

}  // namespace GameUtils

}  // namespace Tundrel
