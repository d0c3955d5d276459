/*
 * Checks a scene's object tree from outside: transforms, activation, destruction, scene loading,
 * templates and a component that removes its own object. Each test builds objects, then steps the
 * frame loop where timing matters, because a destroy or a scene load asked for during a frame
 * takes effect at its end. Objects that may be freed are watched through an ObjectHandle, which
 * turns null when its object goes, whereas a plain reference would dangle. Frame counts stand for
 * time at 1/60 s a frame.
 */
#include <gtest/gtest.h>

#include "engine/anim/tween.h"
#include "engine/base/log.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/particle_burst.h"
#include "engine/scene/scene.h"
#include "engine_fixture.h"

namespace Engine::Testing {
namespace {

using SceneGraph = EngineTest;

// Counts the activation hooks it receives.
class Probe : public Component {
 public:
  // Counts rather than flags, so a hook that fires twice for one change fails the exact
  // comparisons.
  int enabled = 0;
  int disabled = 0;
  bool awake = false;

 protected:
  void Awake() override { awake = true; }
  void OnEnable() override { ++enabled; }
  void OnDisable() override { ++disabled; }
};

TEST_F(SceneGraph, WorldPositionsFollowParentsThroughScaleAndRotation) {
  GameObject& parent = CurrentScene().CreateObject("parent");
  parent.SetLocalPosition({1, 2, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale(2);
  GameObject& child = parent.AddChild("child");
  child.SetLocalPosition({1, 0, -1});
  GameObject& grandchild = child.AddChild("grandchild");
  grandchild.SetLocalScale(Vector3(0.5f, 3, 1));
  grandchild.SetLocalPosition({0, 1, 0});

  // (1, 0) turned a quarter and doubled lands 2 above the parent; depth is not scaled.
  ExpectNear(child.Position(), {1, 4, -1});
  // The grandchild's (0, 1) is the child's local up, which is world left, times 2.
  ExpectNear(grandchild.Position(), {-1, 4, -1});
  EXPECT_FLOAT_EQ(grandchild.Rotation(), 90);
  // Scales multiply down the chain: x is 0.5 × 1 × 2 = 1 and y is 3 × 1 × 2 = 6.
  ExpectNear(grandchild.LossyScale(), {1, 6});

  // Setting a world position writes the matching local one.
  grandchild.SetPosition({3, 3, 0});
  ExpectNear(grandchild.Position(), {3, 3, 0});
  // The inverse of the parent chain: (3, 3, 0) less the child's (1, 4, -1) is (2, -1, 1); turned
  // back a quarter it is (-1, -2), then halved. Depth is only subtracted.
  ExpectNear(grandchild.LocalPosition(), {-0.5f, -1, 1});

  // Reparenting keeps the world position (and scale) when asked.
  GameObject& other = CurrentScene().CreateObject("other");
  other.SetLocalPosition({-5, 0, 0});
  grandchild.SetParent(other);
  ExpectNear(grandchild.Position(), {3, 3, 0});
  ExpectNear(grandchild.LossyScale(), {1, 6});
  // A parent placed under its own child would close a loop in the tree, so the call throws.
  EXPECT_THROW(parent.SetParent(child), std::logic_error);
  EXPECT_THROW(CurrentScene().Root().Destroy(), std::logic_error);
}

TEST_F(SceneGraph, ActiveInHierarchyFollowsParentsAndCallsHooksOnChange) {
  GameObject& parent = CurrentScene().CreateObject("parent");
  GameObject& child = parent.AddChild("child");
  Probe& probe = child.AddComponent<Probe>();
  EXPECT_TRUE(probe.awake);

  parent.SetActive(false);
  // The object's own flag stays set; only the combined state, which needs the ancestors active
  // too, turns false.
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_EQ(probe.disabled, 1);

  child.SetActive(false);  // no change in the hierarchy: no hook
  parent.SetActive(true);
  EXPECT_FALSE(child.ActiveInHierarchy());
  // Still zero because the child's own flag holds it inactive. It also shows that adding the
  // component to an active object ran Awake without OnEnable.
  EXPECT_EQ(probe.enabled, 0);
  child.SetActive(true);
  EXPECT_TRUE(child.ActiveInHierarchy());
  EXPECT_EQ(probe.enabled, 1);
}

TEST_F(SceneGraph, DestroyTakesEffectAtTheEndOfTheFrame) {
  GameObject& parent = CurrentScene().CreateObject("parent");
  ObjectHandle child = parent.AddChild("child").Handle();
  ObjectHandle parentHandle = parent.Handle();
  bool seenDuringFrame = false;
  bool seenInDraw = false;
  loop.Add(FramePhase::Update, [&] {
    if (parentHandle) parentHandle->Destroy();
  });
  loop.Add(FramePhase::Draw, [&] {
    // Draw runs after Update in the same step, so this looks at both objects between the destroy
    // call and their release.
    seenDuringFrame = parentHandle.Alive() && child.Alive();
    seenInDraw = parentHandle && parentHandle->ActiveInHierarchy();
  });
  loop.Step(1.0f / 60);
  EXPECT_TRUE(seenDuringFrame);  // still there after the destroy, until the end of the frame
  EXPECT_FALSE(seenInDraw);      // but no longer active
  EXPECT_EQ(parentHandle.Get(), nullptr);
  EXPECT_EQ(child.Get(), nullptr);
  // Going through an empty handle throws instead of reading a freed object.
  EXPECT_THROW(parentHandle->Name(), std::logic_error);
  EXPECT_EQ(CurrentScene().Find("parent"), nullptr);
}

TEST_F(SceneGraph, DestroyingAnObjectKillsItsTweensWithoutCompleting) {
  GameObject& object = CurrentScene().CreateObject("mover");
  bool completed = false;
  DoMove(object, {5, 0, 0}, 1.0f)->OnComplete([&] { completed = true; });
  Frames(2);
  object.Destroy();
  // Two seconds, twice the tween's length, so a surviving tween would have completed by now.
  Frames(120);
  EXPECT_FALSE(completed);
  EXPECT_EQ(loop.Tweens().ActiveCount(), 0u);
}

TEST_F(SceneGraph, LoadingASceneFreesTheOldOneKeepsPersistentObjectsAndKillsTweens) {
  int builds = 0;
  scenes->Register("A", [&](Scene& scene) {
    ++builds;
    scene.CreateObject("a-object");
  });
  scenes->Register("B", [&](Scene& scene) { scene.CreateObject("b-object"); });
  ASSERT_TRUE(scenes->LoadSceneNow("A"));
  GameObject& kept = scenes->Current().CreateObject("kept");
  scenes->KeepAcrossScenes(kept);
  // A handle, since the load of B frees this object and the test still asks about it afterwards.
  ObjectHandle old = scenes->Current().Find("a-object")->Handle();
  bool completed = false;
  DoScale(*old.Get(), 3.0f, 1.0f)->OnComplete([&] { completed = true; });
  DoMoveX(kept, 2.0f, 0.5f);
  Frames(1);

  // Asked from inside a frame (a button of scene A), the load waits for the end of that frame.
  std::string sceneDuringFrame;
  loop.Add(FramePhase::Update, [&] {
    // Later frames run this callback too; without the check they would ask for B again and again.
    if (scenes->CurrentName() == "A") {
      scenes->LoadScene("B");
      sceneDuringFrame = scenes->CurrentName();
    }
  });
  Frames(1);
  EXPECT_EQ(sceneDuringFrame, "A");
  EXPECT_EQ(scenes->CurrentName(), "B");
  EXPECT_EQ(old.Get(), nullptr);
  EXPECT_NE(scenes->Find("b-object"), nullptr);
  EXPECT_EQ(scenes->Find("kept"), &kept);
  EXPECT_EQ(loop.Tweens().ActiveCount(), 1u);  // the kept object's tween goes on
  // Another second takes both tweens past their ends: the kept one must arrive at 2, the freed one
  // must not report completion.
  Frames(60);
  EXPECT_FALSE(completed);
  EXPECT_NEAR(kept.Position().x, 2.0f, 1e-4f);
  EXPECT_EQ(builds, 1);

  Log::Capture capture;
  EXPECT_FALSE(scenes->LoadScene("Nowhere"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Nowhere"));
  // Gives a wrongly queued load a frame's end at which to happen before the name is checked.
  Frames(1);
  EXPECT_EQ(scenes->CurrentName(), "B");
}

TEST_F(SceneGraph, TemplatesBuildIndependentObjects) {
  const ObjectTemplate star{"star", [](GameObject& object) {
                              object.AddChild("point");
                              object.SetLocalScale(2);
                            }};
  GameObject& a = CurrentScene().Instantiate(star);
  GameObject& b = CurrentScene().Instantiate(star);
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a.Name(), "star");
  ASSERT_NE(b.FindChild("point"), nullptr);
  EXPECT_EQ(b.LocalScale(), Vector3::Uniform(2));
  // A template without a build function is refused with an exception rather than giving a bare
  // object.
  EXPECT_THROW(CurrentScene().Instantiate(ObjectTemplate{"empty", nullptr}), std::logic_error);
}

TEST_F(SceneGraph, ParticleBurstRemovesItselfWhenItsParticlesDie) {
  ParticleBurstSettings settings;
  settings.count = 6;
  settings.lifetime = 0.5f;
  GameObject& object = CurrentScene().CreateObject("burst");
  // Taken before the burst runs, because both references die with the object.
  ObjectHandle handle = object.Handle();
  ParticleBurst& burst = object.AddComponent<ParticleBurst>(loop, settings);
  Frames(3);
  EXPECT_EQ(burst.AliveCount(), 6);
  Frames(30);  // 0.55 s
  EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace Engine::Testing
