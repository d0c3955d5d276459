/*
 * Builds the game's display at many window shapes on a headless application and checks by geometry
 * that its parts stay on the screen, keep apart and hold their texts. For each shape SetUp creates
 * the application and loads a scene whose builder places the camera, derives the layout from its
 * view, fills in a board and builds the display; the tests then measure elements in canvas units.
 * The frame loop, runner, signal hub and profile slot are shared by the whole process, so they are
 * reset around each test. With TUNDREL_HUD_SHOTS set to a folder, the same tests also save
 * screenshots.
 */
#include "game_screen/hud_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/locator.h"
#include "core/runner.h"
#include "core/screen/camera_auto_size.h"
#include "core/signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/base/translation.h"
#include "engine/render/application.h"
#include "engine/scene/camera.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/change_tile_color_ui.h"
#include "game_screen/game_hud_builder.h"
#include "widgets/powerup_cell_ui.h"
#include "widgets/powerup_description_ui.h"
#include "game_screen/meta_game_popups.h"
#include "game_screen/ui_controller.h"
#include "widgets/ui_kit.h"
#include "menus/lose_popup_ui.h"
#include "menus/shop_config.h"
#include "menus/setting_popup_ui.h"
#include "profile/user_data.h"
#include "../text_fit_check.h"

namespace Tundrel::Testing {
namespace {

const std::filesystem::path kAssets = TUNDREL_BUILD_ASSETS_DIR;
// The order is shared: the board picks its pictures by index here, and the display gets its colour
// pictures in the same sequence.
const char* const kCats[] = {"cat_red_0", "cat_green_0", "cat_blue_0", "cat_yellow_0",
                             "cat_purple_0"};

// A window size in pixels, the parameter each HudScreen test runs with.
struct Screen {
  int width, height;
};

// The shapes the game must fit: every portrait shape from a tall 9:21 phone to a 3:4 tablet in
// steps of 0.02 in width : height, the phones, tablets and windows players have, and landscape
// desktop windows and screens, where the game stands in a column.
std::vector<Screen> Shapes() {
  std::vector<Screen> shapes;
  for (float ratio = 9.0f / 21.0f; ratio < 0.75f; ratio += 0.02f) {
    // The height is fixed at 1000 and the width rounded to the nearest pixel: 9:21 gives 429 x
    // 1000, and the last step below 3:4 gives 749 x 1000.
    shapes.push_back({static_cast<int>(ratio * 1000.0f + 0.5f), 1000});
  }
  // The width and height become the test's name, and parameter names must be unique, so a size may
  // be listed only once and must not repeat one from the loop above.
  const Screen named[] = {{540, 960},   {450, 975},   {720, 1280},  {1080, 1920}, {1125, 2436},
                          {768, 1024},  {1536, 2048}, {800, 1280},  {1200, 1920}, {600, 900},
                          {540, 940},   {1280, 2200}, {1280, 1024}, {1280, 800},  {1920, 1080}};
  shapes.insert(shapes.end(), std::begin(named), std::end(named));
  return shapes;
}

// A rectangle of an interface element in canvas units, from the canvas's lower-left corner.
HudRect CanvasRect(const Engine::GameObject& canvas, const Engine::RectTransform& rect) {
  const Engine::RectTransform::Rect local = rect.LocalRect();
  const Engine::Vector2 size = canvas.Rect()->Size();
  // The bounds start inside out, so the first corner replaces all four of them.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (float fx : {0.0f, 1.0f}) {
    for (float fy : {0.0f, 1.0f}) {
      // Each corner goes through world space and back into the canvas, so scaling or turning by
      // any parent in between is counted. The smallest and largest values then give an upright box
      // around the result.
      const Engine::Vector3 world = rect.Owner().LocalToWorld(
          {local.x + local.width * fx, local.y + local.height * fy, 0.0f});
      const Engine::Vector3 point = canvas.WorldToLocal(world);
      // Canvas-local positions are measured from the canvas's centre, so half its size is added to
      // count from the corner: on a canvas 1080 wide, -540 becomes 0.
      minX = std::min(minX, point.x + size.x * 0.5f);
      maxX = std::max(maxX, point.x + size.x * 0.5f);
      minY = std::min(minY, point.y + size.y * 0.5f);
      maxY = std::max(maxY, point.y + size.y * 0.5f);
    }
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// The game screen's display over a stand-in board of cats, on a headless screen of one shape.
class HudScreen : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    // The main loop outlives each test, so callbacks or tweens left by earlier code are dropped
    // before the application attaches to it.
    Engine::FrameLoop::Main().Reset();
    Engine::ApplicationOptions options;
    options.headless = true;
    options.width = GetParam().width;
    options.height = GetParam().height;
    options.assetsDir = kAssets;
    std::string error;
    app = Engine::Application::Create(options, Engine::FrameLoop::Main(), error);
    // A fatal failure here ends SetUp, and the test body is then not run, so the tests may use app
    // without checking it.
    ASSERT_NE(app, nullptr) << error;
    GameCore::Runner::Reset();
    GameCore::Runner::InitRunner();
    // The profile is in its slot before the scene loads, because the display is built during the
    // load.
    GameCore::Locator<UserData>::Set(std::make_shared<UserData>());
    kit = std::make_unique<UiKit>(app->Sprites());
    // Registering does not build anything yet; Build runs each time the scene named Hud is loaded,
    // which the language test uses to build the display again.
    app->Scenes().Register("Hud", [this](Engine::Scene& scene) { Build(scene); });
    ASSERT_TRUE(app->Scenes().LoadSceneNow("Hud"));
    app->RunFrame(1.0f / 60);
  }
  void TearDown() override {
    // The application goes first, so its scene objects are destroyed while the profile, the signal
    // hub and the runner they may use are still in place.
    app.reset();
    GameCore::Locator<UserData>::Set(nullptr);
    GameCore::SignalHub::ClearAll();
    GameCore::Runner::Reset();
    Engine::FrameLoop::Main().Reset();
  }

