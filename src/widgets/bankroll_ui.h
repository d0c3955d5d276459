#pragma once

#include <vector>

#include "engine/scene/game_object.h"

namespace Engine {
class Text;
}

namespace Tundrel {

struct BankrollUpdatedSignal;

// A coin display: every text of _textCoins shows the player's coins. It shows them once when
// created and again on each BankrollUpdatedSignal, never by polling; with no profile yet it
// shows 0. Texts that are gone are skipped.
class BankrollUI : public Engine::Component {
 public:
  explicit BankrollUI(std::vector<Engine::Handle<Engine::Text>> textCoins);
  ~BankrollUI() override;

  void SetCoin(int coin);
  void OnBankrollUpdated(const BankrollUpdatedSignal& signal);

 protected:
  void Awake() override;

 private:
  void ShowProfileCoins();

  std::vector<Engine::Handle<Engine::Text>> _textCoins;
};

}  // namespace Tundrel
