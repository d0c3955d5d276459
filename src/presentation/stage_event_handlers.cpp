/*
 * Plays the milestones of a stage on the HUD: the read-outs, the clear badge, the leftover-tile
 * bonus and the lost match. A handler runs when its event arrives, but its animated part is a
 * sequence put on the shared queue. Values read inside a callback are therefore those at playing
 * time, and values read outside it are those at building time. Callbacks reach the views and texts
 * through handles and skip those that are gone. Where a sequence sets lockTouch, its last callback
 * clears it again, so the two must stay in the same sequence.
 */
#include "presentation/stage_event_handlers.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/signals.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween.h"
#include "engine/base/translation.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "presentation/hud_view.h"
#include "presentation/tile_effects.h"
#include "presentation/tile_renderer.h"
#include "core/locator.h"
#include "menus/lose_popup_ui.h"
#include "profile/stage_number.h"
#include "profile/user_data.h"
#include "rules/level_config.h"
#include "rules/stage_rules.h"

namespace Tundrel {

namespace {

// The n-th counted tile costs 20 + 40 * (n - 1), so n tiles cost 20 * n * n together: three leave
// 1820, nine leave 380 and the tenth brings the bonus to exactly 0. Changing any of the three
// numbers moves that limit.
constexpr int kBonusStart = 2000;
constexpr int kBonusFirstStep = 20;
constexpr int kBonusStepGrowth = 40;

void SetActive(const Engine::Handle<Engine::Text>& text, bool active) {
  if (Engine::Text* t = text.Get()) t->Owner().SetActive(active);
}

void SetText(const Engine::Handle<Engine::Text>& text, const std::string& value) {
  if (Engine::Text* t = text.Get()) t->SetText(value);
}

std::string BonusText(int bonus) { return Engine::FormatText(Engine::Tr("BONUS {0}"), {Engine::FormatN0(bonus)}); }

}  // namespace

// Stage and target are read when the callback runs, so the read-outs show the match as it stands
// once the queue gets here. The early return leaves only the middle callback; the one that
// releases the board still runs. Without a level configuration the target text keeps its old
// value.
void UpdateStageEventHandler::Handle(UpdateStageEvent&) {
  MainGameSharedData& data = Shared();
  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([&data] { data.lockTouch = true; });
  seq->AppendCallback([&data] {
    const MainGameData* match = data.MainGameData();
    const HudView* ui = data.uiController.Get();
    if (match == nullptr || ui == nullptr) return;
    SetText(ui->textStage, std::to_string(ShownStageNumber(match->stage)));
    if (data.levelConfig) SetText(ui->textTarget, Engine::FormatN0(data.levelConfig->GetTargetPoint(match->stage)));
  });
  seq->AppendCallback([&data] { data.lockTouch = false; });
  data.Enqueue(std::move(seq));
}

void StageClearEventHandler::Handle(StageClearEvent& eventData) {
  MainGameSharedData& data = Shared();
  const HudView* ui = data.uiController.Get();
  Engine::Image* badge = ui != nullptr ? ui->imgStageClear.Get() : nullptr;
  // Without a badge the whole event is dropped, so StageClearSignal is not fired either.
  if (badge == nullptr) return;
  Engine::GameObject& object = badge->Owner();
  const Engine::GameObject* rest = ui->stageClearPoint.Get();
  // With no stageClearPoint the corner is the same default point where the badge pops up, so it
  // shrinks in place.
  const Engine::Vector3 corner = rest != nullptr ? rest->Position() : Engine::Vector3();

  if (eventData.show && eventData.anim) {
    // These three take effect at once, before the queue reaches the sequence; scale 0 keeps the
    // active badge from showing until its pop begins.
    object.SetActive(true);
    object.SetPosition(Engine::Vector3());
    object.SetLocalScale(0.0f);
    Engine::SequencePtr seq = data.MakeSequence();
    seq->AppendCallback([&data] { data.lockTouch = true; });
    seq->AppendCallback([&data] {
      const MainGameData* match = data.MainGameData();
      GameCore::SignalHub::Fire(StageClearSignal{match != nullptr ? match->stage : 0});
    });
    // Fade and growth share the first 0.25 s; with the one-second hold and the 0.5 s move the
    // badge takes 1.75 s, and the board is held for all of it.
    seq->Append(Engine::DoFade(*badge, 1.0f, 0.25f))->Join(Engine::DoScale(object, kShownScale, 0.25f));
    seq->AppendInterval(1.0);
    seq->Append(Engine::DoScale(object, kRestScale, 0.5f))->Join(Engine::DoMove(object, corner, 0.5f));
    seq->AppendCallback([&data] { data.lockTouch = false; });
    data.Enqueue(std::move(seq));
  } else if (eventData.show) {
    object.SetActive(true);
    object.SetPosition(corner);
    object.SetLocalScale(kRestScale);
  } else if (eventData.anim) {
    // The rules start the next stage in the same turn that clears this one, before its badge and
    // bonus have played; the badge fades when the queue reaches the new stage, not before.
    const Engine::Handle<Engine::Image> handle = Engine::GameObject::HandleOf(*badge);
    // The queued sequence holds just this callback, and the fade is created inside it as a tween
    // of its own. The badge is looked up again through its handle because it may be gone by then.
    // Its object is switched off only when the fade completes, since doing so earlier would cut
    // the fade short.
    data.Enqueue(data.MakeSequence()->AppendCallback([handle] {
      Engine::Image* image = handle.Get();
      if (image == nullptr) return;
      const Engine::ObjectHandle owner = image->Owner().Handle();
      Engine::DoFade(*image, 0.0f, 0.25f)->OnComplete([owner] {
        if (Engine::GameObject* o = owner.Get()) o->SetActive(false);
      });
    }));
  } else {
    object.SetActive(false);
  }
}

// Walks the remaining tiles in two runs: the first takes the bonus down tile by tile until it
// reaches 0, the second bursts the tiles that are left. The countdown is worked out while
// building, and each callback carries its own number. With no remaining tiles nothing is taken
// off, and the full 2000 drains into the score.
void CalculateBonusScoreEventHandler::Handle(CalculateBonusScoreEvent& eventData) {
  MainGameSharedData& data = Shared();
  const MainGameData& match = Match();
  HudView* ui = data.uiController.Get();
  const Engine::Handle<Engine::Text> bonusText = ui != nullptr ? ui->textBonusScore : Engine::Handle<Engine::Text>();
  const Engine::Handle<Engine::Text> remainText =
      ui != nullptr ? ui->textBonusRemainingTile : Engine::Handle<Engine::Text>();
  const int k = static_cast<int>(eventData.remainTiles.size());

  std::vector<Engine::Handle<TileRenderer>> views;
  for (const TilePtr& tile : eventData.remainTiles) {
    if (TileRenderer* view = data.ViewOf(tile->id)) views.push_back(Engine::GameObject::HandleOf(*view));
  }
  // Makes a callback that shows or hides the tiles together with their caption. It copies the
  // handles, because it runs after this method has returned.
  const auto showAll = [views, remainText](bool shown) {
    return [views, remainText, shown] {
      for (const Engine::Handle<TileRenderer>& view : views) {
        if (TileRenderer* v = view.Get()) v->Owner().SetActive(shown);
      }
      SetActive(remainText, shown);
    };
  };
  // Score 0 keeps DestroyTile from spawning a flying score, as the bonus text does the counting
  // here. The signal is fired even when the view is gone, so it comes once per tile.
  const auto burst = [&data](Engine::Handle<TileRenderer> view) {
    if (TileRenderer* v = view.Get()) GameUtils::DestroyTile(data, *v, 0);
    GameCore::SignalHub::Fire(DestroyTileSignal{});
  };

  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([&data] { data.lockTouch = true; });
  seq->AppendCallback([bonusText, remainText, k] {
    SetText(remainText, Engine::FormatText(Engine::TrN("{0} CAT REMAINING", "{0} CATS REMAINING", k), {std::to_string(k)}));
    SetActive(remainText, true);
    if (Engine::Text* bonus = bonusText.Get()) {
      bonus->SetText(BonusText(kBonusStart));
      bonus->Owner().SetLocalScale(1.0f);
      bonus->Owner().SetPosition(Engine::Vector3());
      bonus->Owner().SetActive(true);
    }
  });
  // Each blink is 0.02 s hidden and 0.1 s shown, 1.2 s for the ten, and ends shown, so the tiles
  // are visible when the bursts start.
  for (int blink = 0; blink < 10; ++blink) {
    seq->AppendCallback(showAll(false))->AppendInterval(0.02)->AppendCallback(showAll(true))->AppendInterval(0.1);
  }
  seq->AppendInterval(0.5);

  // Top row first; within a row the order of remainTiles, which is left to right.
  std::vector<TilePtr> order = eventData.remainTiles;
  // The comparison looks at rows alone, so only a stable sort keeps the given order within a row.
  std::stable_sort(order.begin(), order.end(), [](const TilePtr& a, const TilePtr& b) { return a->pos.row > b->pos.row; });
  int b = kBonusStart;
  int step = kBonusFirstStep;
  std::size_t counted = 0;
  Engine::Text* bonus = bonusText.Get();
  while (counted < order.size()) {
    const TilePtr& tile = order[counted++];
    b -= step;
    step += kBonusStepGrowth;
    // The clamp here and the reset below matter only if the constants change, as the present ones
    // hit 0 exactly.
    const int shown = std::max(b, 0);
    TileRenderer* view = data.ViewOf(tile->id);
    const Engine::Handle<TileRenderer> handle = view != nullptr ? Engine::GameObject::HandleOf(*view) : Engine::Handle<TileRenderer>();
    seq->AppendCallback([bonusText, shown, handle, burst] {
      SetText(bonusText, BonusText(shown));
      burst(handle);
    });
    // The pulse also sets the pace: its two halves put 0.3 s between bursts, and without a bonus
    // text the bursts follow one another with no pause.
    if (bonus != nullptr) {
      seq->Append(Engine::DoScale(bonus->Owner(), 1.1f, 0.15f))->Append(Engine::DoScale(bonus->Owner(), 1.0f, 0.15f));
    }
    if (b <= 0) {
      b = 0;
      break;
    }
  }
  // Has work only when the bonus ran out first: of 13 tiles, ten are counted above and the last
  // three burst here with no pause between them.
  for (std::size_t i = counted; i < order.size(); ++i) {
    TileRenderer* view = data.ViewOf(order[i]->id);
    const Engine::Handle<TileRenderer> handle = view != nullptr ? Engine::GameObject::HandleOf(*view) : Engine::Handle<TileRenderer>();
    seq->AppendCallback([handle, burst] { burst(handle); });
  }
  seq->AppendInterval(1.0);
  const Engine::Text* hint = ui != nullptr ? ui->textScoreDesc.Get() : nullptr;
  // A bonus that reached 0 has nothing to drain, so the flight and both counts are left out. A
  // non-null bonus implies a non-null ui, which the two score handles rely on.
  if (b > 0 && bonus != nullptr) {
    const float hintY = hint != nullptr ? hint->Owner().Position().y : bonus->Owner().Position().y;
    const Engine::Handle<Engine::Text> score = ui->textScore;
    const Engine::Handle<Engine::Text> scoreUnder = ui->textScoreUnder;
    seq->Append(Engine::DoMoveY(bonus->Owner(), hintY, 1.0f));
    seq->Append(Engine::Tween::MakeCount(bonus->Life(), b, 0, 2.0f, [bonusText](int value) { SetText(bonusText, BonusText(value)); }));
    // Joined to the bonus count, so the score climbs from oldScore to match.score over the same 2
    // s in which the bonus empties.
    seq->Join(Engine::Tween::MakeCount(bonus->Life(), eventData.oldScore, match.score, 2.0f, [score, scoreUnder](int value) {
      SetText(score, Engine::FormatN0(value));
      SetText(scoreUnder, Engine::FormatN0(value));
    }));
  }
  seq->AppendInterval(1.0);
  seq->AppendCallback([bonusText, remainText] {
    SetActive(bonusText, false);
    SetActive(remainText, false);
  });
  seq->AppendCallback([&data] { data.lockTouch = false; });
  data.Enqueue(std::move(seq));
}

// Only the popup waits on the queue; the profile is updated and saved before this method returns,
// without waiting for the player's answer.
void EndGameEventHandler::Handle(EndGameEvent& eventData) {
  MainGameSharedData& data = Shared();
  const MainGameData& match = Match();
  const int score = eventData.score;
  const int target = eventData.target;
  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendInterval(1.0);
  seq->AppendCallback([this, &data, score, target] {
    // Fired before the HUD is looked up, so listeners hear of the lost match even when there is no
    // HUD.
    GameCore::SignalHub::Fire(GameOverSignal{});
    HudView* ui = data.uiController.Get();
    if (ui == nullptr) return;
    ui->ShowCover(0.5f);
    const MainGameData* current = data.MainGameData();
    if (LosePopupUI* popup = ui->losePopupUI.Get()) {
      popup->Show(score, target, current != nullptr ? current->stage : 0, [this] { Continue(); });
    }
  });
  data.Enqueue(std::move(seq));

  if (const auto& profile = GameCore::Locator<UserData>::Instance()) {
    if (profile->highscore < match.score) {
      profile->highscore = match.score;
      GameCore::SignalHub::Fire(HighScoreUpdatedSignal{});
    }
    profile->Save();
  }
}

void EndGameEventHandler::Continue() {
  MainGameSharedData& data = Shared();
  if (HudView* ui = data.uiController.Get()) ui->HideCover(0.25f);
  MainGameData& match = Match();
  // The score goes back first, so NewStateCommand already finds lastScore in the match. The event
  // then carries that value twice, which leaves the display nothing to count. The profile is not
  // touched: a best score set by the lost run stays.
  match.score = match.lastScore;
  Hub().Process(std::make_shared<NewStateCommand>(false));
  Hub().AddEvent(std::make_shared<UpdateScoreEvent>(match.lastScore, match.lastScore, false));
}

}  // namespace Tundrel
