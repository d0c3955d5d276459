/*
 * Builds the item shop once, hidden, and reuses it for each opening. Show picks the page of a
 * powerup, fills the rows and scales the popup in; a row's click brings its own copy of the offer
 * to OnBuyItem, which trades coins for stock; OnClose scales the popup out and hides it.
 * _currentType, set by Show, decides which stock a purchase fills. _closing blocks buying and
 * closing during the way out, until the next Show clears it.
 */
#include "menus/shop_popup_ui.h"

#include <stdexcept>

#include "core/game_signals.h"
#include "core/locator.h"
#include "core/signal_hub.h"
#include "engine/anim/frame_loop.h"
#include "engine/anim/tween.h"
#include "engine/base/log.h"
#include "engine/base/saturating.h"
#include "engine/base/translation.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/object_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/ui_kit.h"
#include "widgets/menu_widgets.h"
#include "menus/shop_item_ui.h"
#include "profile/user_data.h"

namespace Tundrel {

namespace {

// Show walks the rows and not the offers, so a page with more than three offers shows its first
// three.
constexpr int kShopRows = 3;

// Throws when no profile is published, so a purchase stops before anything has changed. The slot
// is read on each call, so a newly published profile is picked up.
UserData& Player() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) throw std::logic_error("The item shop needs the player profile; publish it first");
  return *profile;
}

}  // namespace

// A scale still under way must not go on working on a destroyed object.
ShopPopupUI::~ShopPopupUI() { Engine::FrameLoop::Main().Tweens().KillByTarget(Life()); }

void ShopPopupUI::Show(PowerupType type, std::function<void()> onClosed, std::function<void()> onNEC) {
  _onClosed = std::move(onClosed);
  _onNEC = std::move(onNEC);
  _currentType = type;
  const ShopTypeConfig* config = nullptr;
  // The first page of the type wins; a duplicate further on is not reached.
  for (const ShopTypeConfig& page : _shopConfigs) {
    if (page.type == type) {
      config = &page;
      break;
    }
  }
  if (config == nullptr) {
    Engine::Log::Error("Something is wrong!");
    // Nothing opens, so the caller's dimming must not wait for a close that never comes.
    std::function<void()> closed = std::move(_onClosed);
    // Cleared before the call and not after it: the callback may open the shop again, and a later
    // clearing would wipe the callback stored by that opening.
    _onClosed = nullptr;
    if (closed) closed();
    return;
  }

  for (std::size_t i = 0; i < _itemUIs.size(); ++i) {
    ShopItemUI* row = _itemUIs[i].Get();
    if (row == nullptr) continue;
    // With two offers the row at index 2 is switched off; a later page with three switches it on
    // again below.
    if (i >= config->items.size()) {
      row->Owner().SetActive(false);
      continue;
    }
    // A copy, because the click handler keeps the offer beyond this call and must not depend on
    // the page list staying in place.
    const ShopItem offer = config->items[i];
    // Stays null when no badge is configured for the sale type. The row then gets no badge sprite
    // and empty words, and ShopItemUI::Set hides the badge.
    const SaleSpriteConfig* badge = nullptr;
    for (const SaleSpriteConfig& sale : _saleSpriteConfigs) {
      if (sale.saleType == offer.saleType) {
        badge = &sale;
        break;
      }
    }
    row->Owner().SetActive(true);
    row->Set(config->sprite, badge != nullptr ? badge->sprite : nullptr, "x" + std::to_string(offer.quantity),
             std::to_string(offer.price), badge != nullptr ? Engine::Tr(badge->text) : std::string());
    const Engine::Handle<ShopPopupUI> self = Engine::GameObject::HandleOf(*this);
    // Assigned and not added, so refilling a row replaces the offer of the previous opening.
    row->OnClick = [self, offer] {
      if (ShopPopupUI* popup = self.Get()) popup->OnBuyItem(offer);
    };
  }
  if (Engine::Image* picture = _imgPowerup.Get()) picture->SetSprite(config->sprite);
  MenuWidgets::WriteAll(_textTitles, Engine::Tr(config->title));
  MenuWidgets::WriteAll(_textInfos, Engine::Tr(config->info));

  _closing = false;
  Owner().SetActive(true);
  // Has to come before the new scale, which it would otherwise kill as well. It also ends a
  // closing still in motion, whose callback would switch the reopened popup off.
  Engine::FrameLoop::Main().Tweens().KillByTarget(Life());
  Owner().SetLocalScale(0.0f);
  Engine::DoScale(Owner(), 1.0f, kMotion)->SetEase(Engine::Ease::OutBack);
}

