/*
 * Settles the display language in steps that build on one another: the language list is loaded, a
 * code is checked against it, and that code's catalogue is selected.
 */
#include "app/language_choice.h"

#include <SDL.h>

#include "engine/base/settings.h"
#include "engine/base/translation.h"
#include "menus/setting_popup_ui.h"

namespace Tundrel {

std::vector<std::string> DeviceLocales() {
  std::vector<std::string> locales = Engine::Translation::EnvironmentLocales();
  // SDL allocates this list as one block, ended by an entry whose language is null, so a single
  // SDL_free releases it.
  if (SDL_Locale* preferred = SDL_GetPreferredLocales()) {
    for (const SDL_Locale* at = preferred; at->language != nullptr; ++at) {
      locales.push_back(at->country != nullptr ? std::string(at->language) + "_" + at->country : at->language);
    }
    SDL_free(preferred);
  }
  return locales;
}

void ChooseLanguage(const std::filesystem::path& assetsDir) {
  Engine::Translation::LoadLanguages(assetsDir / "config" / "languages.json");
  const std::optional<std::string> chosen = Engine::Settings::Stored().FindString(SettingPopupUI::kLanguageKey);
  // A stored code that the loaded list does not know counts as no choice.
  const std::string code = chosen && Engine::Translation::Find(*chosen) != nullptr ? *chosen
                                                                                   : Engine::Translation::Match(DeviceLocales());
  Engine::Translation::Select(code, assetsDir / SettingPopupUI::kLocaleFolder);
}

}  // namespace Tundrel
