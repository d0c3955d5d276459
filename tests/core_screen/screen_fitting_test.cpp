/*
 * Checks how the camera is fitted to a screen shape and how a background is then scaled to cover
 * the view. Each case opens a screen, adds the camera fitter, and only then adds the background,
 * which needs a fitter to exist. The expected numbers follow from a reference view of 10.8 x 19.2
 * world units that must remain wholly visible. Cases in a loop share one scene, so each destroys
 * its objects and ends the frame before the next begins.
 */
#include <gtest/gtest.h>

#include "core/locator.h"
#include "core/screen/camera_auto_size.h"
#include "core/screen/sprite_background_envelop.h"
#include "engine/anim/frame_loop.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/sprite_renderer.h"

namespace GameCore {
namespace {

// A scene on a screen of the given size, with a camera and nothing fitted yet.
class ScreenFittingTest : public ::testing::Test {
 protected:
  void Open(int width, int height) {
    scenes.SetScreenSize(width, height);
    camera = &scenes.Current().CreateObject("Main Camera").AddComponent<Engine::Camera>();
  }
  // Call Open first: the camera pointer is null until then. The tests read the fitted values
  // straight after this call, without stepping the loop.
  CameraAutoSize& Fit() {
    return camera->Owner().AddComponent<CameraAutoSize>(camera);
  }

  Engine::FrameLoop loop;
  Engine::SceneManager scenes{loop};
  Engine::Camera* camera = nullptr;
};

TEST_F(ScreenFittingTest, TheReferenceViewAlwaysFitsWhole) {
  struct Case {
    int width, height;
    float orthoSize, viewWidth, viewHeight;
  };
  // The orthographic size is half the view height. At 900 x 1950 the width stays 10.8, so the
  // height is 10.8 * 1950 / 900 = 23.4 and the size 11.7. At 1200 x 1600 the height stays 19.2 and
  // the width grows to 19.2 * 0.75 = 14.4.
  const Case cases[] = {
      {1080, 1920, 9.6f, 10.8f, 19.2f},          // 9:16, the reference shape
      {900, 1950, 11.7f, 10.8f, 23.4f},          // 9:19.5, a tall phone: more height
      {1200, 1600, 9.6f, 14.4f, 19.2f},          // 3:4, a tablet: more width
      {540, 960, 9.6f, 10.8f, 19.2f},            // 9:16 at another resolution
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    Open(c.width, c.height);
    const CameraAutoSize& fitter = Fit();
    EXPECT_NEAR(camera->OrthographicSize(), c.orthoSize, 1e-4);
    EXPECT_NEAR(fitter.Width(), c.viewWidth, 1e-4);
    EXPECT_NEAR(fitter.Height(), c.viewHeight, 1e-4);
    EXPECT_NEAR(fitter.Left(), -c.viewWidth / 2, 1e-4);
    EXPECT_NEAR(fitter.Right(), c.viewWidth / 2, 1e-4);
    EXPECT_NEAR(fitter.Top(), c.viewHeight / 2, 1e-4);
    EXPECT_NEAR(fitter.Bottom(), -c.viewHeight / 2, 1e-4);
    EXPECT_NEAR(fitter.Ratio(), static_cast<float>(c.width) / c.height, 1e-4);
    // The fitter registers itself, so other code can find it through the locator without a
    // reference to the camera.
    EXPECT_EQ(Locator<CameraAutoSize>::Instance().get(), &fitter);
    camera->Owner().Destroy();
    scenes.EndOfFrame();
    EXPECT_EQ(Locator<CameraAutoSize>::Instance(), nullptr);  // never left pointing at a gone fitter
  }
}

TEST_F(ScreenFittingTest, TheBackgroundCoversTheWholeViewKeepingItsProportions) {
  struct Case {
    int width, height;
    float spriteWidth, spriteHeight, scale;
  };
  // The scale is the larger of view width over sprite width and view height over sprite height.
  // For 12 x 16 these are 0.9 and 1.2, so 1.2 wins and the sprite becomes 14.4 wide in a view of
  // 10.8. The smaller ratio would leave bars at the edges.
  const Case cases[] = {
      {1080, 1920, 10.0f, 20.0f, 1.08f},  // 10.8 x 19.2 over 10 x 20: the width decides
      {1080, 1920, 12.0f, 16.0f, 1.2f},   // the height decides; the width overflows
      {1200, 1600, 10.0f, 20.0f, 1.44f},
  };
  for (const Case& c : cases) {
    Open(c.width, c.height);
    Fit();
    Engine::GameObject& background = scenes.Current().CreateObject("Background");
    background.AddComponent<Engine::SpriteRenderer>().SetSize({c.spriteWidth, c.spriteHeight});
    background.AddComponent<SpriteBackgroundEnvelop>();
    EXPECT_NEAR(background.LocalScale().x, c.scale, 1e-4);
    EXPECT_NEAR(background.LocalScale().y, c.scale, 1e-4);
    EXPECT_FLOAT_EQ(background.LocalScale().z, 1.0f);
    // The fitter goes with the camera's object, so the next round's background is measured against
    // its own fitter.
    camera->Owner().Destroy();
    background.Destroy();
    scenes.EndOfFrame();
  }
}

// A window made wide after the screen opened: the background still runs to its edges.
TEST_F(ScreenFittingTest, TheBackgroundFollowsTheWindowWhenItChangesShape) {
  Open(1080, 1920);
  Fit();
  Engine::GameObject& background = scenes.Current().CreateObject("Background");
  background.AddComponent<Engine::SpriteRenderer>().SetSize({10.0f, 20.0f});
  background.AddComponent<SpriteBackgroundEnvelop>();
  EXPECT_NEAR(background.LocalScale().x, 1.08f, 1e-4);
  scenes.SetScreenSize(1920, 1080);  // 34.13 x 19.2 world units
  // The new shape is picked up while the loop runs, so one frame has to pass before the scale is
  // read.
  loop.Step(1.0f / 60.0f);
  // The view is now 34.13 wide, and 34.13 / 10 = 3.41 exceeds 19.2 / 20 = 0.96, so the width
  // decides.
  EXPECT_NEAR(background.LocalScale().x, 1920.0f / 1080.0f * 19.2f / 10.0f, 1e-3);
  EXPECT_NEAR(background.LocalScale().y, background.LocalScale().x, 1e-6);
}

TEST_F(ScreenFittingTest, MisplacedFittingIsAProgrammingError) {
  Open(1080, 1920);
  Engine::GameObject& background = scenes.Current().CreateObject("Background");
  background.AddComponent<Engine::SpriteRenderer>();
  // The background already has its sprite here, so the absent fitter is the only cause left for
  // the throw. This check must therefore come before Fit().
  EXPECT_THROW(background.AddComponent<SpriteBackgroundEnvelop>(), std::logic_error);  // no fitter yet
  Fit();
  EXPECT_THROW(scenes.Current().CreateObject("Bare").AddComponent<SpriteBackgroundEnvelop>(),
               std::logic_error);  // no sprite to scale
  // A fitter cannot be made without a camera, even on an object that has one.
  EXPECT_THROW(camera->Owner().AddComponent<CameraAutoSize>(nullptr), std::logic_error);
}

}  // namespace
}  // namespace GameCore
