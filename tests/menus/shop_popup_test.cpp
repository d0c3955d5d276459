/*
 * Drives the shop popup through its built UI and checks the JSON loader that supplies its pages.
 * The fixture loads the configuration from the asset folder, builds the popup from it and counts
 * the two callbacks handed to Show. A test opens a page, presses a row by its node name, then
 * compares the profile, the saved copy, the signals and the counters. Tests that need other pages
 * replace popup._shopConfigs before opening. The last test needs no UI and feeds JSON straight to
 * ShopConfig::FromJson.
 */
#include "menus/shop_popup_ui.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/shop_item_ui.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

class ShopTest : public Testing::PopupTest {
 protected:
  ShopTest()
      : shop(ShopConfig::Load(Testing::kAssets / ShopConfig::kAssetPath,
                              [this](const std::string& name) { return sprites.Get(name); })),
        popup(BuildShopPopup(canvas, kit, shop)) {}

  // The counters are not reset here, so a test that opens several pages sees totals over its whole
  // run.
  void Open(PowerupType type) {
    popup.Show(type, [this] { ++closed; }, [this] { ++notEnoughCoins; });
  }
  const ShopTypeConfig& Page(PowerupType type) {
    for (const ShopTypeConfig& page : shop.pages) {
      if (page.type == type) return page;
    }
    // Throwing ends the test with a clear message when the configuration has no page of this type.
    throw std::logic_error("no page");
  }
  ShopItemUI& Row(std::size_t i) { return *popup._itemUIs.at(i).Get(); }
  // Indexing inserts a zero entry for a missing type, so even this read can alter the profile's
  // map.
  int Stock(PowerupType type) { return profile->powerupQuantities[type]; }

  // Keep this declared before popup: members initialise in declaration order, and BuildShopPopup
  // takes shop.
  ShopConfig shop;
  ShopPopupUI& popup;
  int closed = 0;
  int notEnoughCoins = 0;
};

TEST_F(ShopTest, RowsShowThePagesOffersFromTheConfiguration) {
  Open(PowerupType::Rocket);
  const ShopTypeConfig& page = Page(PowerupType::Rocket);
  EXPECT_TRUE(popup.IsShown());
  EXPECT_EQ(popup._textTitles[0]->GetText(), page.title);
  EXPECT_EQ(popup._textInfos[0]->GetText(), page.info);
  EXPECT_EQ(popup._imgPowerup->GetSprite(), page.sprite);
  // Row uses at(), so a page with more offers than the popup has rows would end this test with an
  // exception.
  for (std::size_t i = 0; i < page.items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Row(i)._textQuantities[0]->GetText(), "x" + std::to_string(page.items[i].quantity));
    EXPECT_EQ(Row(i)._textPrices[0]->GetText(), std::to_string(page.items[i].price));
    // A sale type with no badge entry (None here) shows no badge.
    EXPECT_EQ(Row(i)._imgSale->Owner().ActiveSelf(), page.items[i].saleType != SaleType::None);
  }
}

TEST_F(ShopTest, BuyingMovesTheExactPriceIntoStockAndKeepsItAcrossARestart) {
  // Offers and rows share a zero-based index, so items[1] is what pressing shopItem1 buys.
  const ShopItem offer = Page(PowerupType::Shuffle).items[1];
  profile->coin = offer.price;  // exactly enough
  profile->powerupQuantities[PowerupType::Shuffle] = 0;
  Open(PowerupType::Shuffle);
  ASSERT_TRUE(Press(popup.Owner(), "shopItem1"));
  EXPECT_EQ(profile->coin, 0);
  EXPECT_EQ(Stock(PowerupType::Shuffle), offer.quantity);
  EXPECT_EQ(signals.items, std::vector<PowerupType>{PowerupType::Shuffle});
  EXPECT_EQ(signals.bankroll, 1);
  const std::shared_ptr<UserData> stored = Stored();
  EXPECT_EQ(stored->coin, 0);
  EXPECT_EQ(stored->powerupQuantities.at(PowerupType::Shuffle), offer.quantity);
  EXPECT_TRUE(popup.IsShown()) << "the shop stays open for more";

  // Now nothing is affordable: nothing changes and the caller hears of it.
  ASSERT_TRUE(Press(popup.Owner(), "shopItem0"));
  EXPECT_EQ(notEnoughCoins, 1);
  EXPECT_EQ(profile->coin, 0);
  EXPECT_EQ(Stock(PowerupType::Shuffle), offer.quantity);
  EXPECT_EQ(signals.bankroll, 1);

  // One coin short of the offer is not enough either.
  profile->coin = offer.price - 1;
  // This is the closest miss to the purchase above, which succeeded with exactly offer.price
  // coins. The refusal count goes from 1 to 2.
  ASSERT_TRUE(Press(popup.Owner(), "shopItem1"));
  EXPECT_EQ(notEnoughCoins, 2);
  EXPECT_EQ(profile->coin, offer.price - 1);
  EXPECT_EQ(Stock(PowerupType::Shuffle), offer.quantity);
}

