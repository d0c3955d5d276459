/*
 * Tries pops depth by depth on copied boards to find the group worth popping first. Step takes the
 * line at _expanding in _frontier, pops its next group on a copy, values the result with PlayOut
 * and hands it to Consider, while the child waits in _next. Once the frontier is used up,
 * NextDepth trims _next to the beam and swaps it in. The position lives in _expanding, _nextGroup
 * and _groups, so the search can pause between two pops and resume.
 */
#include "rules/hint_solver.h"

#include <algorithm>

#include "rules/stage_rules.h"

namespace Tundrel {

HintSolver::HintSolver(const MainGameData& data, int score, int targetScore)
    : HintSolver(SolverBoard::FromData(data), score, targetScore, Options{}) {}

HintSolver::HintSolver(const MainGameData& data, int score, int targetScore, Options options)
    : HintSolver(SolverBoard::FromData(data), score, targetScore, options) {}

HintSolver::HintSolver(const SolverBoard& board, int score, int targetScore, Options options)
    : _root(board), _target(targetScore), _options(options), _bestFinal(score) {
  // NextDepth needs a beam of at least one line: with 0 it would keep nothing and then read the
  // front of an empty frontier.
  _options.beamWidth = std::max(_options.beamWidth, 1);
  _options.depth = std::max(_options.depth, 1);
  _root.FindGroups(_groups);
  if (_groups.count == 0) {
    _done = true;
    return;
  }
  // Until the search has valued a line, the largest group stands in.
  const auto largest = std::max_element(_groups.items.begin(), _groups.items.begin() + _groups.count,
                                        [](const SolverGroup& a, const SolverGroup& b) { return a.size < b.size; });
  _bestCell = largest->cell;
  // The -1 marks the root line, whose children take their own group as firstCell. _groups already
  // holds its groups, so Step can begin at once.
  _frontier.push_back({_root, score, -1, score});
}

bool HintSolver::Step(int budget) {
  while (!_done && budget > 0) {
    if (_expanding >= _frontier.size()) {
      NextDepth();
      continue;
    }
    // Children go to _next, not _frontier, so this reference stays valid while they are added.
    const Line& parent = _frontier[_expanding];
    if (_nextGroup >= _groups.count) {
      ++_expanding;
      _nextGroup = 0;
      if (_expanding < _frontier.size()) _frontier[_expanding].board.FindGroups(_groups);
      continue;
    }
    const SolverGroup group = _groups.items[static_cast<std::size_t>(_nextGroup++)];
    Line child{parent.board, parent.score, parent.firstCell < 0 ? group.cell : parent.firstCell, 0};
    child.score += child.board.Pop(group.cell);
    child.finalScore = PlayOut(child.board, child.score);
    Consider(child.firstCell, child.finalScore);
    _next.push_back(std::move(child));
    ++_work;
    --budget;
  }
  return _done;
}

void HintSolver::Solve() {
  while (!Step(64)) {
  }
}

void HintSolver::Consider(int firstCell, int finalScore) {
  if (!_valued || finalScore > _bestFinal) {
    _bestFinal = finalScore;
    _bestCell = firstCell;
    _valued = true;
  }
}

void HintSolver::NextDepth() {
  ++_depth;
  // Lines that ended the stage have nothing left to expand.
  std::erase_if(_next, [](const Line& line) { return !line.board.HasGroup(); });
  if (_depth >= _options.depth || _next.empty()) {
    _done = true;
    _frontier.clear();
    _next.clear();
    return;
  }
  const auto keep = std::min(_next.size(), static_cast<std::size_t>(_options.beamWidth));
  std::partial_sort(_next.begin(), _next.begin() + static_cast<std::ptrdiff_t>(keep), _next.end(),
                    [](const Line& a, const Line& b) { return a.finalScore > b.finalScore; });
  _next.resize(keep);
  _frontier.swap(_next);
  _next.clear();
  _expanding = 0;
  _nextGroup = 0;
  _frontier.front().board.FindGroups(_groups);
}

int HintSolver::PlayOut(SolverBoard board, int score) {
  SolverGroupList groups;
  const auto counts = board.ColourCounts();
  const auto tabu = static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  for (board.FindGroups(groups); groups.count > 0; board.FindGroups(groups)) {
    const SolverGroup* pick = nullptr;
    for (int k = 0; k < groups.count; ++k) {
      const SolverGroup& group = groups.items[static_cast<std::size_t>(k)];
      // A group outside the tabu colour beats one inside it whatever the sizes: 2 tiles of another
      // colour go before 9 of the tabu one. Within the same side the larger wins, and a tie keeps
      // the group found first.
      const bool better = pick == nullptr || ((group.colour != tabu) != (pick->colour != tabu)
                                                  ? group.colour != tabu
                                                  : group.size > pick->size);
      if (better) pick = &group;
    }
    score += board.Pop(pick->cell);
  }
  return score + CalculateBonusScoreCommandExecutor::BonusFor(board.TileCount());
}

std::vector<TilePos> HintSolver::BestGroup() const { return _bestCell < 0 ? std::vector<TilePos>{} : _root.GroupCells(_bestCell); }

}  // namespace Tundrel
