#include "game_screen/main_game_controller.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <utility>
#include <string>
#include <set>
#include <optional>

#include "core/locator.h"
#include "core/mem_cache.h"
#include "core/runner.h"
#include "core/screen/camera_auto_size.h"
#include "core/signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/base/files.h"
#include "engine/base/random.h"
#include "engine/base/settings.h"
#include "engine/base/write_batch.h"
#include "engine_base/write_stops.h"
#include "engine/render/draw_list.h"
#include "engine/render/null_renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/change_tile_color_ui.h"
#include "game_screen/hint_pulse.h"
#include "game_screen/main_game_board.h"
#include "game_screen/ui_controller.h"
#include "widgets/ui_kit.h"
#include "menus/lose_popup_ui.h"
#include "menus/record_popup_ui.h"
#include "menus/shop_config.h"
#include "menus/shop_popup_ui.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer.h"
#include "presentation/tile_renderer_config.h"
#include "presentation/visual_helper.h"
#include "profile/match_record.h"
#include "rules/level_config.h"
#include "rules/events.h"
#include "rules/save_load.h"
#include "rules_fixture.h"
#include "board_fixture.h"
#include "test_hud.h"

namespace Tundrel::Testing {
namespace {

const std::filesystem::path kSourceAssets = TUNDREL_SOURCE_ASSETS_DIR;

// The game screen as the scene builds it: a plain display, the board and its controller.
class MainGameControllerTest : public HeadlessScreenTest {
 protected:
  // The data directory must be set before Open, since the controller looks for its saved match
  // there and writes a new one to it. The tile and caption settings come from the source tree, so
  // these tests run on the real configuration.
  MainGameControllerTest() {
    Engine::Files::SetDataDir(dataDir.Path());
    assets.tiles = std::make_shared<TileRendererConfig>(TileRendererConfig::Load(kSourceAssets / TileRendererConfig::kAssetPath, sprites));
    assets.captions = ComboTextConfig::Load(kSourceAssets / ComboTextConfig::kAssetPath);
    assets.rocket = sprites.Get("rocket");
    assets.rocketFlame = sprites.Get("explosion_red");
    assets.bomb = sprites.Get("bomb");
    assets.bombSpark = sprites.Get("explosion_yellow");
    assets.boardCard = sprites.Get("panel_card");
  }

  MainGameController& Open() {
    Engine::Scene& scene = scenes->Current();
    ui = &BuildTestHud(scene, kit);
    controller = &BuildMainGameBoard(scene, assets, *ui, VisualHelperConfig{});
    return *controller;
  }
  void RunUntilIdle() {
    for (int i = 0; i < 3600 && controller->Busy(); ++i) Frames(1);
    ASSERT_FALSE(controller->Busy());
  }
  MainGameData& Match() { return controller->Hub().GameData(); }
  // A touch as the dispatcher sends it: fired now, delivered in the late part of the frame.
  void Touch(int col, int row) {
    GameCore::SignalHub::Fire(GameCore::TouchBeganSignal(*controller->CellCenter(col, row)));
    Frames(1);
  }
  void TouchAt(Engine::Vector2 point) {
    GameCore::SignalHub::Fire(GameCore::TouchBeganSignal(point));
    Frames(1);
  }
  // Replaces the match's board with text rows, in play, and draws it.
  void UseBoard(const std::vector<std::string>& rows) {
    SetBoard(Match(), rows);
    // As a changing turn does, so what follows the match's version sees the new board.
    Match().SetVersion(Match().Version() + 1);
    Match().selectingTiles.reset();
    controller->Hub().AddEvent(std::make_shared<UpdateBoardEvent>());
    RunUntilIdle();
  }

