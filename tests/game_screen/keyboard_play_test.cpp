#include "game_screen/keyboard_play.h"

#include <gtest/gtest.h>

#include "core/screen/touch_signal_dispatcher.h"
#include "core/signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/base/files.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/input/ui_events.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/image.h"
#include "game_screen/board_cursor.h"
#include "widgets/change_tile_color_ui.h"
#include "game_screen/main_game_board.h"
#include "game_screen/main_game_controller.h"
#include "widgets/powerup_cell_ui.h"
#include "game_screen/ui_controller.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer_config.h"
#include "profile/user_data.h"
#include "rules/events.h"
#include "rules_fixture.h"
#include "board_fixture.h"
#include "test_hud.h"

namespace Tundrel::Testing {
namespace {

namespace Key = Engine::Key;

const std::filesystem::path kKeyPlayAssets = TUNDREL_SOURCE_ASSETS_DIR;

// The game screen with the keyboard as the app wires it: the real input path (input, interface
// routing, touch dispatcher), a plain display, the board, the focus ring, the cursor and the keys.
class KeyboardPlayTest : public HeadlessScreenTest {
 protected:
  KeyboardPlayTest() : ui(*scenes, input) {
    Engine::Files::SetDataDir(dataDir.Path());
    loop.Add(Engine::FramePhase::Input, [this] {
      input.NewFrame();
      ui.Step();
    });
    assets.tiles = std::make_shared<TileRendererConfig>(TileRendererConfig::Load(kKeyPlayAssets / TileRendererConfig::kAssetPath, sprites));
    assets.captions = ComboTextConfig::Load(kKeyPlayAssets / ComboTextConfig::kAssetPath);
    assets.boardCard = sprites.Get("panel_card");
  }

  void Open() {
    Engine::Scene& scene = scenes->Current();
    scene.CreateObject("TouchDispatcher").AddComponent<GameCore::TouchSignalDispatcher>(input, ui);
    hud = &BuildTestHud(scene, kit);
    // As on the real display, the dimming cover lets touches through unless a dialog asks for it.
    hud->imgCover->SetCatchesTouches(false);
    controller = &BuildMainGameBoard(scene, assets, *hud, VisualHelperConfig{});
    auto& focus = scene.CreateObject("KeyboardFocus").AddComponent<Engine::FocusRing>(input, ui, sprites.Get("focus_ring"));
    Engine::GameObject& keys = scene.CreateObject("KeyboardPlay");
    cursor = &keys.AddComponent<BoardCursor>(controller->SharedData().visualHelper, sprites.Get("focus_ring"));
    play = &keys.AddComponent<KeyboardPlay>(input, ui, Engine::GameObject::HandleOf(*controller),
                                            Engine::GameObject::HandleOf(*hud), Engine::GameObject::HandleOf(*cursor),
                                            Engine::GameObject::HandleOf(focus));
    ring = &focus;
    RunUntilIdle();
  }
  void RunUntilIdle() {
    for (int i = 0; i < 3600 && controller->Busy(); ++i) Frames(1);
    ASSERT_FALSE(controller->Busy());
  }
  // A key as the keyboard gives it; the frames after it let a tap it makes land and settle.
  void Key(std::int32_t key, bool shift = false) {
    input.InjectKey({key, shift, false});
    Frames(4);
  }
  MainGameData& Match() { return controller->Hub().GameData(); }
  void UseBoard(const std::vector<std::string>& rows) {
    SetBoard(Match(), rows);
    Match().selectingTiles.reset();
    controller->Hub().AddEvent(std::make_shared<UpdateBoardEvent>());
    RunUntilIdle();
  }
  Engine::Vector2 ScreenOf(int col, int row) const {
    const Engine::Vector2 world = *controller->CellCenter(col, row);
    return scenes->MainCamera()->WorldToScreen({world.x, world.y, 0.0f});
  }