// Nothing changes until every check has passed. With 250 coins and a price of 300 only onNEC runs;
// with exactly 300 the purchase goes through and leaves 0.
void ShopPopupUI::OnBuyItem(const ShopItem& item) {
  if (!IsShown() || _closing) return;
  UserData& profile = Player();
  // A price below 1 never loads; refusing it here too keeps coins from growing by a "purchase".
  if (item.price < 1 || item.quantity < 1) return;
  if (profile.coin < item.price) {
    if (_onNEC) _onNEC();
    return;
  }
  // A reference into the profile, so the changes land there directly. A negative count is raised
  // to 0 first: at -2, buying 5 gives 5 and not 3.
  int& stock = profile.powerupQuantities[_currentType];
  stock = std::max(stock, 0);
  stock = Engine::SaturatingAdd(stock, item.quantity);
  profile.coin -= item.price;
  // Kept at once: a purchase must not vanish when the game is closed before the next save.
  profile.Save();
  // Both signals come after stock and coins are final, so a listener to the first already reads
  // the reduced balance.
  GameCore::SignalHub::Fire(ItemUpdatedSignal(_currentType));
  GameCore::SignalHub::Fire(BankrollUpdatedSignal());
}

// The stored callback runs as the shrinking starts, not when it ends. A second press meanwhile
// stops at _closing, and one after the end stops at IsShown, so each closing reports once.
void ShopPopupUI::OnClose() {
  if (!IsShown() || _closing) return;
  _closing = true;
  Engine::FrameLoop::Main().Tweens().KillByTarget(Life());
  const Engine::ObjectHandle self = Owner().Handle();
  Engine::DoScale(Owner(), 0.0f, kMotion)->SetEase(Engine::Ease::InBack)->OnComplete([self] {
    // Switched off and not destroyed, since the next Show uses the same object.
    if (Engine::GameObject* popup = self.Get()) popup->SetActive(false);
  });
  if (_onClosed) _onClosed();
}

