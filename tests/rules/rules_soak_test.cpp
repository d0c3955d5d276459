#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/locator.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "rules/board_rules.h"
#include "rules/events.h"
#include "rules/game_utils.h"
#include "rules/gift_checks.h"
#include "rules/match_rules.h"
#include "rules/new_game.h"
#include "rules/powerup_rules.h"
#include "rules/rules_context.h"
#include "rules/save_load.h"
#include "rules/stage_rules.h"
#include "rules/tap_rules.h"
#include "rules_fixture.h"

// Plays thousands of random matches through the real hub and rule handlers, the way the game
// screen drives them, and checks the match after every Process call.
namespace Tundrel {
namespace {

constexpr int kMatches = 2000;
constexpr std::uint64_t kSeed = 0x7e57ab1e;
constexpr const char* kSaveFileName = "SaveGame.data";

using Colours = std::array<int, MainGameData::kTileTypeCount>;

Colours CountColours(const MainGameData& data) {
  Colours counts{};
  for (const auto& column : data.tiles) {
    for (const TilePtr& tile : column) {
      if (tile != nullptr) ++counts[static_cast<std::size_t>(tile->typeId)];
    }
  }
  return counts;
}

// The match file the game should have written for this match, built by hand from the fields: an
// independent check of the saved text that costs far less than the JSON library in a debug build.
class ExpectedFile {
 public:
  // giftShown and giftOnOffer stand in for the data's isShowRandomGift and isRandomGiftOnOffer
  // when given.
  std::string Text(const MainGameData& data, int version, std::optional<bool> giftShown = std::nullopt,
                   std::optional<bool> giftOnOffer = std::nullopt) {
    _text.clear();
    Add("{\"stage\":").Add(data.stage).Add(",\"score\":").Add(data.score).Add(",\"lastScore\":").Add(data.lastScore);
    Add(",\"isStageClear\":").Add(data.isStageClear ? "true" : "false");
    Add(",\"isShowRandomGift\":").Add(giftShown.value_or(data.isShowRandomGift) ? "true" : "false");
    if (giftOnOffer.value_or(data.isRandomGiftOnOffer)) Add(",\"isRandomGiftOnOffer\":true");
    Add(",\"turn\":").Add(data.turn).Add(",\"tiles\":[");
    for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
      Add(col == 0 ? "[" : ",[");
      for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
        if (row > 0) Add(",");
        const TilePtr& tile = data.tiles[col][row];
        if (tile == nullptr) {
          Add("null");
          continue;
        }
        Add("{\"id\":").Add(tile->id).Add(",\"typeId\":").Add(tile->typeId);
        Add(",\"pos\":{\"col\":").Add(tile->pos.col).Add(",\"row\":").Add(tile->pos.row).Add("}}");
      }
      Add("]");
    }
    Add("],\"sprIndice\":{");
    for (bool first = true; const auto& [typeId, picture] : data.sprIndice) {
      Add(std::exchange(first, false) ? "\"" : ",\"").Add(typeId).Add("\":").Add(picture);
    }
    Add("},\"Version\":").Add(version).Add(",\"GameState\":").Add(static_cast<int>(data.GetGameState())).Add("}");
    return _text;
  }

 private:
  ExpectedFile& Add(const char* text) {
    _text += text;
    return *this;
  }
  ExpectedFile& Add(int number) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    _text.append(digits, end);
    return *this;
  }

  std::string _text;
};

bool Chance(int percent) { return Engine::Random::Range(0, 100) < percent; }

// The match files live in memory when the machine offers it, so the soak measures the rules
// rather than the disk.
std::filesystem::path SoakFolder() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// One game screen: a hub over the match, every rule handler, a recorder for every event and the
// three end-turn requests, in the screen's order.
struct Screen {
  Screen() {
    hub.SetControllerData(log);
    log->SetGameData(hub.GameDataPtr());
    RegisterMatchRules(hub);
    Testing::RegisterEventRecorders(hub);
    EnqueueMatchEndTurnRequests(hub, SerializerSettings{}, kSaveFileName);
  }

  std::shared_ptr<Testing::EventLog> log = std::make_shared<Testing::EventLog>();
  GameCore::GameHub<MainGameData> hub;
};

// How a call is expected to change the match, for the checks that follow it.
enum class CallKind { Play, NewMatch, CustomMatch, Load, Remap };

class Soak {
 public:
  explicit Soak(std::filesystem::path saveFile) : _saveFile(std::move(saveFile)) {}

  void PlayMatch(int number);

  int calls = 0;
  int pops = 0;
  int powerups = 0;
  int stagesCleared = 0;
  int losses = 0;
  int continues = 0;
  int reloads = 0;
  int unlocks = 0;

