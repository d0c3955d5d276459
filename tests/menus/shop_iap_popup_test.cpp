#include "menus/shop_iap_popup_ui.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/clock.h"
#include "engine/platform/desktop_store_service.h"
#include "engine/platform/sandbox_purchase_panel.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/shop_iap_popup_builder.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

constexpr std::int64_t kShopNow = 1'800'000'000;

CoinStoreConfig Config() {
  return CoinStoreConfig::FromJson(
      nlohmann::json::parse(R"({"saleTime": 100, "watchAdsCooldown": 60, "watchAdsCoins": 3, "rows": ["small", "big"]})"),
      "coin_store.json");
}

class ShopIAPTest : public Testing::PopupTest {
 protected:
  ShopIAPTest()
      : store(std::make_shared<Engine::DesktopStoreService>(
            *scenes, sprites, []() -> Engine::Settings& { return Engine::Settings::Stored(); },
            Engine::StoreCatalog::FromJson(nlohmann::json::parse(R"({"products": [
                {"name": "small", "id": "id.small", "price": "$0.99", "coin": 100, "discount": 20, "title": "Pouch"},
                {"name": "big", "id": "id.big", "price": "$9.99", "coin": 1000, "discount": 50}]})"),
                                           "store.json"),
            storePosted.Poster())),
        recipe(ShopIAPPopupTemplate(kit, Config())) {
    Engine::Clock::Device().Freeze(kShopNow);
    profile->firstLaunchTime = kShopNow;
    profile->coin = 0;
    GameCore::Locator<Engine::IStoreService>::Set(store);
  }
  ~ShopIAPTest() override {
    GameCore::Locator<Engine::IStoreService>::Set(nullptr);
    Engine::Clock::Device().Reset();
  }

  // The texts of the store's confirmation that is open now, top to bottom.
  std::vector<std::string> ConfirmationTexts() {
    std::vector<std::string> texts;
    Engine::GameObject* panel = scenes->Persistent().Find(Engine::SandboxPurchasePanel::kObjectName);
    if (panel == nullptr) return texts;
    for (const char* name : {"sandboxProduct", "sandboxPrice"}) {
      if (const Engine::GameObject* label = panel->FindInHierarchy(name)) texts.push_back(label->GetComponent<Engine::Text>()->GetText());
    }
    return texts;
  }
  // A fresh popup from the template, shown, as the menu's store button makes it.
  ShopIAPPopupUI& Open() {
    ShopIAPPopupUI& popup = *canvas.Instantiate(recipe).GetComponent<ShopIAPPopupUI>();
    popup.Show();
    return popup;
  }
  static ShopIAPItemUI& Row(ShopIAPPopupUI& popup, std::size_t i) { return *popup._itemUIs.at(i).Get(); }
  void Buy(ShopIAPPopupUI& popup, std::size_t row, bool approve) {
    ASSERT_TRUE(Row(popup, row).button->Click());
    ASSERT_TRUE(approve ? store->Approve() : store->Decline());
    storePosted.RunArrived();
  }

  Engine::Testing::PostedActions storePosted;
  std::shared_ptr<Engine::DesktopStoreService> store;
  Engine::ObjectTemplate recipe;
};

TEST_F(ShopIAPTest, DuringTheSalePacksShowAndCreditTheirDiscountAndAfterItTheirPlainCoins) {
  ShopIAPPopupUI& popup = Open();
  EXPECT_TRUE(popup._saleGroup->ActiveSelf()) << "a new profile sees the sale at once";
  EXPECT_EQ(Row(popup, 0).textCoinSales[0]->GetText(), "120");
  EXPECT_EQ(Row(popup, 0).textOldPrices[0]->GetText(), "For 100");
  EXPECT_EQ(Row(popup, 0).textPrices[0]->GetText(), "$0.99");
  EXPECT_TRUE(Row(popup, 0).imgSale->Owner().ActiveSelf());
  EXPECT_FALSE(Row(popup, 0).textCoins[0]->Owner().ActiveSelf());
  ASSERT_TRUE(Row(popup, 0).button->Click());
  EXPECT_TRUE(popup._cover->ActiveSelf()) << "input is blocked while the store asks";
  EXPECT_EQ(ConfirmationTexts(), (std::vector<std::string>{"120 coins", "Pouch - $0.99"}))
      << "the coins the sale credits and the pack's name, never its internal one";
  store->Approve();
  storePosted.RunArrived();
  EXPECT_EQ(Stored()->coin, 120);
  EXPECT_FALSE(popup._cover->ActiveSelf());
  EXPECT_TRUE(store->Pending().empty());

  Engine::Clock::Device().Advance(100);  // the sale's last second has passed
  popup.Close();
  Seconds(0.6);
  ShopIAPPopupUI& later = Open();
  EXPECT_FALSE(later._saleGroup->ActiveSelf());
  EXPECT_EQ(Row(later, 1).textCoins[0]->GetText(), "1000");
  ASSERT_TRUE(Row(later, 1).button->Click());
  EXPECT_EQ(ConfirmationTexts(), (std::vector<std::string>{"1000 coins", "$9.99"})) << "a pack without a title";
  ASSERT_TRUE(store->Approve());
  storePosted.RunArrived();
  EXPECT_EQ(Stored()->coin, 1120);
}