  BoardAssets assets;
  // Both pointers are null until Open and own nothing. The helpers that use the controller do not
  // check it, so Open has to come first.
  UIController* ui = nullptr;
  MainGameController* controller = nullptr;
};

// A hundred views is one for each cell of the ten by ten board. Busy is checked before any frame
// runs, which shows that the fall-in holds the board from the very start.
TEST_F(MainGameControllerTest, WithNothingAskedANewMatchStartsOnAPoolOfAHundredViews) {
  MainGameController& screen = Open();
  EXPECT_EQ(Match().GetGameState(), GameState::Playing);
  EXPECT_EQ(screen.SharedData().tileRenderers.size(), 100u);
  EXPECT_TRUE(screen.Busy());  // the fall-in
  RunUntilIdle();
  EXPECT_FALSE(screen.LockTouch());
  EXPECT_TRUE(std::filesystem::exists(dataDir.Path() / MainGameController::kSaveFileName));
}

// Lets the fall-in end, draws thirty frames into a renderer that only records, then compares the
// warm-up requests with the width a cat is really drawn at. A picture prepared at another size
// would not serve the board.
TEST_F(MainGameControllerTest, TheScreenAsksAheadForEveryCatAtTheCellSizeAndWhatAPopShows) {
  Open();
  RunUntilIdle();
  Engine::NullRenderer screen;
  Engine::DrawList list;
  for (int i = 0; i < 30; ++i) Engine::DrawFrame(*scenes, screen, list);
  const TileRendererConfig& tiles = *assets.tiles;
  // The size a cat on the board is drawn at now.
  const auto drawn = std::find_if(screen.Entries().begin(), screen.Entries().end(), [](const auto& entry) {
    // A match at position 0 means the name starts with "cat_", which leaves out the card, the
    // effects and other sprites.
    return entry.sprite != nullptr && entry.sprite->name.rfind("cat_", 0) == 0;
  });
  ASSERT_NE(drawn, screen.Entries().end());
  // A request counts when it is for the same sprite and within half a unit of the given width. A
  // negative width accepts any size, for pictures whose drawn size is not checked here.
  const auto asked = [&screen](const Engine::SpritePtr& sprite, float width) {
    return std::any_of(screen.WarmUps().begin(), screen.WarmUps().end(), [&](const Engine::WarmUp& w) {
      return w.kind == Engine::WarmUp::Kind::Picture && w.sprite->id == sprite->id &&
             (width < 0 || std::fabs(w.draw.quad.width - width) < 0.5f);
    });
  };
  for (const TileSpriteConfig& colour : tiles.spriteConfigs) {
    for (const Engine::SpritePtr& cat : colour.sprs) EXPECT_TRUE(asked(cat, drawn->quad.width)) << cat->name;
    EXPECT_TRUE(asked(colour.explosionParticle.sprite, -1.0f)) << colour.explosionParticle.sprite->name;
  }
  EXPECT_TRUE(asked(tiles.selected, -1.0f));
  // The floating scores' fonts, outlined, are asked for before any score is shown.
  EXPECT_TRUE(std::any_of(screen.WarmUps().begin(), screen.WarmUps().end(), [](const Engine::WarmUp& w) {
    return w.kind == Engine::WarmUp::Kind::Font && w.text.style.outlineWidth > 0;
  }));
  // Asking again later asks for the same things, so a renderer keeps what it made.
  const std::size_t first = screen.WarmUps().size();
  // Only the recorded requests are cleared, so the second thirty frames start from zero and must
  // reach the same count as the first.
  screen.ClearWarmUps();
  for (int i = 0; i < 30; ++i) Engine::DrawFrame(*scenes, screen, list);
  EXPECT_EQ(screen.WarmUps().size(), first);
}

// Both start choices are set at once while the data directory holds no match file. The load
// request fails into a new match, and the record does not step in as a fallback: stage 0 is
// expected, where the record would have given 3. Both entries must be gone afterwards, or the next
// match would start from a stale choice.
TEST_F(MainGameControllerTest, LoadingWithoutAMatchFileStartsANewMatchAndBothChoicesAreTakenOut) {
  GameCore::MemCache::Set("load_game", std::any(true), GameCore::MemCache::kInfinity);
  auto record = std::make_shared<MatchRecord>();
  record->stage = 3;
  GameCore::MemCache::Set("custom_game", std::any(MatchRecordPtr(record)), GameCore::MemCache::kInfinity);
  // Counted before Open, because starting the new match is what adds the record.
  const std::size_t records = user->matchRecords.size();
  Open();
  EXPECT_EQ(Match().stage, 0);  // neither loaded nor restarted from the record
  EXPECT_EQ(user->matchRecords.size(), records + 1);
  EXPECT_FALSE(GameCore::MemCache::Get<bool>("load_game"));
  EXPECT_EQ(GameCore::MemCache::Get<MatchRecordPtr>("custom_game"), nullptr);
}

TEST_F(MainGameControllerTest, ASavedMatchIsLoadedWhenAskedAndARecordRestartsItsStage) {
  {
    auto saved = std::make_shared<MainGameData>();
    SetBoard(*saved, {"0011"});
    saved->stage = 2;
    saved->score = 4321;
    saved->SetGameState(GameState::Playing);
    for (int c = 0; c < 5; ++c) saved->sprIndice[c] = c;
    std::ofstream(dataDir.Path() / MainGameController::kSaveFileName) << saved->ToCompactJsonText();
  }
  GameCore::MemCache::Set("load_game", std::any(true), GameCore::MemCache::kInfinity);
  Open();
  EXPECT_EQ(Match().stage, 2);
  EXPECT_EQ(Match().score, 4321);
  RunUntilIdle();
  EXPECT_EQ(ui->textScore->GetText(), "4,321");
}

TEST_F(MainGameControllerTest, ARecordRestartIsChargedInTheWriteThatStartsItAndNeverGivenFree) {
  struct Case {
    int stage, coins;
    bool restarts;
  };
  // A record at stage 4 costs 10 coins; coins spent since it was chosen start a new match instead.
  // Records of stages no match reaches (an edited profile) cost the most coins there can be: never
  // nothing, and never a price below 0 that would stop the game.
  Engine::Settings::ResetStored();  // the stored settings of this test's data folder
  for (const Case c : {Case{4, 10, true}, Case{4, 9, false}, Case{std::numeric_limits<int>::max(), 100, false},
                       Case{(1 << 30) - 1, 100, false}}) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", coins " << c.coins);
    auto record = std::make_shared<MatchRecord>();
    record->stage = c.stage;
    record->score = 6400;
    user->coin = c.coins;
    user->matchRecords = {record};
    GameCore::MemCache::Set("custom_game", std::any(MatchRecordPtr(record)), GameCore::MemCache::kInfinity);
    Open();
    Engine::Settings::ResetStored();  // read back from the disk
    const std::shared_ptr<UserData> stored = UserData::LoadOrCreate();
    EXPECT_EQ(stored->coin, c.restarts ? 0 : c.coins);
    EXPECT_EQ(Match().stage, c.restarts ? c.stage : 0);
    EXPECT_EQ(record->isPlaying, c.restarts);
    EXPECT_EQ(stored->matchRecords.size(), c.restarts ? 1u : 2u);
    controller->Owner().Destroy();
    ui->Owner().Destroy();
    Frames(1);
  }
}