  // Sets layout and ui anew on each load. The order matters: the camera's view size decides the
  // layout, and both the board and the display are placed from that layout.
  void Build(Engine::Scene& scene) {
    Engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(Engine::Color::Hex(0xdcd6ff));
    const auto& view = cameraObject.AddComponent<GameCore::CameraAutoSize>(&camera);
    Engine::GameObject& background = scene.CreateObject("Background");
    // The negative sorting order keeps the background behind the cats, which stay at the default
    // order.
    background.AddComponent<Engine::SpriteRenderer>(app->Sprites().Get("background"))
        .SetSortingOrder(-100);
    background.SetLocalScale(4.0f);
    layout = HudLayout::For(view.Width(), view.Height());

    // The board as the board geometry would place it, one cat per cell.
    Engine::GameObject& board = scene.CreateObject("PlayingTiles");
    // Ten cats have only nine gaps, so one more padding is added before dividing by ten. With a
    // board 10 wide and a padding of 0.1, the step is 1.01 and a cat 0.91: ten cats and nine gaps
    // make 10 again.
    const float step =
        (layout.board.width / HudLayout::kUnitsPerWorld + layout.tilePaddingEachOther) / 10.0f;
    const float tile = step - layout.tilePaddingEachOther;
    const float scale = tile / layout.originalTileSize.x;
    for (int c = 0; c < 10; ++c) {
      for (int r = 0; r < 10; ++r) {
        Engine::GameObject& cat = board.AddChild("tile");
        // A fixed formula mixes the colours without a random source, so screenshots of one shape
        // can be compared between runs. Column 1, row 0 gives 7 % 5 = 2, the blue cat.
        cat.AddComponent<Engine::SpriteRenderer>(
            app->Sprites().Get(kCats[(c * 7 + r * 3 + c * r) % 5]));
        cat.SetLocalScale(scale);
        // A position is the cat's centre, hence the half tile. The board's x is in canvas units
        // and is converted, while tileOffsetY is already in world units.
        cat.SetPosition(
            {view.Left() + layout.board.x / HudLayout::kUnitsPerWorld + step * c + tile / 2,
             view.Bottom() + layout.tileOffsetY + step * r + tile / 2, 0});
      }
    }
    GameHudOptions options;
    for (const char* cat : kCats) options.colourPictures.push_back(app->Sprites().Get(cat));
    ui = &BuildGameHud(scene, *kit, layout, options);
    MoveAboveBoard(*ui);
  }

