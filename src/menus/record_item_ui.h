#pragma once

#include <functional>
#include <vector>

#include "engine/scene/game_object.h"
#include "profile/match_record.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine

namespace Tundrel {

// One row of the records popup: the stage and score of a match, with a free continue button when
// it is the match in progress and a paid restart button (2 x stage + 2 coins, interactable only
// when the player can pay) otherwise. An empty row hides everything but its background. Parts of
// the row that are gone are skipped.
class RecordItemUI : public Engine::Component {
 public:
  static int Price(const MatchRecord& record) { return record.RestartPrice(); }

  void SetItem(const MatchRecordPtr& record);
  void OnPlay();

  Engine::Handle<Engine::Image> _imgLevelBG;
  std::vector<Engine::Handle<Engine::Text>> _textLevels;
  std::vector<Engine::Handle<Engine::Text>> _textScores;
  std::vector<Engine::Handle<Engine::Text>> _textPrices;
  Engine::Handle<Engine::Button> _buttonPrice;
  Engine::Handle<Engine::Button> _buttonContinue;
  std::function<void(const MatchRecordPtr&)> OnPlayPressed;

  const MatchRecordPtr& Record() const { return _record; }

 private:
  MatchRecordPtr _record;
};

}  // namespace Tundrel
