/*
 * Turns the bytes of a compiled gettext catalogue into a map from message id to translated forms,
 * and answers lookups from it. Parse learns the byte order from the magic number, then reads the
 * tables through MoReader, which checks offsets before touching the bytes. The entry with the
 * empty original supplies the plural rule, and the others fill the map. Find takes an entry's
 * first form, while FindPlural lets the rule pick the index.
 */
#include "engine/base/message_catalog.h"

#include <cstring>

namespace Engine {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

class MoReader {
 public:
  MoReader(std::string_view bytes, bool swapped) : _bytes(bytes), _swapped(swapped) {}

  bool Word(std::size_t offset, std::uint32_t& out) const {
    // Comparing what is left avoids a sum that could wrap: in 30 bytes, offset 26 leaves 4 and
    // passes, 27 leaves 3 and fails.
    if (offset > _bytes.size() || _bytes.size() - offset < 4) return false;
    std::uint32_t value = 0;
    std::memcpy(&value, _bytes.data() + offset, 4);
    if (_swapped) value = __builtin_bswap32(value);
    out = value;
    return true;
  }
  // The string of entry `index` of the table at `table` (length, offset pairs).
  bool Entry(std::uint32_t table, std::uint32_t index, std::string_view& out) const {
    std::uint32_t length = 0, offset = 0;
    // A table entry is 8 bytes, so with the table at 28, entry 2 has its length at 44 and its
    // offset at 48.
    const std::size_t at = static_cast<std::size_t>(table) + static_cast<std::size_t>(index) * 8;
    if (!Word(at, length) || !Word(at + 4, offset)) return false;
    if (offset > _bytes.size() || _bytes.size() - offset < length) return false;
    out = _bytes.substr(offset, length);
    return true;
  }

 private:
  std::string_view _bytes;
  bool _swapped;
};

// Gives at least one part, even for empty text, which is why Find may call front() unchecked.
std::vector<std::string> SplitAtNul(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\0', start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return parts;
}

// The value of `field` in a header's "Plural-Forms" line ("nplurals=3; plural=...;").
std::string_view HeaderField(std::string_view line, std::string_view field) {
  const std::size_t at = line.find(field);
  if (at == std::string_view::npos) return {};
  std::string_view rest = line.substr(at + field.size());
  return rest.substr(0, rest.find(';'));
}

}  // namespace

std::optional<MessageCatalog> MessageCatalog::Parse(std::string_view bytes, std::string& error) {
  std::uint32_t magic = 0;
  // A shorter text leaves magic at 0, which matches neither constant. The 28 bytes also cover the
  // words at 8, 12 and 16, so those reads need no check.
  if (bytes.size() >= 28) std::memcpy(&magic, bytes.data(), 4);
  if (magic != kMagic && magic != kMagicSwapped) {
    error = "not a compiled catalogue (.mo)";
    return std::nullopt;
  }
  const MoReader reader(bytes, magic == kMagicSwapped);
  std::uint32_t count = 0, originals = 0, translations = 0;
  reader.Word(8, count);
  reader.Word(12, originals);
  reader.Word(16, translations);
  // Two 8-byte table entries per message make 16 bytes, so a 160-byte file may claim at most 10
  // messages; this bounds the loop before it starts.
  if (count > bytes.size() / 16) {
    error = "its message count is larger than the file";
    return std::nullopt;
  }
  MessageCatalog catalog;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string_view original, translation;
    if (!reader.Entry(originals, i, original) || !reader.Entry(translations, i, translation)) {
      error = "message " + std::to_string(i) + " points outside the file";
      return std::nullopt;
    }
    if (original.empty()) {
      // The header: only its plural rule matters here.
      const std::size_t line = translation.find("Plural-Forms:");
      if (line == std::string_view::npos) continue;
      const std::string_view header = translation.substr(line, translation.find('\n', line) - line);
      const std::string forms(HeaderField(header, "nplurals="));
      std::optional<PluralRule> rule = PluralRule::Parse(HeaderField(header, "plural="));
      const unsigned long n = forms.empty() ? 0 : std::strtoul(forms.c_str(), nullptr, 10);
      if (!rule || n < 1 || n > 6) {
        error = "its plural rule cannot be read";
        return std::nullopt;
      }
      catalog._plural = std::move(*rule);
      catalog._pluralForms = n;
      continue;
    }
    // A plural message is keyed by its singular; the plural form follows after a NUL.
    const std::string_view key = original.substr(0, original.find('\0'));
    std::vector<std::string> forms = SplitAtNul(translation);
    bool empty = true;
    // One filled form is enough to keep the message; the lookups check the form they pick for
    // emptiness.
    for (const std::string& form : forms) empty = empty && form.empty();
    // When a key comes twice, emplace keeps the first translation.
    if (!empty) catalog._messages.emplace(std::string(key), std::move(forms));
  }
  return catalog;
}

const std::string* MessageCatalog::Find(std::string_view id) const {
  const auto found = _messages.find(std::string(id));
  if (found == _messages.end() || found->second.front().empty()) return nullptr;
  return &found->second.front();
}

const std::string* MessageCatalog::FindPlural(std::string_view id, std::uint64_t count) const {
  const auto found = _messages.find(std::string(id));
  if (found == _messages.end()) return nullptr;
  // The rule may name a form this message lacks: n != 1 gives 1 for a count of 5, which finds
  // nothing when one form is stored.
  const std::uint64_t form = _plural.Evaluate(count);
  if (form >= found->second.size() || found->second[form].empty()) return nullptr;
  return &found->second[form];
}

}  // namespace Engine
