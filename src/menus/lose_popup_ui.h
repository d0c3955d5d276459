#pragma once

#include <functional>
#include <vector>

#include "engine/base/saturating.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

// The game-over offer: the score reached, the target missed and a continue, free the first time
// in the player's history and afterwards for 2 + 2 x stage coins ("Continue {0}"), pressable only
// when the player has that many coins. Continuing runs the caller's action at once, inside the
// write that stores the payment (SavePaymentWith), so the spent continue and the replayed stage
// reach the disk together (a paid one fires BankrollUpdatedSignal, so the coin displays follow),
// and shrinks the popup away over the replayed stage; closing shrinks it and then loads the main menu. It has
// no cover of its own: the caller dims the board. Once a choice is made, further presses are
// ignored until the next Show, so a double tap never continues (or charges) twice. Parts that are
// gone are skipped.
class LosePopupUI : public Engine::Component {
 public:
  static constexpr float kDuration = 0.5f;

  struct Parts {
    Engine::Handle<Engine::Image> imgFree;
    std::vector<Engine::Handle<Engine::Text>> textScores;
    std::vector<Engine::Handle<Engine::Text>> textTarget;
    Engine::Handle<Engine::Button> buttonContinueFree;
    Engine::Handle<Engine::Button> buttonContinuePrice;
    std::vector<Engine::Handle<Engine::Text>> textPrices;
  };

  explicit LosePopupUI(Parts parts);

  // The coin price of a paid continue at this stage index.
  // Held at the top of the coin range: no stage read from a match file makes it wrap.
  static int ContinuePrice(int stage) { return Engine::SaturatingAdd(2, Engine::SaturatingAdd(stage, stage)); }

  void Show(int score, int target, int stage, std::function<void()> onContinue);
  void OnContinueFree();
  void OnContinuePrice();
  void OnClose();

  int price = 0;

 private:
  void Close(std::function<void()> afterClosed);

  Engine::Handle<Engine::Image> _imgFree;
  std::vector<Engine::Handle<Engine::Text>> _textScores;
  std::vector<Engine::Handle<Engine::Text>> _textTarget;
  Engine::Handle<Engine::Button> _buttonContinueFree;
  Engine::Handle<Engine::Button> _buttonContinuePrice;
  std::vector<Engine::Handle<Engine::Text>> _textPrices;
  std::function<void()> _onContinue;
  bool _choosing = false;
};

}  // namespace Tundrel