TEST_F(ShopTest, RowsFollowThePagesLengthAndClosingTellsTheCallerAtOnce) {
  // One page is shorter than the three rows and the other longer, so the test covers both hiding
  // spare rows and dropping a fourth offer.
  popup._shopConfigs = {{PowerupType::Bomb, sprites.Get("powerup_bomb"), "Bomb", "", {{SaleType::Off_30, 2, 9}}},
                        {PowerupType::Rocket, sprites.Get("powerup_rocket"), "Rocket", "",
                         {{SaleType::None, 1, 1}, {SaleType::None, 2, 2}, {SaleType::None, 3, 3}, {SaleType::None, 4, 4}}}};
  Open(PowerupType::Bomb);
  EXPECT_TRUE(Row(0).Owner().ActiveSelf());
  EXPECT_FALSE(Row(1).Owner().ActiveSelf());
  EXPECT_FALSE(Row(2).Owner().ActiveSelf());
  // Opened without closing the Bomb page first: row 2, hidden a moment ago, has to come back.
  Open(PowerupType::Rocket);
  EXPECT_EQ(popup._itemUIs.size(), 3u) << "offers beyond the rows are not shown";
  EXPECT_TRUE(Row(2).Owner().ActiveSelf());

  ASSERT_TRUE(Press(popup.Owner(), "buttonCloseShop"));
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(popup.IsShown()) << "it shrinks away first";
  // A second close during the shrinking must not reach the caller again, so the count stays at 1.
  popup.OnClose();
  EXPECT_EQ(closed, 1);
  Seconds(0.55);
  EXPECT_FALSE(popup.IsShown());
}

TEST_F(ShopTest, APowerupWithoutAPageShowsNothingButLetsTheCallerLiftItsDimming) {
  popup._shopConfigs.clear();
  // The capture has to exist before Open, which is where the error is logged.
  Engine::Log::Capture log;
  Open(PowerupType::Bomb);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Something is wrong!"));
  EXPECT_FALSE(popup.IsShown());
  // The close callback runs although the popup never appeared; a caller that dimmed its screen
  // beforehand relies on it.
  EXPECT_EQ(closed, 1);
}

TEST(ShopConfigTest, RefusesBrokenPagesNamingTheFileAndField) {
  // Resolves any sprite name to null, which the loader accepts, so no sprites are needed here.
  const auto none = [](const std::string&) { return Engine::SpritePtr(); };
  nlohmann::json good = {{"saleSprites", nlohmann::json::array()}, {"pages", nlohmann::json::array()}};
  // The cases below depend on this order: page 3 is Bomb, so renaming it to Rocket repeats page 2,
  // and erasing it leaves a type without a page.
  for (const char* type : {"ChangeColor", "Shuffle", "Rocket", "Bomb"}) {
    // The extra braces around the offer make items an array holding one object rather than the
    // object itself.
    good["pages"].push_back({{"type", type}, {"sprite", "s"}, {"title", "t"}, {"info", "i"},
                             {"items", {{{"saleType", "None"}, {"quantity", 1}, {"price", 10}}}}});
  }
  EXPECT_EQ(ShopConfig::FromJson(good, "shop.json", none).pages.size(), 4u);

  struct Case {
    std::function<void(nlohmann::json&)> breakIt;
    const char* field;
  };
  const Case cases[] = {
      {[](nlohmann::json& j) { j["pages"][1]["items"][0]["price"] = 0; }, "pages[1].items[0].price"},
      {[](nlohmann::json& j) { j["pages"][1]["items"][0]["price"] = -5; }, "pages[1].items[0].price"},
      {[](nlohmann::json& j) { j["pages"][2]["items"][0]["quantity"] = 0; }, "pages[2].items[0].quantity"},
      {[](nlohmann::json& j) { j["pages"][0]["items"] = nlohmann::json::array(); }, "pages[0].items"},
      {[](nlohmann::json& j) { j["pages"][0]["items"][0]["saleType"] = "Off_50"; }, "pages[0].items[0].saleType"},
      {[](nlohmann::json& j) { j["pages"][3]["type"] = "Rocket"; }, "pages[3].type"},
      {[](nlohmann::json& j) { j["pages"].erase(3); }, "pages"},
      {[](nlohmann::json& j) { j["pages"][0].erase("title"); }, "pages[0].title"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's damage out of the next.
    nlohmann::json bad = good;
    c.breakIt(bad);
    SCOPED_TRACE(c.field);
    try {
      ShopConfig::FromJson(bad, "shop.json", none);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      // The closing quote is part of the match, so the case that expects "pages" is not satisfied
      // by a longer path such as "pages[0].items".
      EXPECT_NE(std::string(error.what()).find(std::string("shop.json: field \"") + c.field + "\""), std::string::npos)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace Tundrel
