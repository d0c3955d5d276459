#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Line, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The diagnostic log of the whole process: lines, warnings and errors. Warnings and errors are
// written to stderr; lines (the board log, the request log, timings) reach stderr only when the
// run is verbose, so a normal start prints nothing but real warnings. When a file is set every
// entry is appended to it. Texts are written exactly as given. A log file that cannot be opened
// is reported once on stderr and the log goes on without it.
class Log {
 public:
  static void Line(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Appends every later entry to this file as well; an empty path stops writing to a file.
  static void SetFile(const std::filesystem::path& path);
  static void SetStderr(bool enabled);
  // Lines on stderr as well as warnings and errors (off by default).
  static void SetVerbose(bool verbose);
  // Whether a log file is open, so detailed diagnostics can go to it without crowding stderr.
  static bool WritesToFile();

  // Collects the entries written while it lives (nested captures each see every entry), so tests
  // can assert on them; stderr stays quiet while any capture lives.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    bool Contains(LogLevel level, std::string_view fragment) const;
    void Clear() { _entries.clear(); }

   private:
    friend class Log;
    std::vector<LogEntry> _entries;
  };
};

}  // namespace Engine
