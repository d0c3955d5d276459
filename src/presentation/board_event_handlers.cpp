/*
 * Turns board events into what the player sees. The new-game, move and redraw handlers build a
 * sequence and pass it to the shared queue with Enqueue, while the tap handler changes the tiles
 * at once. Tiles find their views by id through ViewOf, and a tile without a view is skipped.
 * lockTouch is set and cleared by callbacks inside the sequences, so it follows playback and not
 * the arrival of events. Those callbacks hold the shared data by reference, so it must outlive the
 * sequences.
 */
#include "presentation/board_event_handlers.h"

#include <string>
#include <vector>

#include "core/screen/camera_auto_size.h"
#include "core/signals.h"
#include "engine/anim/sequence.h"
#include "engine/base/random.h"
#include "engine/base/translation.h"
#include "engine/scene/object_tweens.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/number_format.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "presentation/hud_view.h"
#include "presentation/tile_renderer.h"
#include "presentation/tile_renderer_config.h"
#include "presentation/visual_helper.h"
#include "profile/stage_number.h"
#include "rules/level_config.h"

namespace Tundrel {

namespace {

constexpr float kFallTime = 0.75f;
constexpr float kRowStep = 0.1f;
constexpr float kFallJitter = 0.08f;
constexpr float kIntroSlide = 1.0f;

std::string TileName(const Tile& tile) {
  return "Tile " + std::to_string(tile.id) + " - " + std::to_string(tile.typeId);
}

// The stage and target lines slide in from the right and out to the left before the board falls.
void AddStageIntro(MainGameSharedData& data, const MainGameData& match, const Engine::SequencePtr& seq) {
  HudView* ui = data.uiController.Get();
  Engine::Text* stage = ui != nullptr ? ui->textIntroStage.Get() : nullptr;
  Engine::Text* target = ui != nullptr ? ui->textIntroTarget.Get() : nullptr;
  // Both lines are needed, each with a rect to slide. Otherwise nothing is added to the sequence,
  // neither the banner nor the read-out update below.
  if (stage == nullptr || target == nullptr || stage->Owner().Rect() == nullptr || target->Owner().Rect() == nullptr) {
    return;
  }
  // From here to the placing off screen the code runs at once, not in the sequence, so the lines
  // are active but out of view until their slides begin.
  stage->Owner().SetActive(true);
  target->Owner().SetActive(true);
  stage->SetText(Engine::FormatText(Engine::Tr("STAGE {0}"), {std::to_string(ShownStageNumber(match.stage))}));
  // Without a level configuration the target is shown as 0.
  const int targetPoint = data.levelConfig ? data.levelConfig->GetTargetPoint(match.stage) : 0;
  target->SetText(Engine::FormatText(Engine::Tr("TARGET SCORE IS {0}"), {Engine::FormatN0(targetPoint)}));
  // Twice the screen width puts a line clear of the view on either side; a width of 1080 gives
  // 2160 and, for leaving, -2160.
  const float offScreen = static_cast<float>(2 * stage->Owner().OwnerScene().Manager().ScreenWidth());
  Engine::RectTransform& stageRect = *stage->Owner().Rect();
  Engine::RectTransform& targetRect = *target->Owner().Rect();
  stageRect.SetAnchoredX(offScreen);
  targetRect.SetAnchoredX(offScreen);
  // The read-outs change when the banner comes in, so the HUD never names the stage just left
  // beside a banner that names the next.
  const Engine::Handle<Engine::Text> stageReadOut = ui->textStage;
  const Engine::Handle<Engine::Text> targetReadOut = ui->textTarget;
  seq->InsertCallback(0.0, [stageReadOut, targetReadOut, stageNumber = ShownStageNumber(match.stage), targetPoint] {
    if (Engine::Text* text = stageReadOut.Get()) text->SetText(std::to_string(stageNumber));
    if (Engine::Text* text = targetReadOut.Get()) text->SetText(Engine::FormatN0(targetPoint));
  });
  // The stage line arrives at 1.0 and the target line at 1.5. Both rest until 2.0, then leave
  // together and are gone by 3.0.
  seq->Insert(0.0, Engine::DoAnchorPosX(stageRect, 0.0f, kIntroSlide));
  seq->Insert(0.5, Engine::DoAnchorPosX(targetRect, 0.0f, kIntroSlide));
  seq->Insert(2.0, Engine::DoAnchorPosX(stageRect, -offScreen, kIntroSlide));
  seq->Insert(2.0, Engine::DoAnchorPosX(targetRect, -offScreen, kIntroSlide));
}

void HideIntro(const MainGameSharedData& data) {
  const HudView* ui = data.uiController.Get();
  if (ui == nullptr) return;
  if (Engine::Text* stage = ui->textIntroStage.Get()) stage->Owner().SetActive(false);
  if (Engine::Text* target = ui->textIntroTarget.Get()) target->Owner().SetActive(false);
}

}  // namespace

// Builds the whole fall-in as one timeline. Tiles and their places are read from the match now,
// but the views are changed by callbacks when the sequence plays, so animations queued earlier
// keep their own look.
void NewGameEventHandler::Handle(NewGameEvent&) {
  MainGameSharedData& data = Shared();
  const MainGameData& match = Match();
  const VisualHelper& geometry = Geometry();
  // The cats come in at the board's top edge (the top row's place) rather than from above the
  // view, so they never fall through the score panel and the buttons above the board.
  const float top = geometry.BoardPos(0, MainGameData::kBoardHeight - 1, 0.0f).y;

  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([&data] { data.lockTouch = true; });
  AddStageIntro(data, match, seq);
  // The rows start where the banner ends, at 2.0 + 1.0 = 3.0. Without a banner there is nothing to
  // wait for.
  double t = seq->Duration();
  // Rows form the outer loop because a row falls together, though the tiles are stored column
  // first.
  for (int r = 0; r < MainGameData::kBoardHeight; ++r) {
    for (int c = 0; c < MainGameData::kBoardWidth; ++c) {
      const TilePtr& tile = match.tiles[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
      if (tile == nullptr) continue;
      TileRenderer* view = data.ViewOf(tile->id);
      if (view == nullptr) continue;
      const Engine::Vector3 p = geometry.BoardPos(c, r, 0.0f);
      const Engine::Handle<TileRenderer> handle = Engine::GameObject::HandleOf(*view);
      // Placed at t, ahead of the move at t + d, so the tile has its name, picture and top
      // position before it falls. The tile pointer is captured by value and the view by handle,
      // since this runs later and the view may be gone by then.
      seq->InsertCallback(t, [&data, handle, tile, p, top] {
        TileRenderer* v = handle.Get();
        if (v == nullptr) return;
        v->Owner().SetName(TileName(*tile));
        v->SetTile(tile);
        v->SetSprite(data.NormalPicture(*tile), false);
        v->Owner().SetPosition(Engine::Vector3(p.x, top, p.z));
        v->Owner().SetActive(true);
      });
      // A small random delay for each tile keeps a row from landing as one rigid line.
      const double d = Engine::Random::Range(0.0f, kFallJitter);
      seq->Insert(t + d, Engine::DoMoveY(view->Owner(), p.y, kFallTime));
    }
    // Fires once per row, at the landing time of a tile with no delay; a row starting at 3.1
    // signals at 3.85.
    seq->InsertCallback(t + kFallTime, [] { GameCore::SignalHub::Fire(TileFallSignal{}); });
    t += kRowStep;
  }
  seq->AppendCallback([&data] { HideIntro(data); });
  // Appended after every insert, so touches come back once the last delayed tile has landed.
  seq->AppendCallback([&data] { data.lockTouch = false; });
  data.Enqueue(std::move(seq));
}

// Expects tile->pos to hold the new cell already: the view moves from wherever it stands to that
// place. Moves are joined, so all tiles travel together; it takes 0.2 s, or 0.3 s with the hop.
void MoveTilesEventHandler::Handle(MoveTilesEvent& eventData) {
  MainGameSharedData& data = Shared();
  const VisualHelper& geometry = Geometry();
  Engine::SequencePtr seq = data.MakeSequence();
  seq->AppendCallback([&data] { data.lockTouch = true; });
  if (eventData.easeBack) {
    Engine::SequencePtr hop = Engine::Sequence::Make();
    for (const TilePtr& tile : eventData.tiles) {
      if (TileRenderer* view = data.ViewOf(tile->id)) {
        // Relative, so each tile rises half a tile height from its own place. The absolute move
        // that follows brings it down, and the hop needs no undoing.
        hop->Join(Engine::DoMoveY(view->Owner(), geometry.TileSize().y * 0.5f, 0.1f)
                      ->SetRelative()
                      ->SetEase(Engine::Ease::OutSine));
      }
    }
    seq->Append(hop);
  }
  Engine::SequencePtr move = Engine::Sequence::Make();
  for (const TilePtr& tile : eventData.tiles) {
    if (TileRenderer* view = data.ViewOf(tile->id)) {
      // The destination is worked out now, not at playback, so later changes to tile->pos do not
      // alter this move.
      move->Join(Engine::DoMove(view->Owner(), geometry.BoardPos(tile->pos.col, tile->pos.row, 0.0f), 0.2f)
                     ->SetEase(Engine::Ease::InSine));
    }
  }
  seq->Append(move);
  seq->AppendCallback([&data] { data.lockTouch = false; });
  data.Enqueue(std::move(seq));
}

// Restores the previous selection before marking the new one, so tiles do not keep the selected
// look when the player taps elsewhere. It bypasses the queue to answer the tap immediately.
void TapOnTileEventHandler::Handle(TapOnTileEvent& eventData) {
  MainGameSharedData& data = Shared();
  for (const Engine::Handle<TileRenderer>& handle : data.selectingTileRenderers) {
    TileRenderer* view = handle.Get();
    if (view != nullptr && view->Tile()) view->SetSprite(data.NormalPicture(*view->Tile()), false);
  }
  data.selectingTileRenderers.clear();
  // An empty or absent group means deselection: the old pictures are back, and no signal is fired.
  if (!eventData.selectingTiles || eventData.selectingTiles->empty()) return;

  const MainGameData& match = Match();
  // The first tile's colour stands for the whole group, which gets a single picture.
  const int colour = eventData.selectingTiles->front()->typeId;
  const auto normal = match.sprIndice.find(colour);
  std::vector<int> others;
  // Leaves out the variant this colour normally uses, so the selected picture differs from the
  // normal one. If the normal variant were 2 of 0 to 4, the choice would be among 0, 1, 3 and 4. A
  // colour with no entry in sprIndice may take any variant.
  for (int variant = 0; variant < MainGameData::kTileTypeCount; ++variant) {
    if (normal == match.sprIndice.end() || variant != normal->second) others.push_back(variant);
  }
  const int pick = others[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(others.size())))];
  const Engine::SpritePtr selected = data.tileRendererConfig->Picture(colour, pick);
  const float hop = data.visualHelper->TileSize().y * 0.08f;
  for (const TilePtr& tile : *eventData.selectingTiles) {
    TileRenderer* view = data.ViewOf(tile->id);
    if (view == nullptr) continue;
    view->SetSprite(selected, eventData.isSelecting);
    // Remembered so that the next tap can restore these views.
    data.selectingTileRenderers.push_back(Engine::GameObject::HandleOf(*view));
    // Up and down by the same relative amount, so the hop adds no net offset. It is tied to the
    // view's life.
    Engine::Sequence::Make()
        ->Append(Engine::DoMoveY(view->Owner(), hop, 0.1f)->SetRelative())
        ->Append(Engine::DoMoveY(view->Owner(), -hop, 0.1f)->SetRelative())
        ->SetTarget(view->Life())
        ->Play();
  }
  GameCore::SignalHub::Fire(SelectTileSignal{});
}