// In single-tap mode one touch pops a group at once, so a queued touch would show up as extra
// score.
TEST_F(MainGameControllerTest, TouchesWhileTheBoardIsHeldAreIgnoredNeverQueued) {
  user->isSingleTap = true;
  Open();
  RunUntilIdle();
  UseBoard({"2233", "1111"});
  Touch(0, 0);  // pops the four 1s
  const int afterPop = Match().score;
  // Four tiles give 80 here and the pair at the end gives 20, which both fit five times the square
  // of the group's size.
  EXPECT_EQ(afterPop, 80);
  EXPECT_TRUE(controller->Busy());
  // The pop (0.4 s) and the fall (0.3 s) hold the board; touch the fallen 2s for 0.6 s of it.
  for (int frame = 0; frame < 36; ++frame) {
    ASSERT_TRUE(controller->Busy());
    Touch(0, 0);
    EXPECT_EQ(Match().score, afterPop);
  }
  RunUntilIdle();
  EXPECT_EQ(Match().score, afterPop);  // nothing was kept for later
  Touch(0, 0);
  EXPECT_EQ(Match().score, afterPop + 20);
}

// Walks one button through its states: ignored while the board is held, armed, kept through
// another button's press and an off-board touch, then disarmed by its own second press.
TEST_F(MainGameControllerTest, APowerupButtonArmsAndDisarmsAndAnotherCannotBeSwitchedTo) {
  user->powerupUnlocked[PowerupType::Rocket] = true;
  user->powerupQuantities[PowerupType::Rocket] = 2;
  user->powerupUnlocked[PowerupType::Bomb] = true;
  user->powerupQuantities[PowerupType::Bomb] = 2;
  Open();
  controller->OnPowerupRocketPressed();
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);  // ignored during the fall-in
  RunUntilIdle();
  controller->OnPowerupRocketPressed();
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::Rocket);
  controller->OnPowerupBombPressed();
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::Rocket);
  TouchAt({-100.0f, -100.0f});  // off the board: refused, still armed
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::Rocket);
  controller->OnPowerupRocketPressed();
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);

  user->powerupQuantities[PowerupType::Shuffle] = 0;
  user->powerupUnlocked[PowerupType::Shuffle] = true;
  controller->OnPowerupShuffleBoardPressed();  // no stock: the shop's turn, nothing armed
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
}

