#pragma once

#include <vector>

#include "engine/anim/sequence.h"
#include "widgets/base_popup_ui.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

// The gift of a profile's first launch. Showing it credits the coins and marks the gift as
// received in the saved profile at once, so leaving before the claim loses nothing and the gift
// never comes twice; the claim button only plays a shower of coins to the coin counter, updates
// the counter and closes the popup. Parts that are gone are skipped; the shower stops with the
// popup.
class WelcomeGiftPopupUI : public BasePopupUI {
 public:
  ~WelcomeGiftPopupUI() override;

  using BasePopupUI::Show;
  void Show(int quantity);
  void Claim();

  std::vector<Engine::Handle<Engine::Text>> _textQuantities;
  Engine::Handle<Engine::Button> _btnClaim;
  Engine::Handle<Engine::Image> _coinTarget;
  Engine::ObjectHandle _startPosition;

 private:
  Engine::SequencePtr _shower;
};

}  // namespace Tundrel
