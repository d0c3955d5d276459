/*
 * Keeps a set of texts showing the profile's stock of one powerup. Awake writes the first value
 * and then binds to ItemUpdatedSignal, and each signal makes it read the stock again.
 */
#include "widgets/powerup_widget_ui.h"

#include <string>

#include "core/locator.h"
#include "core/signals.h"
#include "profile/user_data.h"
#include "widgets/menu_widgets.h"

namespace Tundrel {

PowerupWidgetUI::PowerupWidgetUI(PowerupType type, std::vector<Engine::Handle<Engine::Text>> texts)
    : _type(type), _texts(std::move(texts)) {}

PowerupWidgetUI::~PowerupWidgetUI() {
  // The binding carries a plain this, so it must not outlive the widget; it is built from the same
  // object and method as in Awake.
  GameCore::SignalHub::Unbind(GameCore::Bind(this, &PowerupWidgetUI::OnItemUpdated));
}

void PowerupWidgetUI::Awake() {
  ShowProfileStock();
  GameCore::SignalHub::Bind(GameCore::Bind(this, &PowerupWidgetUI::OnItemUpdated));
}

void PowerupWidgetUI::OnItemUpdated(const ItemUpdatedSignal&) { ShowProfileStock(); }

void PowerupWidgetUI::SetValue(int value) {
  MenuWidgets::WriteAll(_texts, std::to_string(value));
}

void PowerupWidgetUI::ShowProfileStock() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // Stays 0 when there is no profile yet or the profile has no entry for this powerup.
  int stock = 0;
  if (profile) {
    const auto found = profile->powerupQuantities.find(_type);
    if (found != profile->powerupQuantities.end()) stock = found->second;
  }
  SetValue(stock);
}

}  // namespace Tundrel
