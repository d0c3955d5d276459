/*
 * Turns script text into typed commands, with every argument checked before a command is handed
 * back. ParseScript cuts the text into lines, strips comments and blanks, takes the first word and
 * lets ReadCommand fill in the fields for it. ReadCommand answers with nothing on success and with
 * a message on failure. The result holds either the commands or one error, not both. Words are
 * views into the caller's text and are copied into strings only when a command keeps them.
 */
#include "app/script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include <SDL.h>

namespace Tundrel {

namespace {

// The longest a single wait or clock move may be: longer ones are mistakes (a missing unit, a
// stray digit), and the clock's arithmetic stays far from its limits.
constexpr double kMaxSeconds = 3600.0;
// Bounds both the column and the row of tap_cell. The usage text there spells out 0-9 by hand, so
// the two have to change together.
constexpr int kBoardCells = 10;

// The carriage return counts as a blank, so a script with Windows line endings reads the same:
// ParseScript cuts at the newline and the trimming drops what is left.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line without its comment and without blanks at either end.
std::string_view Content(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    // "press a#1" keeps its name whole, while "press a #1" becomes "press a". It also means that
    // the text of expect_text cannot contain a word beginning with #.
    if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
      line = line.substr(0, i);
      break;
    }
  }
  while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  return line;
}

// Splits off the first word; `rest` keeps what follows, without leading blanks.
std::string_view NextWord(std::string_view& rest) {
  // "tap 1 2" returns "tap" and leaves "1 2" in `rest`; a last word leaves it empty, which is what
  // ends the loop in Words.
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  return word;
}

// Takes its own copy of the view, so ReadCommand still has the unsplit remainder for the commands
// whose text may contain blanks.
std::vector<std::string_view> Words(std::string_view rest) {
  std::vector<std::string_view> words;
  while (!rest.empty()) words.push_back(NextWord(rest));
  return words;
}

