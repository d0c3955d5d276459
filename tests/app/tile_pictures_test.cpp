#include "app/tile_pictures.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tundrel {
namespace {

// A missing picture keeps only a stand-in size; sizing the board from it drew every tile too large.
TEST(TilePictures, TheTileSizeComesFromAPictureThatWasFound) {
  auto missing = std::make_shared<Engine::Sprite>();
  missing->missing = true;
  auto found = std::make_shared<Engine::Sprite>();
  found->pixelSize = {128, 120};

  TilePictures pictures;
  pictures.colours = {{missing, missing}, {found}};
  EXPECT_FLOAT_EQ(pictures.TileWorldSize({9, 9}).x, 1.28f);
  EXPECT_FLOAT_EQ(pictures.TileWorldSize({9, 9}).y, 1.2f);

  pictures.colours = {{missing}};
  EXPECT_FLOAT_EQ(pictures.TileWorldSize({1.5f, 1.5f}).x, 1.5f);
}

}  // namespace
}  // namespace Tundrel
