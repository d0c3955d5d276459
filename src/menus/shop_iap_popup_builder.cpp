/*
 * Builds the coin store popup from a configuration: a shade, a panel with a coin pill, a sale
 * ribbon, one row for each configured product and a card for watching ads, then a cover that
 * blocks touches. ShopIAPPopupTemplate wraps Build in a function that takes the root object to
 * fill. The popup component is added first so the buttons can hold its handle, and its remaining
 * fields are filled in last, once the objects exist. The pill's coin is the shared end point of
 * the coin flights.
 */
#include "menus/shop_iap_popup_builder.h"

#include <string>

#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "widgets/bankroll_ui.h"
#include "widgets/menu_widgets.h"
#include "menus/shop_iap_popup_ui.h"

namespace Tundrel {

namespace {

constexpr float kRowHeight = 210.0f;
constexpr float kFirstRowY = -420.0f;

// Builds one row and fills in its ShopIAPItemUI. The amounts and the price start empty, since
// ShopIAPItemUI::Setup writes them; target is the object the bought coins fly to.
ShopIAPItemUI& BuildRow(const UiKit& kit, Engine::GameObject& panel, std::size_t index, const std::string& product,
                        const Engine::ObjectHandle& target) {
  const std::string name = "iap" + std::to_string(index);
  // Each row lies its height plus a gap of 20 below the one before: -420, -650 and -880 for the
  // first three.
  const float y = kFirstRowY - static_cast<float>(index) * (kRowHeight + 20.0f);
  Engine::Image& card = kit.Picture(panel, name + "Row", "panel_card", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, y}, {880, kRowHeight}});
  card.SetCatchesTouches(false);
  Engine::GameObject& row = card.Owner();
  ShopIAPItemUI& item = row.AddComponent<ShopIAPItemUI>();
  item.productName = product;

  Engine::Image& coin = kit.Picture(row, name + "Coin", "coin", {{0.0f, 0.5f}, kCentre, {110, 0}, {150, 150}});
  coin.SetCatchesTouches(false);
  Engine::Text& coins = kit.Label(row, name + "Coins", "", 76.0f, {{0.0f, 0.5f}, {0.0f, 0.5f}, {210, 0}, {300, 110}},
                                  UiKit::kInk, Engine::HorizontalAlign::Left);
  // Almost the same place as coins, which works because Setup shows only one of the two.
  Engine::Text& saleCoins = kit.Label(row, name + "CoinSale", "", 76.0f,
                                      {{0.0f, 0.5f}, {0.0f, 0.5f}, {210, 24}, {300, 100}}, MenuWidgets::kTitleColour,
                                      Engine::HorizontalAlign::Left);
  saleCoins.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.3f), 3.0f);
  Engine::Text& oldCoins = kit.Label(row, name + "OldCoins", "", 40.0f,
                                     {{0.0f, 0.5f}, {0.0f, 0.5f}, {214, -50}, {300, 60}}, MenuWidgets::kMuted,
                                     Engine::HorizontalAlign::Left);
  Engine::Image& badge = kit.Picture(row, name + "Sale", "sale_burst", {kCentre, kCentre, {20, 30}, {140, 140}});
  badge.SetCatchesTouches(false);
  // A child of the badge, so it disappears with it when Setup switches the badge off outside a
  // sale.
  kit.Label(badge.Owner(), name + "SaleText", Engine::Tr("SALE"), 36.0f, {kCentre, kCentre, {0, 0}, {140, 60}}, UiKit::kPaper)
      .SetOutline(Engine::Color::Hex(0x8a1f2a, 0.7f), 3.0f);

  const Engine::Handle<ShopIAPItemUI> self = Engine::GameObject::HandleOf(item);
  // The label is left empty for the localized price. The button's name, such as iap0, also gives
  // its label's name, iap0Label, which the lookup below relies on.
  Engine::Button& buy = kit.TextButton(row, name, "green", "", {{1.0f, 0.5f}, {1.0f, 0.5f}, {-24, 0}, {290, 150}}, [self] {
    if (ShopIAPItemUI* target = self.Get()) target->OnBuy();
  });
  Engine::Text& price = *buy.Owner().FindChild(name + "Label")->GetComponent<Engine::Text>();

  item.imgSale = Engine::GameObject::HandleOf(badge);
  item.textPrices = {Engine::GameObject::HandleOf(price)};
  item.textOldPrices = {Engine::GameObject::HandleOf(oldCoins)};
  item.textCoins = {Engine::GameObject::HandleOf(coins)};
  item.textCoinSales = {Engine::GameObject::HandleOf(saleCoins)};
  item.button = Engine::GameObject::HandleOf(buy);
  item.startCoin = Engine::GameObject::HandleOf(coin);
  item.targetCoin = target;
  return item;
}