// The number has to use up the whole word: "1.5s" stops at the s and is refused. from_chars also
// accepts "inf" and "nan", hence the last test.
bool ReadDouble(std::string_view text, double& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// As with ReadDouble the whole word must be consumed, so "3.5" is refused at the dot. A value too
// large for T comes back as an error instead of wrapping.
template <typename T>
bool ReadInteger(std::string_view text, T& value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Only `text` is lowered, so `suffix` must be given in lower case. The text must be longer than
// the suffix: "a.PNG" passes, ".png" alone does not.
bool EndsWith(std::string_view text, std::string_view suffix) {
  if (text.size() <= suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    const char c = text[text.size() - suffix.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != suffix[i]) return false;
  }
  return true;
}

// Reads the arguments of one command word; returns the reason when they do not fit.
std::optional<std::string> ReadCommand(std::string_view word, std::string_view rest,
                                       ScriptCommand& command) {
  // The count is tested first in each condition below, so an argument is read only when it exists.
  const std::vector<std::string_view> args = Words(rest);
  auto usage = [](const char* form) { return std::optional<std::string>(std::string("expected ") + form); };

  if (word == "wait") {
    command.op = ScriptOp::Wait;
    if (args.size() != 1 || !ReadDouble(args[0], command.number) || command.number < 0 ||
        command.number > kMaxSeconds) {
      return usage("\"wait S\" with S a number of seconds from 0 to 3600");
    }
  } else if (word == "wait_idle") {
    command.op = ScriptOp::WaitIdle;
    if (!args.empty()) return usage("\"wait_idle\" with nothing after it");
  } else if (word == "tap") {
    command.op = ScriptOp::Tap;
    double x = 0;
    double y = 0;
    if (args.size() != 2 || !ReadDouble(args[0], x) || !ReadDouble(args[1], y)) {
      return usage("\"tap X Y\" with X and Y numbers, a point in world units");
    }
    command.x = static_cast<float>(x);
    command.y = static_cast<float>(y);
  } else if (word == "tap_cell") {
    command.op = ScriptOp::TapCell;
    if (args.size() != 2 || !ReadInteger(args[0], command.col) || !ReadInteger(args[1], command.row) ||
        command.col < 0 || command.col >= kBoardCells || command.row < 0 || command.row >= kBoardCells) {
      return usage("\"tap_cell C R\" with C and R whole numbers, column 0-9 and row 0-9");
    }
  } else if (word == "press" || word == "press_if_shown" || word == "expect_scene") {
    if (word == "press") command.op = ScriptOp::Press;
    else if (word == "press_if_shown") command.op = ScriptOp::PressIfShown;
    else command.op = ScriptOp::ExpectScene;
    // `usage` takes fixed text, so the message that repeats the word as typed is put together
    // here.
    if (args.size() != 1) return "expected \"" + std::string(word) + " NAME\"";
    command.name = std::string(args[0]);
  } else if (word == "key") {
    command.op = ScriptOp::Key;
    if (args.size() != 1) return usage("\"key NAME\" with an SDL key name such as Right, Return, Escape or 1");
    std::string_view name = args[0];
    constexpr std::string_view kShift = "Shift+";
    // "Shift+Right" sets `shift` and leaves "Right" to look up. A bare "Shift+" has no key after
    // it, so it is not split and goes to the lookup whole.
    command.shift = name.size() > kShift.size() && name.substr(0, kShift.size()) == kShift;
    if (command.shift) name.remove_prefix(kShift.size());
    command.name = std::string(name);
    // SDL's names come from a built-in table, so this needs no display.
    command.key = SDL_GetKeyFromName(command.name.c_str());
    if (command.key == SDLK_UNKNOWN) {
      return "unknown key name \"" + command.name + "\"; expected an SDL key name such as Right, Return, Escape or 1";
    }
  } else if (word == "expect_text") {
    command.op = ScriptOp::ExpectText;
    // Works from the unsplit remainder, so blanks inside the expected text are kept as written;
    // only those between the name and the text are dropped.
    std::string_view text = rest;
    command.name = std::string(NextWord(text));
    if (command.name.empty() || text.empty()) {
      return usage("\"expect_text NAME TEXT\", TEXT being the rest of the line");
    }
    command.text = std::string(text);
  } else if (word == "screenshot") {
    command.op = ScriptOp::Screenshot;
    if (args.size() != 1 || !EndsWith(args[0], ".png")) return usage("\"screenshot FILE.png\"");
    command.name = std::string(args[0]);
  } else if (word == "dump") {
    command.op = ScriptOp::Dump;
    if (args.size() != 1) return usage("\"dump FILE.json\"");
    command.name = std::string(args[0]);
  } else if (word == "record_saves") {
    command.op = ScriptOp::RecordSaves;
    if (args.size() != 1) return usage("\"record_saves FILE.jsonl\"");
    command.name = std::string(args[0]);
  } else if (word == "clock_advance") {
    command.op = ScriptOp::ClockAdvance;
    std::int64_t seconds = 0;
    // Unlike wait, this one takes whole seconds and may be negative. Within 3600 either way the
    // value fits a double exactly, so the runner can cast it back without loss.
    if (args.size() != 1 || !ReadInteger(args[0], seconds) || seconds < -kMaxSeconds || seconds > kMaxSeconds) {
      return usage("\"clock_advance S\" with S a whole number of seconds from -3600 to 3600 (negative goes back)");
    }
    command.number = static_cast<double>(seconds);
  } else if (word == "ads") {
    command.op = ScriptOp::Ads;
    // The accepted words are joined with one blank into `name`, so "ads ready   on" is stored as
    // "ready on", the form the runner compares with.
    const bool ok = (args.size() == 1 && (args[0] == "complete" || args[0] == "skip")) ||
                    (args.size() == 2 && args[0] == "ready" && (args[1] == "on" || args[1] == "off"));
    if (!ok) return usage("\"ads complete\", \"ads skip\", \"ads ready on\" or \"ads ready off\"");
    command.name = args.size() == 1 ? std::string(args[0]) : std::string(args[0]) + " " + std::string(args[1]);
  } else if (word == "store") {
    command.op = ScriptOp::Store;
    if (args.size() != 1 || (args[0] != "approve" && args[0] != "decline")) {
      return usage("\"store approve\" or \"store decline\"");
    }
    command.name = std::string(args[0]);
  } else if (word == "frame_times") {
    command.op = ScriptOp::FrameTimes;
    // Tests `rest` and not the number of words, since a label may have several.
    if (rest.empty()) return usage("\"frame_times LABEL\", LABEL being the rest of the line");
    command.text = std::string(rest);
  } else if (word == "quit") {
    command.op = ScriptOp::Quit;
    if (!args.empty()) return usage("\"quit\" with nothing after it");
  } else {
    // The list is written by hand, so a new command word needs adding here as well as a branch
    // above.
    return "unknown command \"" + std::string(word) +
           "\"; the commands are wait, wait_idle, tap, tap_cell, press, press_if_shown, key, expect_scene, "
           "expect_text, screenshot, dump, record_saves, clock_advance, ads, store, frame_times and quit";
  }
  return std::nullopt;
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // Counted before blank and comment lines are skipped, so the number matches the line in the
    // script.
    ++lineNumber;
    std::size_t end = text.find('\n', start);
    // A last line without a newline runs to the end of the text; `start` then lands past the end
    // and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view rest = Content(text.substr(start, end - start));
    start = end + 1;
    if (rest.empty()) continue;

    ScriptCommand command;
    command.line = lineNumber;
    const std::string_view word = NextWord(rest);
    if (auto reason = ReadCommand(word, rest, command)) {
      // Commands read before the mistake are dropped, so a caller cannot run the first half of a
      // faulty script.
      script.commands.clear();
      script.error = ScriptError{lineNumber, std::move(*reason)};
      return script;
    }
    script.commands.push_back(std::move(command));
  }
  return script;
}

}  // namespace Tundrel
