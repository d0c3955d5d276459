#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class MessageCatalog;

// One language the game speaks: its catalogue code ("pt_BR"), its own name for itself, the
// fonts its script is drawn with, its direction and how it groups digits.
struct Language {
  std::string code = "en";
  std::string name = "English";
  std::string fontBold = "Quicksand-Bold.ttf";
  std::string fontMedium = "Quicksand-Medium.ttf";
  bool rightToLeft = false;
  std::string groupSeparator = ",";
  // Numbers with fewer digits than this are not grouped (Spanish writes 1234 but 12.345).
  int minimumGroupingDigits = 4;
};

// The language the interface speaks and its catalogue: a static facility, like the log. The
// languages come from a configuration file (English alone when it is missing or unreadable);
// Select loads the chosen language's compiled catalogue from the locale folder. A missing or
// damaged catalogue is warned about and the game speaks English, so a text is never empty: any
// message a catalogue lacks is shown in English. Each change of language bumps Generation, so
// what caches renderings of texts (fonts, text pictures) can tell.
class Translation {
 public:
  // Reads the languages file; false (with a warning naming the file and field) when it cannot,
  // leaving English alone.
  static bool LoadLanguages(const std::filesystem::path& file);
  static const std::vector<Language>& Languages();
  // The language `code` names, or nullptr.
  static const Language* Find(std::string_view code);

  // Speaks `code` from `localeDir`/`code`.mo; English (true) needs no catalogue. False when the
  // language is unknown or its catalogue cannot be read: English then, with a warning.
  static bool Select(std::string_view code, const std::filesystem::path& localeDir);
  static const Language& Current();
  static std::uint64_t Generation();

  // The first of the device's locales ("de_DE.UTF-8", "pt-BR", "zh-Hans-CN") that names a known
  // language, by its whole name first, then by its language alone; "en" when none does.
  static std::string Match(const std::vector<std::string>& deviceLocales);
  // The locales the environment names, most wanted first (LANGUAGE's list, LC_ALL, LC_MESSAGES,
  // LANG), without "C" and "POSIX".
  static std::vector<std::string> EnvironmentLocales();

  // Back to English with the built-in language list (tests).
  static void Reset();
};

// The current language's text for a message written in English.
std::string Tr(std::string_view message);
// The plural message for `count`: English picks `one` for 1 and `many` otherwise; a catalogue
// has as many forms as its language needs.
std::string TrN(std::string_view one, std::string_view many, std::int64_t count);
// Fills the numbered placeholders "{0}", "{1}"... of a pattern, in any order and as often as
// they appear; a placeholder without an argument is left as written.
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args);

// Marks a message for the extractor without translating it, where the English text is kept
// and translated later (tables of texts).
constexpr const char* TrNoop(const char* message) { return message; }

}  // namespace Engine
