// The whole game started on data folders where something hostile lies at a name it opens: a FIFO,
// a link to someone else's file, a device, a huge or junk-filled file, temporaries left by a killed
// save, a nearly full disk. Each run must start, play and save as on a clean folder, within its
// normal time, writing only where it should.
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "game_run.h"

namespace TundrelScenario {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Two pops and a shuffle from the main menu (the shuffle sends an analytics event), then a dump.
std::string PlayScript(const RunFolder& folder) {
  // The stored profile leaves single tap unset, so each pop takes two taps on one cell: the first
  // selects the group, the second pops it. The shuffle button arms the powerup and the tap on 3,3
  // spends it.
  return "wait 0.6\n"
         "press buttonNewGame\n"
         "wait_idle\n"
         "tap_cell 0 0\ntap_cell 0 0\nwait_idle\n"
         "tap_cell 5 5\ntap_cell 5 5\nwait_idle\n"
         "press powerupShuffle\n"
         "tap_cell 3 3\n"
         "wait_idle\n"
         "dump " + folder.File("played.json") + "\n"
         "quit\n";
}

void StorePlayer(const RunFolder& folder) {
  folder.StoreProfile({{"receiveWelcomeGift", true},
                       {"powerupQuantities", {{"Shuffle", 3}}},
                       {"powerupUnlocked", {{"Shuffle", true}}}});
}

std::string Text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The match as stored or dumped, without the file format's version.
Json Match(Json match) {
  // The copy loses its version, the caller's object does not. Erasing an absent key does nothing,
  // so one function serves stored and dumped matches alike.
  match.erase("Version");
  return match;
}

Json StoredMatch(const RunFolder& folder) { return Match(Json::parse(Text(folder.DataDir() / "SaveGame.data"))); }

// A run that would hang ends as a failure (exit 124) instead of holding the suite.
struct TimedRun {
  RunResult result;
  double seconds = 0;
};

// Unlike RunFolder::Run, builds its own command so that it can put timeout in front and fix the
// seed at 7. The measured time covers the whole process, start to exit. Script and output lie
// beside the data folder and are overwritten by the next run.
TimedRun RunTimed(const RunFolder& folder, const std::string& script, const std::string& options = "") {
  const auto start = std::chrono::steady_clock::now();
  std::ofstream(folder.Path() / "script.txt") << script;
  const std::string command = "timeout 30 " + std::string(TUNDREL_EXE) + " --headless --seed 7 --data-dir " +
                              folder.DataDir().string() + " --script " + (folder.Path() / "script.txt").string() + " " +
                              options + " > " + (folder.Path() / "output.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  TimedRun run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.result.output = Text(folder.Path() / "output.txt");
  return run;
}

// Gives the id of a process that is over: the child exits at once and is reaped, so a temporary
// named after it looks like one from a killed save.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and buffered output copied from the parent, which the child
  // would otherwise run and flush a second time.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// Walks the picture cache, whose folder must exist or the iterator throws. Cases that arrange
// through it therefore ask for a warm cache first.
void ForEachEntry(const RunFolder& folder, const std::function<void(const fs::path&)>& change) {
  for (const auto& entry : fs::directory_iterator(folder.DataDir() / "cache" / "pictures")) change(entry.path());
}

std::uintmax_t FolderBytes(const fs::path& dir) {
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) total += entry.file_size();
  }
  return total;
}

