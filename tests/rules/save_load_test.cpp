/*
 * Checks how a match travels to its file and back: the exact text written, which files a load
 * refuses, and the events that show a loaded match. Several tests share one example match, held
 * both as the fields set by FillExample and as the text kExampleJson, so the two must change
 * together. Saving is an end-turn request: a test enqueues it, then processes a small command to
 * complete a turn, and the file carries the version from before the hub raises it. Loading takes
 * two requests, LoadGameAction to replace the data without events and RemapDataAction to emit
 * them.
 */
#include "rules/save_load.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "rules/board_rules.h"
#include "rules/events.h"
#include "rules/game_utils.h"
#include "rules/main_game_data.h"
#include "rules_fixture.h"

namespace Tundrel {
namespace {

// The placeholder makes a comparison with an unreadable file fail with a clear text instead of
// throwing on an empty optional.
std::string ReadFile(const std::filesystem::path& path) { return Engine::Files::ReadAll(path).value_or("<missing>"); }

// The stream is a temporary, so it is flushed and closed before the next statement can read the
// file. Opening it also truncates what was there.
void WriteFile(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

void FillExample(MainGameData& data) {
  data.stage = 1;
  data.score = 250;
  data.lastScore = 200;
  data.isStageClear = true;
  data.turn = 3;
  // The board is reset first and the two tiles are then placed by hand, because the expected text
  // names their ids, 7 and 8.
  Testing::SetBoard(data, {});
  data.tiles[0][0] = std::make_shared<Tile>(7, 2);
  data.tiles[1][0] = std::make_shared<Tile>(8, 4);
  // A new tile starts at (0, 0), which already suits the first one; this one sits in column 1 and
  // a load refuses a pos that disagrees with its cell.
  data.tiles[1][0]->pos = TilePos(1, 0);
  data.sprIndice = {{0, 3}, {1, 0}, {2, 4}, {3, 1}, {4, 2}};
  data.SetVersion(12);
  data.SetGameState(GameState::Playing);
}

// Must stay above kExampleJson, which is built from it: globals of one source file are initialized
// from top to bottom.
const std::string kEmptyColumn = "[null,null,null,null,null,null,null,null,null,null]";
// Two columns with one tile each and eight empty ones make the ten columns a load demands. The
// members stand in the order the game writes them, since tests compare the text byte for byte.
const std::string kExampleJson =
    std::string(R"({"stage":1,"score":250,"lastScore":200,"isStageClear":true,"isShowRandomGift":false,"turn":3,"tiles":[)"
    R"([{"id":7,"typeId":2,"pos":{"col":0,"row":0}},null,null,null,null,null,null,null,null,null],)"
    R"([{"id":8,"typeId":4,"pos":{"col":1,"row":0}},null,null,null,null,null,null,null,null,null],)") +
    kEmptyColumn + "," + kEmptyColumn + "," + kEmptyColumn + "," + kEmptyColumn + "," + kEmptyColumn + "," + kEmptyColumn + "," +
    kEmptyColumn + "," + kEmptyColumn + R"(],"sprIndice":{"0":3,"1":0,"2":4,"3":1,"4":2},"Version":12,"GameState":2})";

class SaveLoadTest : public Testing::RulesTest {
 protected:
  // Only replaces the data; a test that wants the presentation events processes a RemapDataAction
  // as well.
  GameCore::Result Load() { return Process(std::make_shared<LoadGameAction>(SerializerSettings{}, "SaveGame.data")); }
};

TEST_F(SaveLoadTest, TheMatchIsWrittenInItsFixedCompactForm) {
  FillExample(Data());
  EXPECT_EQ(Data().ToJson().dump(), kExampleJson);

  AddEndTurnRequests();
  Data().SetVersion(11);
  // The random-gift check counts this turn before the save writes it.
  Data().turn = 2;
  // Adding 0 leaves the score at 250 but still counts as a change, so the end-turn save runs and
  // the version goes from 11 to 12.
  Process(std::make_shared<UpdateScoreCommand>(0));
  // Saved at the end of the turn, before the hub raised the version to 12.
  EXPECT_EQ(Data().Version(), 12);
  std::string expected = kExampleJson;
  // The 12 passed as the length is the number of characters in "Version":12 with its quotes, not
  // the version.
  expected.replace(expected.find("\"Version\":12"), 12, "\"Version\":11");
  EXPECT_EQ(ReadFile(SaveFile()), expected);
}

// ToCompactJsonText builds the text without the JSON tree, so a member added to only one of the
// two writers, or in another place, fails here. Each case gets a MainGameData of its own, so
// nothing carries over from the case before.
TEST_F(SaveLoadTest, TheDirectTextIsTheJsonTreeDumpByteForByte) {
  struct Case {
    const char* name;
    std::function<void(MainGameData&)> fill;
  };
  const std::vector<Case> cases = {
      {"the example", FillExample},
      {"a new, empty match", [](MainGameData&) {}},
      {"a full random board in every state",
       [](MainGameData& data) {
         GameUtils::RandomTiles(data);
         data.sprIndice = {{0, 4}, {1, 4}, {2, 0}, {3, 2}, {4, 1}};
         data.SetGameState(GameState::Ended);
       }},
      {"ragged columns after pops",
       [](MainGameData& data) {
         Testing::SetBoard(data, {"0.........", "01.3......", "0123401234", "4321043210"});
         data.isShowRandomGift = true;
         data.SetGameState(GameState::Initialized);
       }},
      {"a random gift on offer",
       [](MainGameData& data) {
         data.isShowRandomGift = true;
         data.isRandomGiftOnOffer = true;
       }},
      {"numbers at the limits",
       [](MainGameData& data) {
         // These values only have to be written alike by both writers; INT32_MIN is the longest,
         // at eleven characters with its sign. They do not form a match that loads, as a negative
         // score is refused.
         data.stage = INT32_MAX;
         data.score = INT32_MIN;
         data.lastScore = -1;
         data.turn = 1000000;
         data.SetVersion(INT32_MAX);
         data.sprIndice = {{0, 0}};
       }},
  };
  for (const Case& c : cases) {
    MainGameData data;
    c.fill(data);
    EXPECT_EQ(data.ToCompactJsonText(), data.ToJson().dump()) << c.name;
  }
}

TEST_F(SaveLoadTest, AnIndentedSaveIsTheSameMatchSpreadOverLines) {
  FillExample(Data());
  // Only the save is enqueued here, without the random-gift check, so turn stays at the example's
  // 3 and needs no adjusting as in the compact test.
  hub.EnqueueEndTurn(std::make_shared<SaveGameAction>(SerializerSettings{2}, "SaveGame.data", true));
  Data().SetVersion(11);
  Process(std::make_shared<UpdateScoreCommand>(0));
  const std::string saved = ReadFile(SaveFile());
  EXPECT_NE(saved.find("\n  \"score\": 250,"), std::string::npos) << saved;
  // ordered_json keeps the members in file order, so dumping it without indentation must give back
  // the compact text. Plain nlohmann::json would sort them by name and never match.
  EXPECT_EQ(nlohmann::ordered_json::parse(saved).dump(), [] {
    std::string expected = kExampleJson;
    return expected.replace(expected.find("\"Version\":12"), 12, "\"Version\":11");
  }());
}

TEST_F(SaveLoadTest, ALoadedMatchIsTheSavedOneWithNoSelection) {
  WriteFile(SaveFile(), kExampleJson);
  // A selection is set beforehand so that the check below proves the load leaves none, rather than
  // finding none by default.
  Data().selectingTiles = TileList{};
  EXPECT_TRUE(Load().isValid);
  const MainGameData& loaded = Data();
  EXPECT_EQ(loaded.ToJson().dump(), kExampleJson);
  // Loading puts a new data object in the hub; the controller data must be pointed at it too, or
  // it would go on reading the old match.
  EXPECT_EQ(log->gameData, hub.GameDataPtr());
  EXPECT_FALSE(loaded.selectingTiles);
  EXPECT_TRUE(Testing::BoardIsConsistent(loaded));
  EXPECT_TRUE(log->events.empty());
  EXPECT_EQ(loaded.Version(), 12) << "loading does not raise the version";

  // A whole random board survives the trip too, in any member order.
  GameUtils::RandomTiles(Data());
  // Row 9 is the top row, so taking this tile out adds an empty cell without leaving another tile
  // floating above a gap, which a load refuses.
  Data().tiles[4][9] = nullptr;
  // nlohmann::json keeps members sorted by name, so parsing into it is enough to give them another
  // order than the writer's.
  nlohmann::json reordered = nlohmann::json::parse(Data().ToJson().dump());
  EXPECT_EQ(MainGameData::FromJson(reordered)->ToJson(), Data().ToJson());
}

TEST_F(SaveLoadTest, LoadingWithoutAFileIsRefusedQuietly) {
  Engine::Log::Capture capture;
  // A missing file is the normal state before the first save, so it gives neither a warning nor a
  // .corrupt copy.
  EXPECT_FALSE(Load().isValid);
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_FALSE(std::filesystem::exists(SaveFile().string() + ".corrupt"));
}

TEST_F(SaveLoadTest, AnImpossibleMatchFileIsRefusedAndKeptAside) {
  // Each edited case starts from the valid example and makes one change, so that change alone must
  // cause the refusal. The dump sorts the members by name, which does no harm because a load takes
  // them in any order.
  const auto edit = [](const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json json = nlohmann::json::parse(kExampleJson);
    change(json);
    return json.dump();
  };
  struct Case {
    const char* name;
    std::string text;
  };
  // Some cases are well-formed but break a rule of play: a tile in row 2 above an empty row 1, or
  // one in column 3 while column 2 is empty. Others fit an int but leave no room to go on: a score
  // of 2147483000 is only 647 below the maximum, so a larger pop would overflow, and a stage of
  // 2147483647 cannot be raised. 1e400 is beyond a double, whose limit is about 1.8e308. The last
  // case swaps the closing brace for a second score, which a parser could otherwise accept by
  // silently keeping one of the two.
  const std::vector<Case> cases = {
      {"not JSON", "{\"stage\":1,"},
      {"not an object", "[1,2,3]"},
      {"nine columns", edit([](auto& j) { j["tiles"].erase(9); })},
      {"a column of eleven rows", edit([](auto& j) { j["tiles"][3].push_back(nullptr); })},
      {"a tile id twice", edit([](auto& j) { j["tiles"][1][0]["id"] = 7; })},
      {"a tile id beyond the views", edit([](auto& j) { j["tiles"][1][0]["id"] = 100; })},
      {"a colour above 4", edit([](auto& j) { j["tiles"][0][0]["typeId"] = 5; })},
      {"a negative colour", edit([](auto& j) { j["tiles"][0][0]["typeId"] = -1; })},
      {"a pos that disagrees with its cell", edit([](auto& j) { j["tiles"][1][0]["pos"]["row"] = 2; })},
      {"a cell that is not a tile", edit([](auto& j) { j["tiles"][5][5] = 3; })},
      {"an unknown state", edit([](auto& j) { j["GameState"] = 4; })},
      {"a negative state", edit([](auto& j) { j["GameState"] = -1; })},
      {"a missing member", edit([](auto& j) { j.erase("score"); })},
      {"a member of the wrong kind", edit([](auto& j) { j["stage"] = "1"; })},
      {"a negative stage", edit([](auto& j) { j["stage"] = -2; })},
      {"a picture map key that is no colour", edit([](auto& j) { j["sprIndice"]["7"] = 1; })},
      {"a picture that does not exist", edit([](auto& j) { j["sprIndice"]["2"] = 9; })},
      {"a tile floating above a gap",
       edit([](auto& j) { j["tiles"][0][2] = {{"id", 9}, {"typeId", 1}, {"pos", {{"col", 0}, {"row", 2}}}}; })},
      {"a column right of an empty one",
       edit([](auto& j) { j["tiles"][3][0] = {{"id", 9}, {"typeId", 1}, {"pos", {{"col", 3}, {"row", 0}}}}; })},
      {"a negative score", edit([](auto& j) { j["score"] = -5; })},
      {"a negative last score", edit([](auto& j) { j["lastScore"] = -5; })},
      {"a negative turn", edit([](auto& j) { j["turn"] = -1; })},
      {"a negative version", edit([](auto& j) { j["Version"] = -1; })},
      {"a score the next pop would overflow", edit([](auto& j) { j["score"] = 2147483000; })},
      {"a stage the next stage would overflow", edit([](auto& j) { j["stage"] = 2147483647; })},
      {"a version the next turn would overflow", edit([](auto& j) { j["Version"] = 2147483647; })},
      {"a number beyond every kind", R"({"stage":1e400})"},
      {"the 64-bit maximum", edit([](auto& j) { j["score"] = 18446744073709551615ull; })},
      {"nesting far too deep", std::string(100000, '[') + std::string(100000, ']')},
      {"a member given twice", kExampleJson.substr(0, kExampleJson.size() - 1) + R"(,"score":9})"},
  };
  const std::filesystem::path aside = SaveFile().string() + ".corrupt";
  for (const Case& c : cases) {
    // Clears the copy of the previous case, so the text read back below can only come from this
    // one.
    std::filesystem::remove(aside);
    WriteFile(SaveFile(), c.text);
    // A refused load must leave the hub on the very same data object, not on an equal copy, so the
    // pointers are compared.
    const auto before = hub.GameDataPtr();
    // A fresh capture in each pass keeps a warning from an earlier case from satisfying the check
    // for this one.
    Engine::Log::Capture capture;
    EXPECT_FALSE(Load().isValid) << c.name;
    EXPECT_EQ(hub.GameDataPtr(), before) << c.name;
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << c.name;
    EXPECT_EQ(ReadFile(aside), c.text) << c.name;
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, ".corrupt")) << c.name;
  }
}

// Reading a FIFO without a writer blocks, and /dev/zero never ends, so the loader has to judge the
// entry before reading it through; if that broke, this test would hang rather than fail. The huge
// file is the valid example followed by spaces, which JSON permits, so its size is the only reason
// to refuse it.
TEST_F(SaveLoadTest, AMatchFileThatIsNotASmallRegularFileIsRefusedAtOnceAndKeptAside) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  } cases[] = {
      {"a FIFO", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
      {"a link to an endless device", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
      {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
      {"a huge file",
       [](const std::filesystem::path& f) { WriteFile(f, kExampleJson + std::string(Engine::Files::kMaxStoredBytes, ' ')); }},
  };
  for (const auto& c : cases) {
    // What an earlier case left here may be a folder, a link or a FIFO as well as a plain file.
    std::filesystem::remove_all(SaveFile().string() + ".corrupt");
    c.make(SaveFile());
    Engine::Log::Capture capture;
    EXPECT_FALSE(Load().isValid) << c.name;
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, SaveFile().string())) << c.name;
    // symlink_status looks at the entry itself without following it, so in the link case both
    // checks are about the link and not about the device it points to.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(SaveFile().string() + ".corrupt"))) << c.name;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(SaveFile()))) << c.name;
  }
}

