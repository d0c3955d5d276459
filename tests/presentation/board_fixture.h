#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/base/log.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene_manager.h"
#include "game_screen/ui_controller.h"
#include "widgets/ui_kit.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer.h"
#include "rules/main_game_data.h"
#include "rules_fixture.h"

namespace GameCore {
class CameraAutoSize;
}

namespace Tundrel::Testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// The headless engine of the game screen's tests: a clean main loop with the runner and the signal
// delivery on it, a 1080 x 1920 scene with a fitted camera, the shipped sprites, a fresh profile
// in a data folder of its own, the test level configuration and an empty memory cache, on the
// fixed 1/60 s clock.
class HeadlessScreenTest : public ::testing::Test {
 protected:
  HeadlessScreenTest();
  ~HeadlessScreenTest() override;

  void Frames(int count);
  // The camera fitter of the scene.
  GameCore::CameraAutoSize& Fitter() const { return *_fitter; }

  Engine::FrameLoop& loop;
  Engine::Log::Capture quietLog;
  TempDataDir dataDir;
  std::unique_ptr<Engine::SceneManager> scenes;
  Engine::SpriteLibrary sprites;
  UiKit kit;
  std::shared_ptr<UserData> user;

 private:
  GameCore::CameraAutoSize* _fitter = nullptr;
};

// The game screen's board on the headless engine: board geometry, the shared data with the real
// tile configuration and templates, the few display elements the board animations use, and a hub
// with the pool request and every rule. Tests register the board handlers they look at.
class BoardTest : public HeadlessScreenTest {
 protected:
  BoardTest();
  ~BoardTest() override;

  // Advances whole frames until `seconds` of game time have passed (rounded to the nearest frame).
  void Seconds(double seconds);
  // Runs frames until the animation queue is empty; fails after a minute of game time.
  void RunUntilIdle();
  double Now() const { return loop.Time(); }

  template <class H>
  H& Register() {
    auto handler = std::make_unique<H>();
    H& ref = *handler;
    hub->Register(std::move(handler));
    return ref;
  }
  // Registers every board handler of the fall-in, the pops and the stage flow.
  void RegisterBoardHandlers();
  // Builds the tile view pool (as the screen does when it opens).
  void InitPool();
  // Puts a board on the match (rows as in SetBoard), playing, with picture variant 0 for every
  // colour, and draws it in place without animation.
  void PlaceBoard(const std::vector<std::string>& rows);
  MainGameData& Match() { return hub->GameData(); }
  GameCore::Result Process(std::shared_ptr<GameCore::IRequest> request) { return hub->Process(std::move(request)); }
  TileRenderer& ViewAt(int col, int row);
  int VisibleViews() const;

  std::shared_ptr<MainGameSharedData> data;
  UIController* ui = nullptr;
  std::unique_ptr<GameCore::GameHub<MainGameData>> hub;
  // How many tile views the template has built.
  int viewsBuilt = 0;
};

}  // namespace Tundrel::Testing