void UpdateBoardEventHandler::Handle(UpdateBoardEvent&) {
  MainGameSharedData& data = Shared();
  Engine::SequencePtr seq = data.MakeSequence();
  // All the work is in the callback, so it draws the match as it stands when its turn comes, not
  // as it was when the event arrived.
  seq->AppendCallback([&data] {
    const MainGameData* match = data.MainGameData();
    const VisualHelper* geometry = data.visualHelper.Get();
    // The step ends without drawing if the match or the geometry has gone by then.
    if (match == nullptr || geometry == nullptr) return;
    // Hides every view first; otherwise views whose tiles have left the board would stay visible.
    for (const Engine::Handle<TileRenderer>& handle : data.tileRenderers) {
      if (TileRenderer* view = handle.Get()) view->Owner().SetActive(false);
    }
    for (int c = 0; c < MainGameData::kBoardWidth; ++c) {
      for (int r = 0; r < MainGameData::kBoardHeight; ++r) {
        const TilePtr& tile = match->tiles[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
        TileRenderer* view = tile ? data.ViewOf(tile->id) : nullptr;
        if (view == nullptr) continue;
        view->Owner().SetName(TileName(*tile));
        view->Owner().SetPosition(geometry->BoardPos(c, r, 0.0f));
        // The view is bound to its tile again, because the tap handler later reads Tile() to
        // restore the normal picture.
        view->SetTile(tile);
        view->Owner().SetActive(true);
        view->SetSprite(data.NormalPicture(*tile), false);
      }
    }
  });
  data.Enqueue(std::move(seq));
}

}  // namespace Tundrel