 private:
  MainGameData& Data() { return _screen->hub.GameData(); }
  void StartMatch();
  void Reload();
  // Long matches use more powerups, so their boards empty and stages end within the turn cap.
  void PlayTurn(bool longMatch);
  void TapTurn();
  void PowerupTurn();
  void ContinueLostStage();
  TilePos RandomCell() const;
  TilePos RandomTile();
  // Processes one request and checks the invariants; changedColour is the colour a change-colour
  // command paints over.
  GameCore::Result Run(std::shared_ptr<GameCore::IRequest> request, CallKind kind = CallKind::Play,
                       std::optional<int> changedColour = std::nullopt);
  void CheckFile(const GameCore::Result& result, bool changed, const std::optional<std::string>& fileBefore,
                 CallKind kind);
  void ActLikeThePopups();

  std::filesystem::path _saveFile;
  std::unique_ptr<Screen> _screen;
  MatchRecordPtr _customRecord;
  int _savesChecked = 0;
  ExpectedFile _expectedFile;
  // The match file as the last check read it; only the hub writes it between checks.
  std::optional<std::string> _file;
};

void Soak::PlayMatch(int number) {
  // The main menu reads the profile afresh before every match; now and then a new player starts.
  GameCore::Locator<UserData>::Set(Chance(15) ? std::make_shared<UserData>() : UserData::LoadOrCreate());
  Profile().isSingleTap = Chance(50);
  StartMatch();
  // Most matches are short; every tenth plays long enough to finish stages and lose.
  const bool longMatch = number % 10 == 0;
  const int turns = longMatch ? 60 : 3;
  for (int turn = 0; turn < turns; ++turn) {
    if (Data().GetGameState() == GameState::Ended) {
      if (!Chance(60)) return;
      ContinueLostStage();
      continue;
    }
    PlayTurn(longMatch);
  }
}

void Soak::StartMatch() {
  _screen = std::make_unique<Screen>();
  const bool fileExists = std::filesystem::exists(_saveFile);
  if (fileExists && Chance(12)) {
    Reload();
    return;
  }
  UserData& user = Profile();
  if (!user.matchRecords.empty() && Chance(20)) {
    _customRecord = user.matchRecords[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(user.matchRecords.size())))];
    Run(std::make_shared<NewCustomGameAction>(_customRecord), CallKind::CustomMatch);
    return;
  }
  Run(std::make_shared<NewGameAction>(), CallKind::NewMatch);
}

void Soak::Reload() {
  ++reloads;
  _screen = std::make_unique<Screen>();
  const auto result = Run(std::make_shared<LoadGameAction>(SerializerSettings{}, kSaveFileName), CallKind::Load);
  ASSERT_TRUE(result.isValid) << "a match file written by the game always loads";
  Run(std::make_shared<RemapDataAction>(), CallKind::Remap);
}

void Soak::PlayTurn(bool longMatch) {
  const int roll = Engine::Random::Range(0, 100);
  if (roll < 1 && std::filesystem::exists(_saveFile)) {
    Reload();
  } else if (roll < 3) {
    Profile().isSingleTap = !Profile().isSingleTap;
  } else if (roll < (longMatch ? 30 : 15)) {
    PowerupTurn();
  } else {
    TapTurn();
  }
}

void Soak::TapTurn() {
  const TilePos pos = Chance(10) ? RandomCell() : RandomTile();
  Run(std::make_shared<TapOnTileAction>(pos));
  // In double-tap mode a highlighted group is usually confirmed by a tap on any of its tiles.
  if (Data().selectingTiles && Chance(75)) {
    const TileList& group = *Data().selectingTiles;
    const TilePtr& second = group[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(group.size())))];
    Run(std::make_shared<TapOnTileAction>(second->pos));
  }
}

void Soak::PowerupTurn() {
  ++powerups;
  // Choosing a powerup first clears any highlight with a tap off the board.
  Run(std::make_shared<TapOnTileAction>(TilePos(-1, -1)));
  UserData& user = Profile();
  const PowerupType type = static_cast<PowerupType>(Engine::Random::Range(1, 5));
  if (user.powerupQuantities[type] <= 0) user.powerupQuantities[type] = 3;
  const TilePos pos = Chance(15) ? RandomCell() : RandomTile();
  switch (type) {
    case PowerupType::ChangeColor: {
      const TilePtr tile = Data().TileAt(pos);
      const int newTypeId = Engine::Random::Range(0, MainGameData::kTileTypeCount);
      Run(std::make_shared<ChangeColorPowerupCommand>(pos, newTypeId), CallKind::Play,
          tile ? std::optional<int>(tile->typeId) : std::nullopt);
      break;
    }
    case PowerupType::Shuffle: Run(std::make_shared<ShuffleBoardPowerupCommand>(pos)); break;
    case PowerupType::Rocket: Run(std::make_shared<RocketPowerupCommand>(pos)); break;
    default: Run(std::make_shared<BombPowerupCommand>(pos)); break;
  }
}

