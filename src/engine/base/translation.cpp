/*
 * Keeps the list of languages, the chosen one and its message catalogue in one process-wide state,
 * and looks up interface texts through it. Startup code can load the list, turn device or
 * environment locales into a listed code with Match, then pass that code to Select, which brings
 * in the catalogue. Tr and TrN ask the catalogue first and fall back to the English text they were
 * given, so they work before anything is loaded. FormatText stands apart from the state and only
 * fills placeholders.
 */
#include "engine/base/translation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/message_catalog.h"

namespace Engine {

namespace {

struct TranslationState {
  std::vector<Language> languages{Language{}};
  // Index into languages. It stays valid because the list is never empty: it starts with the
  // built-in entry, and a loaded list without a first entry is rejected.
  std::size_t current = 0;
  std::optional<MessageCatalog> catalog;
  // Only ever counts up, even on Reset, so a cache comparing its remembered value sees each
  // change.
  std::uint64_t generation = 0;
};

TranslationState& SharedTranslation() {
  static TranslationState state;
  return state;
}

// Brings locale spellings to one form by cutting the encoding or modifier, turning '-' into '_'
// and lowering case: "pt-BR.UTF-8" becomes "pt_br". The cast to unsigned char is needed because
// tolower is undefined for negative char values.
std::string Normalised(std::string_view locale) {
  std::string out;
  for (char c : locale.substr(0, locale.find_first_of(".@"))) {
    out.push_back(c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return out;
}

std::string LanguagePart(std::string_view normalised) {
  return std::string(normalised.substr(0, normalised.find('_')));
}

}  // namespace

// Builds the new list in a local vector and touches the shared state only after every entry has
// passed, so a failure half-way leaves the earlier list as it was.
bool Translation::LoadLanguages(const std::filesystem::path& file) {
  const std::optional<std::string> text = Files::ReadAll(file);
  const auto fail = [&file](const std::string& why) {
    Log::Warning("The languages file " + file.string() + " " + why + "; the game speaks English only.");
    return false;
  };
  if (!text) return fail("cannot be read");
  std::vector<Language> languages;
  try {
    const nlohmann::json json = nlohmann::json::parse(*text);
    for (const nlohmann::json& entry : json.at("languages")) {
      Language language;
      language.code = entry.at("code").get<std::string>();
      language.name = entry.at("name").get<std::string>();
      // A missing optional key keeps the default from Language; a key holding the wrong type
      // throws and rejects the whole file.
      language.fontBold = entry.value("fontBold", language.fontBold);
      language.fontMedium = entry.value("fontMedium", language.fontMedium);
      language.rightToLeft = entry.value("direction", std::string("ltr")) == "rtl";
      language.groupSeparator = entry.value("groupSeparator", language.groupSeparator);
      language.minimumGroupingDigits = entry.value("minimumGroupingDigits", language.minimumGroupingDigits);
      if (language.code.empty() || language.name.empty()) return fail("has a language without a code or name (field \"languages\")");
      languages.push_back(std::move(language));
    }
  } catch (const std::exception& error) {
    return fail(std::string("is not valid (") + error.what() + ")");
  }
  // English must be at index 0 because Select treats that index as the language without a
  // catalogue and falls back to it.
  if (languages.empty() || languages.front().code != "en") return fail("must list English (\"en\") first (field \"languages\")");
  TranslationState& state = SharedTranslation();
  // A copy, not a reference, since the next line replaces the list that owns the string. The code
  // is then searched for again because its index may differ in the new list.
  const std::string current = state.languages[state.current].code;
  state.languages = std::move(languages);
  state.current = 0;
  for (std::size_t i = 0; i < state.languages.size(); ++i) {
    if (state.languages[i].code == current) state.current = i;
  }
  ++state.generation;
  return true;
}

const std::vector<Language>& Translation::Languages() { return SharedTranslation().languages; }

// The pointer goes into the shared list, so it must not be kept across LoadLanguages or Reset.
// Codes are compared exactly, case included.
const Language* Translation::Find(std::string_view code) {
  for (const Language& language : SharedTranslation().languages) {
    if (language.code == code) return &language;
  }
  return nullptr;
}

bool Translation::Select(std::string_view code, const std::filesystem::path& localeDir) {
  TranslationState& state = SharedTranslation();
  const auto english = [&state] {
    state.current = 0;
    state.catalog.reset();
    ++state.generation;
  };
  const Language* language = Find(code);
  if (language == nullptr) {
    Log::Warning("Unknown language \"" + std::string(code) + "\"; the game speaks English.");
    english();
    return false;
  }
  // Find returns the address of an element of this same vector, so the pointer difference is its
  // index.
  const std::size_t index = static_cast<std::size_t>(language - state.languages.data());
  if (index == 0) {
    english();
    return true;
  }
  const std::filesystem::path file = localeDir / (language->code + ".mo");
  const std::optional<std::string> bytes = Files::ReadAll(file);
  // This text is reported when the file could not be read; otherwise Parse is handed the string
  // for its own reason.
  std::string error = "it cannot be read";
  std::optional<MessageCatalog> catalog;
  if (bytes) catalog = MessageCatalog::Parse(*bytes, error);
  if (!catalog) {
    Log::Warning("The catalogue " + file.string() + " of " + language->name + " is not usable (" + error +
                 "); the game speaks English.");
    english();
    return false;
  }
  state.catalog = std::move(catalog);
  state.current = index;
  ++state.generation;
  return true;
}

const Language& Translation::Current() {
  const TranslationState& state = SharedTranslation();
  return state.languages[state.current];
}

std::uint64_t Translation::Generation() { return SharedTranslation().generation; }

// Each locale gets both its tries before the next one is looked at: with "pt_BR" and "de" listed,
// {"pt_PT", "de_DE"} gives "pt_BR". The code is returned as the list spells it, ready for Select.
std::string Translation::Match(const std::vector<std::string>& deviceLocales) {
  for (const std::string& locale : deviceLocales) {
    const std::string wanted = Normalised(locale);
    if (wanted.empty()) continue;
    for (const Language& language : Languages()) {
      if (Normalised(language.code) == wanted) return language.code;
    }
    // "pt_PT" or "zh_Hans_CN" take the one language of that name we have.
    const std::string part = LanguagePart(wanted);
    for (const Language& language : Languages()) {
      if (LanguagePart(Normalised(language.code)) == part) return language.code;
    }
  }
  return "en";
}

std::vector<std::string> Translation::EnvironmentLocales() {
  std::vector<std::string> locales;
  const auto add = [&locales](std::string_view value) {
    if (value.empty() || value == "C" || value == "POSIX" || value.starts_with("C.")) return;
    locales.emplace_back(value);
  };
  if (const char* list = std::getenv("LANGUAGE")) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      add(rest.substr(0, colon));
      // Without another colon the rest becomes empty and ends the loop; "de:fr" adds "de", then
      // "fr".
      rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
  }
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(variable)) add(value);
  }
  return locales;
}