TEST_F(MainGameControllerTest, AnItemBoughtInTheShopShowsOnItsPowerupButtonAtOnce) {
  user->powerupUnlocked[PowerupType::Shuffle] = true;
  user->powerupQuantities[PowerupType::Shuffle] = 0;
  const ShopConfig shop = ShopConfig::Load(kSourceAssets / ShopConfig::kAssetPath,
                                           [this](const std::string& name) { return sprites.Get(name); });
  Open();
  ShopPopupUI& popup = BuildShopPopup(ui->Owner(), kit, shop);
  ui->shopPopupUI = Engine::GameObject::HandleOf(popup);
  RunUntilIdle();
  Engine::GameObject& button = ui->powerupShuffle->Owner();
  ASSERT_TRUE(button.FindChild("add")->ActiveSelf()) << "none left: the add-more mark";
  controller->OnPowerupShuffleBoardPressed();
  ASSERT_TRUE(popup.IsShown());
  const auto page = std::find_if(shop.pages.begin(), shop.pages.end(),
                                 [](const ShopTypeConfig& p) { return p.type == PowerupType::Shuffle; });
  ASSERT_NE(page, shop.pages.end());
  const ShopItem offer = page->items.at(0);
  user->coin = offer.price;
  ASSERT_TRUE(popup.Owner().FindInHierarchy("shopItem0")->GetComponent<Engine::Button>()->Click());
  Frames(1);
  EXPECT_EQ(button.FindChild("count")->GetComponent<Engine::Text>()->GetText(), std::to_string(offer.quantity));
  EXPECT_TRUE(button.FindChild("count")->ActiveSelf());
  EXPECT_FALSE(button.FindChild("add")->ActiveSelf());
}

TEST_F(MainGameControllerTest, DuringATutorialOnlyAButtonInStockLeadsIntoItsStep) {
  user->powerupUnlocked[PowerupType::Rocket] = true;
  user->powerupQuantities[PowerupType::Rocket] = 0;
  user->powerupUnlocked[PowerupType::Bomb] = true;
  user->powerupQuantities[PowerupType::Bomb] = 1;
  Open();
  RunUntilIdle();
  // Set by hand once the board is idle, so the refusals below come from the stock and the
  // tutorial's rules and not from a held board.
  controller->SharedData().isInTutorial = true;
  controller->OnPowerupRocketPressed();  // none left: its use would be refused, so nothing arms
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
  user->powerupQuantities[PowerupType::Rocket] = 1;
  controller->OnPowerupRocketPressed();
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::Rocket);
  EXPECT_TRUE(controller->SharedData().isInTutorial);
  controller->OnPowerupBombPressed();  // one is armed already: nothing
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::Rocket);
  controller->OnPowerupRocketPressed();  // nor does a second press disarm it in the tutorial
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::Rocket);
}

// Column 0 holds 2, 1 and 0 from the bottom up. The touch lands on the middle tile, and the top
// one at row 2 must go too. The stock and the match data are checked without waiting, as both
// change before the rocket's flight is over.
TEST_F(MainGameControllerTest, TheArmedRocketTakesTheTouchedColumnAndDisarms) {
  user->powerupUnlocked[PowerupType::Rocket] = true;
  user->powerupQuantities[PowerupType::Rocket] = 1;
  Open();
  RunUntilIdle();
  UseBoard({"0", "1", "2233"});
  controller->OnPowerupRocketPressed();
  Touch(0, 1);
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
  EXPECT_EQ(user->powerupQuantities[PowerupType::Rocket], 0);
  EXPECT_EQ(Match().TileAt(0, 2), nullptr);
}

// The powerup is spent by the pick, not by opening the picker. The touched tile is still a 2 while
// the picker is open, and its view is raised to order 1 above its neighbours at 0.
TEST_F(MainGameControllerTest, InChangeColourModeOnlyATileOpensThePickerAndOnlyAPickChangesIt) {
  user->powerupUnlocked[PowerupType::ChangeColor] = true;
  user->powerupQuantities[PowerupType::ChangeColor] = 1;
  Open();
  RunUntilIdle();
  UseBoard({"0", "12"});
  controller->OnPowerupChangeColorPressed();
  ChangeTileColorUI& picker = *ui->changeTileColorUI.Get();
  Touch(5, 5);  // an empty cell
  EXPECT_FALSE(picker.Owner().ActiveSelf());
  Touch(1, 0);
  EXPECT_TRUE(picker.Owner().ActiveSelf());
  EXPECT_EQ(Match().TileAt(1, 0)->typeId, 2);
  EXPECT_EQ(controller->SharedData().ViewOf(Match().TileAt(1, 0)->id)->SortingOrder(), 1);
  EXPECT_EQ(controller->SharedData().ViewOf(Match().TileAt(0, 0)->id)->SortingOrder(), 0);
  picker.OnSelected(1);
  EXPECT_EQ(Match().TileAt(1, 0)->typeId, 1);
  EXPECT_EQ(controller->SelectingPowerup(), PowerupType::None);
  EXPECT_EQ(user->powerupQuantities[PowerupType::ChangeColor], 0);
}