void Soak::ContinueLostStage() {
  ++continues;
  // The lose popup's continue puts the score back to where the stage began, then replays it.
  Data().score = Data().lastScore;
  _screen->hub.AddEvent(std::make_shared<UpdateScoreEvent>(0, Data().score, false));
  Run(std::make_shared<NewStateCommand>(false));
}

// The row is drawn before the column, in statements of their own so every compiler plays the same soak.
TilePos Soak::RandomCell() const {
  const int row = Engine::Random::Range(-1, 11);
  const int col = Engine::Random::Range(-1, 11);
  return TilePos(col, row);
}

TilePos Soak::RandomTile() {
  std::vector<TilePos> occupied;
  for (int col = 0; col < MainGameData::kBoardWidth; ++col) {
    for (int row = 0; row < MainGameData::kBoardHeight; ++row) {
      if (Data().tiles[col][row] != nullptr) occupied.emplace_back(col, row);
    }
  }
  if (occupied.empty()) return RandomCell();
  return occupied[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(occupied.size())))];
}

void Soak::ActLikeThePopups() {
  UserData& user = Profile();
  const Testing::EventLog& log = *_screen->log;
  // Closing the unlock popup stores the unlock; claiming the chest moves the reward on.
  if (const auto* unlock = log.Find<UnlockItemEvent>(); unlock && Chance(70)) {
    ++unlocks;
    user.powerupUnlocked[unlock->type] = true;
  }
  if (log.Find<ShowChestEvent>() && Chance(70)) user.lastReceivedRewardStage = Data().stage;
}

GameCore::Result Soak::Run(std::shared_ptr<GameCore::IRequest> request, CallKind kind, std::optional<int> changedColour) {
  ++calls;
  Testing::EventLog& log = *_screen->log;
  const Colours coloursBefore = CountColours(Data());
  const int scoreBefore = Data().score;
  const int versionBefore = Data().Version();
  const std::optional<std::string> fileBefore = std::move(_file);
  log.events.clear();

  const GameCore::Result result = _screen->hub.Process(request);
  const MainGameData& data = Data();
  EXPECT_TRUE(Testing::BoardIsConsistent(data));

  Colours left{};
  int expectedScore = scoreBefore;
  bool popped = false;
  for (int i = 0; const auto* destroyed = log.Find<DestroyTilesEvent>(i); ++i) {
    ++pops;
    popped = true;
    expectedScore += GameUtils::CalculateScore(static_cast<int>(destroyed->tiles.size()));
    for (const TilePtr& tile : destroyed->tiles) ++left[static_cast<std::size_t>(tile->typeId)];
  }
  for (int i = 0; const auto* rocket = log.Find<RocketPowerupEvent>(i); ++i) {
    expectedScore += 20;
    for (const TilePtr& tile : rocket->tiles) ++left[static_cast<std::size_t>(tile->typeId)];
  }
  for (int i = 0; const auto* bomb = log.Find<BombPowerupEvent>(i); ++i) {
    expectedScore += 20;
    for (const TilePtr& tile : bomb->tiles) ++left[static_cast<std::size_t>(tile->typeId)];
  }
  for (int i = 0; const auto* bonus = log.Find<CalculateBonusScoreEvent>(i); ++i) {
    expectedScore += CalculateBonusScoreCommandExecutor::BonusFor(static_cast<int>(bonus->remainTiles.size()));
  }
  const bool lost = log.Find<EndGameEvent>() != nullptr;
  losses += lost;
  stagesCleared += log.Count<CalculateBonusScoreEvent>() - lost;

  const Colours coloursAfter = CountColours(data);
  const bool newBoard = log.Find<NewGameEvent>() != nullptr && kind != CallKind::Remap;
  if (newBoard) {
    EXPECT_EQ(coloursAfter, (Colours{20, 20, 20, 20, 20})) << "a new board is balanced";
  } else if (kind == CallKind::Play) {
    Colours expected = coloursBefore;
    for (std::size_t c = 0; c < expected.size(); ++c) expected[c] -= left[c];
    if (const auto* changed = log.Find<ChangeColorPowerupEvent>()) {
      --expected[static_cast<std::size_t>(changedColour.value())];
      ++expected[static_cast<std::size_t>(changed->tile->typeId)];
    }
    EXPECT_EQ(coloursAfter, expected);
  }

  bool changed = false;
  switch (kind) {
    case CallKind::Play:
      EXPECT_EQ(data.score, expectedScore);
      changed = request->ModifyData() || popped;
      EXPECT_EQ(data.Version(), versionBefore + (changed ? 1 : 0));
      break;
    case CallKind::NewMatch:
    case CallKind::CustomMatch:
      changed = true;
      EXPECT_EQ(data.score, kind == CallKind::NewMatch ? 0 : _customRecord->score);
      EXPECT_EQ(data.stage, kind == CallKind::NewMatch ? 0 : _customRecord->stage);
      EXPECT_EQ(data.Version(), 1);
      EXPECT_EQ(Profile().PlayingMatchRecord()->score, data.score);
      break;
    case CallKind::Load:
    case CallKind::Remap:
      EXPECT_EQ(data.Version(), kind == CallKind::Remap ? versionBefore : data.Version());
      break;
  }
  EXPECT_EQ(_screen->hub.DataChanged(), changed);
  CheckFile(result, changed, fileBefore, kind);
  ActLikeThePopups();
  return result;
}

