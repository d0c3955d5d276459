/*
 * Encodes a surface as PNG in memory and only then hands the complete bytes to the file writer, so
 * a failed encoding never touches the target. The encoder writes through a custom SDL stream whose
 * callbacks append to one string owned by EncodePng. That string must outlive the stream.
 */
#include "engine/render/png_file.h"

#include <SDL.h>

#include <string>

#include "engine/base/files.h"
#include "engine/render/media_libraries.h"

namespace Engine {

namespace {

// An SDL stream that appends what is written to a string (SDL2 has none that grows).
std::string& Bytes(SDL_RWops* stream) { return *static_cast<std::string*>(stream->hidden.unknown.data1); }

Sint64 Size(SDL_RWops* stream) { return static_cast<Sint64>(Bytes(stream).size()); }
Sint64 Seek(SDL_RWops* stream, Sint64 offset, int whence) {
  // Only asking where the end is: the encoder writes straight through.
  if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return Size(stream);
  // SDL_SetError returns -1, which is also how a seek reports failure.
  return SDL_SetError("a PNG in memory is written straight through");
}
size_t Read(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t Write(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  Bytes(stream).append(static_cast<const char*>(data), size * count);
  // SDL2 counts objects, not bytes: size 4 and count 3 append 12 bytes and return 3.
  return count;
}
int Close(SDL_RWops* stream) {
  // Frees only the stream; EncodePng still needs the string.
  SDL_FreeRW(stream);
  return 0;
}

}  // namespace

std::optional<std::string> EncodePng(SDL_Surface* surface) {
  std::string bytes;
  SDL_RWops* stream = SDL_AllocRW();
  if (stream == nullptr) return std::nullopt;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->hidden.unknown.data1 = &bytes;
  stream->size = Size;
  stream->seek = Seek;
  stream->read = Read;
  stream->write = Write;
  stream->close = Close;
  std::string error;
  const ImageLibrary* image = ImageLibrary::Open(error);
  if (image == nullptr) {
    // The encoder never received the stream, so it is freed here.
    SDL_FreeRW(stream);
    SDL_SetError("%s", error.c_str());
    return std::nullopt;
  }
  // The 1 makes the encoder close the stream, so it must not be used or freed afterwards.
  if (image->savePng(surface, stream, 1) != 0) return std::nullopt;
  return bytes;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
  const std::optional<std::string> bytes = EncodePng(surface);
  if (!bytes) return false;
  if (const auto problem = Files::WriteOutput(file, *bytes)) {
    SDL_SetError("%s", problem->c_str());
    return false;
  }
  return true;
}

}  // namespace Engine
