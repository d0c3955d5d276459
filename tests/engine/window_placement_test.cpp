/*
 * Checks that a window's place is fitted to the displays present, stored in settings and used
 * again by the next window. The first test calls the fitting function directly on made-up
 * displays. The others use a fixture that points the data folder at a temporary one and resets the
 * shared settings around each test, so that no stored place leaks from one to the next.
 */
#include "engine/render/window_placement.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/anim/frame_loop.h"
#include "engine/base/files.h"
#include "engine/base/settings.h"
#include "engine/render/application.h"
#include "engine_base/temp_dir.h"

namespace Engine {

// Makes failed comparisons readable. GoogleTest finds it by argument-dependent lookup, so it must
// stay in the namespace of WindowPlacement and outside the unnamed one below.
void PrintTo(const WindowPlacement& p, std::ostream* out) {
  *out << p.width << "x" << p.height << " at (" << p.x << ", " << p.y << ")";
}

namespace {

TEST(WindowPlacement, FitsOntoADisplayThatIsThere) {
  const std::vector<WindowPlacement> displays = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* name;
    WindowPlacement stored;
    WindowPlacement expected;
  };
  // The window at x 1800 covers 120 pixels of the first display and 420 of the second, so it goes
  // to the second: x rises to 1920, and y drops to 1024 - 960 = 64 so that the bottom edge fits.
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

// Each test in a folder of its own: CTest runs the tests of one suite side by side.
class StoredPlacementTest : public ::testing::Test {
 protected:
  // dir is read from temp, so temp must stay declared before it. The data folder is set before the
  // reset, so that stored settings are next loaded from there.
  StoredPlacementTest() : dir(temp.Path()) {
    Files::SetDataDir(dir);
    Settings::ResetStored();
  }
  ~StoredPlacementTest() override { Settings::ResetStored(); }
  TempDir temp;
  std::filesystem::path dir;
};

TEST_F(StoredPlacementTest, OnlyACompleteSanePlaceIsRead) {
  Settings settings(dir / "placement.json");
  EXPECT_FALSE(LoadWindowPlacement(settings)) << "nothing stored yet";
  StoreWindowPlacement(settings, {-40, 30, 600, 900});
  EXPECT_EQ(LoadWindowPlacement(settings), (WindowPlacement{-40, 30, 600, 900}));
  // One bad value is enough to reject the whole place, although the other stored values are still
  // good. A negative x, as above, is fine.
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
  // The application is not asked for its window, so the SDL ids are tried in turn: earlier windows
  // in the same process may have used up the first ones.
  for (Uint32 id = 1; window == nullptr && id < 16; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 500, 700);
  // Closing the application is what stores the place, so the settings can only be checked after
  // this.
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
  second.reset();
  FrameLoop::Main().Reset();
}

}  // namespace
}  // namespace Engine
