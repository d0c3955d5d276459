/*
 * Plays coin purchases and rewarded videos in the shop against a desktop store, with the device
 * clock frozen so that the sale and the cooldown can be checked to the second. A purchase runs
 * from a row's button to the store's confirmation, and the answer then waits in `storePosted`
 * until RunArrived hands it over. If the popup is still there its row credits the coins; otherwise
 * the purchase stays pending until PurchaseCrediting credits it. Credits are checked on the
 * profile read back from disk, so coins count only once they are saved.
 */
#include "menus/shop_iap_popup_ui.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/settings.h"
#include "engine/base/translation.h"
#include "engine/platform/desktop_store_service.h"
#include "engine/platform/sandbox_purchase_panel.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "menus/purchase_crediting.h"
#include "menus/shop_iap_popup_builder.h"
#include "engine_base/write_stops.h"
#include "rules/game_utils.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

// In seconds. The fixture freezes the clock here and the tests move it by hand, so stored times
// can be written as offsets from it.
constexpr std::int64_t kShopNow = 1'800'000'000;

// The times are short to keep the sums small: the sale lasts 100 s from the profile's creation and
// a video rests for 60 s. The row names must match product names in the catalog below.
CoinStoreConfig Config() {
  return CoinStoreConfig::FromJson(
      nlohmann::json::parse(R"({"saleTime": 100, "watchAdsCooldown": 60, "watchAdsCoins": 3, "rows": ["small", "big"]})"),
      "coin_store.json");
}

// The discount is a percentage of extra coins during the sale: 100 with 20 gives 120, and 1000
// with 50 gives 1500. The big pack has no title, which covers the confirmation that shows the
// price alone.
Engine::StoreCatalog Catalog() {
  return Engine::StoreCatalog::FromJson(nlohmann::json::parse(R"({"products": [
      {"name": "small", "id": "id.small", "price": "$0.99", "coin": 100, "discount": 20, "title": "Pouch of coins"},
      {"name": "big", "id": "id.big", "price": "$9.99", "coin": 1000, "discount": 50}]})"),
                                        "store.json");
}

class ShopIAPTest : public Testing::PopupTest {
 protected:
  // The store takes a function that returns the settings, not a reference, because the tests reset
  // the stored settings while it lives. Its answers have a queue apart from the ads' one, so each
  // can be delivered on its own.
  ShopIAPTest()
      : store(std::make_shared<Engine::DesktopStoreService>(
            *scenes, sprites, []() -> Engine::Settings& { return Engine::Settings::Stored(); },
            Catalog(), storePosted.Poster())),
        recipe(ShopIAPPopupTemplate(kit, Config())) {
    Engine::Clock::Device().Freeze(kShopNow);
    // With its creation set to the frozen time, the profile starts with the whole sale ahead of
    // it.
    profile->firstLaunchTime = kShopNow;
    profile->coin = 0;
    GameCore::Locator<Engine::IStoreService>::Set(store);
  }
  ~ShopIAPTest() override {
    GameCore::Locator<Engine::IStoreService>::Set(nullptr);
    // The device clock is shared by the process, so it must not stay frozen after the test.
    Engine::Clock::Device().Reset();
  }

  // The texts of the store's confirmation that is open now, top to bottom.
  std::vector<std::string> ConfirmationTexts() {
    // Stays empty when no confirmation is open, and a label that is missing is left out instead of
    // giving an empty entry.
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
    // The template is read at each call, so a test may replace `recipe` before opening.
    ShopIAPPopupUI& popup = *canvas.Instantiate(recipe).GetComponent<ShopIAPPopupUI>();
    popup.Show();
    return popup;
  }
  static ShopIAPItemUI& Row(ShopIAPPopupUI& popup, std::size_t i) { return *popup._itemUIs.at(i).Get(); }
  // Takes one purchase to its end: the click asks the store, the answer is queued, and RunArrived
  // delivers it to the popup.
  void Buy(ShopIAPPopupUI& popup, std::size_t row, bool approve) {
    ASSERT_TRUE(Row(popup, row).button->Click());
    ASSERT_TRUE(approve ? store->Approve() : store->Decline());
    storePosted.RunArrived();
  }

  // Declared before the store, which takes its poster, so it is also destroyed after it.
  Engine::Testing::PostedActions storePosted;
  std::shared_ptr<Engine::DesktopStoreService> store;
  Engine::ObjectTemplate recipe;
};

