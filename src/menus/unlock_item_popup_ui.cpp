/*
 * Announces a new powerup and records its unlock when the player closes the popup. The builder
 * fills one entry per powerup with a picture and an explanation group; Show picks the entry by
 * type and remembers the type and the follow-up action. The close button leads to Hide, which
 * writes that type to the profile, saves it and then runs the action. The _open flag links the
 * two, so one opening gives one unlock.
 */
#include "menus/unlock_item_popup_ui.h"

#include <stdexcept>

#include "core/locator.h"
#include "engine/base/translation.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/ui_kit.h"
#include "widgets/popup_frame.h"
#include "profile/user_data.h"

namespace Tundrel {

// An action still waiting from an earlier Show is replaced here and will not run.
void UnlockItemPopupUI::Show(PowerupType type, std::function<void()> onClosed) {
  _onClosed = std::move(onClosed);
  _type = type;
  // All groups are hidden first, because the popup is reused and the last powerup's explanation
  // may still be active.
  for (const UnlockItemData& data : _datas) {
    if (Engine::GameObject* info = data.infoGroup.Get()) info->SetActive(false);
  }
  for (const UnlockItemData& data : _datas) {
    // The first entry of the type wins. With no match the old picture stays and no group is
    // active.
    if (data.type != type) continue;
    if (Engine::Image* picture = _imgPowerup.Get()) picture->SetSprite(data.sprite);
    if (Engine::GameObject* info = data.infoGroup.Get()) info->SetActive(true);
    break;
  }
  _open = true;
  BasePopupUI::Show();
}

void UnlockItemPopupUI::Hide() {
  if (!_open) return;
  // Cleared before anything else, so a second press, or a Hide reached from the steps below,
  // returns at the guard and cannot unlock or save twice.
  _open = false;
  BasePopupUI::Hide();
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // The popup is already closing when this throws; the unlock is not recorded and the action is
  // not run.
  if (!profile) throw std::logic_error("The unlock popup needs the player profile; publish it first");
  profile->powerupUnlocked[_type] = true;
  profile->Save();
  // Taken out first: the action may open this popup again for the next powerup.
  std::function<void()> onClosed = std::move(_onClosed);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  _onClosed = nullptr;
  // Runs last, after the save, so the action finds the powerup unlocked in the profile.
  if (onClosed) onClosed();
}

UnlockItemPopupUI& BuildUnlockItemPopup(Engine::GameObject& canvas, const UiKit& kit) {
  PopupFrame frame = BuildPopupFrame(canvas, kit, "UnlockItemPopupUI", {920, 1100});
  auto& popup = frame.root.AddComponent<UnlockItemPopupUI>();
  popup._imgCover = Engine::GameObject::HandleOf(frame.cover);
  popup._transformPanel = frame.panel.Handle();
  Engine::GameObject& panel = frame.panel;
  const Engine::Vector2 centre{0.5f, 0.5f};

  kit.Label(panel, "textUnlockTitle", Engine::Tr("New powerup!"), 92, {centre, centre, {0, 440}, {860, 130}},
            Engine::Color::Hex(0xff7a3d));
  Engine::Image& glow = kit.Picture(panel, "imgUnlockGlow", "panel_card", {centre, centre, {0, 160}, {360, 360}});
  glow.SetCatchesTouches(false);
  // The sprite given here is just a starting picture; Show replaces it with the matching entry's
  // sprite.
  Engine::Image& picture = kit.Picture(panel, "imgUnlockPowerup", "powerup_change_color",
                                       {centre, centre, {0, 160}, {300, 300}});
  picture.SetPreserveAspect(true);
  picture.SetCatchesTouches(false);
  popup._imgPowerup = Engine::GameObject::HandleOf(picture);

  struct Info {
    PowerupType type;
    const char* sprite;
    const char* name;
    const char* text;
  };
  // Each row feeds both the texts and the entry in _datas, so the picture and the explanation of a
  // powerup cannot drift apart. The texts are translated in the loop below.
  const Info infos[] = {
      {PowerupType::ChangeColor, "powerup_change_color", Engine::TrNoop("Change colour"), Engine::TrNoop("Tap a cat, then pick its new colour.")},
      {PowerupType::Shuffle, "powerup_shuffle", Engine::TrNoop("Shuffle"), Engine::TrNoop("Mixes every cat on the board.")},
      {PowerupType::Rocket, "powerup_rocket", Engine::TrNoop("Rocket"), Engine::TrNoop("Clears a whole column of cats.")},
      {PowerupType::Bomb, "powerup_bomb", Engine::TrNoop("Bomb"), Engine::TrNoop("Blows up the cats around the one you tap.")},
  };
  for (const Info& info : infos) {
    const std::string name(PowerupTypeName(info.type));
    Engine::GameObject& group = kit.Group(panel, "info" + name, {centre, centre, {0, -130}, {820, 240}});
    kit.Label(group, "textUnlockName" + name, Engine::Tr(info.name), 76, {centre, centre, {0, 60}, {820, 100}});
    Engine::Text& text = kit.Label(group, "textUnlockInfo" + name, Engine::Tr(info.text), 50, {centre, centre, {0, -50}, {800, 130}},
                                   Engine::Color::Hex(0x7a5c85));
    text.SetWrap(true);
    // The groups lie on the same spot; Show activates the one it needs.
    group.SetActive(false);
    popup._datas.push_back({info.type, kit.Sprites().Get(info.sprite), group.Handle()});
  }

  // The button keeps a handle rather than a reference, so a press after the popup is gone does
  // nothing.
  const Engine::Handle<UnlockItemPopupUI> self = Engine::GameObject::HandleOf(popup);
  kit.TextButton(panel, "buttonCloseUnlock", "green", Engine::Tr("Got it!"), {centre, centre, {0, -400}, {520, 170}}, [self] {
    if (UnlockItemPopupUI* target = self.Get()) target->Hide();
  });
  return popup;
}

}  // namespace Tundrel
