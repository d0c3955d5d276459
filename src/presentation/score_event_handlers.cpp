/*
 * Shows what a pop earns: tiles vanish one by one, then the large score and perhaps a caption
 * appear, and the HUD's score and hint follow. The pop is a sequence on the board's animation
 * queue that holds touches until its last tile has gone. The caption and the counting score run on
 * their own, so the queue does not wait for them. Points come from GameUtils, so the hint and the
 * large score agree for the same group size.
 */
#include "presentation/score_event_handlers.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/translation.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "presentation/hud_view.h"
#include "presentation/tile_effects.h"
#include "presentation/tile_renderer.h"
#include "rules/game_utils.h"

namespace Tundrel {

namespace {

// Seconds between two tiles of a pop; a group of 5 goes at 0, 0.1, 0.2, 0.3 and 0.4 s, and the
// closing callback runs at 0.5 s.
constexpr double kPopStep = 0.1;

// The caption: it shrinks in from 1.5, blinks three times, holds and fades out, 2.45 s in all.
void ShowCaption(MainGameSharedData& data, const std::optional<std::string>& caption) {
  // The caption is no longer upcoming, whether or not one is shown.
  data.upcomingCaption.reset();
  if (!caption) return;
  HudView* ui = data.uiController.Get();
  Engine::CanvasGroup* root = ui != nullptr ? ui->rootCombo.Get() : nullptr;
  GameCore::SignalHub::Fire(MakeComboSignal{});
  if (root == nullptr) return;
  if (Engine::Text* word = ui->imgCombo.Get()) word->SetText(*caption);
  // Stops a caption still playing; otherwise its fade and its final hiding would act on the new
  // one. Alpha and scale are then set afresh, since it may have stopped anywhere.
  Engine::FrameLoop::Main().Tweens().KillByTarget(root->Life());
  root->SetAlpha(1.0f);
  root->Owner().SetLocalScale(1.5f);
  root->Owner().SetActive(true);
  const Engine::Handle<Engine::CanvasGroup> group = Engine::GameObject::HandleOf(*root);
  const auto setAlpha = [group](float alpha) {
    return [group, alpha] {
      if (Engine::CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
    };
  };
  Engine::SequencePtr seq = Engine::Sequence::Make();
  seq->Append(Engine::DoScale(root->Owner(), 0.5f, 0.25f))->AppendInterval(0.2);
  // After 0.25 s of shrinking and 0.2 s of rest, the word is off from 0.45, 0.65 and 0.85 s, for
  // 0.1 s each time. It then holds from 0.95 to 1.95 s and has faded out at 2.45 s.
  for (int blink = 0; blink < 3; ++blink) {
    if (blink > 0) seq->AppendInterval(0.1);
    seq->AppendCallback(setAlpha(0.0f))->AppendInterval(0.1)->AppendCallback(setAlpha(1.0f));
  }
  seq->AppendInterval(1.0)
      ->Append(Engine::DoFade(*root, 0.0f, 0.5f))
      ->AppendCallback([group] {
        if (Engine::CanvasGroup* g = group.Get()) g->Owner().SetActive(false);
      })
      ->SetTarget(root->Life())
      ->Play();
}

}  // namespace

void DestroyTilesEventHandler::Handle(DestroyTilesEvent& eventData) {
  MainGameSharedData& data = Shared();
  const TilePos main = eventData.mainTile ? eventData.mainTile->pos : eventData.tiles.front()->pos;
  std::vector<TilePtr> order = eventData.tiles;
  // Tiles go in order of their distance from the tapped one, counted in columns plus rows: from
  // (3, 4), the tile at (5, 3) is 2 + 1 = 3 away. Tiles equally far keep the event's order.
  std::stable_sort(order.begin(), order.end(), [main](const TilePtr& a, const TilePtr& b) {
    const auto distance = [main](const TilePtr& t) { return std::abs(t->pos.col - main.col) + std::abs(t->pos.row - main.row); };
    return distance(a) < distance(b);
  });
  const int n = static_cast<int>(order.size());
  const int perTile = GameUtils::ScorePerTile(n);

  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([&data] { data.lockTouch = true; });
  for (const TilePtr& tile : order) {
    TileRenderer* view = data.ViewOf(tile->id);
    // A tile without a view adds no pause either, so the rest follow without a gap.
    if (view == nullptr) continue;
    const Engine::Handle<TileRenderer> handle = Engine::GameObject::HandleOf(*view);
    seq->AppendCallback([&data, handle, perTile] {
      if (TileRenderer* v = handle.Get()) {
        v->Owner().SetActive(false);
        GameUtils::DestroyTile(data, *v, perTile);
      }
      GameCore::SignalHub::Fire(DestroyTileSignal{});
    });
    seq->AppendInterval(kPopStep);
  }
  TileRenderer* mainView = eventData.mainTile ? data.ViewOf(eventData.mainTile->id) : nullptr;
  const Engine::Handle<TileRenderer> mainHandle =
      mainView != nullptr ? Engine::GameObject::HandleOf(*mainView) : Engine::Handle<TileRenderer>();
  // Chosen now, while the cats go one by one, so its rendering is ready when it shows.
  std::optional<std::string> caption = data.GetComboText(n);
  data.upcomingCaption = caption;
  // The touches are released before the caption starts, so the player can go on while it plays.
  seq->AppendCallback([&data, mainHandle, n, caption = std::move(caption)] {
    data.lockTouch = false;
    if (TileRenderer* v = mainHandle.Get()) GameUtils::ShowLargeScore(data, *v, GameUtils::CalculateScore(n));
    ShowCaption(data, caption);
  });
  data.Enqueue(std::move(seq));
}

UpdateScoreEventHandler::~UpdateScoreEventHandler() {
  // The tween's callbacks use `this`, so it must not outlive the handler.
  if (currentTween) currentTween->Kill();
}

void UpdateScoreEventHandler::SetScore(int score) const {
  HudView* ui = Shared().uiController.Get();
  if (ui == nullptr) return;
  const std::string text = Engine::FormatN0(score);
  if (Engine::Text* top = ui->textScore.Get()) top->SetText(text);
  if (Engine::Text* under = ui->textScoreUnder.Get()) under->SetText(text);
}

void UpdateScoreEventHandler::Handle(UpdateScoreEvent& eventData) {
  if (!eventData.anim) {
    SetScore(eventData.newScore);
    return;
  }
  // Two counts at once would write to the same texts in turn, so the running one gives way to the
  // new one.
  if (currentTween) currentTween->Kill();
  const HudView* ui = Shared().uiController.Get();
  const Engine::Text* display = ui != nullptr ? ui->textScore.Get() : nullptr;
  const Engine::LifeHandle target = display != nullptr ? display->Life() : Engine::LifeHandle();
  // Bound to the score text, so the count ends with it. SetScore writes each value to both score
  // texts.
  currentTween = Engine::Tween::MakeCount(target, eventData.oldScore, eventData.newScore, 3.0f,
                                          [this](int value) { SetScore(value); });
  // Drops the finished tween, so the handler holds one only while a count is running.
  currentTween->OnComplete([this] { currentTween = nullptr; });
  currentTween->Play();
}

void UpdateScoreDescriptionEventHandler::Handle(UpdateScoreDescriptionEvent& eventData) {
  const HudView* ui = Shared().uiController.Get();
  Engine::Text* hint = ui != nullptr ? ui->textScoreDesc.Get() : nullptr;
  if (hint == nullptr) return;
  // Fewer than two tiles earn no hint, so the text is emptied.
  if (eventData.total < 2) {
    hint->SetText("");
    return;
  }
  const int points = GameUtils::CalculateScore(eventData.total);
  // The plural form is picked separately for the cats and for the points, as the two numbers
  // differ.
  hint->SetText(Engine::FormatText(Engine::TrN("{0} Cat", "{0} Cats", eventData.total), {std::to_string(eventData.total)}) + " " +
                Engine::FormatText(Engine::TrN("{0} Point", "{0} Points", points), {Engine::FormatN0(points)}));
}

}  // namespace Tundrel
