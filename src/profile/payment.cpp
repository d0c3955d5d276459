/*
 * Saves the profile first, then runs the delivery, with one write batch open around both.
 */
#include "profile/payment.h"

#include "engine/base/write_batch.h"
#include "profile/user_data.h"

namespace Tundrel {

void SavePaymentWith(const UserData& profile, const std::function<void()>& deliver) {
  Engine::WriteBatch stored;
  profile.Save();
  if (deliver) deliver();
}

}  // namespace Tundrel
