/*
 * Tests how a window's stored place is fitted to the displays, read back from settings and used
 * when a window opens. Tables of rectangles go through FitToDisplays first, with ordinary numbers
 * and then with numbers at the integer limits. The fixture tests then store and load places in a
 * folder of their own, and finally open and close real windows in turn, each taking up what the
 * settings file holds from before. Those steps depend on their order, because a window's place is
 * stored as it closes.
 */
#include "engine/render/window_placement.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/anim/frame_loop.h"
#include "engine/base/files.h"
#include "engine/base/settings.h"
#include "engine/render/application.h"
#include "engine_base/temp_dir.h"

namespace Engine {

// GoogleTest finds this by argument-dependent lookup, so it must stay in WindowPlacement's
// namespace and outside the unnamed one below.
void PrintTo(const WindowPlacement& p, std::ostream* out) {
  *out << p.width << "x" << p.height << " at (" << p.x << ", " << p.y << ")";
}

namespace {

TEST(WindowPlacement, FitsOntoADisplayThatIsThere) {
  // Side by side, the second starting at x 1920 where the first ends. Their heights differ, so a
  // 960 high window can sit no lower than y 80 on the first and y 64 on the second.
  const std::vector<WindowPlacement> displays = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    WindowPlacement stored;
    WindowPlacement expected;
  };
  // The window across both spans x 1800 to 2340: 120 x 540 pixels lie on the first display and 420
  // x 524 on the second, so the second wins and x moves up to 1920. The one hanging off the edge
  // ends at 3200, hence x 3200 - 540 = 2660.
  const Case cases[] = {
      {"inside stays", {100, 50, 540, 960}, {100, 50, 540, 960}},
      {"on the second display stays there", {2000, 20, 540, 960}, {2000, 20, 540, 960}},
      {"across two displays goes to the one it covers most", {1800, 500, 540, 960}, {1920, 64, 540, 960}},
      {"hanging off the last edge moves in", {3000, 100, 540, 960}, {2660, 64, 540, 960}},
      {"on an unplugged monitor comes to the first", {-3000, 200, 540, 960}, {0, 80, 540, 960}},
      {"taller than the display shrinks", {2100, -50, 600, 1400}, {2100, 0, 600, 1024}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitToDisplays(c.stored, displays), c.expected) << c.name;
  EXPECT_EQ(FitToDisplays({5, 6, 7, 8}, {}), (WindowPlacement{5, 6, 7, 8})) << "no display known";
}

// Stored places are whatever integers the settings file holds; sums of them must not overflow
// (the sanitizer build stopped at start on these).
TEST(WindowPlacement, PlacesAtTheIntegerLimitsComeOntoADisplay) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const std::vector<WindowPlacement> displays = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    WindowPlacement stored;
    WindowPlacement expected;
  };
  // With x at kMax, x + width does not fit an int. In the last row the sum is exactly kMax, the
  // largest that does.
  const Case cases[] = {
      {"at the largest position: on no display, so the first", {kMax, kMax, 540, 960}, {1380, 80, 540, 960}},
      {"largest position and size", {kMax, kMax, kMax, kMax}, {0, 0, 1920, 1040}},
      {"at the smallest position", {kMin, kMin, 540, 960}, {0, 0, 540, 960}},
      {"smallest position, largest size", {kMin, kMin, kMax, kMax}, {0, 0, 1920, 1040}},
      {"largest size from the second display", {2000, 10, kMax, kMax}, {1920, 0, 1280, 1024}},
      {"just left of the largest", {kMax - 540, 0, 540, 960}, {1380, 0, 540, 960}},
  };
  for (const Case& c : cases) EXPECT_EQ(FitToDisplays(c.stored, displays), c.expected) << c.name;
  // This display's right and bottom edges are exactly kMax, so the fitted corner is kMax less the
  // window's size.
  const std::vector<WindowPlacement> farDisplay = {{kMax - 1000, kMax - 1000, 1000, 1000}};
  EXPECT_EQ(FitToDisplays({kMax, kMax, 540, 960}, farDisplay), (WindowPlacement{kMax - 540, kMax - 960, 540, 960}))
      << "a display at the far end";
}