ShopPopupUI& BuildShopPopup(Engine::GameObject& canvas, const UiKit& kit, const ShopConfig& config) {
  Engine::GameObject& root = kit.Group(canvas, "ShopPopupUI", Place{});
  root.Rect()->Stretch();
  auto& popup = root.AddComponent<ShopPopupUI>();
  // Pages and badges are copied into the popup, so `config` need not outlive this call.
  popup._shopConfigs = config.pages;
  popup._saleSpriteConfigs = config.saleSprites;
  const Engine::Vector2 centre{0.5f, 0.5f};
  Engine::GameObject& panel = kit.Picture(root, "shopPanel", "panel_popup", {centre, centre, {0, 0}, {940, 1400}}).Owner();

  Engine::Text& title = kit.Label(panel, "textShopTitle", "", 88, {centre, centre, {0, 590}, {760, 120}},
                                  Engine::Color::Hex(0xff7a3d));
  popup._textTitles = {Engine::GameObject::HandleOf(title)};
  Engine::Image& picture = kit.Picture(panel, "imgShopPowerup", "powerup_change_color", {centre, centre, {0, 420}, {210, 210}});
  picture.SetPreserveAspect(true);
  picture.SetCatchesTouches(false);
  popup._imgPowerup = Engine::GameObject::HandleOf(picture);
  Engine::Text& info = kit.Label(panel, "textShopInfo", "", 50, {centre, centre, {0, 255}, {820, 110}},
                                 Engine::Color::Hex(0x7a5c85));
  info.SetWrap(true);
  popup._textInfos = {Engine::GameObject::HandleOf(info)};

  for (int i = 0; i < kShopRows; ++i) {
    const std::string name = "shopItem" + std::to_string(i);
    // Row centres step down by 260 from 60, giving 60, -200 and -460; cards 230 high leave gaps of
    // 30.
    Engine::Image& card = kit.Picture(panel, name, "panel_card",
                                      {centre, centre, {0, 60.0f - 260.0f * static_cast<float>(i)}, {820, 230}});
    Engine::GameObject& rowObject = card.Owner();
    auto& row = rowObject.AddComponent<ShopItemUI>();
    Engine::Handle<ShopItemUI> rowHandle = Engine::GameObject::HandleOf(row);
    rowObject.AddComponent<Engine::Button>().OnClick().Add([rowHandle] {
      if (ShopItemUI* target = rowHandle.Get()) target->OnClicked();
    });
    Engine::Image& icon = kit.Picture(rowObject, name + "Powerup", "powerup_change_color", {centre, centre, {-290, 0}, {170, 170}});
    icon.SetPreserveAspect(true);
    // The pictures lying on the card let touches through, so a press on them reaches the card's
    // button.
    icon.SetCatchesTouches(false);
    row._imgPowerup = Engine::GameObject::HandleOf(icon);
    Engine::Text& quantity = kit.Label(rowObject, name + "Quantity", "", 84, {centre, centre, {-90, 4}, {200, 110}},
                                       UiKit::kInk, Engine::HorizontalAlign::Left);
    row._textQuantities = {Engine::GameObject::HandleOf(quantity)};
    Engine::Image& badge = kit.Picture(rowObject, name + "Sale", "sale_burst", {centre, centre, {-370, 62}, {140, 140}});
    badge.SetCatchesTouches(false);
    // A child of the badge, so hiding the badge hides the words and the turn below tilts both.
    Engine::Text& saleText = kit.Label(badge.Owner(), name + "SaleText", "", 40, {centre, centre, {0, 0}, {140, 60}},
                                       UiKit::kPaper);
    saleText.SetOutline(Engine::Color::Hex(0xa81e36, 0.9f), 3.0f);
    badge.Owner().SetLocalRotation(12.0f);
    row._imgSale = Engine::GameObject::HandleOf(badge);
    row._textSale = Engine::GameObject::HandleOf(saleText);
    Engine::Image& tag = kit.Picture(rowObject, name + "PriceTag", "button_green", {centre, centre, {245, 0}, {280, 140}});
    tag.SetCatchesTouches(false);
    Engine::Image& coin = kit.Picture(tag.Owner(), name + "Coin", "coin", {centre, centre, {-80, 6}, {80, 80}});
    coin.SetCatchesTouches(false);
    Engine::Text& price = kit.Label(tag.Owner(), name + "Price", "", 64, {centre, centre, {50, 10}, {160, 90}},
                                    UiKit::kPaper, Engine::HorizontalAlign::Left);
    price.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.6f), 3.0f);
    row._textPrices = {Engine::GameObject::HandleOf(price)};
    // Added in building order, so offer i of a page lands in the i-th row from the top.
    popup._itemUIs.push_back(rowHandle);
  }

  Engine::Image& close = kit.Picture(panel, "buttonCloseShop", "icon_close", {centre, centre, {400, 630}, {120, 120}});
  const Engine::Handle<ShopPopupUI> self = Engine::GameObject::HandleOf(popup);
  Engine::Button& closeButton = close.Owner().AddComponent<Engine::Button>();
  closeButton.SetCancel(true);
  closeButton.OnClick().Add([self] {
    if (ShopPopupUI* target = self.Get()) target->OnClose();
  });
  // While hidden, IsShown is false, so OnBuyItem and OnClose do nothing before the first Show.
  root.SetActive(false);
  return popup;
}

}  // namespace Tundrel
