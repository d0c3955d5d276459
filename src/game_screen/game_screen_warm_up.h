#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/drawable.h"
#include "engine/scene/game_object.h"

namespace Tundrel {

class MainGameSharedData;
class BasePopupUI;

// Asks the renderer, every so often while the game screen is drawn, to make ahead what the
// screen's next moments show for the first time: every cat picture at the board's cell size and
// the selection ring, each colour's burst picture at its largest, the fonts of the floating
// scores, the stage-clear badge at the size its tween reaches, each closed popup's panel at its
// rest and overshoot sizes, and, while a pop is played, the caption it will end with. It draws nothing itself; on an interface object of the screen's
// canvas it takes the canvas scale from where it is drawn. Asking again keeps what was made
// alive as long as the screen is shown, and a renderer that makes nothing ahead ignores it all.
class GameScreenWarmUp : public Engine::Drawable {
 public:
  explicit GameScreenWarmUp(std::shared_ptr<MainGameSharedData> data) : _data(std::move(data)) {}

  void Draw(Engine::Renderer& renderer, const Engine::DrawContext& context) const override;

 protected:
  void Awake() override;

 private:
  void WarmBoard(Engine::Renderer& renderer, const Engine::DrawContext& world) const;
  void WarmBadge(Engine::Renderer& renderer, const Engine::DrawContext& context) const;
  void WarmPopups(Engine::Renderer& renderer, const Engine::DrawContext& context) const;
  void WarmDisplayTexts(Engine::Renderer& renderer, const Engine::DrawContext& context) const;
  // The rendering of the caption the pop being played will show, once a pop.
  void WarmUpcomingCaption(Engine::Renderer& renderer, const Engine::DrawContext& context) const;
  // Warms the fonts of the texts of `object` and its children with their glyphs and `glyphs`.
  static void WarmFonts(Engine::GameObject& object, Engine::Renderer& renderer, const Engine::DrawContext& context,
                        const std::string& glyphs);

  std::shared_ptr<MainGameSharedData> _data;
  // Hidden score texts built from the score templates, drawn only to learn their fonts.
  std::vector<Engine::ObjectHandle> _scoreProbes;
  std::vector<Engine::Handle<BasePopupUI>> _popups;
  mutable int _frames = 0;
  mutable std::optional<std::string> _warmedCaption;
};

}  // namespace Tundrel
