#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tundrel {

// The board a Classic match is played on, as the player picks it in the chooser: its size, its
// colours, its goal, and whether it is built so that it can always be cleared. Names in the
// stored files are fixed ("small", "normal", "large"; "score", "clear").
enum class ClassicSize { Small, Normal, Large };
enum class ClassicGoal { HighestScore, ClearBoard };

struct ClassicChoice {
  static constexpr int kMinColours = 3;
  static constexpr int kMaxColours = 5;

  ClassicSize size = ClassicSize::Normal;
  int colours = 5;
  ClassicGoal goal = ClassicGoal::HighestScore;
  bool clearable = false;

  // A choice of the goal with its usual board: clearable boards for "Clear the board".
  static ClassicChoice For(ClassicSize size, int colours, ClassicGoal goal) {
    return {size, colours, goal, goal == ClassicGoal::ClearBoard};
  }

  // Small 8 x 8, normal 10 x 10, large 10 wide x 15 tall.
  int Width() const { return size == ClassicSize::Small ? 8 : 10; }
  int Height() const {
    return size == ClassicSize::Small ? 8 : size == ClassicSize::Normal ? 10 : 15;
  }
  bool ValidColours() const { return colours >= kMinColours && colours <= kMaxColours; }

  // What best results are kept by: size, colours and goal ("large-3-clear").
  std::string RecordKey() const;

  friend bool operator==(const ClassicChoice&, const ClassicChoice&) = default;
};

std::string_view ClassicSizeName(ClassicSize size);
std::string_view ClassicGoalName(ClassicGoal goal);
std::optional<ClassicSize> ClassicSizeNamed(std::string_view name);
std::optional<ClassicGoal> ClassicGoalNamed(std::string_view name);

// How a Classic match ended: its score (end bonus included) and the cats left on the board.
struct ClassicResult {
  int score = 0;
  int tilesLeft = 0;

  bool Cleared() const { return tilesLeft == 0; }
  // Whether this result beats `other` at the goal: the higher score for "Highest score"; fewer cats
  // left for "Clear the board", the higher score between equals.
  bool Beats(const ClassicResult& other, ClassicGoal goal) const;

  friend bool operator==(const ClassicResult&, const ClassicResult&) = default;
};

}  // namespace Tundrel
