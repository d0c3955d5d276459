/*
 * Presses the buttons of the classic mode's chooser popup and checks the labels, the highlighted
 * options and the choice handed over on Play. ShowWith opens the popup with a set of records and a
 * callback that appends to played, so a test can see both what was chosen and how often. The
 * records supply the starting choice and the best-result line, which changes as the options do.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/classic_chooser_popup_builder.h"
#include "menus/classic_chooser_popup_ui.h"
#include "popup_fixture.h"
#include "rules/classic_match.h"

namespace Tundrel {
namespace {

class ClassicChooserTest : public Testing::PopupTest {
 protected:
  ClassicChooserTest() : popup(BuildClassicChooserPopup(canvas, kit)) {}

  std::string Text(const char* name) {
    return canvas.FindInHierarchy(name)->GetComponent<Engine::Text>()->GetText();
  }
  // A chosen option is known by its green button sprite, so a new look for the chosen state has to
  // be changed here too.
  bool LooksChosen(const char* name) {
    return canvas.FindInHierarchy(name)->GetComponent<Engine::Image>()->GetSprite() ==
           sprites.Get("button_green");
  }
  void ShowWith(ClassicRecords records) {
    popup.Show(std::move(records),
               [this](const ClassicChoice& choice) { played.push_back(choice); });
  }

  ClassicChooserPopupUI& popup;
  // A list rather than a single choice, so that closing without playing and playing exactly once
  // can both be checked.
  std::vector<ClassicChoice> played;
};

TEST_F(ClassicChooserTest, TheChoicesReachTheBoard) {
  ShowWith({});
  EXPECT_TRUE(popup.IsShown());
  EXPECT_EQ(popup.Choice(), ClassicChoice{})
      << "a normal board of five colours for the highest score";
  EXPECT_TRUE(LooksChosen("buttonClassicNormal"));
  EXPECT_FALSE(LooksChosen("buttonClassicLarge"));
  EXPECT_EQ(Text("buttonClassicClearableLabel"), "Always clearable: Off");

  ASSERT_TRUE(Press(canvas, "buttonClassicLarge"));
  ASSERT_TRUE(Press(canvas, "buttonClassicColours3"));
  ASSERT_TRUE(Press(canvas, "buttonClassicGoalClear"));
  EXPECT_TRUE(LooksChosen("buttonClassicLarge"));
  EXPECT_FALSE(LooksChosen("buttonClassicNormal"));
  EXPECT_TRUE(LooksChosen("buttonClassicColours3"));
  EXPECT_TRUE(LooksChosen("buttonClassicGoalClear"));
  EXPECT_EQ(Text("buttonClassicClearableLabel"), "Always clearable: On")
      << "on by default to clear the board";
  ASSERT_TRUE(Press(canvas, "buttonClassicPlay"));

  ASSERT_EQ(played.size(), 1u);
  // The last value is true although the switch was never pressed: picking the goal of clearing the
  // board turned it on.
  EXPECT_EQ(played[0], (ClassicChoice{ClassicSize::Large, 3, ClassicGoal::ClearBoard, true}));
  const ClassicMatch match(played[0], 4);
  EXPECT_EQ(match.Board().Width(), 10);
  EXPECT_EQ(match.Board().Height(), 15);
  EXPECT_TRUE(match.Clearable());
}

TEST_F(ClassicChooserTest, OpensOnTheLastChoiceAndShowsTheBestOfEachChoice) {
  ClassicRecords records;
  // Both records share size and colours and differ in goal, so the best line must look up the goal
  // as well. Clearing is judged by the 3 cats left and the other goal by the 12,345 points.
  records.Record(ClassicChoice::For(ClassicSize::Small, 4, ClassicGoal::ClearBoard), {2400, 3});
  records.Record(ClassicChoice::For(ClassicSize::Small, 4, ClassicGoal::HighestScore), {12345, 9});
  // The switch is stored as off, while picking this goal by hand turns it on. Reading Off after
  // opening therefore shows that the stored value was used, not the default.
  records.SetLastChoice({ClassicSize::Small, 4, ClassicGoal::ClearBoard, false});
  ShowWith(records);
  EXPECT_TRUE(LooksChosen("buttonClassicSmall"));
  EXPECT_EQ(Text("buttonClassicClearableLabel"), "Always clearable: Off")
      << "the switch as last played";
  EXPECT_EQ(Text("textClassicBest"), "Best: 3 cats left");
  ASSERT_TRUE(Press(canvas, "buttonClassicClearable"));
  EXPECT_EQ(Text("buttonClassicClearableLabel"), "Always clearable: On");
  // The switch was on just before, so Off here shows that changing the goal sets the switch again.
  ASSERT_TRUE(Press(canvas, "buttonClassicGoalScore"));
  EXPECT_EQ(Text("textClassicBest"), "Best: 12,345 points");
  EXPECT_EQ(Text("buttonClassicClearableLabel"), "Always clearable: Off");
  // No record was made with five colours, so the line falls back to its text for no result.
  ASSERT_TRUE(Press(canvas, "buttonClassicColours5"));
  EXPECT_EQ(Text("textClassicBest"), "No best result yet");

  ASSERT_TRUE(Press(canvas, "buttonCloseClassic"));
  EXPECT_TRUE(played.empty()) << "closing plays nothing";
}

TEST(ClassicChooserTextTest, BestLines) {
  const auto clear = ClassicChoice::For(ClassicSize::Normal, 5, ClassicGoal::ClearBoard);
  // With 0 cats left the line gives the score. With 1 left it gives the count, in the singular,
  // and leaves the score out.
  EXPECT_EQ(ClassicChooserPopupUI::BestText(clear, ClassicRecords::Best{{1500, 0}, 1}),
            "Best: board cleared, 1,500 points");
  EXPECT_EQ(ClassicChooserPopupUI::BestText(clear, ClassicRecords::Best{{1500, 1}, 1}),
            "Best: 1 cat left");
}

}  // namespace
}  // namespace Tundrel
