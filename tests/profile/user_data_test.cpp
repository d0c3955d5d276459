/*
 * Exercises saving and loading of the player's profile through real settings files in a temporary
 * folder. A profile is written as JSON text, stored as one string under a settings key, and read
 * back through the same or a fresh settings object. Loading always yields a usable profile: what
 * cannot be read falls back to defaults, a warning names it, and the original text is copied to a
 * file beside the settings. The tests follow that path from a first run through full round trips
 * to damaged, oversized and implausible input. The device clock is stopped throughout, so defaults
 * that depend on the time of loading can be compared exactly.
 */
#include "profile/user_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine_base/aside_names.h"
#include "profile/user_data_json.h"

namespace {

using Engine::Files;
using Engine::Log;
using Engine::LogLevel;
using Engine::Settings;
using Tundrel::MatchRecord;
using Tundrel::MatchRecordPtr;
using Tundrel::PowerupType;
using Tundrel::UserData;

// 2023-11-14 22:13:20 UTC, in seconds since 1970. Tests build their time limits from it, so it has
// to lie well after 2000 for an hour or so earlier to count as plausible.
constexpr std::int64_t kNow = 1'700'000'000;

// Stored settings in a fresh folder, with the device clock stopped at kNow.
class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in the caller's buffer, so the path has to be a writable string
    // rather than a literal. The folder's final name can be read from it only after the call.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tundrel-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _dir = pattern;
    Engine::Clock::Device().Freeze(kNow);
  }
  // The device clock outlives the fixture, so it is released here; otherwise the stopped time
  // would leak into whichever test runs next in the process.
  void TearDown() override {
    Engine::Clock::Device().Reset();
    std::filesystem::remove_all(_dir);
  }

  std::filesystem::path SettingsFile() const { return _dir / "settings.json"; }
  // The first name tried for the copy of an unreadable profile. Tests that load several damaged
  // texts remove it between rounds, so that each copy lands under this name.
  std::filesystem::path CorruptFile() const { return _dir / UserData::kCorruptFileName; }

  // The profile loaded from settings whose stored profile text is `stored`.
  std::shared_ptr<UserData> LoadFrom(const std::string& stored) {
    // The text is set on a settings object that is not saved here, so the profile is read from
    // memory and the file need not exist. The object ends with the call, while the returned
    // profile lives on.
    Settings settings(SettingsFile());
    settings.SetString(UserData::kSavedKey, stored);
    return UserData::LoadOrCreate(settings);
  }

  std::filesystem::path _dir;
};

// Returns a shared pointer because the profile's list holds its records that way, which lets tests
// compare records by identity as well as by value.
MatchRecordPtr Record(int stage, int score, bool isPlaying) {
  auto record = std::make_shared<MatchRecord>();
  record->stage = stage;
  record->score = score;
  record->isPlaying = isPlaying;
  return record;
}

// A profile with every field away from its default.
UserData Played() {
  UserData user;
  user.receiveWelcomeGift = true;
  user.coin = 125;
  user.highscore = 48'210;
  user.enableSound = false;
  user.enableMusic = false;
  user.isSingleTap = true;
  user.totalPlayedStage = 31;
  user.currentRandomStep = 4;
  user.lastReceivedRewardStage = 7;
  user.maxStage = 12;
  user.unlockedRandomGift = true;
  user.useFreeContinue = true;
  user.lastSpinTime = 5'000'000'001;  // beyond 32 bits
  user.firstLaunchTime = 1'600'000'000;
  // This is 2 to the power 32: cut to 32 bits it would become 0, the value that means "never", so
  // a narrowing mistake would show up here.
  user.lastWatchAdsShop = 4'294'967'296;
  // The records differ in every member and are not sorted by stage from low to high, so a swapped
  // order or mixed-up members would be noticed.
  user.matchRecords = {Record(12, 48'210, false), Record(3, 5'100, true)};
  // ChangeColor is 0 on purpose: the default is 3, so a stored zero must come back as zero and not
  // be taken for a missing entry.
  user.powerupQuantities = {{PowerupType::ChangeColor, 0},
                            {PowerupType::Shuffle, 1},
                            {PowerupType::Rocket, 12},
                            {PowerupType::Bomb, 7}};
  user.powerupUnlocked = {{PowerupType::ChangeColor, true},
                          {PowerupType::Shuffle, true},
                          {PowerupType::Rocket, false},
                          {PowerupType::Bomb, true}};
  return user;
}