void Soak::CheckFile(const GameCore::Result& result, bool changed, const std::optional<std::string>& fileBefore,
                     CallKind kind) {
  const MainGameData& data = Data();
  _file = Engine::Files::ReadAll(_saveFile);
  const std::optional<std::string>& file = _file;
  if (data.GetGameState() == GameState::Ended) {
    EXPECT_FALSE(file) << "an ended match leaves no file";
    return;
  }
  if (kind == CallKind::Load) {
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, *fileBefore) << "loading does not write";
    // The gift roll at the end of the loading call may have marked the gift in memory only.
    const bool giftShownOnDisk = file->find("\"isShowRandomGift\":true") != std::string::npos;
    const bool giftOnOfferOnDisk = file->find("\"isRandomGiftOnOffer\":true") != std::string::npos;
    EXPECT_EQ(*file, _expectedFile.Text(data, data.Version(), giftShownOnDisk, giftOnOfferOnDisk));
    return;
  }
  if (result.isValid && changed) {
    ASSERT_TRUE(file);
    // Saved at the end of the turn, before the hub raised the version.
    EXPECT_EQ(*file, _expectedFile.Text(data, data.Version() - 1));
    // Reading the file back gives the same match (the reloads read it back through the hub).
    if (++_savesChecked % 16 == 0) {
      EXPECT_EQ(MainGameData::FromJson(nlohmann::json::parse(*file))->ToCompactJsonText(), *file);
    }
    return;
  }
  EXPECT_EQ(file, fileBefore) << "a call that was refused or changed nothing leaves the file alone";
}

TEST(RulesSoak, RandomMatchesKeepEveryInvariant) {
  Engine::Random::Seed(kSeed);
  Testing::TempDataDir dataDir(SoakFolder());
  auto config = Testing::MakeTestConfig();
  config->targetPoints = {3000, 8000, 14000};
  config->repeatedTargetPoints = 6000;
  config->stageUnlockChangeColor = 1;
  config->stageUnlockShuffle = 2;
  config->stageUnlockRocket = 3;
  config->stageUnlockBomb = 4;
  config->levelRewardConfigs = {{2, 50, 1, 1}};
  config->repeatedLevelReward = 2;
  config->randomRewardConfig.stageUnlock = 1;
  config->randomRewardConfig.requireEndTurn = 3;
  GameCore::Locator<LevelConfig>::Set(config);
  // Every changing turn logs the board; the soak does not need ten thousand boards on stderr.
  Engine::Log::SetStderr(false);

  Soak soak(dataDir.Path() / kSaveFileName);
  for (int match = 0; match < kMatches && !::testing::Test::HasFailure(); ++match) soak.PlayMatch(match);

  Engine::Log::SetStderr(true);
  GameCore::Locator<UserData>::Set(nullptr);
  GameCore::Locator<LevelConfig>::Set(nullptr);
  // The random play must have reached every path the invariants are about.
  EXPECT_GT(soak.pops, 3 * kMatches);
  EXPECT_GT(soak.powerups, kMatches);
  EXPECT_GT(soak.stagesCleared, 100);
  EXPECT_GT(soak.losses, 25);
  EXPECT_GT(soak.continues, 15);
  EXPECT_GT(soak.reloads, 300);
  EXPECT_GT(soak.unlocks, 50);
  std::printf("soak: %d matches, %d calls, %d pops, %d powerups, %d stages cleared, %d losses, %d continues, "
              "%d reloads, %d unlocks\n",
              kMatches, soak.calls, soak.pops, soak.powerups, soak.stagesCleared, soak.losses, soak.continues,
              soak.reloads, soak.unlocks);
}

}  // namespace
}  // namespace Tundrel