  void Shot(const std::string& state) {
    const char* dir = std::getenv("TUNDREL_HUD_SHOTS");
    if (dir == nullptr) return;
    // One more frame draws what the test changed just before. The file is then named after shape
    // and state, such as hud_1080x1920_play.png.
    app->RunFrame(1.0f / 60);
    const std::string shape =
        std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    app->SaveScreenshot(std::filesystem::path(dir) / ("hud_" + shape + "_" + state + ".png"));
  }
  // Lets the animations end: played frame by frame for a screenshot, else jumped to their ends.
  void Run(float seconds) {
    if (std::getenv("TUNDREL_HUD_SHOTS") == nullptr) {
      // Only the tweens that target the colour picker's life are completed here, so without
      // screenshots the animations of the other popups are not brought to their ends. A test that
      // measures one of those needs more than this call.
      app->Loop().Tweens().CompleteByTarget(ui->changeTileColorUI->Life());
      return;
    }
    // Half a second is 30 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) app->RunFrame(1.0f / 60);
  }
  Engine::GameObject& Canvas() { return ui->Owner(); }
  // Looks the element up from the current ui at each call, so it stays right after the scene is
  // loaded again. A wrong name throws with that name in the message instead of reading through a
  // null pointer.
  HudRect RectOf(const char* name) {
    Engine::GameObject* object = Canvas().FindInHierarchy(name);
    if (object == nullptr) throw std::logic_error(std::string("no object ") + name);
    return CanvasRect(Canvas(), *object->Rect());
  }

