/*
 * Tests the on-disk picture cache from single files up to the renderer that uses it. Pictures are
 * stored under a number, their files are then cut, altered, copied or replaced, and a lookup must
 * miss until the next Store writes a whole entry again. Pruning has to keep to a byte cap and
 * spare a file that a running process is writing. At the top, screenshots made without a cache,
 * with an empty one, a filled one and a damaged one must be identical. Surfaces returned by a
 * lookup are freed by the test.
 */
#include "engine/render/raster_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <tuple>
#include <vector>

#include "../engine_base/temp_dir.h"
#include "build_assets.h"
#include "engine/base/regular_files.h"
#include "engine/render/cache_pruner.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/sprite_library.h"

namespace Engine {
namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // next line already sees the new bytes. A failed write is not reported.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Green steps by 7 per column and blue by 5 per row, so shifted or swapped rows are noticed. At
// 512 by 300 these values run over into the neighbouring channels but stay below bit 24, so alpha
// remains 0x80 throughout. The caller frees the surface.
SDL_Surface* Gradient(int w, int h) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < w; ++x) row[x] = 0x80000000u | static_cast<Uint32>(x * 7) << 8 | static_cast<Uint32>(y * 5);
  }
  return surface;
}

// Compares w * 4 bytes per row and steps by each surface's own pitch, so padding is ignored. Both
// surfaces must have 32-bit pixels; their formats are not compared.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; ++y) {
    if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<std::size_t>(a->w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

TEST(RasterCache, KeepsPixelsAndTreatsEveryDamagedFileAsAbsentUntilStoredAgain) {
  TempDir dir;
  RasterCache cache(dir / "pictures");
  SDL_Surface* picture = Gradient(37, 21);
  EXPECT_EQ(cache.Find(42), nullptr);  // nothing yet, not even the folder
  cache.Store(42, picture);
  SDL_Surface* found = cache.Find(42);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(SamePixels(found, picture));
  SDL_FreeSurface(found);

  const std::string good = ReadBytes(cache.FileOf(42));
  const std::function<std::string(std::string)> damages[] = {
      [](std::string b) { return b.substr(0, b.size() / 2); },  // cut short
      [](std::string b) { b[b.size() - 3] ^= 0x10; return b; },  // a changed pixel
      [](std::string b) { b[0] = 'X'; return b; },               // not a cache file
      [](std::string b) { return b + "more"; },                  // longer than its pixels
      [](std::string b) { b[8] = static_cast<char>(0x7f); return b; },  // a height it does not hold
      [](std::string) { return std::string(); },                 // empty
  };
  for (const auto& damage : damages) {
    // Damage is applied to the good bytes afresh, so the cases do not add up. The Store that
    // follows must replace the bad file, not take its presence as a sign that the entry exists.
    WriteBytes(cache.FileOf(42), damage(good));
    EXPECT_EQ(cache.Find(42), nullptr);
    cache.Store(42, picture);
    found = cache.Find(42);
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(SamePixels(found, picture));
    SDL_FreeSurface(found);
  }
  // A file holding another key's pixels is not taken for this one.
  std::filesystem::copy_file(cache.FileOf(42), cache.FileOf(43));
  EXPECT_EQ(cache.Find(43), nullptr);
  SDL_FreeSurface(picture);
}

// Read in place, as the software renderer reads a picture into its texture: over several bands of
// rows, packed or with a padded pitch, with the alpha seen on the way, and only for the size and
// format the caller expects.
TEST(RasterCache, ReadsAnEntryIntoTheCallersRowsOnlyWhenItIsWholeAndOfTheSizeAsked) {
  TempDir dir;
  RasterCache cache(dir / "pictures");
  constexpr int kW = 512;
  constexpr int kH = 300;  // 600 KiB: more than two of the bands it is read in
  SDL_Surface* translucent = Gradient(kW, kH);
  SDL_Surface* opaque = Gradient(kW, kH);
  for (int y = 0; y < kH; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(opaque->pixels) + y * opaque->pitch);
    for (int x = 0; x < kW; ++x) row[x] |= 0xff000000u;
  }
  cache.Store(1, translucent);
  cache.Store(2, opaque);
  // With 12 bytes of padding the pitch is 2060 instead of 2048, so rows can no longer be filled as
  // one unbroken block.
  for (const int padding : {0, 12}) {
    const int pitch = kW * 4 + padding;
    std::vector<Uint8> rows(static_cast<std::size_t>(pitch) * kH);
    // The view borrows the memory of rows without copying it, which lets SamePixels check what
    // FindInto wrote there. Freeing it leaves the vector untouched.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), kW, kH, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
    for (const auto& [key, picture, isOpaque] : {std::tuple{1, translucent, false}, std::tuple{2, opaque, true}}) {
      // Starts as the wrong answer, so the check below fails if FindInto leaves the flag unset.
      bool seenOpaque = !isOpaque;
      ASSERT_TRUE(cache.FindInto(key, kW, kH, SDL_PIXELFORMAT_ARGB8888, rows.data(), pitch, &seenOpaque)) << padding;
      EXPECT_TRUE(SamePixels(view, picture)) << key << " " << padding;
      EXPECT_EQ(seenOpaque, isOpaque) << key << " " << padding;
    }
    SDL_FreeSurface(view);
  }
  std::vector<Uint8> rows(static_cast<std::size_t>(kW) * 4 * kH);
  // One thing is wrong in each call: the height, the width, the channel order, and last a key that
  // was never stored.
  EXPECT_FALSE(cache.FindInto(1, kW, kH - 1, SDL_PIXELFORMAT_ARGB8888, rows.data(), kW * 4));
  EXPECT_FALSE(cache.FindInto(1, kW - 1, kH, SDL_PIXELFORMAT_ARGB8888, rows.data(), kW * 4));
  EXPECT_FALSE(cache.FindInto(1, kW, kH, SDL_PIXELFORMAT_ABGR8888, rows.data(), kW * 4));
  EXPECT_FALSE(cache.FindInto(3, kW, kH, SDL_PIXELFORMAT_ARGB8888, rows.data(), kW * 4));
  std::string bytes = ReadBytes(cache.FileOf(1));
  bytes[bytes.size() - 5] ^= 0x01;  // a pixel in the last band
  WriteBytes(cache.FileOf(1), bytes);
  // The flipped bit lies near the end of the file, so the call has to return false even though the
  // earlier bands were sound.
  EXPECT_FALSE(cache.FindInto(1, kW, kH, SDL_PIXELFORMAT_ARGB8888, rows.data(), kW * 4));
  SDL_FreeSurface(translucent);
  SDL_FreeSurface(opaque);
}

