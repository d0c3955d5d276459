#pragma once

#include <string>

namespace Engine {

// Sharing and contact: the platform's share sheet, a support mail, the rating page, and what the
// build knows of the game (its name, its store page). On the desktop the share message goes to the
// clipboard with a short notice, and mail and rating open with the system's URL handler. Addresses
// come from configuration; outcomes are not reported back.
class IShareService {
 public:
  virtual ~IShareService() = default;

  virtual std::string GameName() const = 0;
  virtual std::string StoreLink() const = 0;
  // `picturePath` may name no file; `title` and `targetApp` may be empty.
  virtual void ShareNative(const std::string& picturePath, const std::string& message, const std::string& title,
                           const std::string& targetApp) = 0;
  virtual void OpenSupportMail(const std::string& body, const std::string& subject, const std::string& cc,
                               const std::string& bcc) = 0;
  virtual void OpenRatingPage() = 0;
};

}  // namespace Engine
