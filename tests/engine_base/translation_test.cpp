/*
 * Checks the way from a compiled gettext catalogue to the text on screen: parsing plural rules,
 * looking up messages, selecting a language, matching locales and filling placeholders. MoFile
 * builds catalogues in memory, and RussianMo is the sound one from which several damaged ones are
 * cut. The TranslationTest fixture writes catalogues and a language list into a temporary folder.
 * Translation holds one state for the whole process, so the fixture resets it before and after
 * each test and loads the list before a test selects from it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/message_catalog.h"
#include "engine/base/plural_rule.h"
#include "engine/base/translation.h"
#include "temp_dir.h"

namespace Engine {
namespace {

// A compiled catalogue laid out as msgfmt writes it: header, then tables of (length, offset).
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& messages) {
  // Messages are written in the order given, without sorting. The header fields left at zero are
  // the revision and the hash table's size and offset, so a reader has to do without a hash table.
  const std::uint32_t count = static_cast<std::uint32_t>(messages.size());
  std::string head(28, '\0');
  // Writes the low byte first whatever the host's byte order, so 28 becomes 1c 00 00 00.
  const auto put = [](std::string& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
  };
  put(head, 0, 0x950412de);
  put(head, 8, count);
  put(head, 12, 28);
  put(head, 16, 28 + 8 * count);
  // Two tables of 8 bytes per message, originals first. With 4 messages they take 64 bytes, so the
  // strings begin at 28 + 64 = 92.
  std::string tables(16 * count, '\0');
  std::string strings;
  const std::size_t base = 28 + 16 * count;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::string* parts[] = {&messages[i].first, &messages[i].second};
    for (int side = 0; side < 2; ++side) {
      // Side 0 is the original and side 1 its translation. For message 1 of 4, the translation's
      // entry is at 1 * 32 + 8 = 40 within the tables.
      const std::size_t at = static_cast<std::size_t>(side) * 8 * count + 8 * i;
      // The length leaves out the closing NUL, though the NUL is written after each string.
      put(tables, at, static_cast<std::uint32_t>(parts[side]->size()));
      // Offsets count from the start of the file, and this one must be taken before the string is
      // appended, while strings.size() is still where it will begin.
      put(tables, at + 4, static_cast<std::uint32_t>(base + strings.size()));
      strings += *parts[side];
      strings.push_back('\0');
    }
  }
  return head + tables + strings;
}

// The rule gives form 0 for 1 and 21, form 1 for 2 to 4 and 22, and form 2 for 5, 11 and 111.
const std::string kRussianHeader =
    "Language: ru\nPlural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
    "(n%100<10 || n%100>=20) ? 1 : 2);\n";

std::string RussianMo() {
  using namespace std::string_literals;
  // The empty original carries the header. A plural message joins its forms with NULs, so those
  // literals need the s suffix: as plain C strings they would end at the first NUL.
  return MoFile({{"", kRussianHeader},
                 {"Music", "Музыка"},
                 {"{0} Cat\0{0} Cats"s, "{0} котик\0{0} котика\0{0} котиков"s},
                 {"Untranslated", ""}});
}

// A comparison counts as 0 or 1 and serves directly as the form's index: "(n != 1)" gives 1 for 0
// and 0 for 1.
TEST(PluralRule, EvaluatesTheRulesOfOurLanguages) {
  // The conditions are tried from left to right. 102 leaves 2 after % 100, which is neither in 3
  // to 10 nor at least 11, so it falls through to form 5, while 103 leaves 3 and gets form 3.
  const char* arabic = "n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5";
  struct Case {
    const char* rule;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> counts;
  };
  // The last rule divides by zero on purpose: a catalogue can carry any rule, so evaluating it
  // must give 0 and not trap.
  const Case cases[] = {
      {"(n != 1)", {{0, 1}, {1, 0}, {2, 1}}},
      {"(n > 1)", {{0, 0}, {1, 0}, {2, 1}}},
      {"0", {{1, 0}, {7, 0}}},
      {"(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)",
       {{1, 0}, {2, 1}, {5, 2}, {11, 2}, {12, 2}, {21, 0}, {22, 1}, {111, 2}}},
      {arabic, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
      {"!(n == 1)", {{1, 0}, {4, 1}}},
      {"n / 0 + n % 0", {{5, 0}}},
  };
  for (const Case& c : cases) {
    const std::optional<PluralRule> rule = PluralRule::Parse(c.rule);
    ASSERT_TRUE(rule) << c.rule;
    for (const auto& [n, form] : c.counts) EXPECT_EQ(rule->Evaluate(n), form) << c.rule << " for " << n;
  }
}

TEST(PluralRule, RefusesWhatItCannotRead) {
  // Each text breaks one thing: no rule, a missing operand, an unclosed or extra parenthesis, an
  // unknown name, a conditional without its other half, text after a finished rule, an unknown
  // sign. The last is a number of 14 digits, refused although it would fit in 64 bits.
  for (const char* bad : {"", "n !=", "(n != 1", "n != 1)", "x", "n ? 1", "n == 1 : 0", "n $ 2",
                          "99999999999999 > n"}) {
    EXPECT_FALSE(PluralRule::Parse(bad)) << bad;
  }
  // These parentheses balance, so it is the size of the rule, 200 levels deep, that must be
  // refused and not its grammar.
  EXPECT_FALSE(PluralRule::Parse(std::string(200, '(') + "n" + std::string(200, ')')));
}

TEST(MessageCatalog, FindsMessagesAndPluralFormsByTheHeadersRule) {
  std::string error;
  const std::optional<MessageCatalog> catalog = MessageCatalog::Parse(RussianMo(), error);
  ASSERT_TRUE(catalog) << error;
  EXPECT_EQ(catalog->PluralForms(), 3u);
  ASSERT_NE(catalog->Find("Music"), nullptr);
  EXPECT_EQ(*catalog->Find("Music"), "Музыка");
  // An empty translation is reported like a message that is absent, which lets the caller fall
  // back to English for both.
  EXPECT_EQ(catalog->Find("Untranslated"), nullptr);
  EXPECT_EQ(catalog->Find("Sound"), nullptr);
  // A plural is looked up by its singular alone, although the stored original is both English
  // forms joined by a NUL. Counts 1, 3 and 11 reach forms 0, 1 and 2.
  EXPECT_EQ(*catalog->FindPlural("{0} Cat", 1), "{0} котик");
  EXPECT_EQ(*catalog->FindPlural("{0} Cat", 3), "{0} котика");
  EXPECT_EQ(*catalog->FindPlural("{0} Cat", 11), "{0} котиков");
}

TEST(MessageCatalog, RefusesDamagedFilesNamingTheFault) {
  const std::string good = RussianMo();
  std::string pointsOut = good;
  pointsOut[28 + 8 + 4] = static_cast<char>(0xff);  // the second message's offset, far past the end
  // The offset is stored low byte first, so this is its top byte: it lifts the offset to at least
  // 0x7f000000, far beyond a file of a few hundred bytes.
  pointsOut[28 + 8 + 7] = static_cast<char>(0x7f);
  const std::string badRule = MoFile({{"", "Plural-Forms: nplurals=2; plural=n !=;\n"}});
  // The cut at 40 keeps the header but not the 64 bytes of tables that 4 messages need. Dropping
  // the last 8 bytes leaves the tables whole but cuts into "Untranslated", whose 12 bytes start 14
  // before the end.
  const std::pair<std::string, const char*> cases[] = {
      {"", "not a compiled catalogue"},
      {"hello, this is not a catalogue at all", "not a compiled catalogue"},
      {good.substr(0, 40), "message count"},
      {good.substr(0, good.size() - 8), "points outside"},
      {pointsOut, "points outside"},
      {badRule, "plural rule"},
  };
  for (const auto& [bytes, reason] : cases) {
    std::string error;
    EXPECT_FALSE(MessageCatalog::Parse(bytes, error)) << reason;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

// Sets up five languages but only two catalogues: a sound one for ru and a damaged one for ar. The
// others have no file, which the fallback test relies on for zh_CN.
class TranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Translation::Reset();
    Files::WriteAtomicNow(dir / "languages.json", R"({"languages": [
      {"code": "en", "name": "English"},
      {"code": "ru", "name": "Русский", "fontBold": "NotoSans-Bold.ttf", "groupSeparator": "\u00a0"},
      {"code": "pt_BR", "name": "Português", "groupSeparator": "."},
      {"code": "zh_CN", "name": "简体中文"},
      {"code": "ar", "name": "العربية", "direction": "rtl"}]})");
    ASSERT_TRUE(Translation::LoadLanguages(dir / "languages.json"));
    Files::WriteAtomicNow(dir / "ru.mo", RussianMo());
    // 50 bytes end inside the tables, which run to byte 92, so the file exists but cannot be
    // parsed.
    Files::WriteAtomicNow(dir / "ar.mo", RussianMo().substr(0, 50));
  }
  void TearDown() override { Translation::Reset(); }
  TempDir dir;
};

TEST_F(TranslationTest, SpeaksTheSelectedCatalogueAndEnglishForWhatItLacks) {
  const std::uint64_t before = Translation::Generation();
  ASSERT_TRUE(Translation::Select("ru", dir.Path()));
  // The generation has to grow with a selection, so that text built earlier can be recognised as
  // out of date.
  EXPECT_GT(Translation::Generation(), before);
  EXPECT_EQ(Translation::Current().fontBold, "NotoSans-Bold.ttf");
  EXPECT_EQ(Tr("Music"), "Музыка");
  EXPECT_EQ(Tr("Sound"), "Sound");
  EXPECT_EQ(Tr("Untranslated"), "Untranslated");
  // 21 % 10 is 1 and 21 % 100 is not 11, so form 0 is chosen; TrN leaves the placeholder in and
  // FormatText fills it.
  EXPECT_EQ(FormatText(TrN("{0} Cat", "{0} Cats", 21), {"21"}), "21 котик");
  EXPECT_EQ(FormatText(TrN("{0} Cat", "{0} Cats", 5), {"5"}), "5 котиков");
  // The catalogue has no such message, so the English rule decides between the two arguments:
  // singular for 1, and plural for 0 as seen further down.
  EXPECT_EQ(TrN("{0} Point", "{0} Points", 1), "{0} Point");
  ASSERT_TRUE(Translation::Select("en", dir.Path()));
  EXPECT_EQ(Tr("Music"), "Music");
  EXPECT_EQ(TrN("{0} Cat", "{0} Cats", 1), "{0} Cat");
  EXPECT_EQ(TrN("{0} Cat", "{0} Cats", 0), "{0} Cats");
}

TEST_F(TranslationTest, AMissingOrDamagedCatalogueFallsBackToEnglishWithAWarning) {
  // Starting from Russian shows that a failed selection moves to English and does not keep the
  // earlier language.
  ASSERT_TRUE(Translation::Select("ru", dir.Path()));
  // One code for each way to fail: a damaged catalogue, a listed language without a file, and a
  // code the list does not have.
  for (const char* code : {"ar", "zh_CN", "xx"}) {
    // A new capture for each code, so that the count of one entry below covers a single selection.
    Log::Capture log;
    EXPECT_FALSE(Translation::Select(code, dir.Path())) << code;
    EXPECT_EQ(Translation::Current().code, "en") << code;
    EXPECT_EQ(Tr("Music"), "Music");
    ASSERT_EQ(log.Entries().size(), 1u) << code;
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    EXPECT_NE(log.Entries()[0].text.find("speaks English"), std::string::npos);
  }
}

TEST_F(TranslationTest, UnreadableLanguageFilesLeaveEnglishAlone) {
  const std::pair<const char*, const char*> files[] = {
      {"{", "not valid"},
      {R"({"languages": []})", "English"},
      {R"({"languages": [{"code": "de", "name": "Deutsch"}]})", "English"},
      {R"({"languages": [{"code": "en"}]})", "not valid"},
  };
  for (const auto& [text, reason] : files) {
    // Drops the five languages loaded by SetUp, so the single language counted below is the
    // built-in English and nothing from the refused file.
    Translation::Reset();
    Files::WriteAtomicNow(dir / "bad.json", text);
    Log::Capture log;
    EXPECT_FALSE(Translation::LoadLanguages(dir / "bad.json")) << text;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, reason)) << text;
    EXPECT_EQ(Translation::Languages().size(), 1u);
  }
}

TEST_F(TranslationTest, MatchesDeviceLocalesToOurLanguages) {
  using Locales = std::vector<std::string>;
  // Locales are tried in order of preference, and the first whose language is offered wins: en_GB
  // beats a later ru, while sv_SE is passed over. Case, separator, script and encoding do not
  // matter, and another region of the same language will do, as pt_PT for pt_BR. With no match the
  // answer is English.
  const std::pair<Locales, const char*> cases[] = {
      {{"ru_RU.UTF-8"}, "ru"},
      {{"pt-BR"}, "pt_BR"},
      {{"pt_PT"}, "pt_BR"},
      {{"zh-Hans-CN"}, "zh_CN"},
      {{"AR"}, "ar"},
      {{"sv_SE", "ru"}, "ru"},
      {{"sv_SE"}, "en"},
      {{}, "en"},
      {{"en_GB", "ru"}, "en"},
  };
  for (const auto& [locales, code] : cases) EXPECT_EQ(Translation::Match(locales), code) << code;
}

TEST_F(TranslationTest, ReadsTheEnvironmentsLocalesInOrder) {
  // LANGUAGE is a list split at colons and comes first. The empty LC_ALL and the "C" of
  // LC_MESSAGES name no language and must leave no entry.
  setenv("LANGUAGE", "de:fr", 1);
  setenv("LC_ALL", "", 1);
  setenv("LC_MESSAGES", "C", 1);
  setenv("LANG", "ru_RU.UTF-8", 1);
  EXPECT_EQ(Translation::EnvironmentLocales(), (std::vector<std::string>{"de", "fr", "ru_RU.UTF-8"}));
  // The environment belongs to the whole process, so the values must not stay for later tests.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(variable);
}

TEST(FormatText, FillsNumberedPlaceholdersInAnyOrder) {
  // A placeholder may repeat or come out of order. One without an argument, such as {2} with a
  // single argument, stays as written, as do malformed ones.
  const std::tuple<const char*, std::vector<std::string_view>, const char*> cases[] = {
      {"{0} Cats {1} Points", {"5", "125"}, "5 Cats 125 Points"},
      {"{1} نقطة {0} قطط", {"5", "125"}, "125 نقطة 5 قطط"},
      {"{0}{0}", {"x"}, "xx"},
      {"{2} {x} {} {0", {"a"}, "{2} {x} {} {0"},
  };
  for (const auto& [pattern, args, text] : cases) {
    std::string out;
    // A braced list has its length fixed in the source, so the number of arguments picks the call.
    // A case needs one or two arguments.
    if (args.size() == 1) out = FormatText(pattern, {args[0]});
    else out = FormatText(pattern, {args[0], args[1]});
    EXPECT_EQ(out, text) << pattern;
  }
}

}  // namespace
}  // namespace Engine