TEST(RasterCache, AnUnwritableFolderOnlyCostsTheSpeedUp) {
  TempDir dir;
  WriteBytes(dir / "file", "not a folder");
  // The parent of this folder is a plain file, so it cannot be created. Store has to give up
  // without an error the caller must handle, and the lookup stays a miss.
  RasterCache cache(dir / "file" / "pictures");
  SDL_Surface* picture = Gradient(4, 4);
  cache.Store(1, picture);
  EXPECT_EQ(cache.Find(1), nullptr);
  SDL_FreeSurface(picture);
}

// What may lie where an entry belongs; none of it is waited on or followed, each is a miss, and
// the next Store puts a real entry in its place.
TEST(RasterCache, AnythingButARegularEntryIsAMissAndIsReplaced) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& at, const std::filesystem::path& good)> make;
  };
  // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
  // so a careless lookup would hang. The linked entry has the right key and pixels, so being a
  // link is its one flaw. The folder is not empty, so neither a rename over it nor a plain rmdir
  // would clear the place.
  const Case cases[] = {
      {"FIFO", [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"link to a good entry", [](const auto& at, const auto& good) { std::filesystem::create_symlink(good, at); }},
      {"link to a device", [](const auto& at, const auto&) { std::filesystem::create_symlink("/dev/zero", at); }},
      {"folder", [](const auto& at, const auto&) { std::filesystem::create_directories(at / "inside"); }},
  };
  SDL_Surface* picture = Gradient(9, 5);
  for (const Case& c : cases) {
    TempDir dir;
    RasterCache other(dir / "other");
    other.Store(7, picture);
    RasterCache cache(dir / "pictures");
    // Nothing has been stored in this cache yet, so the folder is made by hand to give the
    // obstacle a place.
    std::filesystem::create_directories(dir / "pictures");
    c.make(cache.FileOf(7), other.FileOf(7));
    EXPECT_EQ(cache.Find(7), nullptr) << c.name;
    cache.Store(7, picture);
    EXPECT_EQ(KindOf(cache.FileOf(7)), FileKind::Regular) << c.name;
    SDL_Surface* found = cache.Find(7);
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_TRUE(SamePixels(found, picture));
    SDL_FreeSurface(found);
    // Store has to replace the link itself; writing through it would alter the other cache's
    // entry.
    EXPECT_EQ(KindOf(other.FileOf(7)), FileKind::Regular) << c.name << ": what a link pointed to stays";
  }
  SDL_FreeSurface(picture);
}

