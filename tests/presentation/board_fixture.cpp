/*
 * Sets up and tears down the two fixtures the presentation tests stand on. The base fixture resets
 * the process-wide loop, runner, signal hub, cache and locators, then builds a scene with a
 * camera. The board fixture adds the shared data, the templates and a hub, and links the hub and
 * the shared data to one match. A test then registers handlers, calls InitPool to build the tile
 * views, and only after that may use PlaceBoard or ViewAt, which look views up by tile id.
 */
#include "board_fixture.h"

#include "test_hud.h"

#include <cmath>

#include "core/locator.h"
#include "core/mem_cache.h"
#include "core/runner.h"
#include "core/screen/camera_auto_size.h"
#include "core/signal_hub.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "presentation/board_event_handlers.h"
#include "presentation/board_templates.h"
#include "presentation/init_game_action.h"
#include "presentation/score_event_handlers.h"
#include "presentation/stage_event_handlers.h"
#include "presentation/tile_renderer_config.h"
#include "presentation/visual_helper.h"
#include "rules/match_rules.h"

namespace Tundrel::Testing {

namespace {

const std::filesystem::path kAssets = TUNDREL_SOURCE_ASSETS_DIR;

}  // namespace

HeadlessScreenTest::HeadlessScreenTest()
    : loop(Engine::FrameLoop::Main()), sprites(kAssets / "sprites"), kit(sprites) {
  // These services outlive a single test, so leftovers are dropped first. The runner and the
  // signal delivery are put on the loop only after its reset, which would otherwise take them off
  // again.
  loop.Reset();
  GameCore::Runner::Reset();
  GameCore::Runner::InitRunner();
  GameCore::SignalHub::ClearAll();
  GameCore::SignalHub::ScheduleDelivery();
  GameCore::MemCache::Clear(std::nullopt);
  scenes = std::make_unique<Engine::SceneManager>(loop);
  scenes->SetScreenSize(1080, 1920);
  user = std::make_shared<UserData>();
  GameCore::Locator<UserData>::Set(user);
  // The board fixture's constructor reads this configuration back through the locator, so it has
  // to be in place before that constructor's body runs.
  GameCore::Locator<LevelConfig>::Set(MakeTestConfig());
  Engine::GameObject& cameraObject = scenes->Current().CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  _fitter = &cameraObject.AddComponent<GameCore::CameraAutoSize>(&camera);
}

HeadlessScreenTest::~HeadlessScreenTest() {
  // The scenes go first, while the loop, runner and signal hub are still up, so a component that
  // reaches for them during its destruction still finds them. The locators are emptied last so
  // that no profile or level configuration leaks into the next test.
  scenes.reset();
  GameCore::SignalHub::ClearAll();
  GameCore::Runner::Reset();
  loop.Reset();
  GameCore::MemCache::Clear(std::nullopt);
  GameCore::Locator<UserData>::Set(nullptr);
  GameCore::Locator<LevelConfig>::Set(nullptr);
}

// Time moves by the fixed step whatever the speed of the machine, so the timings the tests check
// repeat from run to run.
void HeadlessScreenTest::Frames(int count) {
  for (int i = 0; i < count; ++i) {
    loop.Step(kFrame);
    scenes->EndOfFrame();
  }
}

BoardTest::BoardTest() {
  Engine::Scene& scene = scenes->Current();
  ui = &BuildTestHud(scene, kit);

  data = std::make_shared<MainGameSharedData>();
  Engine::GameObject& board = scene.CreateObject("Board");
  VisualHelperConfig layout;
  data->visualHelper = Engine::GameObject::HandleOf(board.AddComponent<VisualHelper>(Engine::GameObject::HandleOf(Fitter()), layout));
  data->uiController = Engine::GameObject::HandleOf(*ui);
  data->levelConfig = GameCore::Locator<LevelConfig>::Instance();
  auto tiles = std::make_shared<TileRendererConfig>(TileRendererConfig::Load(kAssets / TileRendererConfig::kAssetPath, sprites));
  data->tileRendererConfig = tiles;
  Engine::ObjectTemplate view = BoardTemplates::TileView(*tiles);
  // Wraps the real build function to count the views it makes. The wrapper captures this fixture,
  // so the template must not be used after the fixture is gone.
  data->tileRendererTemplate = {view.name, [this, build = view.build](Engine::GameObject& object) {
                                  ++viewsBuilt;
                                  build(object);
                                }};
  data->comboTextConfigs = ComboTextConfig::Load(kAssets / ComboTextConfig::kAssetPath);
  data->textScoreSmallTemplate = BoardTemplates::TextScore("TextScoreSmall", 0.5f);
  data->textScoreLargeTemplate = BoardTemplates::TextScore("TextScoreLarge", 0.9f);
  data->rocketTemplate = BoardTemplates::Rocket(sprites.Get("rocket"), sprites.Get("explosion_red"));
  data->bombTemplate = BoardTemplates::Bomb(sprites.Get("bomb"), sprites.Get("explosion_yellow"));

  hub = std::make_unique<GameCore::GameHub<MainGameData>>();
  hub->SetControllerData(data);
  // The shared data points at the hub's own match, so what a test changes through Match() is what
  // the handlers see through the shared data.
  data->SetGameData(hub->GameDataPtr());
  hub->Register(std::make_unique<InitGameActionExecutor>());
  RegisterMatchRules(*hub);
}

// This body runs before the base destructor, so the hub with its handlers, and then the shared
// data, are released while the scene and the loop still exist.
BoardTest::~BoardTest() {
  hub.reset();
  data.reset();
}

// Rounding matters because kFrame is a float slightly above 1/60: 0.25 / kFrame comes to just
// under 15, and a plain cast would run 14 frames.
void BoardTest::Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

void BoardTest::RunUntilIdle() {
  for (int i = 0; i < 3600 && data->animController.IsPlaying(); ++i) Frames(1);
  // The assertion leaves only this helper. The calling test is marked as failed but carries on
  // with its next statement.
  ASSERT_FALSE(data->animController.IsPlaying()) << "the animation queue never ran dry";
}

void BoardTest::RegisterBoardHandlers() {
  Register<NewGameEventHandler>();
  Register<NewStateEventHandler>();
  Register<TapOnTileEventHandler>();
  Register<DestroyTilesEventHandler>();
  Register<UpdateScoreEventHandler>();
  Register<UpdateScoreDescriptionEventHandler>();
  Register<UpdateBoardEventHandler>();
  Register<UpdateStageEventHandler>();
  Register<MoveTilesEventHandler>();
  Register<CalculateBonusScoreEventHandler>();
  Register<StageClearEventHandler>();
}

void BoardTest::InitPool() { ASSERT_TRUE(Process(std::make_shared<InitGameAction>(data)).isValid); }

void BoardTest::PlaceBoard(const std::vector<std::string>& rows) {
  SetBoard(Match(), rows);
  Match().SetGameState(GameState::Playing);
  for (int colour = 0; colour < MainGameData::kTileTypeCount; ++colour) Match().sprIndice[colour] = 0;
  // All views are hidden first, so a view whose tile is not on the new board does not stay visible
  // from an earlier one.
  for (const Engine::Handle<TileRenderer>& view : data->tileRenderers) view->Owner().SetActive(false);
  for (int c = 0; c < MainGameData::kBoardWidth; ++c) {
    for (int r = 0; r < MainGameData::kBoardHeight; ++r) {
      const TilePtr& tile = Match().tiles[c][r];
      if (!tile) continue;
      // A tile's id is its index in the view pool, so the pool must already hold a view for every
      // id on the board.
      TileRenderer& view = *data->tileRenderers[static_cast<std::size_t>(tile->id)].Get();
      view.SetTile(tile);
      view.SetSprite(data->NormalPicture(*tile), false);
      view.Owner().SetPosition(data->visualHelper->BoardPos(c, r, 0.0f));
      view.Owner().SetActive(true);
    }
  }
}

// The view follows the tile and not the cell: after a move, the same cell can give another view,
// while a reference taken earlier stays with its tile. Once a tile has been removed from the match
// its cell throws here, so tests take the views they want to watch beforehand.
TileRenderer& BoardTest::ViewAt(int col, int row) {
  const TilePtr tile = Match().TileAt(col, row);
  if (!tile) throw std::logic_error("no tile in that cell");
  return *data->tileRenderers.at(static_cast<std::size_t>(tile->id)).Get();
}

int BoardTest::VisibleViews() const {
  int visible = 0;
  for (const Engine::Handle<TileRenderer>& view : data->tileRenderers) visible += view->Owner().ActiveSelf();
  return visible;
}

}  // namespace Tundrel::Testing
