#pragma once

#include <functional>

namespace Tundrel {

class UserData;

// Stores a payment from the profile together with what it buys, as one unit: the profile is saved
// and `deliver` runs inside one Engine::WriteBatch, so every file the delivery writes (the match
// file of a replayed stage, the store's list of purchases still to credit) reaches the disk in the
// same atomic write as the payment, and a kill at any moment leaves both or neither. A delivery
// that processes a hub request joins the batch, whose files are written when this returns. An
// empty delivery only saves.
void SavePaymentWith(const UserData& profile, const std::function<void()>& deliver);

}  // namespace Tundrel
