#pragma once

#include <filesystem>
#include <optional>
#include <string>

struct SDL_Surface;

namespace Engine {

// The surface as PNG bytes, encoded in memory; none when encoding fails (SDL's error says why).
std::optional<std::string> EncodePng(SDL_Surface* surface);

// Writes the surface as a PNG file through Files::WriteOutput: whole or not at all, and never into
// a FIFO, a device or through a symbolic link. False when it was not written, with the reason set
// as SDL's error.
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace Engine
