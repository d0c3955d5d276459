/*
 * Turns powerup events into what the player sees. Selecting a powerup changes the HUD directly,
 * while the effects on the board are built as sequences and put on the animation queue, so they
 * play after whatever was queued before. Shuffle, rocket and bomb set lockTouch as their first
 * step and clear it as their last. Callbacks that run later hold views and HUD elements by handle
 * and look them up again, since these may be gone by then. The rocket also needs a routine beside
 * its sequence, which bursts the tiles as it passes.
 */
#include "presentation/powerup_event_handlers.h"

#include <algorithm>
#include <vector>

#include "core/locator.h"
#include "core/runner.h"
#include "core/screen/camera_auto_size.h"
#include "core/signals.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/routine.h"
#include "engine/anim/sequence.h"
#include "engine/anim/tween_manager.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "widgets/change_tile_color_ui.h"
#include "widgets/powerup_cell_ui.h"
#include "widgets/powerup_description_ui.h"
#include "presentation/hud_view.h"
#include "profile/user_data.h"
#include "presentation/tile_effects.h"
#include "presentation/tile_renderer.h"
#include "presentation/tile_renderer_config.h"

namespace Tundrel {

namespace {

constexpr float kCoverOpacity = 0.5f;
constexpr float kCoverFade = 0.25f;
constexpr int kLifted = 1;
// How far beyond the lower and upper edge of the view the rocket starts and ends, so that it
// enters and leaves out of sight.
constexpr float kRocketStartBelow = 2.0f;
constexpr float kRocketEndAbove = 10.0f;
// The z of the rocket and the bomb; the tiles' board positions are asked for with z 0.
constexpr float kNearer = -1.0f;
// Longer than the 2.5 s before the burst, so the bomb object is still there when the tiles go.
constexpr double kBombLife = 5.0;

constexpr PowerupType kPowerups[] = {PowerupType::ChangeColor, PowerupType::Shuffle, PowerupType::Rocket,
                                     PowerupType::Bomb};

// Using shuffle, the rocket or the bomb ends a powerup tutorial: the hand goes.
void EndTutorial(MainGameSharedData& data) {
  // Called as soon as the powerup is handled, not when its queued sequence plays. The flag is
  // cleared even when the HUD or the hand is gone.
  if (!data.isInTutorial) return;
  if (const HudView* ui = data.uiController.Get()) {
    if (Engine::Image* hand = ui->imgHand.Get()) {
      Engine::FrameLoop::Main().Tweens().KillByTarget(hand->Life());
      hand->Owner().SetActive(false);
    }
  }
  data.isInTutorial = false;
}

// Bursts each tile of the column as the rocket passes its centre; should the rocket be gone first,
// the tiles left burst at once.
Engine::Routine RocketFlight(MainGameSharedData* data, Engine::ObjectHandle rocket, std::vector<TilePtr> tiles, int score) {
  // Expects the tiles sorted from the bottom up: it waits for them one after another, so a low
  // tile placed after a high one would burst late.
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Engine::Vector3 p = data->visualHelper->BoardPos(tiles[i]->pos.col, tiles[i]->pos.row, 0.0f);
    while (rocket.Alive() && rocket->Position().y < p.y) co_await Engine::NextFrame();
    TileRenderer* view = data->ViewOf(tiles[i]->id);
    if (view == nullptr) continue;
    // The 0 stands where the ordinary pop passes its points per tile; here the score is shown
    // once, as a whole, at the last tile.
    GameUtils::DestroyTile(*data, *view, 0);
    if (i + 1 == tiles.size()) GameUtils::ShowLargeScore(*data, *view, score);
  }
}

}  // namespace

void SelectPowerupEventHandler::Handle(SelectPowerupEvent& eventData) {
  MainGameSharedData& data = Shared();
  HudView* ui = data.uiController.Get();
  if (ui == nullptr) return;
  Engine::Image* cover = ui->imgCover.Get();
  if (eventData.type != PowerupType::None) {
    // A disarm still fading would hide the cover and lower the board once it ends; it ends now.
    if (cover != nullptr) Engine::FrameLoop::Main().Tweens().CompleteByTarget(cover->Life());
    // Must follow the completion above: when the same powerup is armed again during its disarm
    // fade, that fade's end takes the highlight off this very cell.
    if (PowerupCellUI* cell = ui->GetPowerupCellUI(eventData.type)) cell->SetSelected(true);
    data.selectingPowerup = eventData.type;
    if (PowerupDescriptionUI* description = ui->powerupDescriptionUI.Get()) description->Show(eventData.type);
    if (cover != nullptr) {
      cover->Owner().SetActive(true);
      cover->SetColor(Engine::Color::Clear());
      Engine::DoFade(*cover, kCoverOpacity, kCoverFade);
    }
    data.SetAllSortingOrders(kLifted);
    return;
  }
  // Read before selectingPowerup is cleared, as it is the only record of which cell is
  // highlighted.
  PowerupCellUI* armed = ui->GetPowerupCellUI(data.selectingPowerup);
  const Engine::Handle<PowerupCellUI> cell = armed != nullptr ? Engine::GameObject::HandleOf(*armed) : Engine::Handle<PowerupCellUI>();
  // The selection ends at once, while the highlight, the cover and the raised drawing order stay
  // until the fade is over.
  data.selectingPowerup = PowerupType::None;
  // The cover's fade dies with the cover, which the screen closes together with this data.
  const auto settle = [&data, cell, coverHandle = ui->imgCover] {
    if (PowerupCellUI* c = cell.Get()) c->SetSelected(false);
    if (Engine::Image* img = coverHandle.Get()) img->Owner().SetActive(false);
    data.SetAllSortingOrders(0);
  };
  if (cover != nullptr) {
    Engine::DoFade(*cover, 0.0f, kCoverFade)->OnComplete(settle);
  } else {
    // With no cover there is no fade to wait for, so the board is put back right away.
    settle();
  }
  if (PowerupDescriptionUI* description = ui->powerupDescriptionUI.Get()) description->Hide();
  if (ChangeTileColorUI* picker = ui->changeTileColorUI.Get(); picker != nullptr && picker->Owner().ActiveSelf()) {
    picker->Hide();
  }
}

