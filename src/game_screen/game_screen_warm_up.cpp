#include "game_screen/game_screen_warm_up.h"

#include <algorithm>
#include <string>

#include "engine/anim/ease.h"
#include "engine/render/renderer.h"
#include "engine/render/warm_recorder.h"
#include "engine/scene/camera.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_screen/ui_controller.h"
#include "menus/setting_popup_ui.h"
#include "widgets/base_popup_ui.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/stage_event_handlers.h"
#include "presentation/tile_renderer.h"
#include "presentation/tile_renderer_config.h"

namespace Tundrel {

namespace {

// Asked again this often, well within the frames a rendering is kept unused.
constexpr int kAskEvery = 30;
// Glyphs of texts whose words are not known ahead.
constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// A popup's pictures larger than this on a side are not made ahead.
constexpr float kLargestWarmSide = 200.0f;

// The largest scale a popup's spring-in passes through on its way to 1.
float PopupPeak() {
  float peak = 1.0f;
  for (int i = 1; i < 64; ++i) peak = std::max(peak, Engine::EaseValue(Engine::Ease::OutBack, static_cast<float>(i) / 64.0f));
  return peak;
}

// Warms what `object` draws at `scale` as `choice` says, its own scale put back afterwards.
void WarmAtScale(Engine::GameObject& object, float scale, Engine::Renderer& renderer, const Engine::DrawContext& context,
                 Engine::WarmChoice choice) {
  const Engine::Vector3 shown = object.LocalScale();
  object.SetLocalScale(scale);
  Engine::WarmDrawsOf(object, renderer, context, choice);
  object.SetLocalScale(shown);
}

void FindTexts(Engine::GameObject& object, std::vector<Engine::Text*>& texts) {
  if (auto* text = object.GetComponent<Engine::Text>()) texts.push_back(text);
  for (const auto& child : object.Children()) FindTexts(*child, texts);
}

// Collects every popup of the display, once.
void FindPopups(const Engine::GameObject& object, std::vector<Engine::Handle<BasePopupUI>>& popups) {
  for (const auto& component : object.Components()) {
    if (auto* popup = dynamic_cast<BasePopupUI*>(component.get())) popups.push_back(Engine::GameObject::HandleOf(*popup));
  }
  for (const auto& child : object.Children()) FindPopups(*child, popups);
}

}  // namespace

void GameScreenWarmUp::Awake() {
  for (const Engine::ObjectTemplate* score : {&_data->textScoreSmallTemplate, &_data->textScoreLargeTemplate}) {
    if (!*score) continue;
    Engine::GameObject& probe = Owner().AddChild(score->name + "WarmUp");
    score->build(probe);
    probe.SetActive(false);
    _scoreProbes.push_back(probe.Handle());
  }
  FindPopups(Owner(), _popups);
}

void GameScreenWarmUp::Draw(Engine::Renderer& renderer, const Engine::DrawContext& context) const {
  const Engine::DrawContext display{context.camera, 1.0f, context.canvasScale, true};
  WarmUpcomingCaption(renderer, display);
  if (_frames++ % kAskEvery != 0) return;
  WarmBoard(renderer, Engine::DrawContext{context.camera, 1.0f, 1.0f, false});
  WarmBadge(renderer, display);
  WarmPopups(renderer, display);
  WarmDisplayTexts(renderer, display);
}

void GameScreenWarmUp::WarmBoard(Engine::Renderer& renderer, const Engine::DrawContext& world) const {
  const TileRendererConfig* tiles = _data->tileRendererConfig.get();
  if (tiles == nullptr) return;
  // The cell size, as a tile view on the board draws its picture now.
  const TileRenderer* view = nullptr;
  for (const auto& handle : _data->tileRenderers) {
    const TileRenderer* candidate = handle.Get();
    if (candidate != nullptr && candidate->Owner().ActiveInHierarchy() && candidate->_sprRenderer.Get() != nullptr) {
      view = candidate;
      break;
    }
  }
  if (view != nullptr) {
    Engine::GameObject& picture = view->_sprRenderer.Get()->Owner();
    // Every colour and variant: a selection shows another variant, a new stage other colours.
    for (const TileSpriteConfig& colour : tiles->spriteConfigs) {
      for (const Engine::SpritePtr& sprite : colour.sprs) {
        Engine::SpriteRenderer* drawn = view->_sprRenderer.Get();
        const Engine::SpritePtr shown = drawn->GetSprite();
        drawn->SetSprite(sprite);
        Engine::WarmDrawsOf(picture, renderer, world);
        drawn->SetSprite(shown);
      }
    }
    if (const Engine::SpriteRenderer* ring = view->_sprSelected.Get()) Engine::WarmDrawsOf(ring->Owner(), renderer, world);
  }
  // A burst's pictures shrink from their start size: the largest is made, the rest are halved from it.
  for (const TileSpriteConfig& colour : tiles->spriteConfigs) {
    const Engine::ParticleBurstSettings& burst = colour.explosionParticle;
    if (burst.sprite == nullptr) continue;
    Engine::SpriteDraw draw;
    draw.sprite = burst.sprite.get();
    draw.quad.width = draw.quad.height = std::max(burst.startSize, burst.endSize) * world.camera.PixelsPerUnit();
    draw.color = burst.color;
    renderer.Warm(draw);
  }
  // The scores' fonts: their numbers are known only when a group pops.
  for (const Engine::ObjectHandle& handle : _scoreProbes) {
    if (Engine::GameObject* probe = handle.Get()) WarmFonts(*probe, renderer, world, "0");
  }
}

void GameScreenWarmUp::WarmFonts(Engine::GameObject& object, Engine::Renderer& renderer, const Engine::DrawContext& context,
                                 const std::string& glyphs) {
  std::vector<Engine::Text*> texts;
  FindTexts(object, texts);
  // Each text is warmed with its own glyphs and those asked for (an empty text draws nothing).
  std::vector<std::string> shown;
  for (Engine::Text* text : texts) {
    shown.push_back(text->GetText());
    text->SetText(text->GetText() + glyphs);
  }
  Engine::WarmDrawsOf(object, renderer, context, Engine::WarmChoice{Engine::WarmChoice::Texts::Font, 0.0f});
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i]->SetText(std::move(shown[i]));
}