TEST_F(SaveLoadTest, ADeadBoardSavedByAnOlderBuildEndsItsStageWhenLoaded) {
  AddEndTurnRequests();
  // The order of the passes matters: the first leaves a match file behind, so the second shows
  // that losing the stage deletes it, not merely that none was written.
  for (const bool reachedTarget : {true, false}) {
    log->events.clear();
    // The passes share one match, so the state, board, stage and score that the first pass changed
    // are all set again.
    Data().SetGameState(GameState::Playing);
    Testing::SetBoard(Data(), {"0101010101"});  // no pair, and too many tiles for a bonus
    Data().stage = 0;
    // A score equal to the target already counts as reached, so this pass uses the lowest score
    // that clears the stage.
    Data().score = reachedTarget ? config->GetTargetPoint(0) : 0;
    EXPECT_TRUE(Process(std::make_shared<RemapDataAction>()).isValid);
    const std::vector<std::string> names = log->Names();
    // Guards the indexing below. The first five events replay score, stage, coins, powerups and
    // score description, which puts NewGameEvent at index 5 and the end of the stage right after
    // it.
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ(names[5], "NewGameEvent");
    EXPECT_EQ(names[6], "CalculateBonusScoreEvent");
    if (reachedTarget) {
      EXPECT_EQ(Data().stage, 1);
      EXPECT_TRUE(std::filesystem::exists(SaveFile()));
    } else {
      EXPECT_EQ(names.back(), "EndGameEvent");
      EXPECT_EQ(Data().GetGameState(), GameState::Ended);
      EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    }
  }
}