// Compares the members one by one, so a failure names the member that differs. A new profile field
// has to be added here and in Played(), or the round-trip tests will not cover it.
void ExpectSameProfile(const UserData& actual, const UserData& expected) {
  EXPECT_EQ(actual.receiveWelcomeGift, expected.receiveWelcomeGift);
  EXPECT_EQ(actual.coin, expected.coin);
  EXPECT_EQ(actual.highscore, expected.highscore);
  EXPECT_EQ(actual.enableSound, expected.enableSound);
  EXPECT_EQ(actual.enableMusic, expected.enableMusic);
  EXPECT_EQ(actual.isSingleTap, expected.isSingleTap);
  EXPECT_EQ(actual.totalPlayedStage, expected.totalPlayedStage);
  EXPECT_EQ(actual.currentRandomStep, expected.currentRandomStep);
  EXPECT_EQ(actual.lastReceivedRewardStage, expected.lastReceivedRewardStage);
  EXPECT_EQ(actual.maxStage, expected.maxStage);
  EXPECT_EQ(actual.unlockedRandomGift, expected.unlockedRandomGift);
  EXPECT_EQ(actual.useFreeContinue, expected.useFreeContinue);
  EXPECT_EQ(actual.lastSpinTime, expected.lastSpinTime);
  EXPECT_EQ(actual.firstLaunchTime, expected.firstLaunchTime);
  EXPECT_EQ(actual.lastWatchAdsShop, expected.lastWatchAdsShop);
  // A fatal check, as the loop indexes both lists. It leaves only this helper: with different
  // sizes the records and powerup maps go uncompared, but the calling test continues.
  ASSERT_EQ(actual.matchRecords.size(), expected.matchRecords.size());
  for (std::size_t i = 0; i < actual.matchRecords.size(); ++i) {
    // The lists hold pointers, so comparing them directly would compare addresses, and a loaded
    // record never shares its address with the expected one. The index is printed with a failure.
    EXPECT_EQ(actual.matchRecords[i]->stage, expected.matchRecords[i]->stage) << i;
    EXPECT_EQ(actual.matchRecords[i]->score, expected.matchRecords[i]->score) << i;
    EXPECT_EQ(actual.matchRecords[i]->isPlaying, expected.matchRecords[i]->isPlaying) << i;
  }
  EXPECT_EQ(actual.powerupQuantities, expected.powerupQuantities);
  EXPECT_EQ(actual.powerupUnlocked, expected.powerupUnlocked);
}

TEST_F(Profile, FirstRunGivesTheDefaultsAndStoresNothing) {
  Settings settings(SettingsFile());
  const auto user = UserData::LoadOrCreate(settings);
  EXPECT_EQ(user->coin, 0);
  EXPECT_EQ(user->highscore, 0);
  EXPECT_TRUE(user->enableSound);
  EXPECT_TRUE(user->enableMusic);
  EXPECT_FALSE(user->isSingleTap);
  EXPECT_FALSE(user->receiveWelcomeGift);
  EXPECT_EQ(user->firstLaunchTime, kNow);
  EXPECT_TRUE(user->matchRecords.empty());
  EXPECT_EQ(user->PlayingMatchRecord(), nullptr);
  const std::map<PowerupType, int> threeEach = {{PowerupType::ChangeColor, 3},
                                                {PowerupType::Shuffle, 3},
                                                {PowerupType::Rocket, 3},
                                                {PowerupType::Bomb, 3}};
  EXPECT_EQ(user->powerupQuantities, threeEach);
  // The loop alone would also pass on an empty map, so the size check after it is what proves that
  // all four powerups have an entry.
  for (const auto& [type, unlocked] : user->powerupUnlocked) EXPECT_FALSE(unlocked);
  EXPECT_EQ(user->powerupUnlocked.size(), 4u);

  // Loading alone must not write: until something calls Save, neither the key nor the settings
  // file exists.
  EXPECT_FALSE(settings.HasKey(UserData::kSavedKey));
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
}

