#pragma once

#include <vector>

#include "profile/classic_choice.h"
#include "rules/classic_board.h"
#include "rules/tile.h"

namespace Tundrel {

// Finds a good group to suggest on a Classic board of any size. It plays on its own copy of the
// board, so it can run a little every frame while the match goes on: each group is tried first and
// its line played out by the greedy policy of the stage game's hint (the largest group outside the
// colour the board holds most of, then the rest), and the line is valued by the goal: the final
// score, end bonus included, for "Highest score"; the fewest cats left, then the score, for "Clear
// the board". Never fails: before any work, whatever the budget, BestGroup() is a legal group of
// the board it was given (the largest one), or empty when that board has no group.
class ClassicHint {
 public:
  ClassicHint(ClassicBoard board, ClassicGoal goal, int score);

  // Tries at most `budget` first groups, each played out to the end; returns Done().
  bool Step(int budget);
  void Solve();
  bool Done() const { return _next >= _groups.size(); }

  // The cells of the suggested group; empty when the board has none.
  std::vector<TilePos> BestGroup() const;
  // How the best line found so far ends (the board as it is until a line was played).
  ClassicResult BestResult() const { return _best; }

 private:
  ClassicResult PlayOut(ClassicBoard board, int score) const;

  ClassicBoard _board;
  ClassicGoal _goal;
  int _score;
  std::vector<ClassicBoard::Group> _groups;
  std::size_t _next = 0;
  TilePos _bestCell{-1, -1};
  ClassicResult _best;
  bool _valued = false;
};

}  // namespace Tundrel