TEST_F(ShopIAPTest, DuringTheSalePacksShowAndCreditTheirDiscountAndAfterItTheirPlainCoins) {
  ShopIAPPopupUI& popup = Open();
  EXPECT_TRUE(popup._saleGroup->ActiveSelf()) << "a new profile sees the sale at once";
  // The sale text shows 100 coins plus 20 percent, while the plain amount moves to the old price.
  EXPECT_EQ(Row(popup, 0).textCoinSales[0]->GetText(), "120");
  EXPECT_EQ(Row(popup, 0).textOldPrices[0]->GetText(), "For 100");
  EXPECT_EQ(Row(popup, 0).textPrices[0]->GetText(), "$0.99");
  EXPECT_TRUE(Row(popup, 0).imgSale->Owner().ActiveSelf());
  EXPECT_FALSE(Row(popup, 0).textCoins[0]->Owner().ActiveSelf());
  ASSERT_TRUE(Row(popup, 0).button->Click());
  EXPECT_TRUE(popup._cover->ActiveSelf()) << "input is blocked while the store asks";
  EXPECT_EQ(ConfirmationTexts(), (std::vector<std::string>{"120 coins", "Pouch of coins - $0.99"}))
      << "the coins the sale credits and the pack's name, never its internal one";
  // Approving only queues the answer; the coins and the lifted cover are checked after it has been
  // delivered.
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
  // The 120 coins of the first pack and the plain 1000 of the second, with no discount after the
  // sale.
  EXPECT_EQ(Stored()->coin, 1120);
}

// Starting 97 s into the sale leaves 100 - 97 = 3 s. Clock and frames are moved together, a second
// at a time, because running frames does not move the frozen clock.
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
  // A profile made "in the future" (the clock set back since): the sale does not open again.
  profile->firstLaunchTime = kShopNow + 10'000;
  // The clock now stands 100 s after the start, so plain subtraction would give 100 + 9,900 =
  // 10,000 s left; a creation time ahead of the clock has to count as a finished sale.
  EXPECT_EQ(popup.RemainSaleTime(), 0);
}

