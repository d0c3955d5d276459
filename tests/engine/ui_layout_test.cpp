#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine_fixture.h"

namespace Engine::Testing {
namespace {

using UiLayout = EngineTest;

struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // Where the pivot lands on screen, in pixels, on a 1080 × 1920 screen and on 540 × 1170 (9:19.5)
  // and 1440 × 1920 (3:4) screens, and the rectangle's size in canvas units on the first.
  Vector2 screenReference, screenTall, screenWide;
  Vector2 size;
};

const LayoutCase kCases[] = {
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100},
     {540, 960}, {270, 585}, {720, 960}, {100, 100}},
    {"top-left corner, inset", {0, 1}, {0, 1}, {0, 1}, {50, -50}, {200, 100},
     {50, 50}, {25, 25}, {50, 50}, {200, 100}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {10, 10},
     {1080, 1920}, {540, 1170}, {1440, 1920}, {10, 10}},
    {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100},
     {540, 960}, {270, 585}, {720, 960}, {980, 1820}},
    {"top edge band, pivot at its top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {0, 200},
     {540, 30}, {270, 15}, {720, 30}, {1080, 200}},
};

TEST_F(UiLayout, AnchorsPivotsAndWorldPositionsAtThreeScreenShapes) {
  GameObject& root = CurrentScene().CreateObject("Canvas");
  Canvas& canvas = root.AddComponent<Canvas>();
  std::vector<GameObject*> elements;
  for (const LayoutCase& c : kCases) {
    GameObject& element = root.AddChild(c.name);
    RectTransform& rect = *element.Rect();
    rect.SetAnchors(c.anchorMin, c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetAnchoredPosition(c.anchoredPosition);
    rect.SetSizeDelta(c.sizeDelta);
    elements.push_back(&element);
  }
  const struct {
    int width, height;
    Vector2 canvasSize;
    Vector2 LayoutCase::*expected;
  } screens[] = {{1080, 1920, {1080, 1920}, &LayoutCase::screenReference},
                 {540, 1170, {1080, 2340}, &LayoutCase::screenTall},  // matches the width
                 {1440, 1920, {1440, 1920}, &LayoutCase::screenWide}};  // matches the height
  for (const auto& screen : screens) {
    scenes->SetScreenSize(screen.width, screen.height);
    ExpectNear(canvas.CanvasSize(), screen.canvasSize);
    for (std::size_t i = 0; i < elements.size(); ++i) {
      SCOPED_TRACE(std::string(kCases[i].name) + " at " + std::to_string(screen.width));
      ExpectNear(camera->WorldToScreen(elements[i]->Position()), kCases[i].*screen.expected, 0.05f);
    }
  }
  scenes->SetScreenSize(1080, 1920);
  for (std::size_t i = 0; i < elements.size(); ++i) ExpectNear(elements[i]->Rect()->Size(), kCases[i].size);
}

TEST_F(UiLayout, NestedRectanglesAnchorInTheirParentAndWorldMovesTheAnchoredPosition) {
  GameObject& root = CurrentScene().CreateObject("Canvas");
  root.AddComponent<Canvas>();
  GameObject& panel = root.AddChild("panel");
  panel.Rect()->SetPivot({0, 0});
  panel.Rect()->SetSizeDelta({400, 200});
  panel.Rect()->SetAnchoredPosition({-540, -960});  // lower-left corner of the screen
  GameObject& badge = panel.AddChild("badge");
  badge.Rect()->SetAnchor({1, 1});
  badge.Rect()->SetSizeDelta({40, 40});

  // The panel's upper-right corner is 400 × 200 canvas units (pixels here) from the screen's
  // lower-left corner; the camera shows 100 pixels per world unit.
  ExpectNear(camera->WorldToScreen(badge.Position()), {400, 1720}, 0.05f);
  ExpectNear(badge.Position(), {-1.4f, -7.6f, 0});

  // A sprite flying to an element reads its world position; moving the element in world space
  // (as tweens do) moves its anchored position by the same amount in canvas units.
  badge.SetPosition({0, 0, 0});
  ExpectNear(badge.Rect()->AnchoredPosition(), {140, 760});
  ExpectNear(badge.Position(), {0, 0, 0});

  // A camera zoom refits the canvas: the element keeps its place on screen.
  camera->SetOrthographicSize(19.2f);
  ExpectNear(camera->WorldToScreen(panel.Position()), {0, 1920}, 0.05f);
  ExpectNear(panel.Position(), {-10.8f, -19.2f, 0});
  EXPECT_THROW(camera->SetOrthographicSize(0), std::invalid_argument);
}

}  // namespace
}  // namespace Engine::Testing