// Sets access and modification time alike, so the age holds whichever of the two is read. A failed
// ASSERT leaves this helper but not the test that called it.
void SetUsed(const std::filesystem::path& file, std::int64_t secondsAgo) {
  const timespec when{static_cast<time_t>(std::time(nullptr) - secondsAgo), 0};
  const timespec times[2] = {when, when};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST(RasterCache, PruningDropsTheLongestUnusedEntriesAndAllThatIsNoEntry) {
  TempDir dir;
  RasterCache cache(dir / "pictures");
  SDL_Surface* picture = Gradient(16, 16);  // 1024 pixel bytes, plus the header
  for (std::uint64_t key = 1; key <= 6; ++key) cache.Store(key, picture);
  // The six entries hold the same picture, so one file's size serves to express the cap in whole
  // entries.
  const std::uint64_t entryBytes = std::filesystem::file_size(cache.FileOf(1));
  // Entry n was last used n days ago; a read renews the oldest, which then stays.
  for (std::uint64_t key = 1; key <= 6; ++key) SetUsed(cache.FileOf(key), static_cast<std::int64_t>(key) * 86400);
  SDL_FreeSurface(cache.Find(6));
  // Yields the id of a process that has ended, for a temporary file whose writer is gone. The
  // child leaves through _exit so that it runs none of the test program's exit handlers.
  const pid_t gone = [] {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }();
  const std::filesystem::path junk[] = {dir / "pictures" / "junk.txt", dir / "pictures" / "0000000000000001.px.tmp1234",
                                        cache.FileOf(9).string() + ".tmp-" + std::to_string(gone),
                                        dir / "pictures" / "ABCDEF0123456789.px"};
  for (const auto& file : junk) WriteBytes(file, "junk");
  std::filesystem::create_directories(dir / "pictures" / "folder" / "deep");
  std::filesystem::create_symlink(dir / "outside", dir / "pictures" / "link");
  WriteBytes(dir / "outside", "keep");
  // Named like the leftover above but with the id of this process, which is running, so pruning
  // must leave it alone.
  const std::filesystem::path writing = cache.FileOf(8).string() + ".tmp-" + std::to_string(::getpid());
  WriteBytes(writing, "being written by a running game");

  // The cap has room for three and a half entries. From latest use the order is 6, 1, 2, 3, 4, 5,
  // so the first three stay and 3, 4 and 5 go. The six others are the four junk files, the folder
  // and the link; the file still being written is not counted in bytesKept.
  const PruneResult result = PruneRasterCache(dir / "pictures", 3 * entryBytes + entryBytes / 2);
  EXPECT_EQ(result.entriesRemoved, 3);
  EXPECT_EQ(result.othersRemoved, 6);
  EXPECT_EQ(result.bytesKept, 3 * entryBytes);
  for (std::uint64_t key : {1, 2, 6}) EXPECT_TRUE(std::filesystem::exists(cache.FileOf(key))) << key;
  for (std::uint64_t key : {3, 4, 5}) EXPECT_FALSE(std::filesystem::exists(cache.FileOf(key))) << key;
  for (const auto& file : junk) EXPECT_FALSE(std::filesystem::exists(file)) << file;
  EXPECT_FALSE(std::filesystem::exists(dir / "pictures" / "folder"));
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "pictures" / "link"));
  EXPECT_EQ(ReadBytes(dir / "outside"), "keep");
  EXPECT_TRUE(std::filesystem::exists(writing));

  // The cap now equals the bytes kept, so reaching it exactly must not remove an entry.
  const PruneResult again = PruneRasterCache(dir / "pictures", 3 * entryBytes);
  EXPECT_EQ(again.entriesRemoved + again.othersRemoved, 0) << "within the cap nothing goes";
  CachePruner pruner;  // the same on its own thread
  // A cap of 0 leaves no room for an entry. The folder may be looked at only after Wait, since the
  // work runs on another thread.
  pruner.Start(dir / "pictures", 0);
  pruner.Wait();
  EXPECT_FALSE(std::filesystem::exists(cache.FileOf(1)));
  SDL_FreeSurface(picture);
}