void GameScreenWarmUp::WarmDisplayTexts(Engine::Renderer& renderer, const Engine::DrawContext& context) const {
  const HudView* ui = _data->uiController.Get();
  if (ui == nullptr) return;
  // The caption, the score, the selection hint, a new stage's intro and the bonus read-outs change
  // in busy moments, each in a font no other text of the screen uses; the caption's words are known.
  std::string words;
  for (const ComboTextConfig& rule : _data->comboTextConfigs) {
    for (const std::string& word : rule.sprites) words += word;
  }
  if (Engine::Text* caption = ui->imgCombo.Get()) WarmFonts(caption->Owner(), renderer, context, words);
  // The score read-out starts from its cached rendering, with no font open until it counts up.
  for (const Engine::Handle<Engine::Text>& handle : {ui->textScore, ui->textScoreUnder}) {
    if (Engine::Text* text = handle.Get()) WarmFonts(text->Owner(), renderer, context, "0");
  }
  if (Engine::Text* hint = ui->textScoreDesc.Get()) WarmFonts(hint->Owner(), renderer, context, kLetters);
  // The intro and the bonus read-outs are written in capitals.
  for (const Engine::Handle<Engine::Text>& handle :
       {ui->textIntroStage, ui->textIntroTarget, ui->textBonusScore, ui->textBonusRemainingTile}) {
    if (Engine::Text* text = handle.Get()) WarmFonts(text->Owner(), renderer, context, kCapitals);
  }
}

void GameScreenWarmUp::WarmUpcomingCaption(Engine::Renderer& renderer, const Engine::DrawContext& context) const {
  const HudView* ui = _data->uiController.Get();
  Engine::Text* caption = ui != nullptr ? ui->imgCombo.Get() : nullptr;
  if (caption == nullptr || !_data->upcomingCaption || _warmedCaption == _data->upcomingCaption) return;
  // A caption still showing keeps its own rendering; the next one is then rendered as it shows.
  if (ui->rootCombo.Get() == nullptr || ui->rootCombo.Get()->Owner().ActiveInHierarchy()) return;
  // Asked once a pop: rendered in the time the pop's frames leave over, it is taken when the
  // caption shows with these words.
  _warmedCaption = _data->upcomingCaption;
  const std::string shown = caption->GetText();
  caption->SetText(*_data->upcomingCaption);
  Engine::WarmDrawsOf(caption->Owner(), renderer, context, Engine::WarmChoice{Engine::WarmChoice::Texts::Rendering, 0.0f});
  caption->SetText(shown);
}

void GameScreenWarmUp::WarmBadge(Engine::Renderer& renderer, const Engine::DrawContext& context) const {
  const HudView* ui = _data->uiController.Get();
  Engine::Image* badge = ui != nullptr ? ui->imgStageClear.Get() : nullptr;
  if (badge == nullptr || badge->Owner().ActiveSelf()) return;
  // Faded out while hidden: warmed as it shows at its largest, where it begins its shrink.
  const Engine::Color color = badge->GetColor();
  badge->SetColor(color.WithAlpha(1.0f));
  WarmAtScale(badge->Owner(), StageClearEventHandler::kShownScale, renderer, context, Engine::WarmChoice{});
  badge->SetColor(color);
}

void GameScreenWarmUp::WarmPopups(Engine::Renderer& renderer, const Engine::DrawContext& context) const {
  const float peak = PopupPeak();
  const HudView* ui = _data->uiController.Get();
  const BasePopupUI* settings = ui != nullptr ? ui->settingPopupUI.Get() : nullptr;
  for (const Engine::Handle<BasePopupUI>& handle : _popups) {
    const BasePopupUI* popup = handle.Get();
    if (popup == nullptr || popup->IsShown()) continue;
    // At its overshoot: the spring's every size is served from there, its rest too. Large pictures
    // are not made ahead, nor the texts of the popups the game opens itself: kept as long as the
    // screen is shown, for every popup, they would hold more memory than their first frames cost.
    // The settings open on the player's tap at any moment, over a board that may be busy: their
    // texts are made ahead, so the first frame of their opening renders none.
    const auto texts = popup == settings ? Engine::WarmChoice::Texts::Rendering : Engine::WarmChoice::Texts::None;
    if (Engine::GameObject* panel = popup->_transformPanel.Get()) {
      WarmAtScale(*panel, peak, renderer, context, Engine::WarmChoice{texts, kLargestWarmSide});
    }
  }
}

}  // namespace Tundrel
