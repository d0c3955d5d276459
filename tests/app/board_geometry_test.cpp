#include <gtest/gtest.h>

#include "app/board_geometry.h"
#include "core/screen/camera_auto_size.h"
#include "engine/anim/frame_loop.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_manager.h"

namespace Tundrel {
namespace {

// The board laid out on a screen of the given size, with tiles of 1 x 1 world unit at scale 1.
class BoardGeometryTest : public ::testing::Test {
 protected:
  void Fit(int width, int height) {
    scenes.SetScreenSize(width, height);
    Engine::GameObject& object = scenes.Current().CreateObject("Main Camera");
    auto& camera = object.AddComponent<Engine::Camera>();
    const auto& fitter = object.AddComponent<GameCore::CameraAutoSize>(&camera);
    geometry.originalTileSize = {1.0f, 1.0f};
    geometry.tilePaddingEdge = 0.4f;
    geometry.tilePaddingEachOther = 0.2f;
    geometry.tileOffsetY = 3.0f;
    geometry.Calculate(fitter);
  }

  Engine::FrameLoop loop;
  Engine::SceneManager scenes{loop};
  BoardGeometry geometry;
};

TEST_F(BoardGeometryTest, TheColumnsFillTheWidthBetweenThePaddings) {
  Fit(1080, 1920);  // exactly 9:16: no extra margin
  // (10.8 - 0.8 - 1.8) / 10 = 0.82 per tile; the board starts 0.4 from the left edge.
  EXPECT_NEAR(geometry.TileScale(), 0.82f, 1e-5);
  const Engine::Vector3 first = geometry.BoardPos(0, 0);
  EXPECT_NEAR(first.x, -5.4f + 0.4f + 0.41f, 1e-5);
  EXPECT_NEAR(first.y, -9.6f + 3.0f + 0.41f, 1e-5);
  EXPECT_NEAR(geometry.BoardPos(9, 0).x - first.x, 9 * 1.02f, 1e-4);
  EXPECT_NEAR(geometry.BoardPos(0, 9).y - first.y, 9 * 1.02f, 1e-4);

  Fit(1200, 1600);  // wider than 9:16: two more world units free on each side
  EXPECT_NEAR(geometry.TileScale(), (14.4f - 0.8f - 1.8f - 4.0f) / 10.0f, 1e-5);
  EXPECT_NEAR(geometry.BoardPos(0, 0).x, -7.2f + 0.4f + 2.0f + geometry.TileSize().x / 2, 1e-5);
}

TEST_F(BoardGeometryTest, APointFallsInTheCellItLiesInOrTheGapAfterIt) {
  Fit(1080, 1920);
  const Engine::Vector2 origin = geometry.Origin();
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
    const TilePos cell = geometry.BoardPosIndex(geometry.BoardPos(col, 9 - col).XY());
    EXPECT_EQ(cell, TilePos(col, 9 - col));
  }
}

}  // namespace
}  // namespace Tundrel
