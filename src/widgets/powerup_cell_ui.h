#pragma once

#include <vector>

#include "engine/scene/game_object.h"

namespace Engine {
class Button;
class Canvas;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

// One powerup button of the game screen: its icon or a lock, the stock count or an add-more mark,
// and a highlight while the powerup is armed. The button has its own nested canvas, so an armed
// button can be drawn above the dimming cover. Parts that are gone are skipped.
class PowerupCellUI : public Engine::Component {
 public:
  struct Parts {
    Engine::Handle<Engine::Canvas> canvas;
    Engine::Handle<Engine::Button> button;
    Engine::Handle<Engine::Image> imgIcon;
    Engine::Handle<Engine::Image> imgLock;
    Engine::Handle<Engine::Image> imgAdd;
    std::vector<Engine::Handle<Engine::Text>> textQuantities;
    Engine::ObjectHandle particle;
  };

  explicit PowerupCellUI(Parts parts);

  // Pressable, with its icon, only when unlocked; the count shows when there is stock, the
  // add-more mark when the stock is empty; a locked powerup shows only its lock.
  void SetQuantity(bool isUnlocked, int quantity);
  // Armed: the highlight shows and the button draws at sorting order 1, above the cover.
  void SetSelected(bool selected);
  void SetSortingOrder(int order);

  Engine::Button* GetButton() const { return _button.Get(); }

 private:
  Engine::Handle<Engine::Canvas> _canvas;
  Engine::Handle<Engine::Button> _button;
  Engine::Handle<Engine::Image> _imgIcon;
  Engine::Handle<Engine::Image> _imgLock;
  Engine::Handle<Engine::Image> _imgAdd;
  std::vector<Engine::Handle<Engine::Text>> _textQuantities;
  Engine::ObjectHandle _particle;
};

}  // namespace Tundrel