  Engine::Input input;
  Engine::UiEvents ui;
  BoardAssets assets;
  UIController* hud = nullptr;
  MainGameController* controller = nullptr;
  BoardCursor* cursor = nullptr;
  KeyboardPlay* play = nullptr;
  Engine::FocusRing* ring = nullptr;
};

TEST_F(KeyboardPlayTest, ArrowsMoveTheCursorWithinTheBoardAndEnterTapsItsCellAsATouchWould) {
  user->powerupUnlocked[PowerupType::Bomb] = true;  // a button for Tab to go to
  Open();
  UseBoard({"0", "1", "0011"});
  EXPECT_FALSE(cursor->Shown());
  Key(Key::Right);  // the first key only shows it, in the middle
  EXPECT_TRUE(cursor->Shown());
  EXPECT_EQ(cursor->Cell(), TilePos(4, 4));
  for (int i = 0; i < 8; ++i) Key(Key::Right);
  EXPECT_EQ(cursor->Cell(), TilePos(9, 4)) << "stops at the right edge";
  for (int i = 0; i < 12; ++i) Key(Key::Left);
  for (int i = 0; i < 6; ++i) Key(Key::Down);
  EXPECT_EQ(cursor->Cell(), TilePos(0, 0));
  Key(Key::Up);
  Key(Key::Down);

  // Two-tap mode: the first Enter shows the pair and its worth, the second pops it.
  Key(Key::Return);
  ASSERT_TRUE(Match().selectingTiles.has_value());
  EXPECT_EQ(Match().selectingTiles->size(), 2u);
  Key(Key::Space);
  EXPECT_EQ(Match().score, 20);
  // While the pop plays the board is held, for keys as for touches.
  Key(Key::Right);
  Key(Key::Return);
  EXPECT_FALSE(Match().selectingTiles.has_value());
  RunUntilIdle();
  EXPECT_EQ(Match().TileAt(TilePos(0, 0))->typeId, 1) << "the 1s fell and closed up to the left";

  // The player's own touch hides the cursor; the next key shows it where it was.
  input.InjectTap(ScreenOf(9, 9));
  Frames(3);
  EXPECT_FALSE(cursor->Shown());
  Key(Key::Up);
  EXPECT_EQ(cursor->Cell(), TilePos(1, 0));

  // Tab goes to the screen's buttons, an arrow back to the board where the cursor was.
  Key(Key::Tab);
  EXPECT_TRUE(ring->Shown());
  EXPECT_FALSE(cursor->Shown());
  Key(Key::Right);
  EXPECT_FALSE(ring->Shown());
  EXPECT_TRUE(cursor->Shown());
  EXPECT_EQ(cursor->Cell(), TilePos(1, 0));
}

TEST_F(KeyboardPlayTest, DigitsAndTabPressThePowerupButtonsAndEscapeDisarmsThenOpensNothingWithoutAMenu) {
  user->powerupUnlocked[PowerupType::Rocket] = true;
  user->powerupQuantities[PowerupType::Rocket] = 1;
  Open();
  UseBoard({"0", "1", "2233"});
  Key(Key::Digit1);  // locked: its button cannot be pressed
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
  Key(Key::Digit1 + 2);
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::Rocket);
  Key(Key::Escape);
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
  Key(Key::Escape);  // this display has no menu button: nothing
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
  // The rocket's button is also reached with Tab and pressed with Enter.
  const Engine::Button* rocket = hud->GetPowerupCellUI(PowerupType::Rocket)->GetButton();
  for (int i = 0; i < 10 && ring->Focused() != rocket; ++i) Key(Key::Tab);
  ASSERT_EQ(ring->Focused(), rocket);
  Key(Key::Return);
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::Rocket);
  Key(Key::Left);  // back to the board: shows the cursor
  for (int i = 0; i < 4; ++i) Key(Key::Left);
  for (int i = 0; i < 3; ++i) Key(Key::Down);
  EXPECT_EQ(cursor->Cell(), TilePos(0, 1));
  Key(Key::Return);
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
  EXPECT_EQ(user->powerupQuantities[PowerupType::Rocket], 0);
  RunUntilIdle();
  EXPECT_EQ(Match().TileAt(TilePos(0, 2)), nullptr) << "the rocket took the cursor's column";
}

TEST_F(KeyboardPlayTest, TheOpenColourPickerTakesTheKeysToItsOwnColours) {
  user->powerupUnlocked[PowerupType::ChangeColor] = true;
  user->powerupQuantities[PowerupType::ChangeColor] = 1;
  Open();
  UseBoard({"0", "12"});
  Key(Key::Digit1);
  Key(Key::Return);
  for (int i = 0; i < 3; ++i) Key(Key::Left);
  for (int i = 0; i < 4; ++i) Key(Key::Down);
  ASSERT_EQ(cursor->Cell(), TilePos(1, 0));
  Key(Key::Return);
  ChangeTileColorUI& picker = *hud->changeTileColorUI.Get();
  ASSERT_TRUE(picker.Owner().ActiveSelf());
  EXPECT_TRUE(play->DialogHasKeys());
  Frames(30);  // the picker springs open
  const std::vector<Engine::Button*> colours = ring->Reachable();
  EXPECT_EQ(colours.size(), 4u) << "five colours but the tile's own";
  for (const Engine::Button* button : colours) {
    const Engine::GameObject* at = &button->Owner();
    while (at != nullptr && at != &picker.Owner()) at = at->Parent();
    EXPECT_EQ(at, &picker.Owner()) << button->Owner().Name() << " is not the picker's";
  }
  Key(Key::Tab);
  Key(Key::Tab);  // the second colour that can be picked: 1
  Key(Key::Return);
  EXPECT_EQ(Match().TileAt(TilePos(1, 0))->typeId, 1);
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
  RunUntilIdle();
  Frames(30);  // the picker closes
  EXPECT_FALSE(play->DialogHasKeys());
}

