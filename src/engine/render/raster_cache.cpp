#include "engine/render/raster_cache.h"

#include <SDL.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>

#include "engine/base/log.h"
#include "engine/base/regular_files.h"

namespace Engine {

namespace {

constexpr std::uint32_t kMagic = 0x31435254;  // "TRC1"
constexpr int kMaxSide = 8192;

struct Header {
  std::uint32_t magic;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t format;  // the SDL pixel format of the rendering, 32 bits a pixel
  std::uint64_t key;
  std::uint64_t checksum;
};

std::uint64_t Mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return h;
}

bool IsKeptFormat(std::uint32_t format) {
  return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_RGBA8888 ||
         format == SDL_PIXELFORMAT_BGRA8888;
}

// How finely an entry's last use is kept: its time is renewed when older than this.
constexpr std::int64_t kUseResolutionSeconds = 3600;

}  // namespace

std::uint64_t Hash64(const void* data, std::size_t size, std::uint64_t seed) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::uint64_t h = Mix(seed ^ (0x9e3779b97f4a7c15ull + size));
  std::size_t i = 0;
  // Four independent lanes over long inputs (pictures, font files): each step's multiply no longer
  // waits for the previous one, which made hashing the top cost of a start reading its cache.
  if (size >= 64) {
    std::uint64_t lane[4] = {h, h ^ 0x243f6a8885a308d3ull, h ^ 0x13198a2e03707344ull, h ^ 0xa4093822299f31d0ull};
    for (; i + 32 <= size; i += 32) {
      for (int k = 0; k < 4; ++k) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i + 8 * k, 8);
        lane[k] = (lane[k] ^ word) * 0x9e3779b97f4a7c15ull;
        lane[k] ^= lane[k] >> 29;
      }
    }
    h = Mix(lane[0]) ^ Mix(lane[1] + 1) ^ Mix(lane[2] + 2) ^ Mix(lane[3] + 3);
  }
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * 0x9e3779b97f4a7c15ull;
    h ^= h >> 29;
  }
  std::uint64_t tail = 0;
  for (std::size_t shift = 0; i < size; ++i, shift += 8) tail |= static_cast<std::uint64_t>(bytes[i]) << shift;
  return Mix(h ^ tail);
}

RasterCache::RasterCache(std::filesystem::path dir) : _dir(std::move(dir)) {}

namespace {

// An entry's name: its key as 16 lower-case hex digits, then this suffix.
constexpr std::size_t kEntryHexDigits = 16;
constexpr std::string_view kEntrySuffix = ".px";

}  // namespace

std::filesystem::path RasterCache::FileOf(std::uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%0*llx%s", static_cast<int>(kEntryHexDigits), static_cast<unsigned long long>(key),
                kEntrySuffix.data());
  return _dir / name;
}

