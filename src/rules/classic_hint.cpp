/*
 * Chooses the group to suggest by trying each one as the first pop and playing the rest of the
 * board out greedily. The constructor lists the groups and takes the largest as a fallback; Step
 * works through that list in portions and remembers the first cell of the best line. The board
 * itself is not changed after that, so BestGroup can still expand the remembered cell.
 */
#include "rules/classic_hint.h"

#include <algorithm>
#include <array>

#include "engine/base/saturating.h"
#include "rules/stage_rules.h"

namespace Tundrel {

ClassicHint::ClassicHint(ClassicBoard board, ClassicGoal goal, int score)
    : _board(std::move(board)), _goal(goal), _score(score), _groups(_board.Groups()) {
  _best = {score, _board.TileCount()};
  const auto largest = std::max_element(
      _groups.begin(), _groups.end(), [](const auto& a, const auto& b) { return a.size < b.size; });
  if (largest != _groups.end()) _bestCell = largest->cell;
}

bool ClassicHint::Step(int budget) {
  for (; budget > 0 && !Done(); --budget) {
    const TilePos first = _groups[_next++].cell;
    ClassicBoard board = _board;
    const int score = Engine::SaturatingAdd(_score, board.Pop(first.col, first.row));
    const ClassicResult result = PlayOut(std::move(board), score);
    // The first line played replaces the starting entry even when it does not beat it, because
    // that entry describes the unplayed board and not a line.
    if (!_valued || result.Beats(_best, _goal)) {
      _best = result;
      _bestCell = first;
      _valued = true;
    }
  }
  return Done();
}

void ClassicHint::Solve() {
  // Each call moves on by up to 16 groups, so 40 groups take three calls.
  while (!Step(16)) {
  }
}

std::vector<TilePos> ClassicHint::BestGroup() const {
  if (_bestCell.col < 0) return {};
  return _board.GroupCells(_bestCell.col, _bestCell.row);
}

ClassicResult ClassicHint::PlayOut(ClassicBoard board, int score) const {
  std::array<int, 8> counts{};
  for (int col = 0; col < board.Width(); ++col) {
    for (int row = 0; row < board.Height(); ++row) {
      const int colour = board.ColourAt(col, row);
      if (colour >= 0 && colour < static_cast<int>(counts.size()))
        ++counts[static_cast<std::size_t>(colour)];
    }
  }
  // Counted once, so the avoided colour stays the same for the whole line; on a tie the lowest
  // colour wins.
  const int tabu =
      static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
  for (std::vector<ClassicBoard::Group> groups = board.Groups(); !groups.empty();
       groups = board.Groups()) {
    const ClassicBoard::Group* pick = nullptr;
    for (const ClassicBoard::Group& group : groups) {
      // Size only decides between groups on the same side of the avoided colour: a pair of another
      // colour goes before nine tiles of the avoided one. On equal size the earlier group stays.
      const bool better = pick == nullptr || ((group.colour != tabu) != (pick->colour != tabu)
                                                  ? group.colour != tabu
                                                  : group.size > pick->size);
      if (better) pick = &group;
    }
    score = Engine::SaturatingAdd(score, board.Pop(pick->cell.col, pick->cell.row));
  }
  const int left = board.TileCount();
  if (_goal == ClassicGoal::HighestScore) {
    score = Engine::SaturatingAdd(score, CalculateBonusScoreCommandExecutor::BonusFor(left));
  }
  return {score, left};
}

}  // namespace Tundrel
