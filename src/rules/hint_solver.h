#pragma once

#include <vector>

#include "rules/main_game_data.h"
#include "rules/solver_board.h"
#include "rules/tile.h"

namespace Tundrel {

// Finds a good group to suggest to the player. It plays on its own copy of the board (so it can
// run a little every frame, or on a worker thread, while the match goes on): a beam search over
// the next few pops, where each line of play is finished by a quick greedy playout, so every
// line is valued by the score the stage would end with, end bonus included. The group whose
// best line ends highest wins; as a line that reaches the stage's target ends higher than any
// that does not, the hint keeps the target reachable whenever the search saw a way to it.
// Never fails: before any work, and whatever budget it is given, BestGroup() is a legal group
// of the board it was given (the largest one), or empty when that board has no group.
class HintSolver {
 public:
  struct Options {
    // Lines kept from one depth to the next.
    int beamWidth = 6;
    // Pops looked at before the playout takes over.
    int depth = 3;
  };

  // `score` is the match score now; `targetScore` the score the stage must end with.
  HintSolver(const MainGameData& data, int score, int targetScore);
  HintSolver(const MainGameData& data, int score, int targetScore, Options options);
  HintSolver(const SolverBoard& board, int score, int targetScore, Options options);

  // Does at most `budget` units of work and returns Done(). One unit is one pop tried and its
  // line played out to the end of the stage: at most 51 pops on a copy of the board.
  bool Step(int budget);
  // Steps until the search is over.
  void Solve();
  bool Done() const { return _done; }

  // The cells of the suggested group on the board the solver was given; empty when it has none.
  std::vector<TilePos> BestGroup() const;
  // The score at the end of the stage along the best line found so far (the current score until
  // the first line is valued, and when the board has no group).
  int BestFinalScore() const { return _bestFinal; }
  bool ReachesTarget() const { return _bestFinal >= _target; }
  // Units of work done so far.
  int Work() const { return _work; }

 private:
  struct Line {
    SolverBoard board;
    int score = 0;
    // The root cell whose group this line popped first.
    int firstCell = -1;
    int finalScore = 0;
  };

  void Consider(int firstCell, int finalScore);
  void NextDepth();
  // The score the stage ends with when the board is played out by the greedy policy: pop the
  // largest group outside the colour the board holds most of (so that colour gathers into one big
  // group), then the rest.
  static int PlayOut(SolverBoard board, int score);

  SolverBoard _root;
  int _target = 0;
  Options _options;

  std::vector<Line> _frontier;
  std::vector<Line> _next;
  std::size_t _expanding = 0;
  SolverGroupList _groups;
  int _nextGroup = 0;
  int _depth = 0;

  int _bestCell = -1;
  // The end score of the best line; the current score until a line has been valued.
  int _bestFinal = 0;
  bool _valued = false;
  int _work = 0;
  bool _done = false;
};

}  // namespace Tundrel