TEST_F(Profile, StoredFormIsCompactJsonInFieldOrderInTheProcessSettings) {
  // Save() and LoadOrCreate() without an argument use the settings of the process, so the data
  // folder is pointed at this test's folder before either is called.
  Files::SetDataDir(_dir);
  Settings::ResetStored();
  ASSERT_TRUE(Played().Save());

  // Compared as text, not as parsed JSON, so a change in member order, spacing or a powerup's name
  // fails here. Such a change would alter the form in which profiles are already stored.
  const std::string golden =
      R"({"receiveWelcomeGift":true,"coin":125,"highscore":48210,"enableSound":false,)"
      R"("enableMusic":false,"isSingleTap":true,"totalPlayedStage":31,"currentRandomStep":4,)"
      R"("lastReceivedRewardStage":7,"maxStage":12,"unlockedRandomGift":true,)"
      R"("useFreeContinue":true,"lastSpinTime":5000000001,"firstLaunchTime":1600000000,)"
      R"("lastWatchAdsShop":4294967296,"matchRecords":[{"stage":12,"score":48210,)"
      R"("isPlaying":false},{"stage":3,"score":5100,"isPlaying":true}],)"
      R"("powerupQuantities":{"ChangeColor":0,"Shuffle":1,"Rocket":12,"Bomb":7},)"
      R"("powerupUnlocked":{"ChangeColor":true,"Shuffle":true,"Rocket":false,"Bomb":true}})";
  // The profile is a string inside the settings JSON, with its quotes escaped on disk. Parsing the
  // outer file removes that escaping, so the inner text can be compared as written.
  const auto onDisk = nlohmann::json::parse(Files::ReadAll(SettingsFile()).value());
  // The key is spelled out instead of taken from the constant, so that renaming the constant's
  // value, which would orphan stored profiles, makes the test fail.
  EXPECT_EQ(onDisk.at("TD_UserData").get<std::string>(), golden);

  // The same process reads it back through its stored settings.
  Settings::ResetStored();
  ExpectSameProfile(*UserData::LoadOrCreate(), Played());
  Settings::ResetStored();
}

