#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tundrel {

enum class ScriptOp {
  Wait,          // wait S
  WaitIdle,      // wait_idle
  Tap,           // tap X Y (a world point)
  TapCell,       // tap_cell C R
  Press,         // press NAME
  PressIfShown,  // press_if_shown NAME
  Key,           // key NAME (an SDL key name, optionally after "Shift+")
  ExpectScene,   // expect_scene NAME
  ExpectText,    // expect_text NAME TEXT
  Screenshot,    // screenshot FILE.png
  Dump,          // dump FILE.json
  RecordSaves,   // record_saves FILE.jsonl
  ClockAdvance,  // clock_advance S
  Ads,           // ads complete|skip|ready on|ready off
  Store,         // store approve|decline
  FrameTimes,    // frame_times LABEL
  Quit,          // quit
};

// One command of a script, with the line it came from. Only the fields its kind uses are set:
// `number` (wait, clock_advance), `x`/`y` (tap), `col`/`row` (tap_cell), `name` (press,
// press_if_shown, expect_scene, expect_text, screenshot, dump and record_saves files, the ads and store choices, the key's
// name), `text` (expect_text, the label of frame_times), `key`/`shift` (key: the SDL keycode and whether
// Shift is held).
struct ScriptCommand {
  int line = 0;
  ScriptOp op = ScriptOp::Quit;
  double number = 0.0;
  float x = 0.0f;
  float y = 0.0f;
  int col = 0;
  int row = 0;
  std::string name;
  std::string text;
  std::int32_t key = 0;
  bool shift = false;
};

// A mistake in a script or a command that failed while it ran: the line and the reason.
struct ScriptError {
  int line = 0;
  std::string reason;
};

// A whole script read before anything runs, so a mistake on any line stops the run at once.
struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;
};

// Reads a script: one command a line, words split by blanks; a `#` at the start of a word starts
// a comment that runs to the end of the line; blank lines are skipped. The first mistake is
// reported with its line number (counted from 1) and what the line should look like.
ParsedScript ParseScript(std::string_view text);

}  // namespace Tundrel