// The answer still has to be delivered, as that is what lifts the cover.
TEST_F(ShopIAPTest, ADeclinedPurchaseChangesNothing) {
  ShopIAPPopupUI& popup = Open();
  Buy(popup, 0, false);
  EXPECT_EQ(profile->coin, 0);
  EXPECT_FALSE(popup._cover->ActiveSelf());
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(ShopIAPTest, APurchaseLeftUncreditedIsCreditedOnceAtTheNextStartAtItsSaleCoinsWithANotice) {
  // Gives the simulated next start a profile to load from disk.
  profile->Save();
  ShopIAPPopupUI& popup = Open();
  ASSERT_TRUE(Row(popup, 0).button->Click());
  popup.Owner().Destroy();  // the game stopped before the approval was credited
  Frames(1);
  store->Approve();
  storePosted.RunArrived();
  // The store lives on without the popup, so the approved purchase is kept on its list while no
  // coins have been stored.
  ASSERT_EQ(store->Pending().size(), 1u);
  EXPECT_EQ(Stored()->coin, 0);

  // The next start, after the sale has ended: the store reads its list back from the disk.
  Engine::Clock::Device().Advance(500);
  // The settings are dropped first, so that both the profile and the new store below read from the
  // file again.
  Engine::Settings::ResetStored();
  GameCore::Locator<UserData>::Set(UserData::LoadOrCreate());
  store = std::make_shared<Engine::DesktopStoreService>(
      *scenes, sprites, []() -> Engine::Settings& { return Engine::Settings::Stored(); }, Catalog(), storePosted.Poster());
  GameCore::Locator<Engine::IStoreService>::Set(store);
  std::vector<std::string> notices;
  PurchaseCrediting credits(Config().saleTime, [&](const std::string& text) { notices.push_back(text); });
  credits.CreditPending();
  // The second call finds nothing left to credit, which would show as 240 coins or a second notice
  // if it did.
  credits.CreditPending();
  // The clock is 500 s on and the sale is over, yet the purchase gives 120 and not 100: the amount
  // is that of the time of buying.
  EXPECT_EQ(Stored()->coin, 120) << "once, at the coins of the sale it was bought in";
  EXPECT_TRUE(store->Pending().empty());
  EXPECT_EQ(notices, std::vector<std::string>{"Your purchase of 120 coins has arrived"});

  // The next purchase is the row's own: the row credits it and ends it, with no notice.
  ShopIAPPopupUI& later = Open();
  ASSERT_TRUE(Row(later, 1).button->Click());
  // No answer has been given yet, so delivering the queue must leave the cover up.
  storePosted.RunArrived();
  EXPECT_TRUE(later._cover->ActiveSelf()) << "nothing but its own answer ends a purchase";
  store->Approve();
  storePosted.RunArrived();
  // The sale has ended by now, so the big pack adds its plain 1000.
  EXPECT_EQ(Stored()->coin, 120 + 1000);
  EXPECT_FALSE(later._cover->ActiveSelf());
  EXPECT_EQ(notices.size(), 1u);
}

// Here the PurchaseCrediting object already exists when the approval arrives, so the coins come
// without a call to CreditPending. The sale is on, so 1000 coins with 50 percent more make 1500.
TEST_F(ShopIAPTest, AnApprovalThatFindsTheStoreClosedIsCreditedAtOnceWithANotice) {
  std::vector<std::string> notices;
  PurchaseCrediting credits(Config().saleTime, [&](const std::string& text) { notices.push_back(text); });
  ShopIAPPopupUI& popup = Open();
  ASSERT_TRUE(Row(popup, 1).button->Click());
  popup.Owner().Destroy();
  Frames(1);
  store->Approve();
  storePosted.RunArrived();
  EXPECT_EQ(Stored()->coin, 1500);
  EXPECT_TRUE(store->Pending().empty());
  EXPECT_EQ(notices, std::vector<std::string>{"Your purchase of 1,500 coins has arrived"});
}

// The confirmation names the pack in the player's language, and the notice picks the plural
// form the count needs (Russian has three).
TEST_F(ShopIAPTest, TheConfirmationAndTheNoticeSpeakThePlayersLanguage) {
  ASSERT_TRUE(Engine::Translation::LoadLanguages(Testing::kAssets / "config" / "languages.json"));
  ASSERT_TRUE(Engine::Translation::Select("ru", Testing::kAssets / "locale"));
  ShopIAPPopupUI& popup = Open();
  ASSERT_TRUE(Row(popup, 0).button->Click());
  EXPECT_EQ(ConfirmationTexts(), (std::vector<std::string>{"120 монет", "Мешочек монет — $0.99"}));
  ASSERT_TRUE(store->Decline());
  storePosted.RunArrived();
  // The form follows the last digits: 21 takes the singular, 3 the form for two to four, and 5 the
  // form for many.
  EXPECT_EQ(PurchaseCrediting::NoticeText(21), "Твоя покупка доставлена: 21 монета");
  EXPECT_EQ(PurchaseCrediting::NoticeText(3), "Твоя покупка доставлена: 3 монеты");
  EXPECT_EQ(PurchaseCrediting::NoticeText(5), "Твоя покупка доставлена: 5 монет");
  // The language is shared by the process, so it is put back for the tests that follow.
  Engine::Translation::Reset();
}

// One purchase without a stop records the states the disk may hold. The same purchase is then
// repeated with a stop after each write in turn, and after a restart the folder must hold one of
// the recorded states.
TEST_F(ShopIAPTest, AStopAtAnyWriteOfAPurchaseLeavesItCreditedOnceAfterTheNextStart) {
  const std::filesystem::path work = data.Path() / "stops";
  std::filesystem::create_directory(work);
  // The stored profile and pending list of a data folder, a save cut short finished first.
  using StoredState = std::pair<std::string, std::string>;
  // Profile and pending list are compared as one pair, so a mixture, such as coins credited with
  // the purchase still listed, matches no recorded state.
  const auto readBack = [](const std::filesystem::path& dir) {
    Engine::Settings settings(dir / "settings.json");
    return StoredState(settings.GetString(UserData::kSavedKey), settings.GetString(Engine::PendingPurchases::kSavedKey));
  };
  // Starts the game's store over the data folder, as a start does.
  const auto startIn = [&](const std::filesystem::path& dir) {
    // The folder has to be set before the reset, and both before the profile and the store are
    // made, since those read through the settings.
    Engine::Files::SetDataDir(dir);
    Engine::Settings::ResetStored();
    GameCore::Locator<UserData>::Set(UserData::LoadOrCreate());
    store = std::make_shared<Engine::DesktopStoreService>(
        *scenes, sprites, []() -> Engine::Settings& { return Engine::Settings::Stored(); }, Catalog(), storePosted.Poster());
    GameCore::Locator<Engine::IStoreService>::Set(store);
  };
  // Each stop works in a folder of its own, so no run sees what another has left.
  const auto folder = [&](int writes) { return work / ("stop-" + std::to_string(writes)); };
  // The small pack is bought during the sale (120 coins).
  const auto play = [&](int stopAfterWrites, std::ofstream* record) {
    std::filesystem::create_directory(folder(stopAfterWrites));
    Engine::Files::SetDataDir(folder(stopAfterWrites));
    Engine::Settings::ResetStored();
    // Stores the fixture's profile, with no coins and the sale just begun, for startIn to load.
    // This comes before the stop is set below, so these writes are not counted.
    profile->Save();
    startIn(folder(stopAfterWrites));
    if (record != nullptr) *record << nlohmann::json(readBack(folder(stopAfterWrites))).dump() << "\n" << std::flush;
    // Passing 0 lets the purchase run to its end.
    Engine::Files::StopAfterWrites(stopAfterWrites);
    ShopIAPPopupUI& popup = Open();
    Row(popup, 0).button->Click();
    store->Approve();
    storePosted.RunArrived();
    if (record != nullptr) *record << nlohmann::json(readBack(folder(stopAfterWrites))).dump() << "\n" << std::flush;
  };
  const std::filesystem::path states = work / "states.jsonl";
  // The run changes the data folder, the settings and the locators, so it is kept in a child
  // process. Its states come back through a file, one line of JSON each.
  ASSERT_EQ(Engine::Testing::PlayInChild([&] {
              std::ofstream record(states);
              play(0, &record);
            }),
            0);
  // A set folds equal states together, so a size of two shows that the purchase changed what is
  // stored.
  std::set<StoredState> whole;
  std::ifstream in(states);
  for (std::string line; std::getline(in, line);) whole.insert(nlohmann::json::parse(line).get<StoredState>());
  ASSERT_EQ(whole.size(), 2u) << "nothing bought, and the pack credited";
  EXPECT_EQ(nlohmann::json::parse(readBack(folder(0)).first)["coin"], 120);

  const int stops = Engine::Testing::StopAtEveryWrite([&](int writes) { play(writes, nullptr); }, [&](int writes) {
    // The next start credits what the stop left approved; then the disk holds a whole state.
    ASSERT_EQ(Engine::Testing::PlayInChild([&] {
                startIn(folder(writes));
                // The null callback means that no notice is wanted; only the state on disk matters
                // here.
                PurchaseCrediting(Config().saleTime, nullptr).CreditPending();
              }),
              0);
    const StoredState state = readBack(folder(writes));
    EXPECT_TRUE(whole.contains(state)) << "after write " << writes << ":\n" << state.first << "\n" << state.second;
  });
  // Guards against a loop that passes because it hardly stopped anywhere.
  EXPECT_GE(stops, 2);
}

TEST_F(ShopIAPTest, AVideoPaysThreeCoinsThenRestsForItsCooldownEvenAcrossOpenings) {
  ShopIAPPopupUI& popup = Open();
  EXPECT_TRUE(popup._buttonWatchAds->Interactable());
  EXPECT_EQ(popup._textWatchAdsCountDowns[0]->GetText(), "WATCH");
  ASSERT_TRUE(popup._buttonWatchAds->Click());
  // The result of the video waits in `posted`, so nothing is paid until the next line delivers it.
  ads->Complete();
  posted.RunArrived();
  EXPECT_EQ(Stored()->coin, 3) << "credited before the shower";
  EXPECT_EQ(Stored()->lastWatchAdsShop, kShopNow);
  Seconds(2.1);  // ten coins over 0.9 s, a second's flight, then the counter
  // One signal for the whole shower, not one for each coin.
  EXPECT_EQ(signals.bankroll, 1);
  EXPECT_FALSE(popup._buttonWatchAds->Interactable());
  EXPECT_EQ(popup._textWatchAdsCountDowns[0]->GetText(), "01:00");

  popup.Close();
  Seconds(0.6);
  // Of the 60 s, 59 have passed by the clock, which leaves 00:01. The new popup works this out
  // from the stored time, so closing and reopening neither shortens nor restarts the wait.
  Engine::Clock::Device().Advance(59);
  ShopIAPPopupUI& again = Open();
  EXPECT_FALSE(again._buttonWatchAds->Interactable());
  EXPECT_EQ(again._textWatchAdsCountDowns[0]->GetText(), "00:01");
  Engine::Clock::Device().Advance(1);
  Seconds(1.0);
  EXPECT_EQ(again._textWatchAdsCountDowns[0]->GetText(), "WATCH");
  EXPECT_TRUE(again._buttonWatchAds->Interactable());
}

// Each stored time serves as both the last video and the profile's creation, so one case checks
// both waits. For 30 s ago that gives 60 - 30 = 30 and 100 - 30 = 70; for 50,000 s ahead the video
// waits 60 s, not 50,060.
TEST_F(ShopIAPTest, StoredTimesAheadOfTheClockWaitTheWholeTimeEndTheSaleAndImplausibleOnesReadAsLongAgo) {
  // Subtracting this from the current time overflows 64 bits, and adding a wait to a time at or
  // near the maximum does too, so these values test the arithmetic as well as the rule.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t stored;
    std::int64_t videoLeft, saleLeft;  // with the stored time as the last video, as the profile's creation
    const char* why;
  };
  const Case cases[] = {
      {kShopNow - 30, 30, 70, "part of each wait has passed"},
      {kShopNow + 50'000, 60, 0, "the clock was set back: the video's whole wait, and the sale is over"},
      {kMin, 0, 0, "the least 64-bit time is long ago"},
      {kMax, 0, 0, "the greatest too"},
      {kMax - 5, 0, 0, "and near it"},
      {kShopNow + 2 * 366 * 86'400, 0, 0, "two years ahead is no time this game stored"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    profile->lastWatchAdsShop = c.stored;
    profile->firstLaunchTime = c.stored;
    // Saved so that the check below can compare the file with the stored time as it was before the
    // popup opened.
    profile->Save();
    ShopIAPPopupUI& popup = Open();
    EXPECT_EQ(popup.RemainWatchAdsCountDownTime(), c.videoLeft);
    EXPECT_EQ(popup._buttonWatchAds->Interactable(), c.videoLeft == 0);
    EXPECT_EQ(popup._textWatchAdsCountDowns[0]->GetText(),
              c.videoLeft == 0 ? "WATCH" : GameUtils::TimeToString(c.videoLeft));
    EXPECT_EQ(popup.RemainSaleTime(), c.saleLeft);
    EXPECT_EQ(popup._saleGroup->ActiveSelf(), c.saleLeft > 0);
    // An odd time must be left as it is, not replaced by a corrected one.
    const auto stored = Stored();
    EXPECT_EQ(stored->lastWatchAdsShop, c.stored) << "opening the store writes no time";
    EXPECT_EQ(stored->firstLaunchTime, c.stored);
    popup.Close();
    Seconds(0.6);
  }
}

// A video watched while the clock was behind its last one: setting the clock right again gives no
// early video.
TEST_F(ShopIAPTest, SettingTheClockBackAndRightAgainGivesNoEarlyVideo) {
  profile->lastWatchAdsShop = kShopNow - 10;
  // The last video now lies 3,590 s ahead of the clock; the wait is capped at the full 60 s, where
  // plain subtraction would give 3,650.
  Engine::Clock::Device().Advance(-3600);
  ShopIAPPopupUI& popup = Open();
  EXPECT_EQ(popup.RemainWatchAdsCountDownTime(), 60);
  // A minute passes with the clock still behind: the countdown has counted it, the video is free.
  Engine::Clock::Device().Advance(60);
  // By the clock the stored time is still 3,530 s ahead, so it is the open popup's own countdown
  // that frees the button. The extra 0.1 s carries the frames past the sixtieth second.
  Seconds(60.1);
  EXPECT_EQ(popup._textWatchAdsCountDowns[0]->GetText(), "WATCH");
  ASSERT_TRUE(popup._buttonWatchAds->Click());
  ads->Complete();
  posted.RunArrived();
  popup.Close();
  Seconds(0.6);
  // The clock now stands 60 s after the start. The old stored time would be 70 s past, and the
  // clock reading at the second video 3,600 s past; either would free the button, so a later time
  // must have been stored.
  Engine::Clock::Device().Advance(3600);
  ShopIAPPopupUI& later = Open();
  EXPECT_GT(later.RemainWatchAdsCountDownTime(), 0);
  EXPECT_FALSE(later._buttonWatchAds->Interactable());
}

// The row names a product the catalog does not have, and the template has to be rebuilt before
// opening for that to take effect. The popup must still open, with no product in the row.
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
