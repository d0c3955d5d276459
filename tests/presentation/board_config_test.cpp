/*
 * Checks how the tile and caption settings are read from JSON and how the shared data uses them.
 * The shipped files must load with the expected contents, while damaged ones, written to a
 * temporary folder, must be refused with a runtime_error. The last tests fill the shared data
 * directly and cover the choice of a caption by group size and access to match data of the wrong
 * class.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/base/random.h"
#include "engine/render/sprite_library.h"
#include "engine_base/temp_dir.h"
#include "presentation/combo_text_config.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/tile_renderer_config.h"

namespace Tundrel {
namespace {

const std::filesystem::path kAssets = TUNDREL_SOURCE_ASSETS_DIR;

// Writes to the same config.json each time, so a case must be loaded before the next one is
// written. The stream is a temporary that closes at the end of its statement, so the text is on
// disk before the path is returned.
std::filesystem::path Write(const TempDir& dir, const std::string& text) {
  const std::filesystem::path file = dir / "config.json";
  std::ofstream(file) << text;
  return file;
}

TEST(TileRendererConfig, TheShippedTilesHaveFiveColoursOfFiveVariantsAndAnExplosionEach) {
  Engine::SpriteLibrary sprites(kAssets / "sprites");
  const TileRendererConfig config = TileRendererConfig::Load(kAssets / TileRendererConfig::kAssetPath, sprites);
  ASSERT_EQ(config.spriteConfigs.size(), 5u);
  for (int colour = 0; colour < 5; ++colour) {
    EXPECT_FALSE(config.Picture(colour, 4)->missing);
    ASSERT_TRUE(config.Explosion(colour).sprite);
    EXPECT_FALSE(config.Explosion(colour).sprite->missing);
  }
  EXPECT_EQ(config.Explosion(0).count, 12);
  // Colours and variants both run from 0 to 4, so 5 is the first index past the end and has to
  // throw.
  EXPECT_THROW(config.Picture(5, 0), std::out_of_range);
  EXPECT_THROW(config.Picture(0, 5), std::out_of_range);
}

TEST(TileRendererConfig, ABrokenFileIsRefusedNamingTheField) {
  TempDir dir;
  Engine::SpriteLibrary sprites(kAssets / "sprites");
  const std::string five = R"(["a","b","c","d","e"])";
  // A valid colour section, shared by the later cases so that each breaks one other field and the
  // error can be traced to it.
  const std::string colours = R"("spriteConfigs": [{"sprs": )" + five + "},{\"sprs\": " + five + "},{\"sprs\": " + five +
                              "},{\"sprs\": " + five + "},{\"sprs\": " + five + "}]";
  struct Case {
    std::string text;
    std::string field;
  };
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"spriteConfigs": [], "explosions": [], "selected": "x"})", "spriteConfigs"},
      {"{" + colours + R"(, "explosions": ["a"], "selected": "x"})", "explosions"},
      {"{" + colours + R"(, "explosions": )" + five + "}", "selected"},
      {"{" + colours + R"(, "explosions": )" + five + R"(, "explosion": {"count": "many"}, "selected": "x"})",
       "explosion.count"},
      {"{" + colours + R"(, "explosions": )" + five + R"(, "selected": "x", "hint": 3})", "hint"},
  };
  for (const Case& c : cases) {
    try {
      TileRendererConfig::Load(Write(dir, c.text), sprites);
      // Reached only if the load did not throw. The handler below then checks that the message
      // names the broken field, not merely that some error came.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
    }
  }
}

TEST(ComboTextConfig, TheShippedCaptionsLoadAndBrokenRulesAreRefused) {
  const auto shipped = ComboTextConfig::Load(kAssets / ComboTextConfig::kAssetPath);
  ASSERT_FALSE(shipped.empty());
  EXPECT_EQ(shipped.front().min, 6);

  TempDir dir;
  // In turn: no words, a minimum above the maximum, a number given as a string, and an array where
  // an object is expected.
  for (const char* text : {R"({"comboTextConfigs": [{"min": 2, "max": 3, "words": []}]})",
                           R"({"comboTextConfigs": [{"min": 5, "max": 3, "words": ["x"]}]})",
                           R"({"comboTextConfigs": [{"min": "2", "max": 3, "words": ["x"]}]})", "[]"}) {
    EXPECT_THROW(ComboTextConfig::Load(Write(dir, text)), std::runtime_error) << text;
  }
}

TEST(MainGameSharedData, TheFirstRuleWhoseRangeHoldsTheGroupGivesTheCaption) {
  MainGameSharedData data;
  data.comboTextConfigs = {{5, 10, {"Early"}}, {8, 12, {"Late"}}, {20, 30, {"Big!", "Huge!"}}};
  EXPECT_EQ(data.GetComboText(4), std::nullopt);
  EXPECT_EQ(data.GetComboText(5), "Early");
  EXPECT_EQ(data.GetComboText(9), "Early");  // the ranges overlap: the earlier rule wins
  EXPECT_EQ(data.GetComboText(11), "Late");
  EXPECT_EQ(data.GetComboText(13), std::nullopt);
  std::set<std::string> seen;
  // 25 lies in the range 20 to 30, so a caption is always present. The 200 draws make it
  // practically certain that both words turn up.
  for (int i = 0; i < 200; ++i) seen.insert(*data.GetComboText(25));
  EXPECT_EQ(seen, (std::set<std::string>{"Big!", "Huge!"}));

  // The loader refuses a rule without words, so this one is set in memory. A group that matches it
  // throws instead of going without a caption.
  data.comboTextConfigs = {{2, 3, {}}};
  EXPECT_THROW(data.GetComboText(2), std::out_of_range);
}

TEST(MainGameSharedData, MatchDataOfAnotherClassIsACastError) {
  MainGameSharedData data;
  // Absent data gives null, whereas data of another class throws below, so callers can tell the
  // two apart.
  EXPECT_EQ(data.MainGameData(), nullptr);
  struct OtherData final : GameCore::IGameData {
    int Version() const override { return 0; }
    void SetVersion(int) override {}
    GameCore::GameState GetGameState() const override { return {}; }
    void SetGameState(GameCore::GameState) override {}
    GameCore::RequestHistory* EventHistories() override { return nullptr; }
  };
  data.SetGameData(std::make_shared<OtherData>());
  EXPECT_THROW(data.MainGameData(), std::bad_cast);
}

}  // namespace
}  // namespace Tundrel