TEST_F(Profile, SaveAndLoadGiveBackEveryField) {
  {
    // The inner block ends this settings object before the file is opened again, so the second one
    // can get the profile only from disk.
    Settings settings(SettingsFile());
    ASSERT_TRUE(Played().Save(settings));
  }
  Log::Capture capture;
  // A clock past 2106, for which every time of the played profile is a plausible moment.
  Engine::Clock::Device().Freeze(5'000'000'000);
  // Against this clock the played lastSpinTime, 5,000,000,001, lies just one second ahead, well
  // inside the year that is allowed, so no warning about times is due.
  Settings reopened(SettingsFile());
  const auto loaded = UserData::LoadOrCreate(reopened);
  ExpectSameProfile(*loaded, Played());
  // A complete, undamaged profile loads without a single log entry, so every warning in the other
  // tests stems from the text they store.
  EXPECT_TRUE(capture.Entries().empty());
  EXPECT_FALSE(std::filesystem::exists(CorruptFile()));
}

TEST_F(Profile, MissingMembersAndMapEntriesKeepTheirDefaultsAndUnknownOnesAreDropped) {
  Log::Capture capture;
  // Mixes the three cases in one text: members left out, names that are not known at the top level
  // and inside a map, and a record without all its members.
  const std::string stored =
      R"({"coin":40,"powerupQuantities":{"Bomb":7,"None":9,"Laser":2},"extra":[1],)"
      R"("matchRecords":[{"stage":1,"score":10},{"stage":4,"score":900,"isPlaying":true}]})";
  const auto user = LoadFrom(stored);
  EXPECT_EQ(user->coin, 40);
  EXPECT_EQ(user->firstLaunchTime, kNow);  // the time of loading
  EXPECT_TRUE(user->enableSound);
  // Only Bomb takes its stored value, 7. The three powerups left out stay at 3, and "None" and
  // "Laser" gain no entry although they came with numbers.
  const std::map<PowerupType, int> expected = {{PowerupType::ChangeColor, 3},
                                               {PowerupType::Shuffle, 3},
                                               {PowerupType::Rocket, 3},
                                               {PowerupType::Bomb, 7}};
  EXPECT_EQ(user->powerupQuantities, expected);
  // The whole powerupUnlocked map is absent from the text, yet it still has an entry for each
  // powerup.
  EXPECT_EQ(user->powerupUnlocked.size(), 4u);
  // Records come in the stored order, each missing member at its default.
  ASSERT_EQ(user->matchRecords.size(), 2u);
  EXPECT_EQ(user->matchRecords[0]->score, 10);
  EXPECT_FALSE(user->matchRecords[0]->isPlaying);
  EXPECT_EQ(user->matchRecords[1]->stage, 4);
  // A name may be a damaged one, and a missing member may be one that was damaged: each is
  // named, and the original text is kept.
  for (const char* member : {"\"extra\" is not known", "\"powerupQuantities.Laser\" is not known",
                             "\"powerupQuantities.None\"", "\"highscore\" is missing",
                             "\"powerupQuantities.Rocket\" is missing", "\"matchRecords[0].isPlaying\" is missing"}) {
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, member)) << member;
  }
  // The copy is the complete text, including the parts that loaded well, so nothing the next save
  // drops is lost.
  EXPECT_EQ(Files::ReadAll(CorruptFile()), stored);
}

TEST_F(Profile, AProfileNestedFarTooDeepIsKeptAsideWithAShortWarning) {
  // Balanced brackets, so the depth is the only thing wrong with the text. Reading it with one
  // nested call per level could use up the stack, which is why depth has to be limited.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The nesting is tried inside a member and as the whole text; both give a default profile.
  for (const std::string& stored : {R"({"coin":)" + deep + "}", deep}) {
    std::filesystem::remove(CorruptFile());
    Log::Capture capture;
    const auto user = LoadFrom(stored);
    EXPECT_EQ(user->coin, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "nests deeper"));
    // The stored text is over 200,000 characters long, so a warning under 600 cannot be quoting it
    // in full.
    for (const Engine::LogEntry& entry : capture.Entries()) EXPECT_LT(entry.text.size(), 600u);
    EXPECT_EQ(Files::ReadAll(CorruptFile()), stored);
  }
}

TEST_F(Profile, AStoredProfileThatIsNotTextIsKeptAsideNotOverwritten) {
  // The settings file itself is valid JSON here; only the value under the profile's key has the
  // wrong kind, a number where a string belongs.
  ASSERT_TRUE(Files::WriteAtomic(SettingsFile(), R"({"TD_UserData":5})"));
  Settings settings(SettingsFile());
  Log::Capture capture;
  const auto user = UserData::LoadOrCreate(settings);
  EXPECT_EQ(user->coin, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "TD_UserData"));
  // There is no stored string to copy, so what is kept is the value's JSON form, the single
  // character 5.
  EXPECT_EQ(Files::ReadAll(CorruptFile()), "5");
}

