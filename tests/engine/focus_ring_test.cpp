#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/ui_events.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine_fixture.h"

namespace Engine::Testing {
namespace {

// A screen of six buttons in three rows (the middle row not quite level), one disabled and one
// hidden button, and the keyboard's focus ring over them, with the application's input step.
//   A   B   C
//   D     E
//       F        (F backs out)
class FocusRingTest : public EngineTest {
 protected:
  FocusRingTest() : ui(*scenes, input) {
    loop.Add(FramePhase::Input, [this] {
      input.NewFrame();
      ui.Step();
    });
    screen = &MakeCanvas("Screen", 0);
    Add(*screen, "A", {-300, 600});
    Add(*screen, "B", {0, 600});
    Add(*screen, "C", {300, 600});
    Add(*screen, "E", {250, 20});
    Add(*screen, "D", {-200, 0});
    Add(*screen, "F", {0, -600}).SetCancel(true);
    Add(*screen, "disabled", {0, -300}).SetInteractable(false);
    Add(*screen, "hidden", {300, -300}).Owner().SetActive(false);
    ring = &CurrentScene().CreateObject("Focus").AddComponent<FocusRing>(input, ui, nullptr);
  }

  GameObject& MakeCanvas(const char* name, int order) {
    GameObject& object = CurrentScene().CreateObject(name);
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(order);
    return object;
  }
  Button& Add(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject& object = parent.AddChild(name);
    object.Rect()->SetSizeDelta({200, 100});
    object.Rect()->SetAnchoredPosition(at);
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    button.OnClick().Add([this, name] { ++clicks[name]; });
    return button;
  }
  // Presses a key and lets a tap it makes land: read in one frame, down and up in the next two.
  void Key(SDL_Keycode key, bool shift = false) {
    input.InjectKey({key, shift, false});
    Frames(3);
  }
  std::string FocusedName() const { return ring->Focused() != nullptr ? ring->Focused()->Owner().Name() : "none"; }
  std::vector<std::string> ReachableNames() const {
    std::vector<std::string> names;
    for (const Button* button : ring->Reachable()) names.push_back(button->Owner().Name());
    return names;
  }

  Input input;
  UiEvents ui;
  GameObject* screen = nullptr;
  FocusRing* ring = nullptr;
  std::map<std::string, int> clicks;
};

TEST_F(FocusRingTest, KeysWalkTheReachableButtonsInReadingOrder) {
  EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"A", "B", "C", "D", "E", "F"}));
  // The first key shows the focus on the first button and does nothing else.
  Key(SDLK_RETURN);
  EXPECT_TRUE(ring->Shown());
  EXPECT_EQ(FocusedName(), "A");
  EXPECT_TRUE(clicks.empty());

  struct Move {
    SDL_Keycode key;
    bool shift;
    const char* to;
  };
  const Move moves[] = {
      {SDLK_TAB, false, "B"},   {SDLK_TAB, true, "A"},    {SDLK_LEFT, false, "F"},  // wraps back
      {SDLK_RIGHT, false, "A"}, {SDLK_DOWN, false, "D"},  // the nearest across in the next row
      {SDLK_RIGHT, false, "E"}, {SDLK_DOWN, false, "F"},  {SDLK_DOWN, false, "B"},  // wraps to the top
      {SDLK_UP, false, "F"},
  };
  for (const Move& move : moves) {
    Key(move.key, move.shift);
    EXPECT_EQ(FocusedName(), move.to) << SDL_GetKeyName(move.key) << (move.shift ? " with Shift" : "");
  }
  EXPECT_TRUE(clicks.empty());
  Key(SDLK_TAB);
  Key(SDLK_SPACE);
  Key(SDLK_RETURN);
  EXPECT_EQ(clicks["A"], 2);
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(FocusRingTest, ADialogKeepsTheFocusToItsButtonsAndEscapeBacksOut) {
  GameObject& dialog = MakeCanvas("Dialog", 10);
  GameObject& cover = dialog.AddChild("cover");
  cover.Rect()->SetSizeDelta({1080, 1920});
  cover.AddComponent<Image>();
  Add(dialog, "yes", {-150, 0});
  Add(dialog, "no", {150, 0}).SetCancel(true);
  EXPECT_EQ(ReachableNames(), (std::vector<std::string>{"yes", "no"}));

  Key(SDLK_TAB);
  EXPECT_EQ(FocusedName(), "yes");
  Key(SDLK_ESCAPE);  // acts at once, even as the first key
  EXPECT_EQ(clicks["no"], 1);
  EXPECT_EQ(clicks.count("F"), 0u);  // the screen's own way out lies under the cover

  // With the dialog gone the focus moves back to the screen on the next key.
  dialog.SetActive(false);
  Key(SDLK_TAB);
  EXPECT_EQ(FocusedName(), "A");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(clicks["F"], 1);
}

TEST_F(FocusRingTest, AHandsTouchHidesTheFocusAndScopeLimitsIt) {
  Key(SDLK_TAB);
  Key(SDLK_TAB);
  EXPECT_EQ(FocusedName(), "B");
  input.InjectTap({100, 1800});  // by hand, on nothing
  Frames(2);
  EXPECT_FALSE(ring->Shown());
  Key(SDLK_TAB);  // only shows it again, where it was
  EXPECT_TRUE(ring->Shown());
  EXPECT_EQ(FocusedName(), "B");

  // A scope that holds no reachable button leaves nothing to focus.
  ring->SetScope(screen->FindInHierarchy("disabled")->Handle());
  EXPECT_TRUE(ring->Reachable().empty());
  Key(SDLK_TAB);
  EXPECT_FALSE(ring->Shown());
  EXPECT_FALSE(ring->Cancel());
}

}  // namespace
}  // namespace Engine::Testing
