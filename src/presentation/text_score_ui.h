#pragma once

#include <string>

#include "engine/scene/game_object.h"

namespace Engine {
class Text;
}

namespace Tundrel {

// A floating score in the world: two texts with the same string, the second drawn under the first
// (a shadow). Built by the score text templates, which wire both; a text that is gone is skipped.
class TextScoreUI : public Engine::Component {
 public:
  Engine::Handle<Engine::Text> _textScore;
  Engine::Handle<Engine::Text> _textScoreUnder;

  void SetText(const std::string& text);
};

}  // namespace Tundrel