TEST_F(SaveLoadTest, OnlyTurnsThatChangeTheMatchRewriteTheFileAndLogTheBoard) {
  AddEndTurnRequests();
  Testing::SetBoard(Data(), {"00"});
  // Any save would replace this text, so finding it again proves that nothing was written.
  WriteFile(SaveFile(), "untouched");
  Engine::Log::Capture capture;
  // In double-tap mode the first tap on a group only highlights it, so this call completes without
  // changing the match.
  Process(std::make_shared<TapOnTileAction>(TilePos(0, 0)));
  EXPECT_EQ(ReadFile(SaveFile()), "untouched");
  EXPECT_TRUE(capture.Entries().empty());

  Process(std::make_shared<UpdateScoreCommand>(5));
  EXPECT_EQ(ReadFile(SaveFile()), [&] {
    // What was saved is the match as it stood before the hub raised the version.
    nlohmann::ordered_json json = Data().ToJson();
    // Assigning to a member that exists keeps its place in an ordered_json, so only the number
    // differs from the dump.
    json["Version"] = Data().Version() - 1;
    return json.dump();
  }());
  ASSERT_EQ(capture.Entries().size(), 1u);
  // The board log also runs before the version is raised, so this first changing turn is logged as
  // version 0.
  EXPECT_EQ(capture.Entries()[0].text.substr(0, 4), "v0 \n");
}