// The names are taken by symbolic links to "taken", which does not exist. A check that follows
// links would call such a name free, so this also covers names that are occupied without leading
// to a file.
TEST_F(Profile, WhenTheOriginalCannotBeKeptAsideTheProfileIsNotSavedOverIt) {
  // Every name the original could be kept under is taken.
  TakeEveryAsideName(_dir / UserData::kSavedKey,
                     [](const std::filesystem::path& name) { std::filesystem::create_symlink("taken", name); });
  Settings settings(SettingsFile());
  // The text breaks off after a key, as a half-written profile would, and so cannot be parsed.
  settings.SetString(UserData::kSavedKey, R"({"coin":125,"highscore")");
  // Puts the damaged text on disk, so that the refused save below can be checked against the file
  // and not just against memory.
  ASSERT_TRUE(settings.Save());
  Log::Capture capture;
  const auto user = UserData::LoadOrCreate(settings);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not saved over it"));
  // Gives the new profile a value of its own, so a save that went through by mistake would differ
  // from the original.
  user->coin = 10;
  EXPECT_FALSE(user->Save(settings));
  // A fresh settings object reads the file again, which shows that the refused save left the
  // original on disk.
  Settings reread(SettingsFile());
  EXPECT_EQ(reread.GetString(UserData::kSavedKey), R"({"coin":125,"highscore")");

  // Once a name is free, the next save keeps the original there first.
  std::filesystem::remove(CorruptFile());
  // The refusal is not final: the same profile object tries again to keep the original and, once
  // that works, saves itself.
  EXPECT_TRUE(user->Save(settings));
  EXPECT_EQ(Files::ReadAll(CorruptFile()), R"({"coin":125,"highscore")");
  // 10 is the value set above; 125 would mean the damaged text was still stored, and 0 that the
  // new profile had not been written.
  EXPECT_EQ(UserData::LoadOrCreate(settings)->coin, 10);
}

TEST_F(Profile, UnreadableProfileIsKeptAsideAndANewOneUsed) {
  // The first text is cut off. The other three are valid JSON but not objects, so parsing succeeds
  // and the kind of the outermost value has to be checked too.
  const char* texts[] = {R"({"coin":125,"highscore")", "[1,2]", "42", R"("text")"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    std::filesystem::remove(CorruptFile());
    Log::Capture capture;
    // From the second round on, the file holds the profile saved by the round before; SetString
    // replaces it before anything is loaded.
    Settings settings(SettingsFile());
    settings.SetString(UserData::kSavedKey, text);
    const auto user = UserData::LoadOrCreate(settings);
    EXPECT_EQ(user->coin, 0);
    EXPECT_EQ(user->firstLaunchTime, kNow);
    EXPECT_EQ(user->powerupQuantities.at(PowerupType::Bomb), 3);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "TD_UserData"));
    EXPECT_EQ(Files::ReadAll(CorruptFile()), text);

    // Saving the new profile replaces the stored text but not the copy kept aside.
    ASSERT_TRUE(user->Save(settings));
    EXPECT_EQ(Files::ReadAll(CorruptFile()), text);
  }
}

