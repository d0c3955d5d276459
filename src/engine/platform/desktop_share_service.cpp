#include "engine/platform/desktop_share_service.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/base/json_file.h"
#include "engine/base/log.h"
#include "engine/base/translation.h"

namespace Engine {

namespace {

// Compares byte ranges instead of calling std::isalnum, whose answer can depend on the C locale.
// Bytes from 0x80 up fail every range, so UTF-8 text beyond ASCII gets encoded.
bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

// "~" is unreserved in a URL but not accepted in an address; "+" is the reverse case and is let in
// by IsPlainMailAddress itself.
bool IsAddressChar(unsigned char c) { return IsUnreserved(c) && c != '~'; }

// An https link with no spaces, quotes or control characters, so it opens as the page it names.
bool IsPlainHttpsLink(const std::string& link) {
  constexpr std::string_view kScheme = "https://";
  if (link.size() <= kScheme.size() || link.compare(0, kScheme.size(), kScheme) != 0) return false;
  for (unsigned char c : link) {
    // Bytes from 0x7f up are refused as well, so a non-ASCII character in a link must already be
    // percent-encoded in the settings.
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
        c == '`')
      return false;
  }
  return true;
}

std::string Field(const nlohmann::json& json, const char* name, const std::filesystem::path& file) {
  const auto found = json.find(name);
  // The type is tested before the value is read, because get on a number or null would throw a
  // JSON error that names neither the file nor the field.
  if (found == json.end() || !found->is_string() || found->get<std::string>().empty()) {
    throw std::runtime_error(file.string() + ": \"" + name + "\" must be a non-empty string");
  }
  return found->get<std::string>();
}

constexpr const char* kCopiedNotice = Engine::TrNoop("Message copied - paste it to share");
constexpr const char* kNoShareNotice = Engine::TrNoop("Sharing is not available here");

#ifdef __EMSCRIPTEN__
// The service whose share the page is carrying out (one per page), for the page's answer.
DesktopShareService* browserShare = nullptr;
#endif

}  // namespace

// Works byte by byte, so one UTF-8 character may become several escapes: "é" is the bytes C3 A9
// and gives "%C3%A9". A space gives "%20", not "+".
std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (unsigned char c : text) {
    if (IsUnreserved(c)) {
      encoded.push_back(static_cast<char>(c));
    } else {
      encoded.push_back('%');
      // High half first: "@" is 0x40, so the digits are 4 and 0. The unsigned type keeps c >> 4
      // within 0 to 15, inside kHex.
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 0x0f]);
    }
  }
  return encoded;
}

bool IsPlainMailAddress(const std::string& address) {
  const std::size_t at = address.find('@');
  if (at == std::string::npos || at == 0 || address.find('@', at + 1) != std::string::npos)
    return false;
  const std::string domain = address.substr(at + 1);
  // "player@localhost" fails here for want of a dot, and "player@example." for its last character.
  if (domain.empty() || domain.find('.') == std::string::npos || domain.front() == '.' ||
      domain.back() == '.') {
    return false;
  }
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    // The "@" at `at` has to be skipped, since IsAddressChar refuses it; its position was already
    // checked above.
    if (i != at && !IsAddressChar(c) && c != '+') return false;
  }
  return true;
}

ShareConfig ShareConfig::Load(const std::filesystem::path& file) {
  const nlohmann::json json = ReadConfigJson(file, "the share settings");
  // Without this check an array in the file would be reported as a missing "gameName", because
  // find on a non-object finds nothing.
  if (!json.is_object()) throw std::runtime_error(file.string() + " must hold one JSON object");
  ShareConfig config;
  config.gameName = Field(json, "gameName", file);
  config.storeLink = Field(json, "storeLink", file);
  config.supportAddress = Field(json, "supportAddress", file);
  config.ratingPage = Field(json, "ratingPage", file);
  if (!IsPlainHttpsLink(config.storeLink)) {
    throw std::runtime_error(file.string() +
                             ": \"storeLink\" must be an https link without spaces or quotes");
  }
  if (!IsPlainHttpsLink(config.ratingPage)) {
    throw std::runtime_error(file.string() +
                             ": \"ratingPage\" must be an https link without spaces or quotes");
  }
  if (!IsPlainMailAddress(config.supportAddress)) {
    throw std::runtime_error(
        file.string() + ": \"supportAddress\" must be a plain mail address (name@example.com)");
  }
  return config;
}