// The move that ends a stage sets up the next stage's intro; from then until the board takes moves
// again the cursor is off the screen and keys only ask for it. It comes back on the cell it had,
// unless the player touched the screen meanwhile.
TEST_F(KeyboardPlayTest, TheCursorStaysOffTheStageIntroAndComesBackOnItsCellAfterIt) {
  struct Case {
    const char* name;
    bool touchDuringIntro;
    bool keyDuringIntro;
    bool shownAfter;
  };
  const Case cases[] = {
      {"left alone", false, false, true},
      {"a key asks for it again", false, true, true},
      {"a touch hides it", true, false, false},
      {"a touch, then a key", true, true, true},
  };
  Open();
  const Engine::GameObject& frame = *cursor->Owner().FindInHierarchy("cursorFrame");
  const Engine::GameObject& banner = hud->textIntroStage->Owner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int stage = Match().stage;
    Match().score = controller->SharedData().levelConfig->GetTargetPoint(stage) - 20;
    UseBoard({"0012"});
    if (!cursor->Shown()) Key(Key::Left);
    while (cursor->Cell() != TilePos(0, 0)) Key(cursor->Cell().col > 0 ? Key::Left : Key::Down);
    Key(Key::Return);
    Key(Key::Return);  // the last pair: the stage is cleared
    ASSERT_EQ(Match().stage, stage + 1);
    ASSERT_TRUE(banner.ActiveSelf());
    EXPECT_FALSE(cursor->Shown());
    EXPECT_FALSE(frame.ActiveSelf());

    // Into the intro: the banner slides onto the middle of the board.
    for (int i = 0; i < 1200 && std::abs(banner.Rect()->AnchoredPosition().x) > 1.0f; ++i) Frames(1);
    ASSERT_LT(std::abs(banner.Rect()->AnchoredPosition().x), 1.0f);
    EXPECT_FALSE(frame.ActiveSelf());
    if (c.touchDuringIntro) {
      input.InjectTap(ScreenOf(9, 9));
      Frames(3);
    }
    if (c.keyDuringIntro) {
      Key(Key::Right);
      Key(Key::Up);
      EXPECT_FALSE(frame.ActiveSelf());
    }
    EXPECT_EQ(cursor->Cell(), TilePos(0, 0)) << "keys do not move it while it is off";

    RunUntilIdle();
    Frames(2);
    EXPECT_FALSE(banner.ActiveSelf());
    EXPECT_EQ(cursor->Shown(), c.shownAfter);
    EXPECT_EQ(frame.ActiveSelf(), c.shownAfter);
    EXPECT_EQ(cursor->Cell(), TilePos(0, 0));
    if (c.shownAfter) {
      EXPECT_NEAR(frame.Position().x, controller->CellCenter(0, 0)->x, 1e-4);
      EXPECT_NEAR(frame.Position().y, controller->CellCenter(0, 0)->y, 1e-4);
    }
  }
}

TEST_F(KeyboardPlayTest, TheCursorFollowsTheBoardWhenTheScreenChangesShape) {
  Open();
  UseBoard({"0", "122"});
  Key(Key::Up);
  Key(Key::Up);
  const Engine::GameObject& frame = *cursor->Owner().FindInHierarchy("cursorFrame");
  ASSERT_TRUE(frame.ActiveSelf());
  scenes->SetScreenSize(1536, 2048);
  Frames(2);
  const Engine::Vector2 centre = *controller->CellCenter(4, 5);
  EXPECT_NEAR(frame.Position().x, centre.x, 1e-4);
  EXPECT_NEAR(frame.Position().y, centre.y, 1e-4);
}

}  // namespace
}  // namespace Tundrel::Testing
