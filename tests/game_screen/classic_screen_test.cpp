/*
 * Checks the Classic layout's cell arithmetic on its own, then plays the whole Classic screen on
 * the headless engine. The fixture's Open stores a choice in the memory cache, builds the screen
 * and keeps a pointer to its controller, so it must run before a test touches the match. Tests
 * then send taps and keys through the input or call the controller directly, let frames pass, and
 * compare three things: the match's rules state, the controller's answers and the objects in the
 * scene.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "core/mem_cache.h"
#include "core/screen/touch_signal_dispatcher.h"
#include "core/signal_hub.h"
#include "engine/base/files.h"
#include "engine/base/translation.h"
#include "engine/ui/number_format.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/input/ui_events.h"
#include "engine/scene/scene.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/text.h"
#include "game_screen/classic_game_controller.h"
#include "game_screen/classic_layout.h"
#include "game_screen/classic_screen_builder.h"
#include "menus/main_menu_controller.h"
#include "presentation/tile_renderer_config.h"
#include "../presentation/board_fixture.h"
#include "../text_fit_check.h"

namespace Tundrel::Testing {
namespace {

const std::filesystem::path kClassicAssets = TUNDREL_SOURCE_ASSETS_DIR;
const std::filesystem::path kClassicBuilt = TUNDREL_BUILD_ASSETS_DIR;

// Every portrait shape from 9:21 to 3:4 and a landscape window, for each board size: the parts
// stack from the top in order, stay on the screen, and a cell's centre is found again under it.
TEST(ClassicLayout, EveryBoardSizeFitsEveryScreenShapeBelowItsPanels) {
  std::vector<Engine::Vector2> views;
  // The height stays 19.2 world units and only the width changes, from about 8.2 at 9:21 to about
  // 14.4 at the last step. The landscape view added below is 25.6 wide.
  for (float ratio = 9.0f / 21.0f; ratio <= 0.751f; ratio += 0.02f) views.push_back({19.2f * ratio, 19.2f});
  views.push_back({19.2f * 4.0f / 3.0f, 19.2f});
  const int sizes[][2] = {{8, 8}, {10, 10}, {10, 15}};
  for (const Engine::Vector2 view : views) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::to_string(view.x) + " x " + std::to_string(view.y) + ", board " + std::to_string(size[0]) + " x " +
                   std::to_string(size[1]));
      const ClassicLayout layout = ClassicLayout::For(view.x, view.y, size[0], size[1], 1.0f);
      const HudRect screen{0, 0, layout.canvas.x, layout.canvas.y};
      EXPECT_TRUE(layout.board.Inside(screen));
      EXPECT_TRUE(layout.statusRow.Inside(screen));
      // Heights grow upward from the canvas's lower edge, so a part lies below another when its
      // Top is no greater than the other's y.
      EXPECT_LE(layout.board.Top(), layout.scorePanel.y);
      EXPECT_LE(layout.scorePanel.Top(), layout.statusRow.y);
      EXPECT_NEAR(layout.board.CentreX(), layout.canvas.x / 2, 0.5f);
      EXPECT_GT(layout.tile.x, 0.3f);
      for (const TilePos cell : {TilePos(0, 0), TilePos(size[0] - 1, size[1] - 1), TilePos(size[0] / 2, 1)}) {
        EXPECT_EQ(layout.CellAt(layout.CellCentre(cell.col, cell.row)), cell);
      }
      const Engine::Vector2 first = layout.CellCentre(0, 0);
      // One tile left of the first centre is about half a tile outside the board. A conversion
      // that truncated toward zero would call that column 0, and touches beside the board would
      // hit its edge cats.
      EXPECT_EQ(layout.CellAt({first.x - layout.tile.x, first.y}).col, -1);
      EXPECT_EQ(layout.CellAt({first.x, first.y - layout.tile.y}).row, -1);
      const Engine::Vector2 last = layout.CellCentre(size[0] - 1, size[1] - 1);
      // Past the far edge the answer is not clamped either: on an 8 x 8 board the column is 8, one
      // more than the last valid index.
      EXPECT_EQ(layout.CellAt({last.x + layout.tile.x, last.y}).col, size[0]);
    }
  }
}

// The Classic screen as the app builds it, on the headless engine with the real input path, opened
// on a small board of three colours for the highest score.
class ClassicScreenTest : public HeadlessScreenTest {
 protected:
  ClassicScreenTest() : ui(*scenes, input) {
    Engine::Files::SetDataDir(dataDir.Path());
    loop.Add(Engine::FramePhase::Input, [this] {
      // The input starts its new frame before the interface events step, so that the step works on
      // this frame's input and not on the last one's.
      input.NewFrame();
      ui.Step();
    });
    assets.tiles = std::make_shared<TileRendererConfig>(
        TileRendererConfig::Load(kClassicAssets / TileRendererConfig::kAssetPath, sprites));
    assets.captions = ComboTextConfig::Load(kClassicAssets / ComboTextConfig::kAssetPath);
    assets.boardCard = sprites.Get("panel_card");
  }
  void Open(ClassicGoal goal = ClassicGoal::HighestScore, ClassicSize size = ClassicSize::Small) {
    // The choice is stored as an optional inside the std::any. A std::any_cast needs exactly the
    // stored type, so storing a plain ClassicChoice would not match a reader that asks for the
    // optional.
    GameCore::MemCache::Set(MainMenuController::kClassicChoiceKey,
                            std::any(std::optional<ClassicChoice>(ClassicChoice::For(size, 3, goal))),
                            GameCore::MemCache::kInfinity);
    Engine::Scene& scene = scenes->Current();
    scene.CreateObject("TouchDispatcher").AddComponent<GameCore::TouchSignalDispatcher>(input, ui);
    auto& focus = scene.CreateObject("KeyboardFocus").AddComponent<Engine::FocusRing>(input, ui, sprites.Get("focus_ring"));
    controller = &BuildClassicScreen(scene, ClassicScreenParts{kit, assets, input, focus, sprites.Get("focus_ring"), {}, {}});
    Frames(2);
  }
  const ClassicMatch& Match() const { return controller->Session()->Match(); }
  void RunUntilIdle() {
    // The limit of 3600 frames, one minute at 60 a second, turns a pop that never finishes into a
    // failure instead of a hang. The assertion leaves only this helper; the calling test carries
    // on.
    for (int i = 0; i < 3600 && controller->Busy(); ++i) Frames(1);
    ASSERT_FALSE(controller->Busy());
  }
  // A finger's tap on a cell, through the input and the touch dispatcher.
  void Touch(TilePos cell) {
    // The centre is dereferenced unchecked, so pass only a cell the controller can place. Going
    // from world to screen position through the camera makes the tap depend on the layout and the
    // camera agreeing.
    const Engine::Vector2 world = *controller->CellCenter(cell.col, cell.row);
    input.InjectTap(scenes->MainCamera()->WorldToScreen({world.x, world.y, 0.0f}));
    Frames(3);
  }
  TilePos SomeGroup() const {
    // Call this only while the board still has a group, because the first entry is read whatever
    // the expectation found.
    const auto groups = Match().Board().Groups();
    EXPECT_FALSE(groups.empty());
    return groups.front().cell;
  }
  // The tile views on screen: one per cat, at its cell.
  int ViewsShown() {
    int shown = 0;
    for (const auto& child : scenes->Current().Root().Children()) {
      // Tile views are recognised by their name prefix among the scene root's direct children.
      // Objects waiting to be destroyed are still listed there, so they are left out of the count.
      if (child->Name().rfind("Tile", 0) == 0 && child->ActiveSelf() && !child->DestroyPending() &&
          child->Name() != "TextScoreClassic") {
        ++shown;
      }
    }
    return shown;
  }

  // Declared before ui, whose constructor takes it: members are built in the order of their
  // declaration.
  Engine::Input input;
  Engine::UiEvents ui;
  BoardAssets assets;
  // Null until Open, and pointing into the current scene afterwards; each further Open replaces
  // it.
  ClassicGameController* controller = nullptr;
};

TEST_F(ClassicScreenTest, ATapSelectsTheSecondPopsAndTapsDuringThePopAreIgnored) {
  Open();
  EXPECT_EQ(ViewsShown(), 64);
  const TilePos cell = SomeGroup();
  const std::vector<TilePos> group = Match().Board().GroupCells(cell.col, cell.row);
  Touch(cell);
  EXPECT_EQ(controller->Selected(), group);
  EXPECT_EQ(Match().Turn(), 0);
  Touch(cell);
  EXPECT_EQ(Match().Turn(), 1);
  // A group of n cats scores five times n squared, so three cats give 45.
  EXPECT_EQ(Match().Score(), 5 * static_cast<int>(group.size() * group.size()));
  ASSERT_TRUE(controller->Busy());
  // This is a copy, so it keeps the board as it stood during the pop for the comparison after the
  // taps.
  const ClassicBoard during = Match().Board();
  const auto groups = during.Groups();
  ASSERT_FALSE(groups.empty());
  // Two taps are needed because the first one alone would only select; if taps were accepted now,
  // the second would pop the group and change the board.
  controller->TapCell(groups.front().cell);
  controller->TapCell(groups.front().cell);
  EXPECT_EQ(Match().Board(), during) << "a tap during the pop is not queued";
  RunUntilIdle();
  EXPECT_EQ(ViewsShown(), Match().Board().TileCount());
  EXPECT_EQ(scenes->Current().Find("textClassicLeft")->GetComponent<Engine::Text>()->GetText(),
            std::to_string(Match().Board().TileCount()));
}

TEST_F(ClassicScreenTest, TheHintGlowsAfterEightIdleSecondsAndAtOnceFromItsButtonUntilATouch) {
  Open();
  // 450 frames are 7.5 seconds, just short of the hint's delay; the 60 frames after the check
  // bring the total to 8.5 seconds, just past it.
  Frames(static_cast<int>(7.5f * 60));
  EXPECT_TRUE(controller->HintShown().empty());
  Frames(60);
  const std::vector<TilePos> shown = controller->HintShown();
  ASSERT_GE(shown.size(), 2u);
  // The hint must cover a whole group, not part of one: the group around its first cell has as
  // many cells as are shown.
  EXPECT_EQ(Match().Board().GroupCells(shown.front().col, shown.front().row).size(), shown.size());
  GameCore::SignalHub::Fire(GameCore::TouchBeganSignal({100.0f, 100.0f}));
  Frames(2);
  EXPECT_TRUE(controller->HintShown().empty());
  input.InjectKey({Engine::Key::H, false, false});
  Frames(2);
  EXPECT_FALSE(controller->HintShown().empty()) << "the hint key shows it at once";
}

TEST_F(ClassicScreenTest, TheKeyboardCursorPopsAndTheEndShowsTheResultThenPlayAgainStartsAfresh) {
  // Set before the screen is built, so that a single Enter or tap pops a group without selecting
  // it first.
  user->isSingleTap = true;
  Open();
  // The first key shows the cursor on the first cell, the arrows walk it, Enter pops under it.
  const auto key = [this](std::int32_t code) {
    input.InjectKey({code, false, false});
    Frames(2);
  };
  // This press only brings the cursor up at column 0, row 0. A target at column 2, row 1 then
  // takes two more Rights and one Up.
  key(Engine::Key::Right);
  const TilePos target = SomeGroup();
  for (int col = 0; col < target.col; ++col) key(Engine::Key::Right);
  for (int row = 0; row < target.row; ++row) key(Engine::Key::Up);
  EXPECT_EQ(Match().Turn(), 0);
  key(Engine::Key::Return);
  EXPECT_EQ(Match().Turn(), 1);
  RunUntilIdle();
  // Every pop removes cats, so the loop comes to an end; waiting for idle each time matters
  // because taps during a pop are ignored.
  while (!Match().Ended()) {
    const TilePos cell = SomeGroup();
    controller->TapCell(cell);
    RunUntilIdle();
  }
  Frames(40);
  EXPECT_EQ(controller->PopupsShown(), std::vector<std::string>{"ClassicResultPopup"});
  const std::string title = scenes->Current().Find("textClassicResultTitle")->GetComponent<Engine::Text>()->GetText();
  EXPECT_FALSE(title.empty());
  // A tap on the board behind the result must leave no trace: the new match still has to start at
  // turn 0 with all 64 cats.
  controller->TapCell(TilePos(0, 0));
  controller->OnPlayAgainPressed();
  Frames(60);
  EXPECT_EQ(Match().Turn(), 0);
  EXPECT_EQ(Match().Board().TileCount(), 64);
  EXPECT_EQ(ViewsShown(), 64);
  EXPECT_TRUE(controller->PopupsShown().empty());
}

// A window turned to another shape refits the board: the cats and the touches follow the new cells.
TEST_F(ClassicScreenTest, ANewScreenShapeRefitsTheBoardAndItsTouches) {
  Open(ClassicGoal::HighestScore, ClassicSize::Large);
  const ClassicLayout before = controller->Layout();
  scenes->SetScreenSize(1536, 2048);
  Frames(3);
  const ClassicLayout after = controller->Layout();
  EXPECT_NE(after.canvas.x, before.canvas.x);
  EXPECT_NE(after.origin.x, before.origin.x);
  // The large board is 10 x 15, so column 9, row 14 is its last cell, the one farthest from the
  // origin and the most sensitive to a wrong cell size.
  const Engine::GameObject* corner = scenes->Current().Find("Tile9_14");
  ASSERT_NE(corner, nullptr);
  EXPECT_NEAR(corner->Position().x, after.CellCentre(9, 14).x, 1e-4f);
  EXPECT_NEAR(corner->Position().y, after.CellCentre(9, 14).y, 1e-4f);
  const TilePos cell = SomeGroup();
  Touch(cell);
  EXPECT_EQ(controller->Selected(), Match().Board().GroupCells(cell.col, cell.row));
}

// The display and the result dialog in every language, with their longest texts: the large board
// for clearing, its cats left, and an unfinished end.
TEST_F(ClassicScreenTest, EveryTextFitsItsBoxInEveryLanguage) {
  ASSERT_TRUE(Engine::Translation::LoadLanguages(kClassicBuilt / "config" / "languages.json"));
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const Engine::Language& language : Engine::Translation::Languages()) {
    ASSERT_TRUE(Engine::Translation::Select(language.code, kClassicBuilt / "locale")) << language.code;
    Open(ClassicGoal::ClearBoard, ClassicSize::Large);
    // 148 is what remains of the 150 cats after a single group of two is popped.
    controller->_textResultTitle->SetText(
        Engine::FormatText(Engine::TrN("{0} cat left", "{0} cats left", 148), {Engine::FormatN0(148)}));
    controller->_textResultDetail->SetText(Engine::FormatText(Engine::Tr("Score: {0}"), {Engine::FormatN0(1234567)}));
    controller->_textResultBest->SetText(Engine::Tr("New best!"));
    controller->_textBest->SetText(Engine::Tr("Cleared"));
    const TundrelTesting::TextFitCheck check(kClassicBuilt / "fonts");
    // The count guards against a check that passes because it found hardly any texts.
    EXPECT_GT(check.FitAll(*scenes->Current().Find("ClassicHud")), 10) << language.code;
    // The old display and controller go before the next language opens its own, otherwise Find
    // could return the display of the previous language. The two frames let the destruction take
    // effect.
    scenes->Current().Find("ClassicHud")->Destroy();
    controller->Owner().Destroy();
    Frames(2);
  }
  Engine::Translation::Reset();
  TTF_Quit();
}

}  // namespace
}  // namespace Tundrel::Testing