DesktopShareService::DesktopShareService(ShareConfig config, bool live)
    : _config(std::move(config)), _live(live) {
#ifdef __EMSCRIPTEN__
  browserShare = this;
#endif
}

DesktopShareService::~DesktopShareService() {
#ifdef __EMSCRIPTEN__
  if (browserShare == this) browserShare = nullptr;
#endif
}

void DesktopShareService::ShareNative(const std::string& picturePath, const std::string& message,
                                      const std::string&, const std::string&) {
  Log::Line("Share: picture " + picturePath + ", message \"" + message + "\"");
#ifdef __EMSCRIPTEN__
  // The browser's share sheet takes the picture and the message where it has one, else the
  // message goes to the clipboard; the page answers through ShareFinished. This runs in the frame
  // after the player's press, which the browser still counts as part of that gesture.
  if (_live) {
    EM_ASM({ Module.shareMessage(UTF8ToString($0), UTF8ToString($1)); }, message.c_str(),
           picturePath.c_str());
    return;
  }
#endif
  // A desktop has no share sheet: the player pastes the message wherever they like. Headless runs
  // have no clipboard and only log it.
  bool copied = true;
  if (_live) {
    copied = SDL_SetClipboardText(message.c_str()) == 0;
    if (!copied)
      Log::Warning(std::string("The share message could not be copied: ") + SDL_GetError());
  }
  if (_notice) _notice(Engine::Tr(copied ? kCopiedNotice : kNoShareNotice));
}

void DesktopShareService::ShareFinished(ShareOutcome outcome) {
  if (outcome == ShareOutcome::Shared || !_notice) return;
  _notice(Engine::Tr(outcome == ShareOutcome::Copied ? kCopiedNotice : kNoShareNotice));
}

std::string DesktopShareService::SupportMailUrl(const std::string& body, const std::string& subject,
                                                const std::string& cc,
                                                const std::string& bcc) const {
  // The address is checked to be plain (see IsPlainMailAddress), and a mailto address is written
  // as it is: an encoded "@" leaves the mail program no address.
  std::string url = "mailto:" + _config.supportAddress;
  char separator = '?';
  const auto add = [&url, &separator](const char* name, const std::string& value) {
    if (value.empty()) return;
    url += separator;
    url += name;
    url += '=';
    url += PercentEncode(value);
    separator = '&';
  };
  add("subject", subject);
  add("body", body);
  add("cc", cc);
  add("bcc", bcc);
  return url;
}

void DesktopShareService::OpenSupportMail(const std::string& body, const std::string& subject,
                                          const std::string& cc, const std::string& bcc) {
  Open(SupportMailUrl(body, subject, cc, bcc));
}

void DesktopShareService::OpenRatingPage() { Open(_config.ratingPage); }

void DesktopShareService::Open(const std::string& url) const {
  if (!_live) {
    Log::Line("Would open " + url);
    return;
  }
#ifdef __EMSCRIPTEN__
  // A mail link opens the mail program without leaving the page or opening an empty tab.
  EM_ASM({ Module.openLink(UTF8ToString($0)); }, url.c_str());
  return;
#endif
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("Could not open " + url + ": " + SDL_GetError());
}

}  // namespace Engine

#ifdef __EMSCRIPTEN__
// The page's answer to Module.shareMessage: 0 shared or dismissed, 1 copied, 2 neither possible.
extern "C" EMSCRIPTEN_KEEPALIVE void tundrel_share_finished(int outcome) {
  if (Engine::browserShare == nullptr) return;
  Engine::browserShare->ShareFinished(outcome == 0   ? Engine::ShareOutcome::Shared
                                      : outcome == 1 ? Engine::ShareOutcome::Copied
                                                     : Engine::ShareOutcome::Unavailable);
}
#endif