// Times no run of the game wrote load as they are (the timers read them as long ago), with a
// warning naming each; the rest of the profile loads and nothing is kept aside, since nothing is lost.
TEST_F(Profile, ImplausibleStoredTimesAreKeptWithAWarningAndTheProfileLoads) {
  // The extremes matter because the distance between the lowest value and the clock does not fit
  // in 64 bits, so a plain subtraction would overflow.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  // Each row gives three times and the warnings they must cause. The furthest time allowed is 366
  // * 86,400 = 31,622,400 seconds ahead of the clock, that is 1,731,622,400; one second more is
  // warned about.
  const struct {
    std::int64_t lastSpinTime, firstLaunchTime, lastWatchAdsShop;
    std::vector<const char*> warned;
  } cases[] = {
      {kMin, kMax, kMax - 1, {"\"lastSpinTime\" is -9223372036854775808", "\"firstLaunchTime\"", "\"lastWatchAdsShop\""}},
      // 1999-12-31 23:59:59, and a second more than a year ahead of the clock.
      {946'684'799, kNow, kNow + 366 * 86'400 + 1, {"\"lastSpinTime\"", "\"lastWatchAdsShop\""}},
      {0, 0, 0, {"\"firstLaunchTime\" is 0"}},  // 0 is "never" for the last spin and video only
      // An hour ago; exactly a year ahead, the furthest a stored time may be.
      {kNow - 3600, kNow - 3600, kNow + 366 * 86'400, {}},
  };
  for (const auto& c : cases) {
    // Starts from the fully played profile and changes just the times, so the comparison below
    // also proves that the other members survive next to an odd time.
    UserData played = Played();
    played.lastSpinTime = c.lastSpinTime;
    played.firstLaunchTime = c.firstLaunchTime;
    played.lastWatchAdsShop = c.lastWatchAdsShop;
    const std::string stored = Tundrel::UserDataToJson(played);
    SCOPED_TRACE(stored);
    Log::Capture capture;
    const auto user = LoadFrom(stored);
    ExpectSameProfile(*user, played);
    // The number of entries must match exactly, so a warning about a plausible time, or one given
    // twice, fails even though the expected ones are present.
    EXPECT_EQ(capture.Entries().size(), c.warned.size());
    for (const char* member : c.warned) EXPECT_TRUE(capture.Contains(LogLevel::Warning, member)) << member;
    EXPECT_FALSE(std::filesystem::exists(CorruptFile()));
  }
}

TEST_F(Profile, MembersThatCannotBeReadKeepTheirDefaultsWithAWarningNamingThem) {
  // Each row holds the stored text, a piece of the warning it must cause, and a check on the
  // loaded profile. The check usually looks at a neighbouring member as well, as one bad value
  // must not cost the others.
  const struct {
    const char* stored;
    const char* member;
    std::function<void(const UserData&)> check;
  } cases[] = {
      {R"({"coin":"12","highscore":500})", "\"coin\"",
       [](const UserData& u) {
         // The quoted "12" is not converted to a number, so coin stays at 0 while the score beside
         // it loads.
         EXPECT_EQ(u.coin, 0);
         EXPECT_EQ(u.highscore, 500);
       }},
      {R"({"coin":3000000000})", "\"coin\"", [](const UserData& u) { EXPECT_EQ(u.coin, 0); }},
      {R"({"coin":2.5})", "\"coin\"", [](const UserData& u) { EXPECT_EQ(u.coin, 0); }},
      {R"({"enableSound":0})", "\"enableSound\"",
       [](const UserData& u) { EXPECT_TRUE(u.enableSound); }},
      {R"({"lastSpinTime":null,"lastWatchAdsShop":5000000001})", "\"lastSpinTime\"",
       [](const UserData& u) {
         // A null counts as unreadable, not as a time; the other time is beyond 32 bits and still
         // loads in full.
         EXPECT_EQ(u.lastSpinTime, 0);
         EXPECT_EQ(u.lastWatchAdsShop, 5'000'000'001);
       }},
      {R"({"firstLaunchTime":"yesterday"})", "\"firstLaunchTime\"",
       [](const UserData& u) { EXPECT_EQ(u.firstLaunchTime, kNow); }},
      {R"({"powerupQuantities":{"Bomb":"x","Rocket":5}})", "\"powerupQuantities.Bomb\"",
       [](const UserData& u) {
         // A bad entry inside a map costs only itself: Bomb keeps its default of 3 and Rocket
         // takes the stored 5.
         EXPECT_EQ(u.powerupQuantities.at(PowerupType::Bomb), 3);
         EXPECT_EQ(u.powerupQuantities.at(PowerupType::Rocket), 5);
       }},
      {R"({"powerupUnlocked":[true,true]})", "\"powerupUnlocked\"",
       [](const UserData& u) { EXPECT_FALSE(u.powerupUnlocked.at(PowerupType::ChangeColor)); }},
      {R"({"matchRecords":[{"stage":2,"score":"x"},7,{"stage":1}]})", "\"matchRecords[0].score\"",
       [](const UserData& u) {
         ASSERT_EQ(u.matchRecords.size(), 2u);  // the 7 is left out
         // A record with one unreadable member stays in the list with that member at its default;
         // only an element that is no record at all is dropped.
         EXPECT_EQ(u.matchRecords[0]->stage, 2);
         EXPECT_EQ(u.matchRecords[0]->score, 0);
         EXPECT_EQ(u.matchRecords[1]->stage, 1);
       }},
      {R"({"matchRecords":{"stage":2}})", "\"matchRecords\"",
       [](const UserData& u) { EXPECT_TRUE(u.matchRecords.empty()); }},
      // A damaged name, a key given twice, impossible records, numbers beyond every kind or beyond
      // the field's (never wrapped).
      {R"({"coie":125})", "\"coie\" is not known", [](const UserData& u) { EXPECT_EQ(u.coin, 0); }},
      {R"({"coin":5,"coin":7})", "\"coin\" is given more than once", [](const UserData& u) { EXPECT_EQ(u.coin, 7); }},
      {R"({"matchRecords":[{"stage":-3,"score":10,"isPlaying":true},{"stage":2,"score":-1},{"stage":1,"score":5}]})",
       "\"matchRecords[0]\" has stage -3",
       [](const UserData& u) {
         // Records with a negative stage or score are dropped whole, unlike those with an
         // unreadable member, so the third stored record becomes the first.
         ASSERT_EQ(u.matchRecords.size(), 1u);
         EXPECT_EQ(u.matchRecords[0]->stage, 1);
       }},
      {R"({"coin":1e400})", "number overflow", [](const UserData& u) { EXPECT_EQ(u.coin, 0); }},
      {R"({"coin":18446744073709551615,"lastSpinTime":18446744073709551615})", "\"coin\" is 18446744073709551615",
       [](const UserData& u) {
         // The stored number is 2 to the power 64 less 1, which would turn into -1 if forced into
         // a signed field; both fields keep 0 instead.
         EXPECT_EQ(u.coin, 0);
         EXPECT_EQ(u.lastSpinTime, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Frees the usual name, so the copy read at the end of the round is this row's and not the one
    // before.
    std::filesystem::remove(CorruptFile());
    Log::Capture capture;
    const auto user = LoadFrom(c.stored);
    c.check(*user);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, c.member));
    // The warning also gives the path of the settings file, so a log shows which file held the
    // damaged profile.
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, SettingsFile().string()));
    // What could not be read is not lost when the profile is next saved.
    EXPECT_EQ(Files::ReadAll(CorruptFile()), c.stored);
  }
}

TEST_F(Profile, PlayingMatchRecordIsTheFirstPlayingOneInListOrder) {
  UserData user;
  user.matchRecords = {Record(5, 900, false), Record(2, 300, false)};
  EXPECT_EQ(user.PlayingMatchRecord(), nullptr);

  // Two records are marked as playing, which the list does not forbid; the one at index 1 wins
  // because it comes first.
  user.matchRecords = {Record(5, 900, false), Record(2, 300, true), Record(1, 100, true)};
  const MatchRecordPtr playing = user.PlayingMatchRecord();
  ASSERT_NE(playing, nullptr);
  EXPECT_EQ(playing, user.matchRecords[1]);
  // It is the profile's own record: changing it changes the list.
  playing->isPlaying = false;
  // With the first one's mark cleared, the next call finds index 2, so the answer is worked out
  // from the list on each call and not remembered.
  EXPECT_EQ(user.PlayingMatchRecord(), user.matchRecords[2]);
}

}  // namespace