// Each case gets a new folder and the same steps: store the player, warm the cache if asked,
// arrange the obstacle, play, compare the save with the dump, start again and compare once more.
// The case's own check comes last, so it sees the folder after both starts.
TEST(HostilePlaces, TheGameStartsPlaysAndSavesWhateverLiesAtTheNamesItOpens) {
  struct Case {
    const char* name;
    bool warmCacheFirst;
    std::function<void(const RunFolder&)> arrange;
    std::function<void(const RunFolder&)> check;
  };
  const auto victim = [](const RunFolder& folder) { return folder.Path() / "victim.txt"; };
  const auto makeVictim = [victim](const RunFolder& folder) { std::ofstream(victim(folder)) << "not the game's"; };
  const auto victimUntouched = [victim](const RunFolder& folder) { EXPECT_EQ(Text(victim(folder)), "not the game's"); };
  const auto analytics = [](const RunFolder& folder) { return folder.DataDir() / "analytics.jsonl"; };
  const Case cases[] = {
      {"every cache entry a FIFO", true,
       [](const RunFolder& folder) {
         ForEachEntry(folder, [](const fs::path& entry) {
           // Opening a FIFO for reading normally waits until someone opens it for writing, so a
           // plain open of a cache entry would hang the run. The old file is removed first because
           // mkfifo fails on a name in use.
           fs::remove(entry);
           ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0);
         });
       },
       [](const RunFolder& folder) {
         ForEachEntry(folder, [](const fs::path& entry) { EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(entry))) << entry; });
       }},
      {"every cache entry a link to another file", true,
       [makeVictim, victim](const RunFolder& folder) {
         makeVictim(folder);
         ForEachEntry(folder, [&](const fs::path& entry) {
           fs::remove(entry);
           fs::create_symlink(victim(folder), entry);
         });
       },
       victimUntouched},
      {"the cache folder a FIFO", false,
       [](const RunFolder& folder) {
         fs::create_directories(folder.DataDir());
         // With the name cache taken by a FIFO, no pictures folder can be made beneath it, so this
         // case has no cache to inspect and rests on the common checks.
         ASSERT_EQ(::mkfifo((folder.DataDir() / "cache").c_str(), 0644), 0);
       },
       [](const RunFolder&) {}},
      {"20,000 junk files and 40 MiB of old entries in the cache", false,
       [](const RunFolder& folder) {
         const fs::path pictures = folder.DataDir() / "cache" / "pictures";
         fs::create_directories(pictures);
         // The temporary stream creates an empty file and closes it at once, so the junk adds
         // 20,000 names but no bytes.
         for (int i = 0; i < 20000; ++i) std::ofstream(pictures / ("junk" + std::to_string(i)));
         const std::string mebibyte(1024 * 1024, 'x');
         for (int i = 0; i < 40; ++i) {
           char name[32];
           std::snprintf(name, sizeof name, "%016x.px", 0xdead0000u + static_cast<unsigned>(i));
           std::ofstream(pictures / name) << mebibyte;
           // Ages run from 2 days for i = 0 to 41 days for i = 39, so the first entry written is
           // the most recently used.
           fs::last_write_time(pictures / name, fs::file_time_type::clock::now() - std::chrono::hours(24 * (i + 2)));
         }
       },
       [](const RunFolder& folder) {
         const fs::path pictures = folder.DataDir() / "cache" / "pictures";
         EXPECT_FALSE(fs::exists(pictures / "junk0"));
         EXPECT_FALSE(fs::exists(pictures / "junk19999"));
         // 40 entries of 1 MiB against a limit of 32 MiB: at least 8 of them have to go.
         EXPECT_LE(FolderBytes(pictures), 32u * 1024 * 1024);
         EXPECT_TRUE(fs::exists(pictures / "00000000dead0000.px")) << "the most recently used old entry stays";
       }},
      {"analytics.jsonl a FIFO", false,
       [analytics](const RunFolder& folder) {
         fs::create_directories(folder.DataDir());
         // Opening a FIFO for writing normally waits for a reader, and the test provides none, so
         // a blocking open would last until the timeout.
         ASSERT_EQ(::mkfifo(analytics(folder).c_str(), 0644), 0);
       },
       [analytics](const RunFolder& folder) { EXPECT_EQ(fs::status(analytics(folder)).type(), fs::file_type::fifo); }},
      {"analytics.jsonl a link to another file", false,
       [makeVictim, victim, analytics](const RunFolder& folder) {
         makeVictim(folder);
         fs::create_directories(folder.DataDir());
         fs::create_symlink(victim(folder), analytics(folder));
       },
       victimUntouched},
      {"analytics.jsonl 1 GiB", false,
       [analytics](const RunFolder& folder) {
         fs::create_directories(folder.DataDir());
         std::ofstream(analytics(folder)) << "{}\n";
         fs::resize_file(analytics(folder), 1ull << 30);  // sparse: costs the test no disk
       },
       [analytics](const RunFolder& folder) {
         EXPECT_LE(fs::file_size(analytics(folder)), 1024u * 1024);
         // The planted file held only an empty object and zeros, so this event name can only come
         // from a run that wrote to the log afterwards.
         EXPECT_NE(Text(analytics(folder)).find("user_item_support"), std::string::npos);
         EXPECT_FALSE(fs::exists(analytics(folder).string() + ".1")) << "nothing of the old 1 GiB is kept";
       }},
      {"temporaries of killed saves", false,
       [](const RunFolder& folder) {
         fs::create_directories(folder.DataDir());
         // The first suffix belongs to a process that has ended. The second is the test's own,
         // which outlives both runs of the game and so stands for a save still in progress.
         const std::string dead = ".tmp-" + std::to_string(EndedProcess());
         const std::string live = ".tmp-" + std::to_string(::getpid());
         for (const char* name : {"settings.json", "SaveGame.data"}) std::ofstream(folder.DataDir() / (name + dead)) << "half";
         std::ofstream(folder.DataDir() / ("settings.json" + live)) << "a running game's own";
         // arrange and check share no variables, so the two suffixes travel through this file, the
         // ended process first.
         std::ofstream(folder.Path() / "dead.txt") << dead << "\n" << live;
       },
       [](const RunFolder& folder) {
         std::ifstream names(folder.Path() / "dead.txt");
         std::string dead, live;
         names >> dead >> live;
         EXPECT_FALSE(fs::exists(folder.DataDir() / ("settings.json" + dead)));
         EXPECT_FALSE(fs::exists(folder.DataDir() / ("SaveGame.data" + dead)));
         EXPECT_TRUE(fs::exists(folder.DataDir() / ("settings.json" + live)));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFolder folder;
    StorePlayer(folder);
    if (c.warmCacheFirst) {
      const TimedRun warm = RunTimed(folder, "wait_idle\nquit\n", "--scene MainGame");
      ASSERT_EQ(warm.result.exitCode, 0) << warm.result.output;
      // Drops any match the warm run saved, so the timed run starts without one, like the cases
      // that skip the warm run.
      fs::remove(folder.DataDir() / "SaveGame.data");
    }
    c.arrange(folder);
    const TimedRun run = RunTimed(folder, PlayScript(folder));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_LT(run.seconds, 10.0);
    const Json played = folder.ReadJson("played.json");
    EXPECT_GT(played["match"]["score"].get<int>(), 0) << "it played";
    EXPECT_EQ(played["profile"]["powerupQuantities"]["Shuffle"], 2);
    // Nothing lost: the next start continues exactly the match played.
    EXPECT_EQ(StoredMatch(folder), Match(played["match"]));
    // This start opens the match scene directly and makes no move, so a dump equal to the played
    // match shows that the save was read back.
    const TimedRun next = RunTimed(folder, "wait_idle\ndump " + folder.File("next.json") + "\nquit\n", "--scene MainGame");
    ASSERT_EQ(next.result.exitCode, 0) << next.result.output;
    EXPECT_EQ(Match(folder.ReadJson("next.json")["match"]), Match(played["match"]));
    c.check(folder);
  }
}