// The stage began at 300 and the score stood at 350 when it was lost, so continuing must give up
// everything earned since the start and keep the stage number.
TEST_F(MainGameControllerTest, ContinuingALostStageRestoresItsStartScoreAndReplaysIt) {
  user->isSingleTap = true;
  Open();
  RunUntilIdle();
  Match().lastScore = 300;
  Match().score = 350;
  // The touch takes three 0s: the two on top and the one under the left of them. What remains has
  // no equal neighbours: each column c has (c + 1) mod 5 at the bottom and, from column 1 on, c
  // mod 5 above it.
  UseBoard({"00", "0123401234", "1234012340"});
  Touch(0, 2);  // the last group: no pair is left and the stage ends below its target
  RunUntilIdle();
  LosePopupUI& popup = *ui->losePopupUI.Get();
  ASSERT_TRUE(popup.Owner().ActiveSelf());
  EXPECT_EQ(Match().GetGameState(), GameState::Ended);
  EXPECT_EQ(user->highscore, Match().score);
  popup.OnContinueFree();
  EXPECT_EQ(Match().GetGameState(), GameState::Playing);
  EXPECT_EQ(Match().score, 300);
  EXPECT_EQ(Match().stage, 0);
  EXPECT_EQ(ui->textScore->GetText(), "300");  // at once
  RunUntilIdle();
  EXPECT_EQ(ui->textScore->GetText(), "300");
  EXPECT_FALSE(ui->imgCover->Owner().ActiveSelf());
}

// What a start reads back from a data folder, a save cut short finished first: the stored profile
// and the match file.
using StoredState = std::pair<std::string, std::string>;

StoredState ReadBack(const std::filesystem::path& dir) {
  Engine::Settings settings(dir / "settings.json");
  const std::optional<std::string> match = Engine::Files::ReadAll(dir / MainGameController::kSaveFileName);
  return {settings.GetString(UserData::kSavedKey, "<no profile>"), match.value_or("<no match>")};
}

// The data folder of the child that stops after `writes` writes (0: the one that never stops),
// made the game's data folder with nothing stored and the boards seeded as every child's are.
std::filesystem::path StopFolder(const std::filesystem::path& work, int writes) {
  const std::filesystem::path dir = work / ("stop-" + std::to_string(writes));
  std::filesystem::create_directory(dir);
  Engine::Files::SetDataDir(dir);
  Engine::Settings::ResetStored();
  Engine::Random::Seed(11);
  return dir;
}

// Appends what the disk holds in `dir` to the record of whole states, when one is kept.
void NoteState(std::ofstream* record, const std::filesystem::path& dir) {
  if (record != nullptr) *record << nlohmann::json(ReadBack(dir)).dump() << "\n" << std::flush;
}