  // Owns the scenes, and through them the display that ui points to; ui must not be used once this
  // is reset.
  std::unique_ptr<Engine::Application> app;
  std::unique_ptr<UiKit> kit;
  HudLayout layout;
  UIController* ui = nullptr;
};

TEST_P(HudScreen, EveryVisiblePartIsOnTheScreen) {
  // The screen is the canvas's own size in canvas units, not the window's pixels, because
  // CanvasRect measures in those units too.
  const HudRect screen{0, 0, Canvas().Rect()->Size().x, Canvas().Rect()->Size().y};
  std::vector<const Engine::GameObject*> stack{&Canvas()};
  int checked = 0;
  while (!stack.empty()) {
    const Engine::GameObject* object = stack.back();
    stack.pop_back();
    // Skipping an inactive object also skips its children, which are never put on the stack, so
    // closed popups are not checked here.
    if (!object->ActiveInHierarchy()) continue;
    for (const auto& child : object->Children()) stack.push_back(child.get());
    // The markers where the gift waits are off screen on purpose; they draw nothing.
    if (object->GetComponent<Engine::Graphic>() == nullptr || object == &Canvas()) continue;
    const HudRect rect = CanvasRect(Canvas(), *object->Rect());
    // Stretched covers fill the screen exactly.
    EXPECT_TRUE(
        (HudRect{rect.x + 0.5f, rect.y + 0.5f, rect.width - 1, rect.height - 1}.Inside(screen)))
        << object->Name() << " at " << rect.x << "," << rect.y << " size " << rect.width << "x"
        << rect.height;
    ++checked;
  }
  // A minimum number of checked graphics keeps the test from passing when the walk finds next to
  // nothing.
  EXPECT_GT(checked, 20);
  Shot("play");
}

TEST_P(HudScreen, PanelsBoardAndPowerupBarDoNotOverlap) {
  // Where the gift lands and the stage-clear badge rests in the status row, at their sizes there.
  const auto around = [this](const char* marker, float size) {
    const HudRect at = RectOf(marker);
    // Only the marker's centre is used; the square around it stands for the picture that comes to
    // rest there. A centre at x 500 with size 140 covers 430 to 570.
    return HudRect{at.CentreX() - size / 2, at.CentreY() - size / 2, size, size};
  };
  // The order is fixed twice: names below runs in parallel for the messages, and the gap checks
  // use indices 0, 1 and 3 for the score panel, the selection hint and the powerup bar.
  const HudRect parts[] = {RectOf("panelScore"),   RectOf("textScoreDesc"),         layout.board,
                           RectOf("panelPowerups"), RectOf("buttonMenu"),           RectOf("buttonHint"),
                           RectOf("panelCoins"),    around("giftMarkerIn", 140.0f), around("stageClearPoint", 120.0f)};
  const char* names[] = {"score panel", "selection hint", "board", "powerup bar", "menu",
                         "hint button", "coins",          "gift",  "badge"};
  for (std::size_t i = 0; i < std::size(parts); ++i) {
    // Starting at i + 1 compares each pair once and no part with itself.
    for (std::size_t j = i + 1; j < std::size(parts); ++j) {
      EXPECT_FALSE(parts[i].Overlaps(parts[j])) << names[i] << " and " << names[j];
    }
  }
  // No large empty band: the gaps between the parts stay below a tenth of the screen.
  const float height = Canvas().Rect()->Size().y;
  // The gaps are taken from the bottom up: below the powerup bar, between it and the board,
  // between the selection hint and the score panel, and above the menu button.
  EXPECT_LT(parts[3].y, height * 0.1f);
  EXPECT_LT(layout.board.y - parts[3].Top(), height * 0.1f);
  EXPECT_LT(parts[0].y - parts[1].Top(), height * 0.1f);
  EXPECT_LT(height - RectOf("buttonMenu").Top(), height * 0.1f);
}

TEST_P(HudScreen, ThePartsOfEachPanelStayInsideItAndApart) {
  UserData& profile = *GameCore::Locator<UserData>::Instance();
  for (PowerupType type : {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket, PowerupType::Bomb})
    profile.powerupUnlocked[type] = true;
  // The amounts cover the different looks of a button: one and two digits for the counts, and zero
  // for the rocket, whose add-more badge is looked up instead of a count.
  ui->powerupChangeColor->SetQuantity(true, 12);
  ui->powerupShuffle->SetQuantity(true, 3);
  ui->powerupRocket->SetQuantity(true, 0);
  ui->powerupBomb->SetQuantity(true, 99);
  struct Group {
    const char* panel;
    std::vector<const char*> parts;  // each inside the panel, no two overlapping
  };
  // Overlap is tested only between parts of one group, so panelScore appears three times: its
  // captions in a row, its values in a row, and the best score against the stage and target
  // values. A new part must join each row it could collide with.
  const Group groups[] = {
      {"panelScore", {"captionStage", "captionScore", "captionTarget"}},
      {"panelScore", {"textStage", "textScore", "textTarget"}},
      {"panelScore", {"captionBest", "textHighScore", "textStage", "textTarget"}},
      {"panelPowerups", {"powerupChangeColor", "powerupShuffle", "powerupRocket", "powerupBomb"}},
      {"powerupChangeColor", {"powerupChangeColorCount"}},
      {"powerupShuffle", {"powerupShuffleCount"}},
      {"powerupRocket", {"powerupRocketAdd"}},
      {"powerupBomb", {"powerupBombCount"}},
      {"panelCoins", {"imgCoin", "textCoins"}},
  };
  for (const Group& group : groups) {
    const HudRect panel = RectOf(group.panel);
    for (std::size_t i = 0; i < group.parts.size(); ++i) {
      const HudRect part = RectOf(group.parts[i]);
      // Half a unit for rounding; the add-more badge may sit on the button's corner.
      EXPECT_TRUE((HudRect{part.x + 0.5f, part.y + 0.5f, part.width - 1, part.height - 1}.Inside(panel)) ||
                  std::string(group.parts[i]).ends_with("Add"))
          << group.parts[i] << " leaves " << group.panel;
      for (std::size_t j = i + 1; j < group.parts.size(); ++j) {
        EXPECT_FALSE(part.Overlaps(RectOf(group.parts[j]))) << group.parts[i] << " and " << group.parts[j];
      }
    }
  }
  // The end-of-stage texts: the bonus is shown at the middle of the view, the count above it.
  ui->textBonusScore->Owner().SetPosition(Engine::Vector3());
  EXPECT_FALSE(RectOf("textBonusScore").Overlaps(RectOf("textBonusRemainingTile")));
  Shot("stock");
}

TEST_P(HudScreen, TheLongestTextsFitTheirBoxes) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  // The font is opened once at size 100 and serves as a ruler, so each measured width can be
  // scaled to the size its text element uses.
  TTF_Font* font = TTF_OpenFont((kAssets / "fonts" / "Quicksand-Bold.ttf").string().c_str(), 100);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  struct Sample {
    const char* name;
    const char* text;
  };
  const Sample samples[] = {
      {"textScore", "1,234,567"},
      {"textStage", "999"},
      {"textTarget", "1,234,567"},
      {"textHighScore", "1,234,567"},
      {"textScoreDesc", "100 Cats 50,000 Points"},
      {"textIntroStage", "STAGE 999"},
      {"textIntroTarget", "TARGET SCORE IS 2,400,000"},
      {"textBonusScore", "BONUS 2,000"},
      {"textBonusRemainingTile", "100 CATS REMAINING"},
      {"imgCombo", "Unbelievable!"},
      {"textCoins", "999999"},
      {"captionTarget", "TARGET"},
      {"buttonContinuePriceLabel", "Continue 202"},
      {"textLoseScore", "1,234,567"},
      {"textLoseTarget", "2,400,000"},
      {"buttonMainMenuLabel", "Main menu"},
      {"textLoseOffer", "Play this stage again?"},
  };
  for (const Sample& sample : samples) {
    Engine::GameObject* object = Canvas().FindInHierarchy(sample.name);
    ASSERT_NE(object, nullptr) << sample.name;
    const Engine::Text& text = *object->GetComponent<Engine::Text>();
    int width = 0, height = 0;
    TTF_SizeUTF8(font, sample.text, &width, &height);
    const float scale = text.FontSize() / 100.0f;
    const Engine::Vector2 box = object->Rect()->Size();
    // The outline adds to both sides. A text 600 wide at size 100 takes 240 at font size 40, and
    // an outline of 3 makes that 246.
    EXPECT_LE(static_cast<float>(width) * scale + 2 * text.OutlineWidth(), box.x) << sample.name;
    // The height comes from the font size with five percent to spare, not from the measured
    // height: size 40 needs a box at least 42 high.
    EXPECT_LE(text.FontSize() * 1.05f, box.y) << sample.name;
  }
  // The font has to be closed while the library is still running, so this comes before TTF_Quit.
  TTF_CloseFont(font);
  TTF_Quit();
}

