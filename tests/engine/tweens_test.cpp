/*
 * Runs tweens on live scene objects and interface elements, then compares the properties they
 * drive with the targets they were given. Tweens are started first and Frames() then advances time
 * past their durations, so the checks see end values and not the motion in between. The second
 * test hands its tweens to a sequence, which holds them back until Play().
 */
#include <gtest/gtest.h>

#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "engine_fixture.h"

namespace Engine::Testing {
namespace {

using PropertyTweens = EngineTest;

TEST_F(PropertyTweens, EachHelperMovesItsPropertyToTheTarget) {
  GameObject& parent = CurrentScene().CreateObject("parent");
  parent.SetLocalPosition({10, 0, 0});
  GameObject& object = parent.AddChild("object");
  SpriteRenderer& sprite = object.AddComponent<SpriteRenderer>();
  GameObject& canvas = CurrentScene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
  GameObject& element = canvas.AddChild("element");
  Image& image = element.AddComponent<Image>();
  GameObject& label = canvas.AddChild("label");
  Text& text = label.AddComponent<Text>();

  // This and the next tween move one object at once, so neither may overwrite the other's axis.
  // DoLocalMoveX counts from the parent: world x ends at 10 - 2 = 8 while y reaches 3.
  DoMoveY(object, 3, 0.5f);  // world y; x stays at the parent's 10
  DoLocalMoveX(object, -2, 0.5f);
  DoScale(object, 0.5f, 0.5f);
  DoRotateZ(object, -15, 0.5f);
  DoFade(sprite, 0.25f, 0.5f);
  DoFade(group, 0, 0.5f);
  DoFade(image, 0.5f, 0.5f);
  DoAnchorPosX(*element.Rect(), 2160, 0.5f);
  DoAnchorPosY(*element.Rect(), -50, 0.5f);
  DoCount(text, 0, 1234567, 0.5f, [](int v) { return FormatN0(v); });
  // Has to outlast the 0.5 s tweens, because the checks below expect the exact targets.
  Frames(31);

  ExpectNear(object.Position(), {8, 3, 0});
  EXPECT_EQ(object.LocalScale(), Vector3::Uniform(0.5f));
  EXPECT_FLOAT_EQ(object.LocalRotation(), -15);
  EXPECT_FLOAT_EQ(sprite.Opacity(), 0.25f);
  EXPECT_FLOAT_EQ(group.Alpha(), 0);
  EXPECT_FLOAT_EQ(image.Opacity(), 0.5f);
  ExpectNear(element.Rect()->AnchoredPosition(), {2160, -50});
  EXPECT_EQ(text.GetText(), "1,234,567");
}

TEST_F(PropertyTweens, WorldMovesOfInterfaceElementsReachTheWorldTarget) {
  GameObject& canvas = CurrentScene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& button = canvas.AddChild("gift");
  button.Rect()->SetAnchor({1, 1});
  // A sequence takes its tweens from the manager: nothing moves until it plays.
  SequencePtr flight = Sequence::Make();
  // The two steps run one after the other, 0.25 s each, so the frames after Play() must cover 0.5
  // s in total.
  flight->Append(DoMove(button, {-2, 1, 0}, 0.25f))->Append(DoRotateZ(button, 15, 0.25f));
  Frames(5);
  // Still at its anchor, the screen's upper-right corner: 540 and 960 pixels from the centre are
  // 5.4 and 9.6 world units at 100 pixels a unit.
  ExpectNear(button.Position(), {5.4f, 9.6f, 0});
  flight->Play();
  Frames(32);
  ExpectNear(button.Position(), {-2, 1, 0}, 1e-3f);
  EXPECT_FLOAT_EQ(button.LocalRotation(), 15);
}

}  // namespace
}  // namespace Engine::Testing