TEST_F(MainGameControllerTest, AStopAtAnyWriteOfAContinueLeavesItUnpaidOrPaidWithItsStage) {
  struct Case {
    const char* name;
    bool paid;  // the free continue was used before: this one costs 2 coins
  };
  for (const Case c : {Case{"free", false}, Case{"paid", true}}) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path work = dataDir.Path() / c.name;
    std::filesystem::create_directory(work);
    // A match is lost and continued; with `record`, what the disk holds after each step is kept.
    const auto play = [&](int stopAfterWrites, std::ofstream* record) {
      const std::filesystem::path dir = StopFolder(work, stopAfterWrites);
      const auto note = [&] { NoteState(record, dir); };
      user->isSingleTap = true;
      user->useFreeContinue = c.paid;
      user->coin = 10;
      user->Save();
      note();
      Engine::Files::StopAfterWrites(stopAfterWrites);
      Open();
      RunUntilIdle();
      note();
      Match().lastScore = 300;
      Match().score = 350;
      UseBoard({"00", "0123401234", "1234012340"});
      Touch(0, 2);  // the last group: the stage ends below its target
      RunUntilIdle();
      note();
      LosePopupUI& popup = *ui->losePopupUI.Get();
      c.paid ? popup.OnContinuePrice() : popup.OnContinueFree();
      note();
      RunUntilIdle();
      note();
    };
    const std::set<StoredState> whole = Engine::Testing::WholeStates<StoredState>(
        work / "states.jsonl", [&](std::ofstream& record) { play(0, &record); });
    ASSERT_EQ(whole.size(), 4u) << "the start, the new match, the loss and the continue";
    const nlohmann::json continued = nlohmann::json::parse(ReadBack(work / "stop-0").first);
    EXPECT_TRUE(continued["useFreeContinue"].get<bool>());
    EXPECT_EQ(continued["coin"], c.paid ? 8 : 10);

    const int stops = Engine::Testing::StopAtEveryWrite(
        [&](int writes) { play(writes, nullptr); },
        [&](int writes) {
          const std::filesystem::path dir = work / ("stop-" + std::to_string(writes));
          const StoredState state = ReadBack(dir);
          EXPECT_TRUE(whole.contains(state)) << "after write " << writes << ":\n" << state.first << "\n" << state.second;
          EXPECT_FALSE(std::filesystem::exists(dir / Engine::WriteBatch::kJournalName)) << "after write " << writes;
        });
    EXPECT_GT(stops, 6);
  }
}

// A powerup's stock and the board it changed are one step: a stop at any write leaves the stock
// spent with the board changed, or neither, never one without the other.
TEST_F(MainGameControllerTest, AStopAtAnyWriteOfAPowerupUseLeavesTheStockAndTheBoardOfOneStep) {
  struct Case {
    const char* name;
    PowerupType type;
    void (MainGameController::*press)();
  };
  const Case cases[] = {{"rocket", PowerupType::Rocket, &MainGameController::OnPowerupRocketPressed},
                        {"bomb", PowerupType::Bomb, &MainGameController::OnPowerupBombPressed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path work = dataDir.Path() / c.name;
    std::filesystem::create_directory(work);
    const auto play = [&](int stopAfterWrites, std::ofstream* record) {
      const std::filesystem::path dir = StopFolder(work, stopAfterWrites);
      const auto note = [&] { NoteState(record, dir); };
      user->isSingleTap = true;
      user->powerupUnlocked[c.type] = true;
      user->powerupQuantities[c.type] = 2;
      user->Save();
      note();
      Engine::Files::StopAfterWrites(stopAfterWrites);
      Open();
      RunUntilIdle();
      note();
      UseBoard({"0", "1", "2233", "0123401234"});
      (controller->*c.press)();
      Touch(1, 1);
      RunUntilIdle();
      note();
    };
    const std::filesystem::path steps = work / "states.jsonl";
    ASSERT_EQ(Engine::Testing::PlayInChild([&] {
                std::ofstream record(steps);
                play(0, &record);
              }),
              0);
    std::set<StoredState> whole;
    std::ifstream in(steps);
    for (std::string line; std::getline(in, line);) whole.insert(nlohmann::json::parse(line).get<StoredState>());
    ASSERT_EQ(whole.size(), 3u) << "the start, the new match and the use";
    const nlohmann::json used = nlohmann::json::parse(ReadBack(work / "stop-0").first);
    EXPECT_EQ(used["powerupQuantities"][c.type == PowerupType::Rocket ? "Rocket" : "Bomb"], 1);

    const int stops = Engine::Testing::StopAtEveryWrite(
        [&](int writes) { play(writes, nullptr); },
        [&](int writes) {
          const std::filesystem::path dir = work / ("stop-" + std::to_string(writes));
          const StoredState state = ReadBack(dir);
          EXPECT_TRUE(whole.contains(state)) << "after write " << writes << ":\n" << state.first << "\n" << state.second;
        });
    EXPECT_GT(stops, 2);
  }
}

TEST_F(MainGameControllerTest, AStopAtAnyWriteOfARecordRestartLeavesItUnpaidOrPaidWithItsMatch) {
  const std::filesystem::path work = dataDir.Path() / "restart";
  std::filesystem::create_directory(work);
  // A record at stage 4 (10 coins) is restarted from the records popup and the game screen opens.
  const auto play = [&](int stopAfterWrites, std::ofstream* record) {
    const std::filesystem::path dir = StopFolder(work, stopAfterWrites);
    const auto note = [&] { NoteState(record, dir); };
    auto finished = std::make_shared<MatchRecord>();
    finished->stage = 4;
    finished->score = 6400;
    user->coin = 10;
    user->matchRecords = {finished};
    user->Save();
    note();
    Engine::Files::StopAfterWrites(stopAfterWrites);
    scenes->Current().CreateObject("records").AddComponent<RecordPopupUI>(*scenes).OnContinueMatch(finished);
    Open();
    RunUntilIdle();
    note();
  };
  const std::set<StoredState> whole = Engine::Testing::WholeStates<StoredState>(
      work / "states.jsonl", [&](std::ofstream& record) { play(0, &record); });
  ASSERT_EQ(whole.size(), 2u);
  const StoredState restarted = ReadBack(work / "stop-0");
  const nlohmann::json profile = nlohmann::json::parse(restarted.first);
  EXPECT_EQ(profile["coin"], 0);
  EXPECT_TRUE(profile["matchRecords"][0]["isPlaying"].get<bool>());
  EXPECT_EQ(nlohmann::json::parse(restarted.second)["stage"], 4);

  const int stops = Engine::Testing::StopAtEveryWrite([&](int writes) { play(writes, nullptr); }, [&](int writes) {
    const StoredState state = ReadBack(work / ("stop-" + std::to_string(writes)));
    EXPECT_TRUE(whole.contains(state)) << "after write " << writes << ":\n" << state.first << "\n" << state.second;
  });
  EXPECT_GE(stops, 3);
}

// The shape goes to 3:4, or 0.75, against 0.5625 for 9:16. One frame has to be enough for the cell
// centres, the views and the touch test to agree on the new layout. The last touch proves the hit
// test: it must select the pair of 2s in columns 1 and 2.
TEST_F(MainGameControllerTest, AfterTheScreenChangesShapeTheBoardIsDrawnAndHitWhereItNowIs) {
  Open();
  RunUntilIdle();
  UseBoard({"0", "122"});
  const Engine::Vector2 before = *controller->CellCenter(1, 0);
  scenes->SetScreenSize(1536, 2048);  // a tablet: wider than 9:16
  Frames(1);
  const Engine::Vector2 after = *controller->CellCenter(1, 0);
  EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 0.1f);
  const TileRenderer& view = *controller->SharedData().ViewOf(Match().TileAt(1, 0)->id);
  EXPECT_NEAR(view.Owner().Position().x, after.x, 1e-4);
  EXPECT_NEAR(view.Owner().Position().y, after.y, 1e-4);
  EXPECT_FLOAT_EQ(view.Owner().LocalScale().x, controller->SharedData().visualHelper->TileScale());
  Touch(1, 0);  // the cell's new centre
  ASSERT_TRUE(Match().selectingTiles.has_value());
  EXPECT_EQ(Match().selectingTiles->size(), 2u);
  EXPECT_EQ(Match().selectingTiles->front()->typeId, 2);
}