// Every text of the display and its popups, and the longest texts the game writes into them, fit
// their boxes in every language, the pseudo-language's longer texts too.
TEST_P(HudScreen, EveryTextFitsItsBoxInEveryLanguage) {
  ASSERT_TRUE(Engine::Translation::LoadLanguages(kAssets / "config" / "languages.json"));
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  const ShopConfig shop = ShopConfig::Load(kAssets / ShopConfig::kAssetPath,
                                           [this](const std::string& name) { return app->Sprites().Get(name); });
  using Engine::FormatText;
  using Engine::Tr;
  using Engine::TrN;
  for (const Engine::Language& language : Engine::Translation::Languages()) {
    ASSERT_TRUE(Engine::Translation::Select(language.code, kAssets / "locale")) << language.code;
    // Built again, every text is written in this language.
    ASSERT_TRUE(app->Scenes().LoadSceneNow("Hud"));
    // The scene's builder does not make these popups, so they are added after each load, to the
    // display that ui now points to.
    BuildMetaGamePopups(*ui, *PopupLayerOf(*ui), *kit, shop);
    const TundrelTesting::TextFitCheck check(kAssets / "fonts");
    // More than 60 texts must have been checked, which shows that the popups and the display were
    // really searched.
    EXPECT_GT(check.FitAll(Canvas()), 60) << language.code;
    // The check does catch a text too long for its box.
    EXPECT_NONFATAL_FAILURE(check.Fits(*Canvas().FindInHierarchy("captionStage")->GetComponent<Engine::Text>(),
                                       std::string(40, 'W')),
                            "is");
    // Made inside the loop, so that each text is translated into the language just selected. The
    // counts 1, 23 and 100 are there because some languages use a different plural form for each
    // of them.
    const std::pair<const char*, std::vector<std::string>> samples[] = {
        {"textScoreDesc", {FormatText(TrN("{0} Cat", "{0} Cats", 100), {"100"}) + " " +
                           FormatText(TrN("{0} Point", "{0} Points", 50000), {"50000"})}},
        {"textIntroStage", {FormatText(Tr("STAGE {0}"), {"999"})}},
        {"textIntroTarget", {FormatText(Tr("TARGET SCORE IS {0}"), {"2400000"})}},
        {"textBonusScore", {FormatText(Tr("BONUS {0}"), {"2000"})}},
        {"textBonusRemainingTile", {FormatText(TrN("{0} CAT REMAINING", "{0} CATS REMAINING", 1), {"1"}),
                                    FormatText(TrN("{0} CAT REMAINING", "{0} CATS REMAINING", 23), {"23"}),
                                    FormatText(TrN("{0} CAT REMAINING", "{0} CATS REMAINING", 100), {"100"})}},
        {"imgCombo", {Tr("Unbelievable!"), Tr("Meowvelous!"), Tr("Incredible!"), Tr("Fantastic!"), Tr("Cat-tastic!"),
                      Tr("Purrfect!"), Tr("Amazing!"), Tr("Pawsome!")}},
        {"buttonContinuePriceLabel", {FormatText(Tr("Continue {0}"), {"202"})}},
        {"textLoseScore", {Engine::FormatN0(1234567)}},
        {"textPowerupDescription", {Tr("Bomb: tap a cat to blast it and the eight around it."),
                                    Tr("Change colour: tap a cat, then pick its new colour.")}},
    };
    for (const auto& [name, texts] : samples) {
      Engine::GameObject* object = Canvas().FindInHierarchy(name);
      ASSERT_NE(object, nullptr) << name;
      for (const std::string& text : texts) check.Fits(*object->GetComponent<Engine::Text>(), text);
    }
  }
  // The selected language is shared state, so it is put back for the tests that follow.
  Engine::Translation::Reset();
  TTF_Quit();
}

