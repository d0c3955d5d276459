/*
 * Tests how sprites are found and described: the size read from SVG text, and a library that
 * serves sprites by name from a folder, with borders from its borders.json. Log capture shows
 * which problems are reported and how often.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../engine_base/temp_dir.h"
#include "engine/base/log.h"
#include "engine/render/sprite_library.h"

namespace Engine {
namespace {

TEST(SpriteLibrary, ReadsSvgSizesFromWidthHeightOrViewBox) {
  // Percentages give no pixel size, so the viewBox decides. A nested rect's width must not count
  // as the picture's, nor stroke-width as a width.
  const struct {
    const char* svg;
    bool ok;
    Vector2 size;
  } cases[] = {
      {R"(<svg xmlns="x" width="128" height="64" viewBox="0 0 10 10">)", true, {128, 64}},
      {R"(<svg width='32px' height='16px'>)", true, {32, 16}},
      {R"(<svg width="100%" height="100%" viewBox="0 0 1080 1920">)", true, {1080, 1920}},
      {R"(<?xml version="1.0"?><svg viewBox="0,0,64,48"><rect width="5" height="5"/>)", true, {64, 48}},
      {R"(<svg stroke-width="3">)", false, {}},
      {"not a picture", false, {}},
  };
  for (const auto& c : cases) {
    Vector2 size;
    EXPECT_EQ(ReadSvgSize(c.svg, size), c.ok) << c.svg;
    if (c.ok) {
      EXPECT_EQ(size, c.size) << c.svg;
    }
  }
}

TEST(SpriteLibrary, CachesByNameReadsBordersAndKeepsGoingWithoutAFile) {
  const TempDir folder;
  const std::filesystem::path& dir = folder.Path();
  std::ofstream(dir / "panel.svg") << R"(<svg width="128" height="96"></svg>)";
  std::ofstream(dir / "borders.json") << R"({"panel": [10, 20, 30, 40], "bar": 24, "odd": "x"})";

  // Starts before the library exists, so warnings from its constructor are caught as well.
  Log::Capture capture;
  SpriteLibrary library(dir);
  const SpritePtr panel = library.Get("panel");
  EXPECT_EQ(library.Get("panel"), panel);
  EXPECT_EQ(panel->pixelSize, (Vector2{128, 96}));
  // 128 px at 100 px per world unit.
  EXPECT_FLOAT_EQ(panel->WorldSize().x, 1.28f);
  // Borders are written left, top, right, bottom.
  EXPECT_EQ(panel->border.left, 10);
  EXPECT_EQ(panel->border.top, 20);
  EXPECT_EQ(panel->border.right, 30);
  EXPECT_EQ(panel->border.bottom, 40);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"odd\""));

  // An unknown name still gives a usable pointer, with a flag on the sprite.
  const SpritePtr missing = library.Get("ghost");
  EXPECT_TRUE(missing->missing);
  library.Get("ghost");
  int warnings = 0;
  // Adds one for each entry naming the sprite; the second Get must not warn again.
  for (const auto& entry : capture.Entries()) warnings += entry.text.find("ghost") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace Engine