void Build(const UiKit& kit, const CoinStoreConfig& config, Engine::GameObject& root) {
  root.Rect()->Stretch();
  ShopIAPPopupUI& popup = root.AddComponent<ShopIAPPopupUI>(config);
  const Engine::Handle<ShopIAPPopupUI> self = Engine::GameObject::HandleOf(popup);
  // Grows by 230 for each row; with four rows it is 560 + 920 + 170 = 1650.
  const float panelHeight = 560.0f + static_cast<float>(config.rows.size()) * (kRowHeight + 20.0f) + 170.0f;
  // The template's root is the popup itself: the cover and panel go straight into it.
  // Stretched over the canvas, which fits the screen: a cover far beyond it costs the software
  // renderer a huge fill (and memory) on every frame the popup is open.
  Engine::GameObject& coverObject = kit.Group(root, "storeShade", Place{});
  coverObject.Rect()->Stretch();
  Engine::Image& shade = coverObject.AddComponent<Engine::Image>();
  shade.SetColor(Engine::Color::Clear());
  Engine::GameObject& panel = kit.Picture(root, "storePanel", "panel_popup", {kCentre, kCentre, {0, 0}, {980.0f, panelHeight}}).Owner();
  MenuWidgets::AddTitle(kit, panel, Engine::Tr("COIN STORE"));
  MenuWidgets::AddCloseButton(kit, panel, "buttonCloseStore", [self] {
    if (ShopIAPPopupUI* target = self.Get()) target->Close();
  });

  // Made before the rows because each row needs the handle of its icon as a flight target.
  const MenuWidgets::CoinPill bank =
      MenuWidgets::MakeCoinPill(kit, panel, "storeCoins", {{0.5f, 1.0f}, kCentre, {0, -170}, {340, 110}});
  bank.text.Owner().AddComponent<BankrollUI>(std::vector<Engine::Handle<Engine::Text>>{Engine::GameObject::HandleOf(bank.text)});

  // The title and countdown are children of the ribbon, so _saleGroup, set below to this object,
  // stands for the whole sale notice.
  Engine::Image& ribbon = kit.Picture(panel, "storeSale", "sale_ribbon", {{0.5f, 1.0f}, kCentre, {0, -290}, {760, 130}});
  ribbon.SetCatchesTouches(false);
  kit.Label(ribbon.Owner(), "textSaleTitle", Engine::Tr("SALE ENDS IN"), 40.0f, {kCentre, kCentre, {-110, 14}, {360, 60}},
            UiKit::kPaper)
      .SetOutline(Engine::Color::Hex(0x8a1f2a, 0.7f), 3.0f);
  Engine::Text& saleCountdown = kit.Label(ribbon.Owner(), "textSaleCountdown", "", 48.0f,
                                          {kCentre, kCentre, {160, 14}, {260, 70}}, UiKit::kPaper);
  saleCountdown.SetOutline(Engine::Color::Hex(0x8a1f2a, 0.7f), 3.0f);

  for (std::size_t i = 0; i < config.rows.size(); ++i) {
    popup._itemUIs.push_back(
        Engine::GameObject::HandleOf(BuildRow(kit, panel, i, config.rows[i], bank.icon.Owner().Handle())));
  }

  // Where the next row would be, and 20 lower: with four rows -420 - 920 - 20 = -1360. The card
  // ends 210 below that, at -1570, which leaves 80 of the 1650 panel free, and the same 80 for any
  // number of rows.
  const float videoY = kFirstRowY - static_cast<float>(config.rows.size()) * (kRowHeight + 20.0f) - 20.0f;
  Engine::Image& videoCard =
      kit.Picture(panel, "storeVideo", "panel_card", {{0.5f, 1.0f}, {0.5f, 1.0f}, {0, videoY}, {880, kRowHeight}});
  videoCard.SetCatchesTouches(false);
  Engine::Image& videoCoin =
      kit.Picture(videoCard.Owner(), "storeVideoCoin", "coin", {{0.0f, 0.5f}, kCentre, {110, 0}, {140, 140}});
  videoCoin.SetCatchesTouches(false);
  // TrN picks the singular or plural text by the count and FormatText then puts the number in: 1
  // gives +1 free coin, 50 gives +50 free coins.
  kit.Label(videoCard.Owner(), "textVideoReward", Engine::FormatText(Engine::TrN("+{0} free coin", "+{0} free coins", config.watchAdsCoins), {std::to_string(config.watchAdsCoins)}), 56.0f,
            {{0.0f, 0.5f}, {0.0f, 0.5f}, {210, 0}, {360, 100}}, UiKit::kInk, Engine::HorizontalAlign::Left);
  Engine::Button& watch = kit.TextButton(videoCard.Owner(), "buttonWatchAds", "blue", Engine::Tr("WATCH"),
                                         {{1.0f, 0.5f}, {1.0f, 0.5f}, {-24, 0}, {290, 150}}, [self] {
                                           if (ShopIAPPopupUI* target = self.Get()) target->OnWatchAdsForFreeCoin();
                                         });
  Engine::Text& watchText = *watch.Owner().FindChild("buttonWatchAdsLabel")->GetComponent<Engine::Text>();

  // Above everything else of the popup, catching every touch while a purchase is in progress.
  Engine::GameObject& cover = kit.Group(root, "storeBusyCover", Place{});
  cover.Rect()->Stretch();
  cover.AddComponent<Engine::Image>().SetColor(Engine::Color::Hex(0x000000, 0.25f));
  // Off until needed: an active cover would keep every touch from the buttons beneath it.
  cover.SetActive(false);

  // _imgCover is the clear shade behind the panel, while _cover is the busy cover above it.
  popup._imgCover = Engine::GameObject::HandleOf(shade);
  popup._transformPanel = panel.Handle();
  popup._cover = cover.Handle();
  popup._textCountdowns = {Engine::GameObject::HandleOf(saleCountdown)};
  popup._buttonWatchAds = Engine::GameObject::HandleOf(watch);
  popup.startCoin = Engine::GameObject::HandleOf(videoCoin);
  popup.targetCoin = bank.icon.Owner().Handle();
  popup._saleGroup = ribbon.Owner().Handle();
  popup._textWatchAdsCountDowns = {Engine::GameObject::HandleOf(watchText)};
}

}  // namespace

Engine::ObjectTemplate ShopIAPPopupTemplate(const UiKit& kit, CoinStoreConfig config) {
  // The template owns its copy of the configuration but only refers to kit, so kit has to outlive
  // the template.
  return {"ShopIAPPopup", [&kit, config = std::move(config)](Engine::GameObject& root) { Build(kit, config, root); }};
}

}  // namespace Tundrel