// What a renderer drew of a cat and an outlined label, rasterised afresh or taken from the cache;
// `texts` counts the texts it rendered with a font.
std::string DrawCat(const std::filesystem::path& cacheDir, std::size_t& texts) {
  std::string error;
  // A new renderer per call means nothing carries over in memory, so what two calls share has to
  // come from the cache folder. An empty cacheDir leaves the renderer without a cache.
  auto renderer = SdlRenderer::ForSurface(96, 96, kAssets / "fonts", error);
  if (!renderer) return "";
  if (!cacheDir.empty()) renderer->SetRasterCache(RasterCache(cacheDir));
  SpriteLibrary sprites(kAssets / "sprites");
  SpriteDraw draw;
  const SpritePtr cat = sprites.Get("cat_blue_2");
  // The draw holds a bare pointer, so cat has to stay in scope until the sprite has been drawn.
  draw.sprite = cat.get();
  draw.quad.center = {48, 48};
  draw.quad.width = draw.quad.height = 80;
  renderer->BeginFrame(Color::Black());
  renderer->DrawSprite(draw);
  TextDraw label;
  label.id = 1;
  label.text = "12,345";
  label.style.pixelSize = 20;
  label.style.outlineWidth = 2;
  label.box.center = {48, 80};
  label.box.width = 90;
  label.box.height = 24;
  renderer->DrawText(label);
  renderer->EndFrame();
  texts = renderer->TextRenderCount();
  TempDir shot;
  renderer->SaveScreenshot(shot / "cat.png");
  return ReadBytes(shot / "cat.png");
}

TEST(RasterCache, ARendererDrawsTheSamePixelsFromACacheAndRebuildsADamagedOne) {
  ASSERT_EQ(TTF_Init(), 0);
  TempDir dir;
  std::size_t texts = 0;
  // The picture drawn without a cache is the standard that the later ones are compared with, byte
  // for byte as PNG files.
  const std::string fresh = DrawCat({}, texts);
  ASSERT_FALSE(fresh.empty());
  EXPECT_TRUE(DrawCat(dir.Path(), texts) == fresh);  // stored: the cat, the label and its outline
  EXPECT_EQ(texts, 1u);
  ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 3);
  EXPECT_TRUE(DrawCat(dir.Path(), texts) == fresh);  // read back, with no font opened
  EXPECT_EQ(texts, 0u);
  std::filesystem::path entry;  // the cat's, the largest
  for (const auto& file : std::filesystem::directory_iterator(dir.Path())) {
    if (entry.empty() || file.file_size() > std::filesystem::file_size(entry)) entry = file.path();
  }
  std::string bytes = ReadBytes(entry);
  // The middle of the file falls among the pixels, so the entry keeps its size and start and has
  // to be recognised as damaged by its content.
  bytes[bytes.size() / 2] ^= 0x55;
  WriteBytes(entry, bytes);
  EXPECT_TRUE(DrawCat(dir.Path(), texts) == fresh);  // ignored, rasterised again
  EXPECT_NE(ReadBytes(entry), bytes);              // and stored whole
  // The rebuilt entry is now read back, which shows that the replacement is usable and not merely
  // different from the damaged bytes.
  EXPECT_TRUE(DrawCat(dir.Path(), texts) == fresh);
  TTF_Quit();
}

}  // namespace
}  // namespace Engine