TEST_F(MainGameControllerTest, AShapeChangeDuringTheLossSequencePlaysItOutBeforeTheBoardRefits) {
  user->isSingleTap = true;
  Open();
  RunUntilIdle();
  UseBoard({"00", "0123401234", "1234012340"});
  Touch(0, 2);  // the last group: the stage ends below its target
  Frames(3);
  ASSERT_TRUE(controller->Busy());
  scenes->SetScreenSize(1536, 2048);
  Frames(2);
  LosePopupUI& popup = *ui->losePopupUI.Get();
  EXPECT_FALSE(popup.Owner().ActiveSelf()) << "the loss sequence was skipped";
  EXPECT_TRUE(controller->Busy());
  RunUntilIdle();
  Frames(1);
  EXPECT_TRUE(popup.Owner().ActiveSelf());
  // Once played out, the board stands where the new shape puts it.
  const TilePtr& tile = Match().TileAt(0, 0);
  ASSERT_NE(tile, nullptr);
  const Engine::Vector2 cell = *controller->CellCenter(0, 0);
  const TileRenderer& view = *controller->SharedData().ViewOf(tile->id);
  EXPECT_NEAR(view.Owner().Position().x, cell.x, 1e-4);
  EXPECT_NEAR(view.Owner().Position().y, cell.y, 1e-4);
  EXPECT_FLOAT_EQ(view.Owner().LocalScale().x, controller->SharedData().visualHelper->TileScale());
}