TEST_F(SaveLoadTest, AnEndedMatchLeavesNoFileBehind) {
  AddEndTurnRequests();
  // Writes a file first, so that its absence after the next turn means it was deleted.
  Process(std::make_shared<UpdateScoreCommand>(5));
  ASSERT_TRUE(std::filesystem::exists(SaveFile()));
  Data().SetGameState(GameState::Ended);
  Process(std::make_shared<UpdateScoreCommand>(5));
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
  // A further turn of the ended match finds nothing to delete; it must neither fail nor write the
  // file again.
  Process(std::make_shared<UpdateScoreCommand>(5));
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST_F(SaveLoadTest, AFailedWriteLeavesThePreviousFileWhole) {
  AddEndTurnRequests();
  Process(std::make_shared<UpdateScoreCommand>(5));
  const std::string saved = ReadFile(SaveFile());
  // A folder where the save writes its temporary file makes the write fail.
  const std::filesystem::path blocker = SaveFile().string() + ".tmp-" + std::to_string(::getpid());
  std::filesystem::create_directory(blocker);
  Engine::Log::Capture capture;
  // The turn stays valid although its save failed; the failure shows up only as a warning. The old
  // file survives because the new text goes to the temporary file first.
  EXPECT_TRUE(Process(std::make_shared<UpdateScoreCommand>(5)).isValid);
  EXPECT_EQ(ReadFile(SaveFile()), saved);
  EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "SaveGame.data"));
  std::filesystem::remove(blocker);
}