void Translation::Reset() {
  TranslationState& state = SharedTranslation();
  state.languages = {Language{}};
  state.current = 0;
  state.catalog.reset();
  ++state.generation;
}

std::string Tr(std::string_view message) {
  const TranslationState& state = SharedTranslation();
  if (state.catalog) {
    if (const std::string* found = state.catalog->Find(message)) return *found;
  }
  return std::string(message);
}

// The catalogue is searched by the singular text and the count's magnitude, so -3 takes the form
// for 3. The English fallback compares the signed count, so -1 gives `many`.
std::string TrN(std::string_view one, std::string_view many, std::int64_t count) {
  const TranslationState& state = SharedTranslation();
  if (state.catalog) {
    // Negating after the conversion to unsigned keeps the smallest 64-bit value from overflowing.
    const std::uint64_t magnitude = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
    if (const std::string* found = state.catalog->FindPlural(one, magnitude)) return *found;
  }
  return std::string(count == 1 ? one : many);
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      std::size_t end = i + 1;
      while (end < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[end]))) ++end;
      // Accepts one or two digits: for "{12}" end - i is 3, while "{123}" gives 4 and stays as
      // written. This also keeps the number well within atoi's range.
      if (end > i + 1 && end < pattern.size() && pattern[end] == '}' && end - i <= 3) {
        const std::size_t index = static_cast<std::size_t>(std::atoi(std::string(pattern.substr(i + 1, end - i - 1)).c_str()));
        if (index < args.size()) {
          out.append(*(args.begin() + index));
          // Moves to the closing brace, which the loop's increment then steps over. Inserted text
          // is not scanned again, so an argument containing "{0}" appears literally.
          i = end;
          continue;
        }
      }
    }
    out.push_back(pattern[i]);
  }
  return out;
}

}  // namespace Engine
