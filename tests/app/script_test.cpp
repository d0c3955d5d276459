/*
 * Checks ParseScript as a pure function from script text to either a list of commands or one
 * error. The first test walks a full script and reads back the fields each command fills, the
 * second goes through a table of faulty scripts, and the last two cover key names and scripts with
 * nothing to run. No command is executed here. In these cases an error always comes with an empty
 * command list, so a script is accepted whole or not at all.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

#include "app/script.h"

namespace Tundrel {
namespace {

// The script also carries details that are easy to break: a Windows line ending after tap_cell, an
// upper-case .PNG extension, trailing comments and a last line without a newline.
TEST(ScriptTest, ReadsEveryCommandSkippingBlankLinesAndComments) {
  const ParsedScript script = ParseScript(
      "# a whole game\n"
      "\n"
      "wait 0.5   # half a second\n"
      "wait_idle\n"
      "tap -1.25 3\n"
      "tap_cell 4 0\r\n"
      "press buttonPlay\n"
      "press_if_shown buttonClaim\n"
      "expect_scene MainGame\n"
      "expect_text textScore 1,234 pts#1  # a # inside a word stays\n"
      "screenshot out/board.PNG\n"
      "dump out/state.json\n"
      "clock_advance -3600\n"
      "ads ready on\n"
      "store decline\n"
      "frame_times 40-cat pop\n"
      "quit");

  // The text after << is evaluated only when the assertion fails, so the error is read only when
  // there is one.
  ASSERT_FALSE(script.error) << script.error->reason;
  // Seventeen lines less one comment and one blank line. It is an ASSERT because the indexing
  // below would run past a shorter list.
  ASSERT_EQ(script.commands.size(), 15u);
  const auto& c = script.commands;
  EXPECT_EQ(c[0].op, ScriptOp::Wait);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_DOUBLE_EQ(c[0].number, 0.5);
  EXPECT_EQ(c[1].op, ScriptOp::WaitIdle);
  EXPECT_EQ(c[2].op, ScriptOp::Tap);
  EXPECT_FLOAT_EQ(c[2].x, -1.25f);
  EXPECT_FLOAT_EQ(c[2].y, 3.0f);
  EXPECT_EQ(c[3].op, ScriptOp::TapCell);
  EXPECT_EQ(c[3].col, 4);
  EXPECT_EQ(c[3].row, 0);
  EXPECT_EQ(c[4].name, "buttonPlay");
  EXPECT_EQ(c[5].op, ScriptOp::PressIfShown);
  EXPECT_EQ(c[5].name, "buttonClaim");
  EXPECT_EQ(c[6].op, ScriptOp::ExpectScene);
  EXPECT_EQ(c[7].name, "textScore");
  // A # starts a comment only at the start of a word: "pts#1" is kept whole, while "# a #
  // inside..." is cut off together with the spaces before it.
  EXPECT_EQ(c[7].text, "1,234 pts#1");
  EXPECT_EQ(c[8].name, "out/board.PNG");
  EXPECT_EQ(c[9].op, ScriptOp::Dump);
  EXPECT_DOUBLE_EQ(c[10].number, -3600);
  // Both words of the ads command end up in `name`, joined by a space.
  EXPECT_EQ(c[11].name, "ready on");
  EXPECT_EQ(c[12].name, "decline");
  EXPECT_EQ(c[13].op, ScriptOp::FrameTimes);
  EXPECT_EQ(c[13].text, "40-cat pop");
  EXPECT_EQ(c[14].op, ScriptOp::Quit);
  EXPECT_EQ(c[14].line, 17);
}

TEST(ScriptTest, AMistakeIsReportedWithItsLineNumberAndTheExpectedForm) {
  struct Case {
    const char* script;
    int line;
    const char* reason;
  };
  // A value that is no number gets the expected form as its reason, and a number out of bounds
  // gets the range. So -9223372036854775808, which still fits 64 bits, is answered with the range,
  // but 99999999999999999999, which does not, with the form. The case with "quit" before a bad
  // "tap" shows that lines after quit are checked too.
  const Case cases[] = {
      {"wait_idle\n\n# fine so far\ntapp 1 2\n", 4, "unknown command \"tapp\""},
      {"wait", 1, "\"wait S\""},
      {"wait -1", 1, "\"wait S\""},
      {"wait soon", 1, "\"wait S\""},
      {"wait nan", 1, "\"wait S\""},
      {"wait 1 2", 1, "\"wait S\""},
      {"wait_idle now", 1, "\"wait_idle\" with nothing"},
      {"quit\ntap 1", 2, "\"tap X Y\""},
      {"tap 1 y", 1, "\"tap X Y\""},
      {"tap_cell 1.5 2", 1, "\"tap_cell C R\""},
      {"tap_cell 1", 1, "\"tap_cell C R\""},
      {"press", 1, "\"press NAME\""},
      {"press a b", 1, "\"press NAME\""},
      {"key", 1, "\"key NAME\""},
      {"key Right Left", 1, "\"key NAME\""},
      {"wait 1\nkey Rigth", 2, "unknown key name \"Rigth\""},
      {"key Shift+", 1, "unknown key name"},
      {"press_if_shown", 1, "\"press_if_shown NAME\""},
      {"expect_scene", 1, "\"expect_scene NAME\""},
      {"expect_text textScore", 1, "\"expect_text NAME TEXT\""},
      {"screenshot board.jpg", 1, "\"screenshot FILE.png\""},
      {"screenshot .png", 1, "\"screenshot FILE.png\""},
      {"dump", 1, "\"dump FILE.json\""},
      {"record_saves a.jsonl b.jsonl", 1, "\"record_saves FILE.jsonl\""},
      {"clock_advance 1.5", 1, "\"clock_advance S\""},
      // Beyond the board, beyond an hour, beyond what the clock's arithmetic holds.
      {"wait_idle\ntap_cell 10 0", 2, "column 0-9 and row 0-9"},
      {"tap_cell 0 -1", 1, "column 0-9 and row 0-9"},
      {"tap_cell -1 9", 1, "column 0-9 and row 0-9"},
      {"wait 3600.5", 1, "from 0 to 3600"},
      {"wait 1e300", 1, "from 0 to 3600"},
      {"clock_advance 3601", 1, "from -3600 to 3600"},
      {"clock_advance -9223372036854775808", 1, "from -3600 to 3600"},
      {"clock_advance 99999999999999999999", 1, "\"clock_advance S\""},
      {"ads ready", 1, "\"ads complete\""},
      {"ads watch", 1, "\"ads complete\""},
      {"store buy", 1, "\"store approve\""},
      {"quit now", 1, "\"quit\" with nothing"},
      {"frame_times  # no label", 1, "\"frame_times LABEL\""},
      {"wait 1\nQUIT\n", 2, "unknown command \"QUIT\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ParsedScript script = ParseScript(c.script);
    // Must stop the test here, since the next lines dereference the error.
    ASSERT_TRUE(script.error);
    EXPECT_EQ(script.error->line, c.line);
    // The table holds only a fragment of each reason, so the wording around it may change freely.
    EXPECT_NE(script.error->reason.find(c.reason), std::string::npos) << script.error->reason;
    // Commands before the mistake are dropped too: "wait 1" ahead of a misspelt key leaves nothing
    // to run.
    EXPECT_TRUE(script.commands.empty());
  }
}

TEST(ScriptTest, KeysAreSdlKeyNamesWithAnOptionalShift) {
  const ParsedScript script = ParseScript("key Right\nkey Return\nkey Escape\nkey 1\nkey Shift+Tab\nkey F11\n");
  ASSERT_FALSE(script.error) << script.error->reason;
  // Each pair is the key code and whether Shift is held; "Shift+Tab" becomes the plain Tab key
  // with the flag set.
  const std::vector<std::pair<SDL_Keycode, bool>> expected = {
      {SDLK_RIGHT, false}, {SDLK_RETURN, false}, {SDLK_ESCAPE, false}, {SDLK_1, false}, {SDLK_TAB, true}, {SDLK_F11, false}};
  // Guards the loop, which indexes the commands by the size of `expected`.
  ASSERT_EQ(script.commands.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(script.commands[i].op, ScriptOp::Key);
    EXPECT_EQ(script.commands[i].key, expected[i].first) << script.commands[i].name;
    EXPECT_EQ(script.commands[i].shift, expected[i].second) << script.commands[i].name;
  }
}

// Nothing to do is not a mistake: an empty text, bare newlines and a line of only spaces and tabs
// all parse without an error.
TEST(ScriptTest, AnEmptyScriptHasNoCommands) {
  for (const char* text : {"", "\n\n", "# only a comment\n   \t\n"}) {
    const ParsedScript script = ParseScript(text);
    EXPECT_FALSE(script.error);
    EXPECT_TRUE(script.commands.empty());
  }
}

}  // namespace
}  // namespace Tundrel
