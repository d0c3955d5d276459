#pragma once

#include <filesystem>

namespace Engine {

// The sprites and fonts copied into the build's assets, which the drawing tests read.
inline const std::filesystem::path kAssets = TUNDREL_BUILD_ASSETS_DIR;

}  // namespace Engine
