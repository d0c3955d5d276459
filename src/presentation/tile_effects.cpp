/*
 * Spawns the short-lived visuals of a popping tile: an explosion, a small score on its way to the
 * display, and a large rising score. They are objects of their own in the tile's scene, so they
 * play on after the view is hidden, and each score text destroys itself when its animation ends.
 * Nothing here goes on the shared animation queue; a caller that wants an effect in its turn makes
 * the call from a queued callback.
 */
#include "presentation/tile_effects.h"

#include <string>

#include "engine/anim/frame_loop.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/particle_burst.h"
#include "engine/scene/scene.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "presentation/hud_view.h"
#include "presentation/main_game_shared_data.h"
#include "presentation/text_score_ui.h"
#include "presentation/tile_renderer.h"
#include "presentation/tile_renderer_config.h"

namespace Tundrel::GameUtils {

namespace {

// Score texts float one unit nearer the camera than the tile they rise from.
constexpr Engine::Vector3 kInFront{0.0f, 0.0f, -1.0f};

Engine::GameObject& SpawnScore(const Engine::ObjectTemplate& scoreTemplate, Engine::GameObject& tile, int score) {
  Engine::GameObject& object = tile.OwnerScene().Instantiate(scoreTemplate);
  object.SetPosition(tile.Position() + kInFront);
  object.SetLocalRotation(0.0f);
  if (auto* text = object.GetComponent<TextScoreUI>()) text->SetText(Engine::FormatN0(score));
  return object;
}

}  // namespace

void DestroyTile(MainGameSharedData& data, TileRenderer& tileRenderer, int score) {
  Engine::GameObject& view = tileRenderer.Owner();
  // The tile's typeId picks the burst, so both tile and configuration are needed; a typeId outside
  // the configured colours throws.
  if (tileRenderer.Tile() && data.tileRendererConfig) {
    Engine::GameObject& burst = view.OwnerScene().CreateObject("Explosion");
    burst.SetPosition(view.Position());
    burst.AddComponent<Engine::ParticleBurst>(Engine::FrameLoop::Main(),
                                              data.tileRendererConfig->Explosion(tileRenderer.Tile()->typeId));
  }
  if (score > 0 && data.textScoreSmallTemplate) {
    Engine::GameObject& text = SpawnScore(data.textScoreSmallTemplate, view, score);
    const HudView* ui = data.uiController.Get();
    const Engine::Text* target = ui != nullptr ? ui->textScore.Get() : nullptr;
    // Flight and shrink both last 1 s, so the text arrives just as the shrink's OnComplete
    // destroys it; the two durations must change together. Without a score display the text
    // shrinks where it stands.
    if (target != nullptr) Engine::DoMove(text, target->Owner().Position(), 1.0f)->SetEase(Engine::Ease::InSine);
    const Engine::ObjectHandle handle = text.Handle();
    Engine::DoScale(text, 0.7f, 1.0f)->OnComplete([handle] {
      if (Engine::GameObject* object = handle.Get()) object->Destroy();
    });
  }
  view.SetActive(false);
}

void ShowLargeScore(MainGameSharedData& data, TileRenderer& tileRenderer, int score) {
  if (!data.textScoreLargeTemplate) return;
  Engine::GameObject& text = SpawnScore(data.textScoreLargeTemplate, tileRenderer.Owner(), score);
  text.SetLocalScale(0.5f);
  const Engine::ObjectHandle handle = text.Handle();
  // The text grows from 0.5 to 1 while rising for 0.5 s, rests 0.2 s and shrinks for 0.3 s, so it
  // lives 1 s. SetRelative makes 1.5 a distance above the start, not a world height, and SetTarget
  // ties the sequence to the text's life.
  Engine::Sequence::Make()
      ->Append(Engine::DoMoveY(text, 1.5f, 0.5f)->SetRelative()->SetEase(Engine::Ease::OutSine))
      ->Join(Engine::DoScale(text, 1.0f, 0.5f))
      ->AppendInterval(0.2)
      ->Append(Engine::DoScale(text, 0.0f, 0.3f))
      ->AppendCallback([handle] {
        if (Engine::GameObject* object = handle.Get()) object->Destroy();
      })
      ->SetTarget(handle.Life())
      ->Play();
}

}  // namespace Tundrel::GameUtils