TEST_F(ShopIAPTest, TheSaleCountdownEndsExactlyAtItsConfiguredTime) {
  Engine::Clock::Device().Advance(97);
  ShopIAPPopupUI& popup = Open();
  EXPECT_EQ(popup._textCountdowns[0]->GetText(), "00:03");
  for (int second = 2; second >= 1; --second) {
    Engine::Clock::Device().Advance(1);
    Seconds(1.0);
    EXPECT_EQ(popup._textCountdowns[0]->GetText(), "00:0" + std::to_string(second));
    EXPECT_TRUE(popup.CountingDownSale());
  }
  Engine::Clock::Device().Advance(1);
  Seconds(1.0);
  EXPECT_FALSE(popup.CountingDownSale()) << "100 s after the profile was made";
  // A profile made "in the future" (the clock set back since) shows no more than the whole sale.
  profile->firstLaunchTime = kShopNow + 10'000;
  EXPECT_EQ(popup.RemainSaleTime(), 100);
}

TEST_F(ShopIAPTest, ADeclinedPurchaseChangesNothing) {
  ShopIAPPopupUI& popup = Open();
  Buy(popup, 0, false);
  EXPECT_EQ(profile->coin, 0);
  EXPECT_FALSE(popup._cover->ActiveSelf());
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(ShopIAPTest, ASuccessAfterThePopupClosedIsCreditedOnceWhenTheStoreIsNextUsed) {
  ShopIAPPopupUI& popup = Open();
  ASSERT_TRUE(Row(popup, 0).button->Click());
  popup.Owner().Destroy();
  Frames(1);
  store->Approve();
  storePosted.RunArrived();
  EXPECT_EQ(profile->coin, 0);
  ASSERT_EQ(store->Pending().size(), 1u) << "kept until a buyer credits it";

  ShopIAPPopupUI& again = Open();
  ASSERT_TRUE(Row(again, 1).button->Click());  // the next purchase's listener takes it over
  storePosted.RunArrived();
  EXPECT_EQ(Stored()->coin, 120);
  EXPECT_TRUE(store->Pending().empty());
  EXPECT_TRUE(again._cover->ActiveSelf()) << "its own purchase still waits";
  store->Approve();
  storePosted.RunArrived();
  EXPECT_EQ(Stored()->coin, 120 + 1500);
  EXPECT_FALSE(again._cover->ActiveSelf());
}

TEST_F(ShopIAPTest, AVideoPaysThreeCoinsThenRestsForItsCooldownEvenAcrossOpenings) {
  ShopIAPPopupUI& popup = Open();
  EXPECT_TRUE(popup._buttonWatchAds->Interactable());
  EXPECT_EQ(popup._textWatchAdsCountDowns[0]->GetText(), "WATCH");
  ASSERT_TRUE(popup._buttonWatchAds->Click());
  ads->Complete();
  posted.RunArrived();
  EXPECT_EQ(Stored()->coin, 3) << "credited before the shower";
  EXPECT_EQ(Stored()->lastWatchAdsShop, kShopNow);
  Seconds(2.1);  // ten coins over 0.9 s, a second's flight, then the counter
  EXPECT_EQ(signals.bankroll, 1);
  EXPECT_FALSE(popup._buttonWatchAds->Interactable());
  EXPECT_EQ(popup._textWatchAdsCountDowns[0]->GetText(), "01:00");

  popup.Close();
  Seconds(0.6);
  Engine::Clock::Device().Advance(59);
  ShopIAPPopupUI& again = Open();
  EXPECT_FALSE(again._buttonWatchAds->Interactable());
  EXPECT_EQ(again._textWatchAdsCountDowns[0]->GetText(), "00:01");
  Engine::Clock::Device().Advance(1);
  Seconds(1.0);
  EXPECT_EQ(again._textWatchAdsCountDowns[0]->GetText(), "WATCH");
  EXPECT_TRUE(again._buttonWatchAds->Interactable());
}

TEST_F(ShopIAPTest, AVideoStoredInTheFutureCountsAsNow) {
  profile->lastWatchAdsShop = kShopNow + 50'000;
  ShopIAPPopupUI& popup = Open();
  EXPECT_EQ(popup.RemainWatchAdsCountDownTime(), 60);
  EXPECT_EQ(Stored()->lastWatchAdsShop, kShopNow);
}

TEST_F(ShopIAPTest, ARowWhoseProductIsMissingKeepsItsTexts) {
  CoinStoreConfig config = Config();
  config.rows = {"nothing"};
  recipe = ShopIAPPopupTemplate(kit, config);
  ShopIAPPopupUI& popup = Open();
  EXPECT_FALSE(Row(popup, 0).Product().has_value());
  EXPECT_EQ(Row(popup, 0).textPrices[0]->GetText(), "");
}

}  // namespace
}  // namespace Tundrel