TEST_F(SaveLoadTest, RemapReplaysTheLoadedMatchForThePresentation) {
  // The pair leaves a move to play. On a board without one, the remap would also end the stage and
  // add events after NewGameEvent.
  Testing::SetBoard(Data(), {"00"});
  for (bool cleared : {false, true}) {
    log->events.clear();
    Data().score = 4321;
    Data().isStageClear = cleared;
    const int version = Data().Version();
    EXPECT_TRUE(Process(std::make_shared<RemapDataAction>()).isValid);
    std::vector<std::string> expected = {"UpdateScoreEvent",   "UpdateStageEvent",
                                         "UpdateCoinEvent",    "UpdatePowerupStateEvent",
                                         "UpdateScoreDescriptionEvent", "NewGameEvent"};
    if (cleared) expected.push_back("StageClearEvent");
    EXPECT_EQ(log->Names(), expected);
    const auto* score = log->Find<UpdateScoreEvent>();
    // The replay counts from 0 to the loaded score with anim off, as nothing was earned in this
    // call.
    EXPECT_EQ(score->oldScore, 0);
    EXPECT_EQ(score->newScore, 4321);
    EXPECT_FALSE(score->anim);
    if (cleared) {
      EXPECT_TRUE(log->Find<StageClearEvent>()->show);
      EXPECT_FALSE(log->Find<StageClearEvent>()->anim);
    }
    // The remap only emits events here, so it must not count as a changing turn.
    EXPECT_EQ(Data().Version(), version);
  }
}

