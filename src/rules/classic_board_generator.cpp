#include "rules/classic_board_generator.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <string>

namespace Tundrel {
namespace {

// Columns bottom up, left to right; every column holds at least one tile (the board settled).
using Columns = std::vector<std::vector<std::int8_t>>;

// The longest run a step puts into one column, and the widest group it spans.
constexpr int kMaxRun = 3;
constexpr int kMaxSpan = 3;
// Failed steps in a row after which a build is taken as stuck.
constexpr int kStuckSteps = 40;
// Groups taken back when stuck, and how often a build may do so before it starts again.
constexpr int kBacktrackSteps = 3;
constexpr int kMaxBacktracks = 3;

// A group to put back: one vertical run per column, in consecutive columns.
struct Run {
  int col = 0;
  int from = 0;
  int length = 0;
};

// A group put back: its runs, and whether they opened new columns.
struct Placed {
  std::vector<Run> runs;
  bool newColumns = false;
};

class Builder {
 public:
  Builder(int width, int height, int colours, std::mt19937_64& rng)
      : _width(width), _height(height), _colours(colours), _rng(rng) {}

  // One whole build; false when it got stuck too often before the board was full. Stuck, it
  // takes back its last few groups and tries again from there, which costs far less than a
  // new build (a few colours on a large board corner themselves often).
  bool Build(Columns& columns, std::vector<TilePos>& pops) {
    columns.clear();
    pops.clear();
    std::vector<Placed> placed;
    int filled = 0;
    int failures = 0;
    int backtracks = 0;
    while (filled < _width * _height) {
      const int added = Step(columns, pops, placed);
      if (added > 0) {
        filled += added;
        failures = 0;
        continue;
      }
      if (++failures < kStuckSteps) continue;
      if (++backtracks > kMaxBacktracks) return false;
      for (int k = 0; k < kBacktrackSteps && !placed.empty(); ++k) {
        Undo(columns, placed.back());
        placed.pop_back();
        pops.pop_back();
      }
      filled = 0;
      for (const auto& column : columns) filled += static_cast<int>(column.size());
      failures = 0;
    }
    std::reverse(pops.begin(), pops.end());
    return true;
  }

 private:
  int Draw(int min, int max) { return std::uniform_int_distribution<int>(min, max)(_rng); }

  // Tries one group on the board itself; the tiles it added, 0 when it was refused (and taken
  // out again). A placed group is listed in `placed`, so it can be taken back.
  int Step(Columns& columns, std::vector<TilePos>& pops, std::vector<Placed>& placed) {
    const int standing = static_cast<int>(columns.size());
    int freeStanding = 0;
    for (const auto& column : columns) freeStanding += _height - static_cast<int>(column.size());
    const int freeNew = (_width - standing) * _height;
    // New columns as often as their share of the room left, so the board fills evenly.
    const bool newColumns = Draw(1, freeStanding + freeNew) <= freeNew;
    Placed step{newColumns ? NewColumns(columns) : IntoColumns(columns), newColumns};
    int added = 0;
    for (const Run& run : step.runs) added += run.length;
    const int colour = added < 2 ? -1 : PickColour(columns, step.runs);
    if (colour < 0) {
      Undo(columns, step);
      return 0;
    }
    for (const Run& run : step.runs) {
      auto& column = columns[static_cast<std::size_t>(run.col)];
      std::fill_n(column.begin() + run.from, run.length, static_cast<std::int8_t>(colour));
    }
    pops.emplace_back(step.runs.front().col, step.runs.front().from);
    placed.push_back(std::move(step));
    return added;
  }

  // Takes a group out again: its new columns, or its runs out of the standing columns.
  static void Undo(Columns& columns, const Placed& step) {
    for (auto run = step.runs.rbegin(); run != step.runs.rend(); ++run) {
      if (step.newColumns) {
        columns.erase(columns.begin() + run->col);
      } else {
        auto& column = columns[static_cast<std::size_t>(run->col)];
        column.erase(column.begin() + run->from, column.begin() + run->from + run->length);
      }
    }
  }

  // Opens one to three new columns side by side, each with a run from the bottom: runs that all
  // start on row 0 touch. The cells are placeholders until the colour is chosen.
  std::vector<Run> NewColumns(Columns& next) {
    const int standing = static_cast<int>(next.size());
    const int span = Draw(1, std::min(kMaxSpan, _width - standing));
    const int at = Draw(0, standing);
    std::vector<Run> runs;
    for (int k = 0; k < span; ++k) {
      const int length = Draw(1, std::min(kMaxRun, _height));
      next.insert(next.begin() + at + k,
                  std::vector<std::int8_t>(static_cast<std::size_t>(length), 0));
      runs.push_back({at + k, 0, length});
    }
    return runs;
  }