// What a script names to be written: never replaced, written into or waited on unless it is a
// regular file; the run stops with the line and the reason.
TEST(HostilePlaces, DumpScreenshotAndRecordRefuseAnythingButARegularFile) {
  struct Kind {
    const char* name;
    const char* described;
    std::function<bool(const RunFolder&, const fs::path&)> make;  // false: not possible here
  };
  const Kind kinds[] = {
      {"FIFO", "a FIFO", [](const RunFolder&, const fs::path& at) { return ::mkfifo(at.c_str(), 0644) == 0; }},
      {"link", "a symbolic link",
       [](const RunFolder& folder, const fs::path& at) {
         std::ofstream(folder.Path() / "victim.txt") << "not the game's";
         fs::create_symlink(folder.Path() / "victim.txt", at);
         return true;
       }},
      {"device", "a device",
       [](const RunFolder&, const fs::path& at) { return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; }},
      {"folder", "a folder", [](const RunFolder&, const fs::path& at) { return fs::create_directory(at); }},
  };
  const struct {
    const char* command;
    const char* noun;  // as the failure names what is not written
    const char* file;
  } commands[] = {{"dump", "dump", "out.json"}, {"screenshot", "screenshot", "out.png"},
                  {"record_saves", "record", "out.jsonl"}};
  for (const auto& [command, noun, file] : commands) {
    for (const Kind& kind : kinds) {
      SCOPED_TRACE(std::string(command) + " into a " + kind.name);
      RunFolder folder;
      const fs::path target = folder.Path() / file;
      if (!kind.make(folder, target)) continue;  // a device needs root
      // Taken without following links, so that a link replaced by a regular file counts as a
      // change.
      const auto type = fs::symlink_status(target).type();
      const TimedRun run = RunTimed(folder, "wait_idle\n" + std::string(command) + " " + target.string() + "\nquit\n");
      EXPECT_EQ(run.result.exitCode, 1) << run.result.output;
      EXPECT_NE(run.result.output.find("Script line 2: the " + std::string(noun) + " is not written: " + target.string() +
                                       " exists and is " + kind.described + ", not a regular file"),
                std::string::npos)
          << run.result.output;
      EXPECT_EQ(fs::symlink_status(target).type(), type) << "left as it was";
      if (fs::exists(folder.Path() / "victim.txt")) {
        EXPECT_EQ(Text(folder.Path() / "victim.txt"), "not the game's");
      }
    }
  }
}

