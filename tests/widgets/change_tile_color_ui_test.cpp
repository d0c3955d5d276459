/*
 * Drives the colour picker panel through the HUD fixture: a test opens it with Show or
 * ShowTutorial, advances game time with Seconds or Frames, and reads the resulting scene objects
 * by name. The panel scales open and shut over kDuration, so checks on its settled state wait at
 * least that long first.
 */
#include "widgets/change_tile_color_ui.h"

#include <algorithm>
#include <optional>

#include "engine/anim/frame_loop.h"
#include "engine/anim/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game_screen/hud_fixture.h"

namespace Tundrel::Testing {
namespace {

class ColourPicker : public GameHudTest {
 protected:
  ChangeTileColorUI& Picker() { return *ui->changeTileColorUI.Get(); }
  Engine::GameObject& Panel() { return Object("changeTileColorUI"); }
  // Button names end in the colour's index, so Pressable(3) asks the button named colour3.
  bool Pressable(int colour) {
    return Find<Engine::Button>(("colour" + std::to_string(colour)).c_str()).Interactable();
  }
  // The callback writes into this fixture, so it must not be called after the test object is gone.
  // Until it runs, picked stays empty, which keeps "nothing picked" apart from colour 0.
  std::function<void(int)> Record() {
    return [this](int colour) { picked = colour; };
  }

  std::optional<int> picked;
};

TEST_F(ColourPicker, TheTilesOwnColourCannotBePicked) {
  Picker().Show({1.0f, 2.0f, 0.0f}, 2, false, Record());
  for (int colour = 0; colour < 5; ++colour) EXPECT_EQ(Pressable(colour), colour != 2) << colour;
}

TEST_F(ColourPicker, TheTutorialLetsOnlyTheTaughtColourBePickedAndPointsAtIt) {
  Picker().ShowTutorial({1.0f, 2.0f, 0.0f}, 3, false, Record());
  for (int colour = 0; colour < 5; ++colour) EXPECT_EQ(Pressable(colour), colour == 3) << colour;
  Engine::GameObject& hand = Object("imgPickerHand");
  EXPECT_FALSE(hand.ActiveSelf());
  // The hand stays hidden while the panel opens. The extra 0.02 seconds steps just past the end of
  // that animation.
  Seconds(ChangeTileColorUI::kDuration + 0.02f);
  ASSERT_TRUE(hand.ActiveInHierarchy());
  EXPECT_NEAR(hand.Position().x, Object("colour3").Position().x, 1e-3f);
  // The hand bobs down by half a unit and back up, a second a round, without end.
  float lowest = hand.Position().y, highest = lowest;
  // Both extremes are tracked frame by frame, so the check depends only on the distance travelled
  // and not on where the hand rests.
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    lowest = std::min(lowest, hand.Position().y);
    highest = std::max(highest, hand.Position().y);
  }
  EXPECT_NEAR(highest - lowest, ChangeTileColorUI::kHandTravel, 0.01f);
}

TEST_F(ColourPicker, HangsBelowATileInTheUpperHalfAndStandsAboveOneInTheLowerHalf) {
  // A pivot y of 1 hangs the panel from its top edge, and 0 stands it on its bottom edge. The
  // first case therefore expects the top at 3 minus kGapBelow. The panel's x is 0 in both cases;
  // only the pointer follows edge.x.
  struct Case {
    Engine::Vector3 edge;
    bool isUp;
    float pivotY, panelY;
    const char* pointer;
    const char* hidden;
  };
  const Case cases[] = {
      {{2.5f, 3.0f, 0},
       true,
       1.0f,
       3.0f - ChangeTileColorUI::kGapBelow,
       "imgChangeUp",
       "imgChange"},
      {{-3.5f, -4.0f, 0},
       false,
       0.0f,
       -4.0f + ChangeTileColorUI::kGapAbove,
       "imgChange",
       "imgChangeUp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // Nothing closes the panel between cases, so the second Show reopens a fully open panel and
    // must still restart its scale from zero.
    Picker().Show(c.edge, 0, c.isUp, Record());
    EXPECT_FLOAT_EQ(Panel().Rect()->Pivot().y, c.pivotY);
    Engine::Testing::ExpectNear(Panel().Position(), {0.0f, c.panelY, 0.0f});
    EXPECT_TRUE(Object(c.pointer).ActiveSelf());
    EXPECT_FALSE(Object(c.hidden).ActiveSelf());
    // It opens from nothing over a quarter of a second.
    EXPECT_FLOAT_EQ(Panel().LocalScale().x, 0.0f);
    Seconds(ChangeTileColorUI::kDuration);
    EXPECT_NEAR(Panel().LocalScale().x, 1.0f, 1e-4f);
    // Fully open, the pointer aims at the tile.
    EXPECT_NEAR(Object(c.pointer).Position().x, c.edge.x, 1e-3f);
  }
}

TEST_F(ColourPicker, EveryOpeningAimsThePointerAtItsOwnTile) {
  // The columns differ in side and distance, so a pointer position kept from an earlier opening
  // would miss the next one.
  const float columns[] = {2.5f, -3.5f, 0.7f};
  for (const float x : columns) {
    SCOPED_TRACE(x);
    Picker().Show({x, 3.0f, 0.0f}, 0, true, Record());
    Seconds(ChangeTileColorUI::kDuration);
    EXPECT_NEAR(Object("imgChangeUp").Position().x, x, 1e-3f);
    // Closed all the way, so the next opening starts from a panel of scale zero.
    ASSERT_TRUE(Find<Engine::Button>("colour3").Click());
    Seconds(ChangeTileColorUI::kDuration + 0.02f);
    ASSERT_FALSE(Panel().ActiveSelf());
  }
}

TEST_F(ColourPicker, PickingAColourReportsItThenCloses) {
  Picker().Show({0, 0, 0}, 1, true, Record());
  Seconds(ChangeTileColorUI::kDuration);
  ASSERT_TRUE(Find<Engine::Button>("colour4").Click());
  // The pick is reported within Click itself, while the panel is still active; it is switched off
  // only after the closing animation has run.
  EXPECT_EQ(picked, 4);
  EXPECT_TRUE(Panel().ActiveSelf());
  Seconds(ChangeTileColorUI::kDuration + 0.02f);
  EXPECT_FALSE(Panel().ActiveSelf());
}

TEST_F(ColourPicker, OpeningAgainWhileItClosesKeepsItOpen) {
  Picker().Show({0, 0, 0}, 1, true, Record());
  Seconds(ChangeTileColorUI::kDuration);
  Picker().Hide();
  Seconds(0.1f);
  Picker().Show({0, 0, 0}, 2, false, Record());
  // Half a second outlasts what was left of the interrupted closing, so a leftover step that
  // deactivates the panel would have struck by now.
  Seconds(0.5f);
  EXPECT_TRUE(Panel().ActiveSelf());
  EXPECT_NEAR(Panel().LocalScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace Tundrel::Testing
