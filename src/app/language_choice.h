#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Tundrel {

// Picks the language the game speaks at launch: the one the player chose in the settings (kept in
// the stored settings), else the first of the device's languages that the game speaks (the
// locale environment, then SDL's preferred locales, which in a browser are the page's
// languages), else English. Reads the languages from the assets' configuration and the
// catalogue from their locale folder; a missing or damaged one is warned about and the game
// speaks English.
void ChooseLanguage(const std::filesystem::path& assetsDir);

// The device's languages, most wanted first.
std::vector<std::string> DeviceLocales();

}  // namespace Tundrel
