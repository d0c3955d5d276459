/*
 * Line, Warning and Error all go through Write, which offers an entry to the live captures, then
 * to stderr, then to the open file. The three are decided separately, so a live capture silences
 * stderr but not the file. The setters change the same process-wide state under the same mutex.
 * Capture objects enrol by address when built and withdraw when destroyed, so an entry reaches
 * only the captures alive at that moment.
 */
#include "engine/base/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace Engine {

namespace {

// The log's shared state: one instance for the process, guarded by its mutex because a worker
// thread (an advert or store callback) may write while the main thread does.
struct LogState {
  std::mutex mutex;
  std::ofstream file;
  std::filesystem::path filePath;
  bool toStderr = true;
  bool verbose = false;
  std::vector<Log::Capture*> captures;
};

// Built on first use, so a log call made while other globals are still being constructed finds a
// ready state.
LogState& Logging() {
  static LogState state;
  return state;
}

std::string_view Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
    case LogLevel::Line:
      break;
  }
  return "[info] ";
}

}  // namespace

void Log::Line(std::string_view text) { Write(LogLevel::Line, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = Logging();
  std::lock_guard lock(state.mutex);
  for (Capture* capture : state.captures) {
    capture->_entries.push_back(LogEntry{level, std::string(text)});
  }
  const std::string_view prefix = Prefix(level);
  // With no capture alive, a warning needs only toStderr, while a plain line needs verbose too.
  if (state.toStderr && state.captures.empty() && (level != LogLevel::Line || state.verbose)) {
    std::cerr << prefix << text << '\n';
  }
  if (state.file.is_open()) {
    state.file << prefix << text << '\n';
    state.file.flush();
  }
}

void Log::SetFile(const std::filesystem::path& path) {
  LogState& state = Logging();
  std::lock_guard lock(state.mutex);
  // An open on a stream that is already open fails, so the old file has to be closed first.
  if (state.file.is_open()) state.file.close();
  state.filePath = path;
  if (path.empty()) return;
  state.file.open(path, std::ios::out | std::ios::app);
  // Write cannot report this: it would lock the mutex already held here, which is not recursive.
  if (!state.file.is_open()) {
    // Reported once, here, rather than on every later line.
    std::cerr << Prefix(LogLevel::Warning) << "Could not open the log file " << path.string()
              << "; logging to stderr only\n";
  }
}

bool Log::WritesToFile() {
  LogState& state = Logging();
  std::lock_guard lock(state.mutex);
  return state.file.is_open();
}

void Log::SetStderr(bool enabled) {
  LogState& state = Logging();
  std::lock_guard lock(state.mutex);
  state.toStderr = enabled;
}

void Log::SetVerbose(bool verbose) {
  LogState& state = Logging();
  std::lock_guard lock(state.mutex);
  state.verbose = verbose;
}

Log::Capture::Capture() {
  LogState& state = Logging();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

Log::Capture::~Capture() {
  LogState& state = Logging();
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
}

// The level must match exactly; an empty fragment matches any entry of that level.
bool Log::Capture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& entry) {
    return entry.level == level && entry.text.find(fragment) != std::string::npos;
  });
}

}  // namespace Engine
