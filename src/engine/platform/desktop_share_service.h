#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform/share_service.h"

namespace Engine {

// What the desktop build knows to share and where to send the player, from share.json.
struct ShareConfig {
  std::string gameName;
  std::string storeLink;
  std::string supportAddress;
  std::string ratingPage;

  static constexpr const char* kAssetPath = "config/share.json";
  // Reads and checks the file; throws std::runtime_error naming the file and the field at fault
  // (a missing or empty field, a link that is not https, an address that is not a plain mail
  // address).
  static ShareConfig Load(const std::filesystem::path& file);
};

// How a share ended: through a share sheet (or dismissed there), as a message on the clipboard, or
// neither.
enum class ShareOutcome { Shared, Copied, Unavailable };

// The share sheet and contact links of a desktop: the share message goes to the clipboard and a
// short notice tells the player so; support mail and the rating page open in the system's
// handlers through SDL_OpenURL. In the browser the page's share sheet takes the picture and the
// message where the browser has one (else the clipboard does, with the same notice), and links
// open through the page. The mail URL is built from the checked address with every other field
// percent-encoded, so nothing from configuration or the caller can change what opens. In headless
// runs (`live` false) nothing opens and the clipboard is left alone: what would happen is logged
// instead. Outcomes are not reported back to the game.
class DesktopShareService : public IShareService {
 public:
  using Notice = std::function<void(const std::string&)>;

  DesktopShareService(ShareConfig config, bool live);
  ~DesktopShareService() override;
  DesktopShareService(const DesktopShareService&) = delete;
  DesktopShareService& operator=(const DesktopShareService&) = delete;

  // Called with the text of a short on-screen notice (the app shows it as a toast).
  void SetNoticeHandler(Notice notice) { _notice = std::move(notice); }

  std::string GameName() const override { return _config.gameName; }
  std::string StoreLink() const override { return _config.storeLink; }
  void ShareNative(const std::string& picturePath, const std::string& message,
                   const std::string& title, const std::string& targetApp) override;
  void OpenSupportMail(const std::string& body, const std::string& subject, const std::string& cc,
                       const std::string& bcc) override;
  void OpenRatingPage() override;
  // A share the platform finished later (the page's share sheet or clipboard): the notice says
  // what became of the message; a sheet needs none.
  void ShareFinished(ShareOutcome outcome);

  // The mailto: URL for these fields (empty ones are left out).
  std::string SupportMailUrl(const std::string& body, const std::string& subject,
                             const std::string& cc, const std::string& bcc) const;

 private:
  void Open(const std::string& url) const;

  ShareConfig _config;
  bool _live;
  Notice _notice;
};

// Percent-encodes everything but the unreserved characters of RFC 3986.
std::string PercentEncode(const std::string& text);
// A plain mail address: one "@", a dotted domain, and only letters, digits and ".-_+" around it.
bool IsPlainMailAddress(const std::string& address);

}  // namespace Engine
