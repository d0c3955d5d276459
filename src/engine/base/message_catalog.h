#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/plural_rule.h"

namespace Engine {

// One language's compiled gettext catalogue (a .mo file, as msgfmt writes it, in either byte
// order): each message with its translations, plural ones holding one per plural form, and the
// plural rule of its header. Parse refuses a file that is cut short, points outside itself or has
// a plural rule it cannot read, naming what is wrong, so a damaged catalogue is never half used.
// An untranslated message (empty translation) is left out, so its lookup finds nothing.
class MessageCatalog {
 public:
  static std::optional<MessageCatalog> Parse(std::string_view bytes, std::string& error);

  // The translation of `id`, or nothing.
  const std::string* Find(std::string_view id) const;
  // The translation of a plural message for `count`, or nothing.
  const std::string* FindPlural(std::string_view id, std::uint64_t count) const;
  std::size_t Size() const { return _messages.size(); }
  std::size_t PluralForms() const { return _pluralForms; }

 private:
  MessageCatalog() : _plural(PluralRule::Germanic()) {}

  std::unordered_map<std::string, std::vector<std::string>> _messages;
  PluralRule _plural;
  std::size_t _pluralForms = 2;
};

}  // namespace Engine