void ChangeColorPowerupEventHandler::Handle(ChangeColorPowerupEvent& eventData) {
  MainGameSharedData& data = Shared();
  TileRenderer* view = eventData.tile ? data.ViewOf(eventData.tile->id) : nullptr;
  if (view == nullptr) return;
  // Chosen now and carried along, so the sequence shows the colour of this event even if it waits
  // in the queue for a while.
  const Engine::SpritePtr picture = data.NormalPicture(*eventData.tile);
  const Engine::Handle<TileRenderer> handle = Engine::GameObject::HandleOf(*view);
  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([] { GameCore::SignalHub::Fire(ChangeColorSignal{}); });
  seq->Append(Engine::DoScale(view->Owner(), 0.0f, 0.2f));
  // The picture is swapped while the tile is scaled to nothing, so the change itself is not seen.
  // The HUD's cover starts to go at the same moment.
  seq->AppendCallback([&data, handle, picture] {
    if (TileRenderer* v = handle.Get()) v->SetSprite(picture, false);
    if (HudView* ui = data.uiController.Get()) ui->HideCover(0.5f);
  });
  // Grows back to the board's own tile scale, which need not be 1.
  seq->Append(Engine::DoScale(view->Owner(), Geometry().TileScale(), 0.2f));
  data.Enqueue(std::move(seq));
}

