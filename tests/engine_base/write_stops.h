#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

// Kill tests of stored files: a child process plays a flow and stops dead after its Nth file write
// (Engine::Files::StopAfterWrites, which ends the process with kStoppedExitCode, as a kill would),
// for every N until a child plays the flow to its end.
namespace Engine::Testing {

inline constexpr int kStoppedExitCode = 137;

// Runs `play` in a child process, which exits with 0 when `play` returns; the child's exit code,
// or -1 when it did not exit.
inline int PlayInChild(const std::function<void()>& play) {
  const pid_t child = ::fork();
  if (child == 0) {
    play();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plays a flow once to its end in a child, which writes each stored state it passes through as a
// JSON line to the stream it is given; the set of those states, one of which every stop of the
// flow must leave. Empty, with a failure, when the child did not play to its end.
template <typename State>
std::set<State> WholeStates(const std::filesystem::path& file, const std::function<void(std::ofstream&)>& play) {
  const int exitCode = PlayInChild([&] {
    std::ofstream record(file);
    play(record);
  });
  EXPECT_EQ(exitCode, 0) << "the flow played to its end";
  std::set<State> states;
  if (exitCode != 0) return states;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) states.insert(nlohmann::json::parse(line).get<State>());
  return states;
}

// For N = 1, 2, ...: plays `play(N)` in a child, which arms Files::StopAfterWrites(N) where the
// flow under test begins, until a child ends without being stopped; calls `afterStop(N)` after
// each stop. The number of stops.
inline int StopAtEveryWrite(const std::function<void(int)>& play, const std::function<void(int)>& afterStop) {
  int stops = 0;
  for (int writes = 1;; ++writes) {
    const int exitCode = PlayInChild([&] { play(writes); });
    if (exitCode == 0) return stops;
    EXPECT_EQ(exitCode, kStoppedExitCode) << "after write " << writes;
    if (exitCode != kStoppedExitCode) return stops;
    ++stops;
    afterStop(writes);
  }
}

}  // namespace Engine::Testing