// Each test in a folder of its own: CTest runs the tests of one suite side by side.
class StoredPlacementTest : public ::testing::Test {
 protected:
  // The data folder is set before the shared settings are dropped, so that their next use starts
  // from this test's folder.
  StoredPlacementTest() : dir(temp.Path()) {
    Files::SetDataDir(dir);
    Settings::ResetStored();
  }
  ~StoredPlacementTest() override { Settings::ResetStored(); }
  // Declared before dir, which is initialised from it.
  TempDir temp;
  std::filesystem::path dir;
};

TEST_F(StoredPlacementTest, OnlyACompleteSanePlaceIsRead) {
  Settings settings(dir / "placement.json");
  EXPECT_FALSE(LoadWindowPlacement(settings)) << "nothing stored yet";
  StoreWindowPlacement(settings, {-40, 30, 600, 900});
  EXPECT_EQ(LoadWindowPlacement(settings), (WindowPlacement{-40, 30, 600, 900}));
  StoreWindowPlacement(settings, {10, 20, 1, 1});
  EXPECT_EQ(LoadWindowPlacement(settings), (WindowPlacement{10, 20, kMinWindowWidth, kMinWindowHeight}))
      << "a window too small to show the game opens at the smallest that does";
  StoreWindowPlacement(settings, {-40, 30, std::numeric_limits<int>::max(), 900});
  EXPECT_EQ(LoadWindowPlacement(settings)->width, std::numeric_limits<int>::max()) << "fitted to a display later";
  // Replaces the width alone; the other three values stay valid, so the width decides the result
  // here and in the checks below.
  settings.SetInt("WindowWidth", 0);
  EXPECT_FALSE(LoadWindowPlacement(settings)) << "a window has a size";
  settings.SetString("WindowWidth", "600");
  EXPECT_FALSE(LoadWindowPlacement(settings)) << "a number stored as text is not read";
  settings.DeleteKey("WindowWidth");
  EXPECT_FALSE(LoadWindowPlacement(settings));
}

TEST_F(StoredPlacementTest, AWindowOpensAsTheLastOneClosed) {
  FrameLoop::Main().Reset();
  ApplicationOptions options;
  options.vsync = false;
  options.assetsDir = TUNDREL_BUILD_ASSETS_DIR;
  options.rememberPlacement = true;
  std::string error;
  auto first = Application::Create(options, FrameLoop::Main(), error);
  ASSERT_TRUE(first) << error;
  SDL_Window* window = SDL_GetWindowFromID(1);
  // Window ids count up within a process, so earlier windows may have used up the first ones.
  for (Uint32 id = 1; window == nullptr && id < 16; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 500, 700);
  // Closing the window stores its place, so this must come before the load.
  first.reset();
  const auto stored = LoadWindowPlacement(Settings::Stored());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->width, 500);
  EXPECT_EQ(stored->height, 700);

  Settings::ResetStored();  // read back from the file, as the next run would
  auto second = Application::Create(options, FrameLoop::Main(), error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->GetRenderer().OutputWidth(), 500);
  EXPECT_EQ(second->GetRenderer().OutputHeight(), 700);
  // Closed before the next store, or its own 500 x 700 would replace the 1 x 1 on closing.
  second.reset();

  // A stored 1 x 1 window opens at the smallest size that shows the game, and that is stored back.
  StoreWindowPlacement(Settings::Stored(), {0, 0, 1, 1});
  // Saved before the reset, which drops the settings held in memory.
  Settings::Stored().Save();
  Settings::ResetStored();
  auto third = Application::Create(options, FrameLoop::Main(), error);
  ASSERT_TRUE(third) << error;
  EXPECT_EQ(third->GetRenderer().OutputWidth(), kMinWindowWidth);
  EXPECT_EQ(third->GetRenderer().OutputHeight(), kMinWindowHeight);
  third.reset();
  EXPECT_EQ(LoadWindowPlacement(Settings::Stored())->width, kMinWindowWidth);
  FrameLoop::Main().Reset();
}

}  // namespace
}  // namespace Engine
