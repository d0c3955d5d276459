/*
 * Exercises the low-level calls that open, create and classify files, with a shared table of
 * things that may lie at a name instead of a regular file. Opening must refuse them without
 * blocking, while creating afresh replaces them, folders excepted, and neither may alter the file
 * a link leads to. The later tests turn to temporaries: the process id is read from the name, and
 * a leftover is removed only if that process no longer runs. Short-lived child processes supply
 * ids that are known to be dead.
 */
#include "engine/base/regular_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/base/files.h"
#include "temp_dir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Reads through a plain stream, so the checks do not depend on the functions under test. A file
// that cannot be opened gives an empty string.
std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What may lie at a name the game opens, each made in a fresh folder. A FIFO with no writer or
// no reader is the case that used to hang; the link points at a file that must stay untouched.
struct Kind {
  const char* name;
  // Receives the folder as well as the entry's path, because the link kinds need a target beside
  // it. It returns void, as ASSERT macros require.
  std::function<void(const TempDir&, const fs::path&)> make;
};

const std::vector<Kind>& HostileKinds() {
  static const std::vector<Kind> kinds = {
      {"FIFO", [](const TempDir&, const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"symbolic link", [](const TempDir& dir, const fs::path& at) {
         std::ofstream(dir / "victim") << "keep";
         fs::create_symlink(dir / "victim", at);
       }},
      {"dangling link", [](const TempDir& dir, const fs::path& at) { fs::create_symlink(dir / "nowhere", at); }},
      {"link to a device", [](const TempDir&, const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"folder", [](const TempDir&, const fs::path& at) { fs::create_directory(at); }},
  };
  return kinds;
}

TEST(RegularFiles, OpensOnlyRegularFilesAndRefusesEverythingElseAtOnce) {
  for (const Kind& kind : HostileKinds()) {
    // The second set of flags is that of an append-only log; O_CREAT must not make a file through
    // the dangling link either.
    for (const int flags : {O_RDONLY, O_WRONLY | O_APPEND | O_CREAT}) {
      TempDir dir;
      const fs::path at = dir / "entry";
      kind.make(dir, at);
      const OpenedFile opened = OpenRegular(at, flags);  // returning at all is the test for a FIFO
      EXPECT_FALSE(opened.handle.Valid()) << kind.name;
      // "missing" is kept for a name with nothing there; a refused entry reports a problem
      // instead.
      EXPECT_FALSE(opened.missing) << kind.name;
      EXPECT_NE(opened.problem.find("not a regular file"), std::string::npos) << kind.name << ": " << opened.problem;
      // Only the symbolic link kind makes a "victim", so the other kinds skip this check.
      if (fs::exists(dir / "victim")) {
        EXPECT_EQ(Contents(dir / "victim"), "keep") << kind.name;
      }
    }
  }
  TempDir dir;
  EXPECT_TRUE(OpenRegular(dir / "missing", O_RDONLY).missing);
  EXPECT_FALSE(fs::exists(dir / "missing"));
  const OpenedFile created = OpenRegular(dir / "log", O_WRONLY | O_APPEND | O_CREAT);
  ASSERT_TRUE(created.handle.Valid()) << created.problem;
  ASSERT_TRUE(WriteAll(created.handle.Fd(), "abc", 3));
  const OpenedFile read = OpenRegular(dir / "log", O_RDONLY);
  ASSERT_TRUE(read.handle.Valid());
  EXPECT_EQ(read.size, 3u);
  // One byte more than is read, and zeroed, so the three bytes end in a NUL when turned into a
  // string.
  char bytes[4] = {};
  EXPECT_TRUE(ReadExactly(read.handle.Fd(), bytes, 3));
  EXPECT_EQ(std::string(bytes), "abc");
  // The same descriptor has already moved past its three bytes, and getting fewer than asked for
  // counts as failure.
  EXPECT_FALSE(ReadExactly(read.handle.Fd(), bytes, 1)) << "the file ended";
}

TEST(RegularFiles, CreateFreshReplacesWhatIsThereWithoutWritingThroughIt) {
  for (const Kind& kind : HostileKinds()) {
    TempDir dir;
    const fs::path at = dir / "entry.tmp-1";
    kind.make(dir, at);
    FileHandle file = CreateFresh(at);
    // Converted to std::string because comparing two char pointers would compare addresses, not
    // text.
    if (kind.name == std::string("folder")) {
      EXPECT_FALSE(file.Valid()) << "a folder is not removed";
      continue;
    }
    ASSERT_TRUE(file.Valid()) << kind.name;
    ASSERT_TRUE(WriteAll(file.Fd(), "new", 3));
    // KindOf does not follow links, so Regular shows that the link itself was replaced.
    EXPECT_EQ(KindOf(at), FileKind::Regular) << kind.name;
    EXPECT_EQ(Contents(at), "new") << kind.name;
    if (fs::exists(dir / "victim")) {
      EXPECT_EQ(Contents(dir / "victim"), "keep") << kind.name;
    }
  }
}

TEST(RegularFiles, NamesTheKindOfWhatIsInTheWay) {
  TempDir dir;
  EXPECT_FALSE(NotRegularProblem(dir / "missing"));
  std::ofstream(dir / "plain") << "x";
  EXPECT_FALSE(NotRegularProblem(dir / "plain"));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  EXPECT_EQ(NotRegularProblem(dir / "fifo"), (dir / "fifo").string() + " exists and is a FIFO, not a regular file");
  EXPECT_EQ(KindOf("/dev/null"), FileKind::Device);
  fs::create_symlink(dir / "plain", dir / "link");
  EXPECT_EQ(KindOf(dir / "link"), FileKind::SymbolicLink);
}

TEST(RegularFiles, TellsTemporariesAndWhetherTheirProcessRuns) {
  // An owner is found only when digits alone follow ".tmp-" and something stands before it:
  // "x.tmp-12a" fails the first rule and ".tmp-5" the second.
  const std::pair<const char*, std::optional<pid_t>> names[] = {
      {"settings.json.tmp-1234", 1234}, {"0123456789abcdef.px.tmp-7", 7}, {"settings.json", std::nullopt},
      {"settings.json.tmp-", std::nullopt}, {"x.tmp-12a", std::nullopt}, {"x.tmp--3", std::nullopt},
      {".tmp-5", std::nullopt},          {"x.tmp12", std::nullopt},
  };
  for (const auto& [name, owner] : names) EXPECT_EQ(TemporaryOwner(name), owner) << name;

  EXPECT_TRUE(ProcessRuns(::getpid()));
  const pid_t child = ::fork();
  // _exit ends the child without running the exit handlers or flushing the buffers it copied from
  // the test process.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);
  // The waitpid above matters: until it is reaped, an ended child keeps its process id and could
  // still seem to run.
  EXPECT_FALSE(ProcessRuns(child)) << "reaped, so it is gone";
}

TEST(RegularFiles, StaleTemporariesGoAndARunningProcessKeepsItsOwn) {
  TempDir dir;
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = ".tmp-" + std::to_string(child);
  // The parent's id stands for another process that is still running.
  const std::string live = ".tmp-" + std::to_string(::getppid());
  const std::vector<std::string> names = {"settings.json" + dead, "SaveGame.data" + dead, "settings.json" + live,
                                          "settings.json", "notes.tmp-x"};
  for (const std::string& name : names) {
    std::ofstream(dir / name) << "x";
  }
  fs::create_directory(dir / ("folder" + dead));
  // Two, for the two files with the dead id. The folder with the same ending stays, and
  // "notes.tmp-x" names no process.
  EXPECT_EQ(Files::RemoveStaleTemporaries(dir.Path()), 2);
  EXPECT_FALSE(fs::exists(dir / ("settings.json" + dead)));
  EXPECT_FALSE(fs::exists(dir / ("SaveGame.data" + dead)));
  const std::vector<std::string> kept = {"settings.json" + live, "settings.json", "notes.tmp-x", "folder" + dead};
  for (const std::string& name : kept) {
    EXPECT_TRUE(fs::exists(dir / name)) << name;
  }
}

}  // namespace
}  // namespace Engine