void ShuffleBoardPowerupEventHandler::Handle(ShuffleBoardPowerupEvent&) {
  MainGameSharedData& data = Shared();
  const MainGameData& match = Match();
  const VisualHelper& geometry = Geometry();
  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([&data] { data.lockTouch = true; });
  seq->AppendCallback([] { GameCore::SignalHub::Fire(ShuffleSignal{}); });
  for (int c = 0; c < MainGameData::kBoardWidth; ++c) {
    for (int r = 0; r < MainGameData::kBoardHeight; ++r) {
      // The match already holds the new arrangement, so each view is sent to the cell where its
      // tile is found now.
      const TilePtr& tile = match.tiles[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      TileRenderer* view = tile ? data.ViewOf(tile->id) : nullptr;
      // Joined moves run side by side, so the whole shuffle takes 0.5 s however many tiles there
      // are; appended, they would run one by one and hold the board far longer.
      if (view != nullptr) seq->Join(Engine::DoMove(view->Owner(), geometry.BoardPos(c, r, 0.0f), 0.5f));
    }
  }
  seq->AppendCallback([&data] { data.lockTouch = false; });
  data.Enqueue(std::move(seq));
  EndTutorial(data);
}

void RocketPowerupEventHandler::Handle(RocketPowerupEvent& eventData) {
  MainGameSharedData& data = Shared();
  // Leaves before anything is locked or queued, so a running tutorial goes on as well.
  if (eventData.tiles.empty() || !data.rocketTemplate) return;
  const VisualHelper& geometry = Geometry();
  const GameCore::CameraAutoSize& view = *geometry.cameraAutoSize.operator->();
  // One x serves the whole flight, so the event's tiles must share a column.
  const float x = geometry.BoardPos(eventData.tiles.front()->pos.col, 0, 0.0f).x;
  Engine::GameObject& rocket = geometry.Owner().OwnerScene().Instantiate(data.rocketTemplate);
  // The rocket is created now but rests below the view until its sequence gets its turn.
  rocket.SetPosition(Engine::Vector3(x, view.Bottom() - kRocketStartBelow, kNearer));
  const Engine::ObjectHandle handle = rocket.Handle();

  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([&data] { data.lockTouch = true; });
  seq->AppendCallback([] { GameCore::SignalHub::Fire(RocketSignal{}); });
  // In a view from -10 to 10 the rocket goes from -12 to 20, 32 units in 2 s.
  seq->Append(Engine::DoMoveY(rocket, view.Top() + kRocketEndAbove, 2.0f));
  seq->AppendCallback([handle] {
    if (Engine::GameObject* r = handle.Get()) r->Destroy();
  });
  seq->AppendCallback([&data] { data.lockTouch = false; });

  std::vector<TilePtr> order = eventData.tiles;
  std::stable_sort(order.begin(), order.end(), [](const TilePtr& a, const TilePtr& b) { return a->pos.row < b->pos.row; });
  // Started at once, even if the flight is still queued: until the rocket moves, the routine waits
  // at the lowest tile. It is bound to the shared data's lifetime because it keeps a plain pointer
  // to that data.
  GameCore::Runner::StartRoutine(RocketFlight(&data, handle, std::move(order), eventData.score), data.Life());
  data.Enqueue(std::move(seq));
  EndTutorial(data);
}

void BombPowerupEventHandler::Handle(BombPowerupEvent& eventData) {
  MainGameSharedData& data = Shared();
  if (!eventData.mainTile) return;
  VisualHelper& geometry = Geometry();
  const Engine::Vector3 p = geometry.BoardPos(eventData.mainTile->pos.col, eventData.mainTile->pos.row, 0.0f);
  // The views are looked up now and kept as handles, because the burst comes only after the queue
  // and the fuse.
  std::vector<Engine::Handle<TileRenderer>> views;
  for (const TilePtr& tile : eventData.tiles) {
    if (TileRenderer* view = data.ViewOf(tile->id)) views.push_back(Engine::GameObject::HandleOf(*view));
  }
  TileRenderer* mainView = data.ViewOf(eventData.mainTile->id);
  const Engine::Handle<TileRenderer> mainHandle =
      mainView != nullptr ? Engine::GameObject::HandleOf(*mainView) : Engine::Handle<TileRenderer>();
  const Engine::ObjectHandle board = geometry.Owner().Handle();
  const int score = eventData.score;

  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([&data] { data.lockTouch = true; });
  // The bomb is created when its turn comes, so it does not appear over animations still playing.
  // Without a template only the bomb itself is missing; the wait and the burst go on.
  seq->AppendCallback([&data, board, p] {
    Engine::GameObject* owner = board.Get();
    if (owner == nullptr || !data.bombTemplate) return;
    Engine::GameObject& bomb = owner->OwnerScene().Instantiate(data.bombTemplate);
    bomb.SetPosition(Engine::Vector3(p.x, p.y, kNearer));
    const Engine::ObjectHandle handle = bomb.Handle();
    // The removal runs on a sequence of its own, bound to the bomb. On the board's sequence it
    // would keep the touches locked for the full 5 s instead of 2.5 s.
    Engine::Sequence::Make()
        ->AppendInterval(kBombLife)
        ->AppendCallback([handle] {
          if (Engine::GameObject* b = handle.Get()) b->Destroy();
        })
        ->SetTarget(handle.Life())
        ->Play();
  });
  // 2.5 s in all, the time the fuse of BoardTemplates::Bomb burns; the two have to change
  // together.
  seq->AppendInterval(1.0)->AppendInterval(1.5);
  seq->AppendCallback([] { GameCore::SignalHub::Fire(BombSignal{}); });
  // One callback bursts every view, so the whole area goes in the same step, and the score then
  // shows at the tapped tile.
  seq->AppendCallback([&data, views, mainHandle, score] {
    for (const Engine::Handle<TileRenderer>& view : views) {
      if (TileRenderer* v = view.Get()) GameUtils::DestroyTile(data, *v, 0);
    }
    if (TileRenderer* v = mainHandle.Get()) GameUtils::ShowLargeScore(data, *v, score);
  });
  seq->AppendCallback([&data] { data.lockTouch = false; });
  data.Enqueue(std::move(seq));
  EndTutorial(data);
}

void UpdatePowerupStateEventHandler::Handle(UpdatePowerupStateEvent& eventData) {
  MainGameSharedData& data = Shared();
  // Reads the profile when it runs, so a queued refresh shows the counts of that moment and not
  // those at the time of the event.
  const auto refresh = [&data] {
    const HudView* ui = data.uiController.Get();
    const auto& profile = GameCore::Locator<UserData>::Instance();
    if (ui == nullptr || profile == nullptr) return;
    for (PowerupType type : kPowerups) {
      PowerupCellUI* cell = ui->GetPowerupCellUI(type);
      if (cell == nullptr) continue;
      // A powerup without an entry in the profile counts as locked, with a quantity of 0.
      const auto unlocked = profile->powerupUnlocked.find(type);
      const auto quantity = profile->powerupQuantities.find(type);
      cell->SetQuantity(unlocked != profile->powerupUnlocked.end() && unlocked->second,
                        quantity != profile->powerupQuantities.end() ? quantity->second : 0);
    }
  };
  if (!eventData.queue) {
    refresh();
    return;
  }
  data.Enqueue(data.MakeSequence()->AppendCallback(refresh));
}

}  // namespace Tundrel