// Walks the display through its armed, lost and settings states for screenshots. Only the picker's
// place on the screen is checked by an expectation; without a screenshot folder the rest simply
// has to run through.
TEST_P(HudScreen, ArmedPowerupPickerAndPopupsLookRight) {
  UserData& profile = *GameCore::Locator<UserData>::Instance();
  profile.powerupUnlocked[PowerupType::ChangeColor] = true;
  ui->powerupChangeColor->SetQuantity(true, 3);
  ui->powerupShuffle->SetQuantity(true, 0);
  ui->powerupRocket->SetQuantity(true, 1);
  ui->textScore->SetText("12345");
  ui->textScoreUnder->SetText("12345");
  ui->textScoreDesc->SetText("12 Cats 720 Points");
  ui->ShowCover(0.25f);
  ui->powerupChangeColor->SetSelected(true);
  ui->powerupDescriptionUI->Show(PowerupType::ChangeColor);
  // The picker is given a world position, so the board's x is divided by the 100 canvas units in a
  // world unit: 30 becomes 0.3.
  const Engine::Vector3 tileTop{layout.board.x / 100.0f, 0.5f, 0.0f};
  ui->changeTileColorUI->Show(tileTop, 1, true, nullptr);
  // The picker opens with an animation, so its rectangle is measured only after that has reached
  // its end.
  Run(0.5f);
  Shot("armed");
  EXPECT_TRUE(RectOf("changeTileColorUI")
                  .Inside({0, 0, Canvas().Rect()->Size().x, Canvas().Rect()->Size().y}));
  // The armed state is cleared before the lose popup opens, so that its picture does not show the
  // picker or the description.
  ui->changeTileColorUI->Hide();
  ui->powerupDescriptionUI->Hide();
  ui->powerupChangeColor->SetSelected(false);
  ui->losePopupUI->Show(23456, 30000, 4, nullptr);
  Run(0.6f);
  Shot("lose");
  ui->losePopupUI->OnContinueFree();
  ui->HideCover(0.1f);
  ui->settingPopupUI->Show();
  Run(0.6f);
  Shot("settings");
}

// The generated names hold only digits and an x, such as 1080x1920, because a parameter name may
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, HudScreen, ::testing::ValuesIn(Shapes()), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
}  // namespace Tundrel::Testing