TEST_F(SaveLoadTest, ALoadedMatchOffersAgainTheUnlockAndTheChestItsStageStillOwes) {
  // The game closed while the stage's unlock popup was open and its chest unclaimed.
  config->stageUnlockRocket = 4;
  config->levelRewardConfigs = {{4, 10, 1, 1}};
  Testing::SetBoard(Data(), {"00"});
  Data().stage = 4;
  Data().SetGameState(GameState::Playing);
  user->powerupUnlocked[PowerupType::Rocket] = false;
  EXPECT_TRUE(Process(std::make_shared<RemapDataAction>()).isValid);
  ASSERT_NE(log->Find<UnlockItemEvent>(), nullptr);
  EXPECT_EQ(log->Find<UnlockItemEvent>()->type, PowerupType::Rocket);
  EXPECT_EQ(log->Count<ShowChestEvent>(), 1);

  // Once unlocked and claimed, loading offers neither.
  log->events.clear();
  user->powerupUnlocked[PowerupType::Rocket] = true;
  user->lastReceivedRewardStage = 4;
  // The added entry gives the list a next chest, at stage 9, which a match in stage 4 has not
  // reached.
  config->levelRewardConfigs = {{4, 10, 1, 1}, {9, 10, 1, 1}};
  EXPECT_TRUE(Process(std::make_shared<RemapDataAction>()).isValid);
  EXPECT_EQ(log->Count<UnlockItemEvent>(), 0);
  EXPECT_EQ(log->Count<ShowChestEvent>(), 0);
}

// Only a match with a gift on offer stores the member, so every other match file reads as before
// in older builds, and their files (which lack it) read as no gift on offer.
TEST_F(SaveLoadTest, AGiftOnOfferIsStoredOnlyWhileItIsAndOfferedAgainWhenLoaded) {
  FillExample(Data());
  EXPECT_FALSE(Data().ToJson().contains("isRandomGiftOnOffer"));
  EXPECT_FALSE(MainGameData::FromJson(nlohmann::json::parse(kExampleJson))->isRandomGiftOnOffer);
  Data().isRandomGiftOnOffer = true;
  const std::string text = Data().ToCompactJsonText();
  // The optional member has a fixed place between isShowRandomGift and turn, so the search
  // includes its neighbours.
  EXPECT_NE(text.find(R"("isShowRandomGift":false,"isRandomGiftOnOffer":true,"turn")"), std::string::npos) << text;
  EXPECT_TRUE(MainGameData::FromJson(nlohmann::json::parse(text))->isRandomGiftOnOffer);
  nlohmann::json wrongKind = nlohmann::json::parse(text);
  // The number 1 is not taken for true: the member must be a JSON boolean, or FromJson throws.
  wrongKind["isRandomGiftOnOffer"] = 1;
  EXPECT_THROW(MainGameData::FromJson(wrongKind), std::runtime_error);

  Data().SetGameState(GameState::Playing);
  for (const bool onOffer : {true, false}) {
    log->events.clear();
    Data().isRandomGiftOnOffer = onOffer;
    EXPECT_TRUE(Process(std::make_shared<RemapDataAction>()).isValid);
    EXPECT_EQ(log->Count<ShowRandomGiftEvent>(), onOffer ? 1 : 0) << onOffer;
  }
}

TEST_F(SaveLoadTest, TheBoardLogRunsFromTheTopRowDown) {
  Testing::SetBoard(Data(), {"0123401234"});
  // Column 5 of the string holds a 0, so the hole turns that place in the bottom line into an
  // underscore and shows that columns run from left to right.
  Data().tiles[5][0] = nullptr;
  Data().SetVersion(5);
  std::string expected = "v5 \n";
  // Rows 9 down to 1 are empty and give nine blank lines; row 0 comes last, as the bottom of the
  // board.
  for (int row = 0; row < 9; ++row) expected += "_ _ _ _ _ _ _ _ _ _ \n";
  expected += "0 1 2 3 4 _ 1 2 3 4 \n";
  // Only the board log is enqueued, so exactly one entry is expected. It carries version 5 because
  // it runs before the hub raises the version to 6.
  hub.EnqueueEndTurn(std::make_shared<LogBoardAction>());
  Engine::Log::Capture capture;
  Process(std::make_shared<UpdateScoreCommand>(0));
  ASSERT_EQ(capture.Entries().size(), 1u);
  EXPECT_EQ(capture.Entries()[0].level, Engine::LogLevel::Line);
  EXPECT_EQ(capture.Entries()[0].text, expected);
}

}  // namespace
}  // namespace Tundrel
