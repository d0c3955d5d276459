/*
 * Keeps a set of texts equal to the profile's coin count; the signal is only a prompt, and the
 * amount is read from the profile each time.
 */
#include "widgets/bankroll_ui.h"

#include <string>

#include "core/locator.h"
#include "core/signals.h"
#include "profile/user_data.h"
#include "widgets/menu_widgets.h"

namespace Tundrel {

BankrollUI::BankrollUI(std::vector<Engine::Handle<Engine::Text>> textCoins)
    : _textCoins(std::move(textCoins)) {}

BankrollUI::~BankrollUI() {
  // Names the same object and method as in Awake; left bound, the hub could call a destroyed
  // display.
  GameCore::SignalHub::Unbind(GameCore::Bind(this, &BankrollUI::OnBankrollUpdated));
}

void BankrollUI::Awake() {
  ShowProfileCoins();
  GameCore::SignalHub::Bind(GameCore::Bind(this, &BankrollUI::OnBankrollUpdated));
}

void BankrollUI::SetCoin(int coin) {
  MenuWidgets::WriteAll(_textCoins, std::to_string(coin));
}

void BankrollUI::OnBankrollUpdated(const BankrollUpdatedSignal&) { ShowProfileCoins(); }

void BankrollUI::ShowProfileCoins() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  SetCoin(profile ? profile->coin : 0);
}

}  // namespace Tundrel
