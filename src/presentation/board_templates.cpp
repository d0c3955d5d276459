/*
 * Describes the spawned objects as templates, each a name with a function that fits out a new
 * object. The functions capture sprites and sizes by value, so a template does not depend on the
 * configuration or arguments it was made from. Views and scores also get a component with handles
 * to their parts, through which they are changed later; the rocket and the bomb carry only
 * pictures and tweens that start as the object is built.
 */
#include "presentation/board_templates.h"

#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/text.h"
#include "presentation/text_score_ui.h"
#include "presentation/tile_renderer.h"
#include "presentation/tile_renderer_config.h"

namespace Tundrel::BoardTemplates {

namespace {

// Effects fly above the tiles (order 0, raised 1) and the cover between them.
constexpr int kEffectOrder = 4;
// Above the effects and also above the bomb's spark, which lies at kEffectOrder + 1, that is 5.
constexpr int kScoreOrder = 6;
// The bomb's fuse burns this long, the last part of it swelling.
constexpr float kBombFuse = 2.5f;
constexpr float kBombSwell = 0.12f;

// A looping pulse of the object's scale, bound to the object so it ends with it.
void Throb(Engine::GameObject& object, float to, float period) {
  // With Yoyo `period` is one way only, so a full pulse takes twice as long.
  Engine::DoScale(object, to, period)->SetEase(Engine::Ease::InOutSine)->SetLoops(Engine::kEndlessLoops, Engine::LoopType::Yoyo);
}

}  // namespace

Engine::ObjectTemplate TileView(const TileRendererConfig& config) {
  const Engine::SpritePtr first = config.Picture(0, 0);
  const Engine::SpritePtr selected = config.selected;
  return {"TileRenderer", [first, selected](Engine::GameObject& object) {
            auto& picture = object.AddComponent<Engine::SpriteRenderer>(first);
            Engine::GameObject& highlight = object.AddChild("Selected");
            auto& ring = highlight.AddComponent<Engine::SpriteRenderer>(selected);
            // Hidden from the start, so a fresh view does not look selected.
            highlight.SetActive(false);
            auto& view = object.AddComponent<TileRenderer>();
            view._sprRenderer = Engine::GameObject::HandleOf(picture);
            view._sprSelected = Engine::GameObject::HandleOf(ring);
          }};
}

Engine::ObjectTemplate TextScore(const char* name, float fontSize) {
  return {name, [fontSize](Engine::GameObject& object) {
            Engine::GameObject& shadow = object.AddChild("Under");
            // The offsets and the outline grow with the font: at size 2 the shadow lies 0.08 to
            // the right and 0.12 down, and the outline is 0.18 wide.
            shadow.SetLocalPosition({fontSize * 0.04f, -fontSize * 0.06f, 0.0f});
            auto& under = shadow.AddComponent<Engine::Text>("", fontSize);
            under.SetColor(Engine::Color::Hex(0x3b2a3f, 0.55f));
            under.SetSortingOrder(kScoreOrder);
            auto& top = object.AddChild("Score").AddComponent<Engine::Text>("", fontSize);
            top.SetColor(Engine::Color::White());
            top.SetOutline(Engine::Color::Hex(0x7a3b8f), fontSize * 0.09f);
            top.SetSortingOrder(kScoreOrder);
            auto& score = object.AddComponent<TextScoreUI>();
            // Score and shadow are separate texts that both start empty, so the component needs
            // both handles to keep them alike.
            score._textScore = Engine::GameObject::HandleOf(top);
            score._textScoreUnder = Engine::GameObject::HandleOf(under);
          }};
}

Engine::ObjectTemplate Rocket(Engine::SpritePtr rocket, Engine::SpritePtr flame) {
  return {"Rocket", [rocket, flame](Engine::GameObject& object) {
            // As a child the flame follows the rocket's position and turning without a tween of
            // its own for that.
            Engine::GameObject& fire = object.AddChild("Flame");
            fire.SetLocalPosition({0.0f, -0.75f, 0.0f});
            auto& fireSprite = fire.AddComponent<Engine::SpriteRenderer>(flame);
            fireSprite.SetSize({0.55f, 0.55f});
            fireSprite.SetSortingOrder(kEffectOrder);
            // The low end of the pulse: the flame goes from 0.8 to 1.25 and back in 0.16 s.
            fire.SetLocalScale(0.8f);
            Throb(fire, 1.25f, 0.08f);
            object.AddComponent<Engine::SpriteRenderer>(rocket).SetSortingOrder(kEffectOrder);
          }};
}

Engine::ObjectTemplate Bomb(Engine::SpritePtr bomb, Engine::SpritePtr spark) {
  return {"Bomb", [bomb, spark](Engine::GameObject& object) {
            // The picture sits on a child because two scalings overlap: the endless throb works on
            // the body and the final swelling on the object itself. On one object they would
            // overwrite each other.
            Engine::GameObject& body = object.AddChild("Body");
            body.AddComponent<Engine::SpriteRenderer>(bomb).SetSortingOrder(kEffectOrder);
            Throb(body, 1.12f, 0.25f);
            // When its fuse has burnt down the bomb swells and is gone, as its area bursts.
            Engine::Sequence::Make()
                ->AppendInterval(kBombFuse - kBombSwell)
                ->Append(Engine::DoScale(object, 1.5f, kBombSwell)->SetEase(Engine::Ease::OutQuad))
                ->Append(Engine::DoScale(object, 0.0f, 0.08f))
                ->SetTarget(object.Life())
                ->Play();
            // Hung under the body, so the spark stays at the fuse's end while the body throbs and
            // shrinks away with the bomb.
            Engine::GameObject& fuse = body.AddChild("Spark");
            fuse.SetLocalPosition({0.42f, 0.55f, 0.0f});
            auto& sparkSprite = fuse.AddComponent<Engine::SpriteRenderer>(spark);
            sparkSprite.SetSize({0.4f, 0.4f});
            sparkSprite.SetSortingOrder(kEffectOrder + 1);
            // Each round turns half a circle in 0.3 s and starts again from the first angle.
            Engine::DoRotateZ(fuse, 180.0f, 0.3f)->SetRelative()->SetLoops(Engine::kEndlessLoops, Engine::LoopType::Restart);
            Throb(fuse, 1.4f, 0.1f);
          }};
}

}  // namespace Tundrel::BoardTemplates