TEST_F(MainGameControllerTest, AfterEightIdleSecondsTheBestGroupPulsesUntilTheNextTouch) {
  Open();
  RunUntilIdle();
  // Popping a five of 0s first ends lower than the 2s, which let the two fives meet.
  UseBoard({"010",
            "010",
            "020",
            "020",
            "020"});
  const HintPulse* hint = controller->Owner().GetComponent<HintPulse>();
  ASSERT_NE(hint, nullptr);
  Frames(static_cast<int>(7.5f / kFrame));
  EXPECT_TRUE(hint->Shown().empty()) << "too early";
  Frames(static_cast<int>(1.0f / kFrame));
  ASSERT_FALSE(hint->Shown().empty());
  EXPECT_EQ(hint->Shown().front().col, 1) << "the 1s or the 2s, never a five of 0s";
  for (const TilePos cell : hint->Shown()) EXPECT_EQ(Match().TileAt(cell)->typeId, Match().TileAt(hint->Shown().front())->typeId);

  // One pulse up and down, in steps: most frames change nothing on screen, so they draw nothing.
  const Engine::SpriteRenderer* mark = nullptr;
  for (const auto& child : controller->Owner().Children()) {
    if (child->Name() == "HintMark") mark = child->GetComponent<Engine::SpriteRenderer>();
  }
  ASSERT_NE(mark, nullptr);
  float lowest = 1.0f;
  float highest = 0.0f;
  int changes = 0;
  for (int i = 0, frames = static_cast<int>(1.6f / kFrame); i < frames; ++i) {
    const float before = mark->Opacity();
    Frames(1);
    lowest = std::min(lowest, mark->Opacity());
    highest = std::max(highest, mark->Opacity());
    if (mark->Opacity() != before) ++changes;
  }
  EXPECT_NEAR(lowest, 0.1f, 1e-4f);
  EXPECT_NEAR(highest, 1.0f, 1e-4f);
  EXPECT_GE(changes, 28);
  EXPECT_LE(changes, 36) << "of " << static_cast<int>(1.6f / kFrame) << " frames";

  Touch(2, 4);
  EXPECT_TRUE(hint->Shown().empty()) << "a touch takes the hint away";
  Frames(static_cast<int>(4.0f / kFrame));
  EXPECT_TRUE(hint->Shown().empty()) << "and the idle time starts again";
}

// A window sleeps while the loop is idle: the hint's search and its idle time must keep it awake
// or wake it, or no hint ever shows on an untouched board.
TEST_F(MainGameControllerTest, TheHintKeepsTheLoopAwakeWhileItSearchesAndWakesItWhenTheWaitIsOver) {
  Open();
  RunUntilIdle();
  Engine::FrameLoop& loop = Engine::FrameLoop::Main();
  const HintPulse& hint = *controller->Owner().GetComponent<HintPulse>();
  EXPECT_FALSE(loop.Idle()) << "the search has work left";
  int frames = 0;
  while (!loop.Idle() && frames < 600) {
    Frames(1);
    ++frames;
  }
  EXPECT_LT(frames, 60) << "the search takes a fraction of a second";
  ASSERT_TRUE(loop.NextWakeTime());
  const double wake = *loop.NextWakeTime();
  EXPECT_GT(wake - loop.Time(), HintPulse::kIdleSeconds - 1.5);
  EXPECT_LE(wake - loop.Time(), HintPulse::kIdleSeconds);
  // Sleeping until that time, as the window does, in the loop's capped steps.
  while (loop.Time() < wake) loop.Step(0.1f);
  Frames(1);
  EXPECT_FALSE(hint.Shown().empty());

  // A board without a group has no hint to show: once its wait is over the loop may sleep.
  UseBoard({"01", "10"});
  Frames(static_cast<int>((HintPulse::kIdleSeconds + 0.5f) / kFrame));
  EXPECT_TRUE(hint.Shown().empty());
  EXPECT_TRUE(loop.Idle());
  EXPECT_FALSE(loop.NextWakeTime());
}

TEST_F(MainGameControllerTest, TheHintButtonShowsAGroupAtOnceOnlyWhileTheBoardWaits) {
  user->isSingleTap = true;
  Open();
  RunUntilIdle();
  UseBoard({"0011", "2233"});
  HintPulse& hint = *controller->Owner().GetComponent<HintPulse>();
  hint.ShowNow();
  EXPECT_FALSE(hint.Shown().empty()) << "at once, before the search has had a frame";

  // Asked while a pop plays, it is not remembered: the board had no move to wait for.
  Touch(0, 0);
  ASSERT_TRUE(controller->Busy());
  hint.ShowNow();
  RunUntilIdle();
  Frames(static_cast<int>(1.0f / kFrame));
  EXPECT_TRUE(hint.Shown().empty());
}

}  // namespace
}  // namespace Tundrel::Testing
