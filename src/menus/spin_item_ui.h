#pragma once

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/game_object.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

// The view of one wheel segment: its prize picture and amount texts. Parts that are gone are
// skipped.
class SpinItemUI : public Engine::Component {
 public:
  const Engine::Handle<Engine::Image>& image() const { return _img; }
  void SetSprite(Engine::SpritePtr sprite);
  void SetText(const std::string& text);

  Engine::Handle<Engine::Image> _img;
  std::vector<Engine::Handle<Engine::Text>> _texts;
};

}  // namespace Tundrel
