/*
 * Leads the player through the first use of a powerup. Unlocking queues a popup, whose callback
 * starts the tutorial: tip, cover, and a hand over the powerup's cell. The two later handlers arm
 * the powerup, hide the tip and guide the player to one fixed board cell, either with a colour
 * picker or with the hand. They share the HUD's single hand image and the shared data's
 * isInTutorial and selectingPowerup, so each step must first undo what the one before it left on
 * screen.
 */
#include "presentation/tutorial_event_handlers.h"

#include "core/game_signals.h"
#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/image.h"
#include "widgets/change_tile_color_ui.h"
#include "widgets/powerup_cell_ui.h"
#include "presentation/hud_view.h"
#include "menus/tutorial_tip_popup_ui.h"
#include "menus/unlock_item_popup_ui.h"
#include "presentation/tile_renderer.h"
#include "rules/powerup_rules.h"

namespace Tundrel {

namespace {

constexpr float kBobDistance = 0.5f;
constexpr float kBobTime = 0.5f;

void HideTip(const HudView& hud) {
  if (TutorialTipPopupUI* tip = hud.tutorialTipPopupUI.Get()) tip->Hide();
}

}  // namespace

// The two relative moves cancel out, so each one-second round ends where it began and the hand
// does not drift. SetTarget lets KillByTarget find this endless loop by the hand's life; a second
// bob started beside a running one would add its moves to it.
void BobHand(Engine::GameObject& hand) {
  Engine::Sequence::Make()
      ->SetTarget(hand.Life())
      ->Append(Engine::DoMoveY(hand, -kBobDistance, kBobTime)->SetRelative())
      ->Append(Engine::DoMoveY(hand, kBobDistance, kBobTime)->SetRelative())
      ->SetLoops(Engine::kEndlessLoops)
      ->Play();
}

void UnlockItemEventHandler::Handle(UnlockItemEvent& eventData) {
  const PowerupType type = eventData.type;
  const Engine::Handle<HudView> hud = Shared().uiController;
  const Engine::LifeHandle life = _life.Handle();
  Engine::SequencePtr turn = Shared().MakeSequence();
  turn->AppendCallback([this, hud, life, type] {
    HudView* display = hud.Get();
    UnlockItemPopupUI* popup = display != nullptr ? display->unlockItemPopupUI.Get() : nullptr;
    if (popup == nullptr) return;
    // The popup calls back later, when this handler may be gone, so the life handle is checked
    // before the handler is used.
    popup->Show(type, [this, life, type] {
      if (life.Alive()) StartTutorial(type);
    });
  });
  Shared().Enqueue(std::move(turn));
}

void UnlockItemEventHandler::StartTutorial(PowerupType type) {
  // The tutorial ends only with a use of the powerup, and a use needs a unit: the rules give one
  // to a player who has none (and refuse, changing nothing, when the player has one).
  Hub().Process(std::make_shared<GiveTutorialPowerupAction>(type));
  Hub().AddEvent(std::make_shared<UpdatePowerupStateEvent>());
  GameCore::SignalHub::Fire(UnlockItemSignal());
  MainGameSharedData& shared = Shared();
  // Set before the HUD checks, so the tutorial counts as running even when there is no HUD or no
  // cell to point at.
  shared.isInTutorial = true;
  HudView* hud = shared.uiController.Get();
  if (hud == nullptr) return;
  if (TutorialTipPopupUI* tip = hud->tutorialTipPopupUI.Get()) tip->Show(type);
  hud->ShowCover(kCoverTime);
  PowerupCellUI* cell = hud->GetPowerupCellUI(type);
  if (cell == nullptr) return;
  cell->SetSelected(true);
  if (Engine::Image* hand = hud->imgHand.Get()) {
    const Engine::Vector3 at = cell->Owner().Position();
    Engine::GameObject& object = hand->Owner();
    // Ends an earlier bob before the hand is placed, as its relative moves would go on shifting
    // the new position.
    Engine::FrameLoop::Main().Tweens().KillByTarget(object.Life());
    object.SetActive(true);
    object.SetPosition({at.x, at.y + kHandAbove, 0.0f});
    BobHand(object);
  }
}

void ChangeColorTutorialEventHandler::Handle(ChangeColorTutorialEvent&) {
  MainGameSharedData& shared = Shared();
  const VisualHelper& geometry = Geometry();
  const Engine::Vector3 centre = geometry.BoardPos(kColumn, kRow, 0.0f);
  const bool isUp = centre.y > 0.0f;
  const float halfHeight = geometry.TileSize().y / 2.0f;
  // The edge is the one facing y = 0: with a tile 1 high, a centre at 2 gives 1.5 and a centre at
  // -2 gives -1.5. A centre at exactly 0 counts as not up and gives the upper edge.
  const Engine::Vector3 edge{centre.x, isUp ? centre.y - halfHeight : centre.y + halfHeight, centre.z};

  shared.selectingPowerup = PowerupType::ChangeColor;
  HudView* hud = shared.uiController.Get();
  if (hud == nullptr) return;
  HideTip(*hud);
  if (Engine::Image* hand = hud->imgHand.Get()) {
    Engine::FrameLoop::Main().Tweens().KillByTarget(hand->Owner().Life());
    hand->Owner().SetActive(false);
  }
  const Engine::LifeHandle life = _life.Handle();
  if (ChangeTileColorUI* picker = hud->changeTileColorUI.Get()) {
    picker->ShowTutorial(edge, kAllowedTypeId, isUp, [this, life](int selectTypeId) {
      if (!life.Alive()) return;
      // The command goes to the fixed cell, whatever was touched. The powerup is disarmed and the
      // tutorial flag cleared only after the command has been processed.
      Hub().Process(std::make_shared<ChangeColorPowerupCommand>(TilePos(kColumn, kRow), selectTypeId));
      auto disarm = std::make_shared<SelectPowerupEvent>();
      disarm->type = PowerupType::None;
      DataSource().AddEvent(std::move(disarm));
      Shared().isInTutorial = false;
    });
  }
  // The prepared tile alone shows above the cover.
  shared.SetAllSortingOrders(0);
  const TilePtr tile = Match().TileAt(TilePos(kColumn, kRow));
  if (tile == nullptr) return;
  if (TileRenderer* view = shared.ViewOf(tile->id)) view->SetSortingOrder(1);
}

// Arms the powerup and moves the hand from the powerup's cell to the board. It does not clear
// isInTutorial.
void GenericTutorialEventHandler::Handle(GenericTutorialEvent& eventData) {
  MainGameSharedData& shared = Shared();
  shared.selectingPowerup = eventData.type;
  HudView* hud = shared.uiController.Get();
  if (hud == nullptr) return;
  HideTip(*hud);
  // The cover stays visible but stops catching touches, so the player can reach the board beneath
  // it.
  if (Engine::Image* cover = hud->imgCover.Get()) cover->SetCatchesTouches(false);
  if (Engine::Image* hand = hud->imgHand.Get()) {
    Engine::GameObject& object = hand->Owner();
    Engine::FrameLoop::Main().Tweens().CompleteByTarget(object.Life());
    const Engine::Vector3 cell = Geometry().BoardPos(kColumn, kRow, 0.0f);
    object.SetActive(true);
    object.SetPosition({cell.x, cell.y + UnlockItemEventHandler::kHandAbove, 0.0f});
    BobHand(object);
  }
}

}  // namespace Tundrel