TEST(HostilePlaces, ADataFolderThatIsADanglingLinkIsNamedAsSuch) {
  RunFolder folder;
  // A link can be made to a target that does not exist. No profile is stored first, since the link
  // takes the data folder's name.
  fs::create_symlink(folder.Path() / "nowhere", folder.DataDir());
  const TimedRun run = RunTimed(folder, "quit\n");
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_NE(run.result.output.find("the data folder " + folder.DataDir().string() + " is a symbolic link to " +
                                   (folder.Path() / "nowhere").string() + ", which does not exist; create that folder "
                                   "or pass another --data-dir"),
            std::string::npos)
      << run.result.output;
}

// A small file system of its own, mounted for the test (root only), nearly full.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : _at(at) {
    fs::create_directories(at);
    // Mounting fails without the needed privileges; that is remembered rather than reported, and
    // the test skips itself.
    _mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=2m") == 0;
  }
  ~SmallDisk() {
    if (_mounted) ::umount(_at.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return _mounted; }
  // Fills the disk until `free` bytes are left.
  void LeaveFree(std::uintmax_t free) const {
    struct statvfs disk {};
    ASSERT_EQ(::statvfs(_at.c_str(), &disk), 0);
    const std::uintmax_t available = static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize;
    // Also keeps the unsigned subtraction below from wrapping. With 2,097,152 bytes available and
    // 65,536 to leave, the filler takes 2,031,616.
    ASSERT_GT(available, free);
    std::ofstream(_at / "filler") << std::string(available - free, 'x');
  }

 private:
  fs::path _at;
  bool _mounted = false;
};

TEST(HostilePlaces, OnANearlyFullDiskTheCacheWritesNothingAndTheSavesLand) {
  RunFolder folder;
  // Declared after the folder and so destroyed before it: the disk is unmounted by the time the
  // folder is removed, since a mount point in use cannot be deleted.
  SmallDisk disk(folder.Path() / "disk");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small file system needs root";
  const fs::path data = folder.Path() / "disk" / "data";
  // The real folder has to exist before the game starts on the link to it, because a dangling data
  // folder is refused.
  fs::create_directories(data);
  // Filled before the profile is stored, so the profile and everything the game saves must fit
  // into the 64 KiB left.
  disk.LeaveFree(64 * 1024);
  // The folder's data dir is on the small disk: point it there through a link.
  fs::create_symlink(data, folder.DataDir());
  StorePlayer(folder);
  const TimedRun run = RunTimed(folder, PlayScript(folder));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
  EXPECT_EQ(run.result.output.find("Could not save"), std::string::npos) << run.result.output;
  EXPECT_EQ(StoredMatch(folder), Match(folder.ReadJson("played.json")["match"]));
  // The pictures folder itself must be there, or the iterator throws; files in it may only be
  // empty ones.
  EXPECT_EQ(FolderBytes(data / "cache" / "pictures"), 0u);
}

}  // namespace
}  // namespace TundrelScenario
