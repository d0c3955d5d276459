#include "presentation/visual_helper.h"

#include <gtest/gtest.h>

#include "core/screen/camera_auto_size.h"
#include "engine/anim/frame_loop.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_manager.h"

namespace Tundrel {
namespace {

// The board laid out on a screen of the given size, with tiles of 1 x 1 world unit at scale 1.
class VisualHelperTest : public ::testing::Test {
 protected:
  VisualHelper& Fit(int width, int height) {
    scenes.SetScreenSize(width, height);
    Engine::GameObject& object = scenes.Current().CreateObject("Main Camera");
    auto& camera = object.AddComponent<Engine::Camera>();
    auto& fitter = object.AddComponent<GameCore::CameraAutoSize>(&camera);
    VisualHelperConfig config;
    config.originalTileSize = {1.0f, 1.0f};
    config.tilePaddingEdge = 0.4f;
    config.tilePaddingEachOther = 0.2f;
    config.tileOffsetY = 3.0f;
    auto& geometry = object.AddComponent<VisualHelper>(Engine::GameObject::HandleOf(fitter), config);
    geometry.Calculate();
    return geometry;
  }

  Engine::FrameLoop loop;
  Engine::SceneManager scenes{loop};
};

TEST_F(VisualHelperTest, TheColumnsFillTheWidthBetweenThePaddings) {
  const VisualHelper& exact = Fit(1080, 1920);  // a ratio of exactly 0.5625: no extra margin
  // (10.8 - 0.8 - 1.8) / 10 = 0.82 per tile; the board starts 0.4 from the left edge.
  EXPECT_NEAR(exact.TileScale(), 0.82f, 1e-5);
  EXPECT_NEAR(exact.TileScaleV3().z, 0.82f, 1e-5);
  const Engine::Vector3 first = exact.BoardPos(0, 0, 0);
  EXPECT_NEAR(first.x, exact.TileStartPos().x + 0.41f, 1e-5);
  EXPECT_NEAR(first.x, -5.4f + 0.4f + 0.41f, 1e-5);
  EXPECT_NEAR(first.y, -9.6f + 3.0f + 0.41f, 1e-5);
  EXPECT_NEAR(exact.BoardPos(9, 0, 0).x - first.x, 9 * 1.02f, 1e-4);
  EXPECT_NEAR(exact.BoardPos(0, 9, 0).y - first.y, 9 * 1.02f, 1e-4);
  EXPECT_NEAR(exact.BoardPos(2, 3, -1.5f).z, -1.5f, 1e-6);

  const VisualHelper& wide = Fit(1200, 1600);  // 3:4: two more world units on each side
  EXPECT_NEAR(wide.TileScale(), (14.4f - 0.8f - 1.8f - 4.0f) / 10.0f, 1e-5);
  EXPECT_NEAR(wide.BoardPos(0, 0, 0).x, -7.2f + 0.4f + 2.0f + wide.TileSize().x / 2, 1e-5);
}

TEST_F(VisualHelperTest, TheSideMarginGrowsEvenlyFrom9By16To3By4) {
  struct Case {
    float ratio, margin;
  };
  const Case cases[] = {{0.5f, 0.0f}, {0.5625f, 0.0f}, {0.5626f, 0.001f}, {0.6f, 0.4f},
                        {0.65625f, 1.0f}, {0.75f, 2.0f}, {1.6f, 2.0f}};
  for (const Case& c : cases) EXPECT_NEAR(VisualHelper::WideViewMargin(c.ratio), c.margin, 1e-3) << c.ratio;
  // So a 16:10 tablet's board is nearly as wide as a 9:16 phone's, not a narrow column.
  const VisualHelper& tablet = Fit(1200, 1920);
  EXPECT_NEAR(tablet.TileScale(), (12.0f - 0.8f - 1.8f - 2 * VisualHelper::WideViewMargin(0.625f)) / 10.0f, 1e-5);
  EXPECT_GT(tablet.TileScale(), 0.8f);
}

TEST_F(VisualHelperTest, APointFallsInTheCellItLiesInOrTheGapAfterIt) {
  const VisualHelper& geometry = Fit(1080, 1920);
  const Engine::Vector3 origin = geometry.TileStartPos();
  struct Case {
    float dx, dy;
    int col, row;
  };
  const Case cases[] = {
      {0.01f, 0.01f, 0, 0},
      {-0.01f, 0.5f, -1, 0},              // just left of the board
      {0.5f, -0.01f, 0, -1},              // just below it
      {3 * 1.02f + 0.9f, 0.5f, 3, 0},     // in the gap between columns 3 and 4
      {10 * 1.02f + 0.01f, 0.5f, 10, 0},  // right of column 9
      {0.5f, 10 * 1.02f, 0, 10},          // above row 9
      {-500.0f, 1e9f, -1, 1000},          // far off: still a defined cell
  };
  for (const Case& c : cases) {
    const TilePos cell = geometry.BoardPosIndex({origin.x + c.dx, origin.y + c.dy});
    EXPECT_EQ(cell.col, c.col) << c.dx << ", " << c.dy;
    EXPECT_EQ(cell.row, c.row) << c.dx << ", " << c.dy;
  }
  for (int col = 0; col < 10; ++col) {
    EXPECT_EQ(geometry.BoardPosIndex(geometry.BoardPos(col, 9 - col, 0).XY()), TilePos(col, 9 - col));
  }
}

TEST_F(VisualHelperTest, CalculatingWithoutACameraFitterNamesWhatIsMissing) {
  VisualHelper& geometry = scenes.Current().CreateObject("Board").AddComponent<VisualHelper>();
  EXPECT_THROW(geometry.Calculate(), std::logic_error);
}

}  // namespace
}  // namespace Tundrel