  // Pushes runs into standing columns with room, each overlapping the run beside it so the group
  // holds together; the tiles above each run rise by its length.
  std::vector<Run> IntoColumns(Columns& next) {
    std::vector<Run> runs;
    std::vector<int> withRoom;
    for (int col = 0; col < static_cast<int>(next.size()); ++col) {
      if (static_cast<int>(next[static_cast<std::size_t>(col)].size()) < _height)
        withRoom.push_back(col);
    }
    if (withRoom.empty()) return runs;
    const int first =
        withRoom[static_cast<std::size_t>(Draw(0, static_cast<int>(withRoom.size()) - 1))];
    const int span = Draw(1, kMaxSpan);
    for (int col = first; col < first + span && col < static_cast<int>(next.size()); ++col) {
      auto& column = next[static_cast<std::size_t>(col)];
      const int height = static_cast<int>(column.size());
      const int room = _height - height;
      if (room == 0) break;
      const int length = Draw(1, std::min(kMaxRun, room));
      int low = 0;
      int high = height;
      if (!runs.empty()) {
        const Run& left = runs.back();
        low = std::max(low, left.from - length + 1);
        high = std::min(high, left.from + left.length - 1);
        if (low > high) break;
      }
      const int from = Draw(low, high);
      column.insert(column.begin() + from, static_cast<std::size_t>(length), std::int8_t{0});
      runs.push_back({col, from, length});
    }
    return runs;
  }

  // A colour that no cell beside the group holds (so the group pops alone and whole), drawn at
  // random among those; -1 when every colour touches the group.
  int PickColour(const Columns& next, const std::vector<Run>& runs) {
    auto inGroup = [&](int col, int row) {
      for (const Run& run : runs) {
        if (run.col == col && row >= run.from && row < run.from + run.length) return true;
      }
      return false;
    };
    auto colourAt = [&](int col, int row) -> int {
      if (col < 0 || col >= static_cast<int>(next.size())) return ClassicBoard::kEmpty;
      const auto& column = next[static_cast<std::size_t>(col)];
      if (row < 0 || row >= static_cast<int>(column.size())) return ClassicBoard::kEmpty;
      return column[static_cast<std::size_t>(row)];
    };
    std::array<bool, ClassicBoardGenerator::kMaxColours> touched{};
    for (const Run& run : runs) {
      for (int row = run.from; row < run.from + run.length; ++row) {
        const TilePos around[4] = {
            {run.col - 1, row}, {run.col + 1, row}, {run.col, row - 1}, {run.col, row + 1}};
        for (const TilePos& n : around) {
          if (inGroup(n.col, n.row)) continue;
          const int colour = colourAt(n.col, n.row);
          if (colour >= 0) touched[static_cast<std::size_t>(colour)] = true;
        }
      }
    }
    std::array<int, ClassicBoardGenerator::kMaxColours> open{};
    int count = 0;
    for (int colour = 0; colour < _colours; ++colour) {
      if (!touched[static_cast<std::size_t>(colour)])
        open[static_cast<std::size_t>(count++)] = colour;
    }
    return count == 0 ? -1 : open[static_cast<std::size_t>(Draw(0, count - 1))];
  }

  int _width;
  int _height;
  int _colours;
  std::mt19937_64& _rng;
};

}  // namespace

ClassicBoardGenerator::ClassicBoardGenerator(int width, int height, int colours)
    : _width(width), _height(height), _colours(colours) {
  // The board refuses a size it cannot hold.
  [[maybe_unused]] const ClassicBoard sizeCheck(width, height);
  if (colours < kMinColours || colours > kMaxColours) {
    throw std::invalid_argument("ClassicBoardGenerator: a board has 2 to 5 colours, not " +
                                std::to_string(colours));
  }
}

GeneratedBoard ClassicBoardGenerator::Clearable(std::uint64_t seed) const {
  std::mt19937_64 rng(seed);
  Builder builder(_width, _height, _colours, rng);
  Columns columns;
  std::vector<TilePos> pops;
  for (int build = 0; build < kMaxBuilds; ++build) {
    if (!builder.Build(columns, pops)) continue;
    GeneratedBoard made{ClassicBoard(_width, _height), std::move(pops), true};
    for (int col = 0; col < _width; ++col) {
      for (int row = 0; row < _height; ++row) {
        made.board.SetColour(col, row,
                             columns[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]);
      }
    }
    return made;
  }
  return Random(seed);
}

GeneratedBoard ClassicBoardGenerator::Random(std::uint64_t seed) const {
  std::mt19937_64 rng(seed);
  std::uniform_int_distribution<int> colour(0, _colours - 1);
  GeneratedBoard made{ClassicBoard(_width, _height), {}, false};
  for (int col = 0; col < _width; ++col) {
    for (int row = 0; row < _height; ++row) made.board.SetColour(col, row, colour(rng));
  }
  return made;
}

}  // namespace Tundrel