bool RasterCache::IsEntryName(std::string_view name) {
  if (name.size() != kEntryHexDigits + kEntrySuffix.size() || name.substr(kEntryHexDigits) != kEntrySuffix) return false;
  return std::all_of(name.begin(), name.begin() + kEntryHexDigits,
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

namespace {

// An entry opened and its header checked; its pixels follow at the file's current offset.
struct OpenEntry {
  OpenedFile file;
  Header header{};
};

std::optional<OpenEntry> Open(const std::filesystem::path& path, std::uint64_t key) {
  // Only a regular file is read, and opening never waits: a FIFO or a device in the folder is
  // a miss, and the next Store puts a real entry in its place.
  OpenEntry entry{OpenRegular(path, O_RDONLY), {}};
  if (!entry.file.handle.Valid()) return std::nullopt;
  Header& header = entry.header;
  if (!ReadExactly(entry.file.handle.Fd(), &header, sizeof header) || header.magic != kMagic || header.key != key ||
      header.width == 0 || header.height == 0 || header.width > kMaxSide || header.height > kMaxSide ||
      !IsKeptFormat(header.format)) {
    return std::nullopt;
  }
  // Anything after the pixels, or too little of them, means the file is not what it claims to be.
  if (entry.file.size != sizeof header + static_cast<std::size_t>(header.width) * 4 * header.height) return std::nullopt;
  return entry;
}

// Reads the entry's pixels into rows `pitch` bytes apart and checks them against the header's
// checksum; `opaque`, when asked, says whether every pixel's alpha is full. Rows are read a band at
// a time, in one call when they lie packed, and checked while the band is still in the cache:
// a full-screen picture is one pass over memory instead of three.
bool ReadPixels(OpenEntry& entry, std::uint8_t* pixels, std::size_t pitch, bool* opaque) {
  const Header& header = entry.header;
  const int fd = entry.file.handle.Fd();
  const std::size_t row = static_cast<std::size_t>(header.width) * 4;
  constexpr std::size_t kBandBytes = 256 * 1024;
  const std::size_t bandRows = std::max<std::size_t>(1, kBandBytes / row);
  Uint32 alpha = 0;
  if (opaque != nullptr) {
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0;
    SDL_PixelFormatEnumToMasks(header.format, &bpp, &r, &g, &b, &alpha);
    *opaque = true;
  }
  std::uint64_t checksum = header.key;
  for (std::size_t y = 0; y < header.height;) {
    const std::size_t rows = std::min<std::size_t>(bandRows, header.height - y);
    std::uint8_t* band = pixels + y * pitch;
    if (pitch == row) {
      if (!ReadExactly(fd, band, row * rows)) return false;
    } else {
      for (std::size_t i = 0; i < rows; ++i) {
        if (!ReadExactly(fd, band + i * pitch, row)) return false;
      }
    }
    for (std::size_t i = 0; i < rows; ++i) {
      const std::uint8_t* line = band + i * pitch;
      checksum = Hash64(line, row, checksum);
      if (opaque != nullptr && *opaque && alpha != 0) {
        Uint32 all = alpha;
        for (std::size_t x = 0; x < row; x += 4) {
          Uint32 pixel;
          std::memcpy(&pixel, line + x, 4);
          all &= pixel;
        }
        *opaque = all == alpha;
      }
    }
    y += rows;
  }
  if (checksum != header.checksum) return false;
  // The entry's time says when it was last used, so pruning drops the longest unused first;
  // renewed at most hourly, which keeps a warm start from writing to the folder.
  if (static_cast<std::int64_t>(std::time(nullptr)) - entry.file.modifiedSeconds > kUseResolutionSeconds) {
    const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::futimens(fd, times);
  }
  return true;
}

}  // namespace

SDL_Surface* RasterCache::Find(std::uint64_t key) const {
  if (!Enabled()) return nullptr;
  std::optional<OpenEntry> entry = Open(FileOf(key), key);
  if (!entry) return nullptr;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(entry->header.width), static_cast<int>(entry->header.height),
                                                        32, entry->header.format);
  if (surface == nullptr) return nullptr;
  if (!ReadPixels(*entry, static_cast<std::uint8_t*>(surface->pixels), static_cast<std::size_t>(surface->pitch), nullptr)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool RasterCache::FindInto(std::uint64_t key, int width, int height, std::uint32_t format, void* pixels, int pitch, bool* opaque) const {
  if (!Enabled() || pixels == nullptr || pitch < width * 4) return false;
  std::optional<OpenEntry> entry = Open(FileOf(key), key);
  if (!entry || entry->header.width != static_cast<std::uint32_t>(width) || entry->header.height != static_cast<std::uint32_t>(height) ||
      entry->header.format != format) {
    return false;
  }
  return ReadPixels(*entry, static_cast<std::uint8_t*>(pixels), static_cast<std::size_t>(pitch), opaque);
}

void RasterCache::Store(std::uint64_t key, SDL_Surface* surface) {
  if (!Enabled() || surface == nullptr) return;
  // Kept in its own format: a texture made from another one blends with other rounding. A
  // rendering in a kept format is written from where it lies, not from a copy of the whole.
  const bool kept = IsKeptFormat(surface->format->format) && !SDL_MUSTLOCK(surface);
  const Uint32 format = kept ? surface->format->format : Uint32{SDL_PIXELFORMAT_ARGB8888};
  SDL_Surface* argb = kept ? surface : SDL_ConvertSurfaceFormat(surface, format, 0);
  if (argb == nullptr) return;
  const std::size_t row = static_cast<std::size_t>(argb->w) * 4;
  Header header{kMagic, static_cast<std::uint32_t>(argb->w), static_cast<std::uint32_t>(argb->h), format, key, key};
  for (int y = 0; y < argb->h; ++y) {
    header.checksum = Hash64(static_cast<const unsigned char*>(argb->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->pitch),
                             row, header.checksum);
  }
  if (!_dirMade) {
    std::error_code error;
    std::filesystem::create_directories(_dir, error);
    _dirMade = !error;
  }
  const std::uint64_t bytes = sizeof header + row * static_cast<std::size_t>(argb->h);
  // The saves come first: on a nearly full disk the cache writes nothing.
  if (LowOnSpace(_dir, bytes)) {
    if (!kept) SDL_FreeSurface(argb);
    if (!_warnedSpace) {
      _warnedSpace = true;
      Log::Line("Little free space is left beside " + _dir.string() + "; pictures are not kept there, so the saves keep it");
    }
    return;
  }
  // Written beside the entry and renamed over it, so a reader never sees half a file.
  const std::filesystem::path target = FileOf(key);
  std::filesystem::path temporary = target;
  temporary += ".tmp-" + std::to_string(::getpid());
  bool written = false;
  {
    FileHandle file = CreateFresh(temporary);
    if (file.Valid()) {
      // In as few writes as it can: the frame that stores waits for them.
      const auto* pixels = static_cast<const char*>(argb->pixels);
      const std::size_t rows = static_cast<std::size_t>(argb->h);
      written = WriteAll(file.Fd(), &header, sizeof header);
      if (written && static_cast<std::size_t>(argb->pitch) == row) {
        written = WriteAll(file.Fd(), pixels, row * rows);
      } else if (written) {
        std::string packed;
        packed.reserve(row * rows);
        for (std::size_t y = 0; y < rows; ++y) packed.append(pixels + y * static_cast<std::size_t>(argb->pitch), row);
        written = WriteAll(file.Fd(), packed.data(), packed.size());
      }
    }
  }
  if (!kept) SDL_FreeSurface(argb);
  bool placed = written && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (written && !placed && KindOf(target) == FileKind::Folder) {
    // Not an entry: a folder where one belongs goes, and the entry takes its place.
    std::error_code error;
    std::filesystem::remove_all(target, error);
    placed = ::rename(temporary.c_str(), target.c_str()) == 0;
  }
  if (!placed) {
    ::unlink(temporary.c_str());
    if (!_warned) {
      _warned = true;
      Log::Line("Pictures can not be kept in " + _dir.string() + "; every start rasterises them again");
    }
  }
}

}  // namespace Engine
