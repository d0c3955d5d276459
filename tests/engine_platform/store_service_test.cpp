/*
 * Checks the desktop store from the catalogue to the credit. Buy opens a sandbox panel, Approve or
 * Decline posts an answer, and handOver.RunArrived delivers it to the listeners. An approved
 * purchase stays pending in the settings until ConfirmCredited removes it, so that one nobody
 * heard can still be credited after a restart. The Buyer struct plays the listening side, and
 * Restart in the fixture reads the settings from disk again under a new service. The last tests
 * cover the catalogue's own limits.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/clock.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/lifetime.h"
#include "engine/base/settings.h"
#include "engine/engine_fixture.h"
#include "engine/posted_actions.h"
#include "engine/platform/desktop_store_service.h"
#include "engine/render/sprite_library.h"
#include "engine_base/aside_names.h"
#include "engine_base/temp_dir.h"

namespace Engine {
namespace {

// Buy takes a product's "name", while listeners, prices and confirmations use its "id". The second
// argument is the file name that error messages quote.
StoreCatalog Catalog() {
  return StoreCatalog::FromJson(nlohmann::json::parse(R"({"products": [
      {"name": "small", "id": "id.small", "price": "$0.99", "coin": 100, "discount": 20},
      {"name": "large", "id": "id.large", "price": "$9.99", "coin": 1200, "discount": 50}]})"),
                                "store.json");
}

// A buyer as the coin store is one: credits into a balance kept in the same settings, confirms,
// then saves once.
struct Buyer {
  // The listener is tied to this lifetime: once the buyer is destroyed, it hears no more answers.
  Lifetime life;
  // The settings and store are held by reference and both are replaced by Restart, so a buyer
  // serves one run and a new one is made for the next.
  Settings& settings;
  IStoreService& store;
  std::vector<std::string> credited;

  void Listen() {
    // The callback captures this, so the buyer must stay where it is after Listen.
    store.AddPurchaseSucceededListener(life.Handle(), [this](const std::string& id, bool, const std::string& receipt) {
      credited.push_back(id);
      settings.SetInt("coins", settings.GetInt("coins") + (id == "id.small" ? 100 : 1200));
      // Confirming comes before the save, so the new balance and the end of the pending purchase
      // reach the disk together. Saved apart, a stop in between could credit twice or lose the
      // coins.
      store.ConfirmCredited(id, receipt);
      settings.Save();
    });
  }
};

// Holds what outlives a single service: the settings file, the sprites and the queue of posted
// answers. Tests make the service themselves, so they can destroy it and start another.
class StoreServiceTest : public Testing::EngineTest {
 protected:
  // The settings are passed as a function that looks up the current object, not as a fixed
  // reference, because Restart replaces them.
  std::unique_ptr<DesktopStoreService> MakeStore() {
    return std::make_unique<DesktopStoreService>(
        *scenes, sprites, [this]() -> Settings& { return *settings; }, Catalog(), handOver.Poster());
  }
  // A restart: the settings read back from disk and a new service over them.
  std::unique_ptr<DesktopStoreService> Restart(std::unique_ptr<DesktopStoreService>& store) {
    // The old service goes first, since it works on the settings that are replaced next. The
    // caller's pointer is empty until it takes the returned service.
    store.reset();
    settings = std::make_unique<Settings>(dir / "settings.json");
    return MakeStore();
  }

  TempDir dir;
  // Declared after dir because its path is built from it; members are initialised in order of
  // declaration.
  std::unique_ptr<Settings> settings = std::make_unique<Settings>(dir / "settings.json");
  SpriteLibrary sprites{TUNDREL_SOURCE_ASSETS_DIR "/sprites"};
  Testing::PostedActions handOver;
};

TEST_F(StoreServiceTest, AnApprovedPurchaseIsCreditedOnceAndForgottenAfterTheCredit) {
  auto store = MakeStore();
  Buyer buyer{{}, *settings, *store, {}};
  buyer.Listen();
  ASSERT_EQ(store->Buy("small"), IStoreService::BuyStatus::InProgress);
  EXPECT_NE(scenes->Find(SandboxPurchasePanel::kObjectName), nullptr);
  // One purchase at a time: the store is busy while the panel asks, and still after Approve until
  // the answer is delivered.
  EXPECT_EQ(store->Buy("large"), IStoreService::BuyStatus::Busy);
  ASSERT_TRUE(store->Approve());
  EXPECT_TRUE(buyer.credited.empty()) << "the answer comes through the hand-over, not at once";
  EXPECT_TRUE(store->AnswerOnItsWay());
  EXPECT_EQ(store->Buy("large"), IStoreService::BuyStatus::Busy) << "until the answer is heard";
  // Delivers the posted answer. The buyer credits, confirms and saves within this call, so nothing
  // is pending afterwards.
  handOver.RunArrived();
  EXPECT_FALSE(store->AnswerOnItsWay());
  EXPECT_EQ(buyer.credited, std::vector<std::string>{"id.small"});
  EXPECT_TRUE(store->Pending().empty());

  store = Restart(store);
  Buyer later{{}, *settings, *store, {}};
  later.Listen();
  // A new service with no pending purchase must post nothing, even with a listener waiting.
  EXPECT_TRUE(handOver.Take(0).empty());
  EXPECT_TRUE(later.credited.empty());
  // Read back from disk: 100 for the small product, credited once.
  EXPECT_EQ(settings->GetInt("coins"), 100);
}

TEST_F(StoreServiceTest, ASuccessNobodyHearsIsListedAcrossARestartAndConfirmedOnlyOnce) {
  // A fixed time gives the approval a known stamp to compare after the restart.
  Clock::Device().Freeze(1'800'000'000);
  auto store = MakeStore();
  {
    Buyer gone{{}, *settings, *store, {}};
    gone.Listen();
    store->Buy("large");
  }  // the popup closed while the sheet was asking
  store->Approve();
  handOver.RunArrived();
  // The approval was delivered with no listener left, so nobody confirmed it and it stays pending.
  ASSERT_EQ(store->Pending().size(), 1u);

  store = Restart(store);
  // The clock runs normally again before the list is read, so the expected stamp can only come
  // from the stored purchase.
  Clock::Device().Reset();
  const std::vector<IStoreService::Uncredited> owed = store->PendingCredits();
  ASSERT_EQ(owed.size(), 1u) << "the pending purchase survives in stored data";
  EXPECT_EQ(owed[0].productId, "id.large");
  EXPECT_EQ(owed[0].approvedAt, 1'800'000'000);
  // A buyer that starts listening is handed nothing: its own purchase is the only success it hears.
  Buyer next{{}, *settings, *store, {}};
  next.Listen();
  handOver.RunArrived(2);
  EXPECT_TRUE(next.credited.empty());
  Log::Capture warnings;
  EXPECT_TRUE(store->ConfirmCredited(owed[0].productId, owed[0].receipt));
  // The first confirmation took the purchase off the list, so the same receipt is refused, as is
  // one that was never issued.
  EXPECT_FALSE(store->ConfirmCredited(owed[0].productId, owed[0].receipt)) << "never credited twice";
  EXPECT_FALSE(store->ConfirmCredited("id.large", "sandbox-999"));
  // ConfirmCredited changes the settings in memory; without this save the restart would bring the
  // purchase back.
  settings->Save();
  store = Restart(store);
  EXPECT_TRUE(store->PendingCredits().empty());
}

TEST_F(StoreServiceTest, ADeclinedPurchaseReportsAFailureAndOwesNothing) {
  auto store = MakeStore();
  Lifetime life;
  std::vector<std::string> failed;
  bool succeeded = false;
  // Takes whatever arguments a success carries, since the test needs to know just whether one
  // came.
  store->AddPurchaseSucceededListener(life.Handle(), [&](auto&&...) { succeeded = true; });
  store->AddPurchaseFailedListener(life.Handle(), [&](const std::string& id, const std::string&) { failed.push_back(id); });
  store->Buy("small");
  ASSERT_TRUE(store->Decline());
  EXPECT_FALSE(store->Decline()) << "no panel asks any more";
  // A refusal travels through the same hand-over as an approval and reaches the listeners here.
  handOver.RunArrived();
  EXPECT_EQ(failed, std::vector<std::string>{"id.small"});
  EXPECT_FALSE(succeeded);
  EXPECT_TRUE(store->Pending().empty());
}

TEST_F(StoreServiceTest, RefusesUnknownProductsAndDropsAnswersThatOutliveTheService) {
  auto store = MakeStore();
  EXPECT_EQ(store->Buy("nothing"), IStoreService::BuyStatus::NotInStore);
  EXPECT_EQ(store->LocalizedPrice("id.large"), "$9.99");
  EXPECT_EQ(store->LocalizedPrice("id.none"), "");
  store->Buy("small");
  store->Approve();
  // Destroys the service while its answer is still queued.
  store.reset();
  handOver.RunArrived();  // reaches a service that is gone: nothing happens
  // The purchase is recorded when the answer is delivered, not by Approve, so no list was stored.
  EXPECT_FALSE(settings->HasKey(PendingPurchases::kSavedKey));
}

TEST_F(StoreServiceTest, EveryUnreadablePendingListIsKeptAsideInItsOwnGeneration) {
  // Two starts that each find a damaged list, one that is not JSON and one of the wrong shape.
  const std::vector<std::string> damaged = {"{not json", R"({"purchases": [{"id": 5}]})"};
  std::unique_ptr<DesktopStoreService> store;
  for (const std::string& text : damaged) {
    settings->SetString(PendingPurchases::kSavedKey, text);
    // Restart reads from disk, so the damaged text has to be saved first.
    settings->Save();
    store = Restart(store);
    EXPECT_TRUE(store->Pending().empty());
  }
  // The first damaged text gets the plain name and the second the suffix ".1", so the later one
  // does not replace the earlier.
  EXPECT_EQ(Files::ReadAll(dir / PendingPurchases::kCorruptFileName), damaged[0]);
  EXPECT_EQ(Files::ReadAll(dir / (std::string(PendingPurchases::kCorruptFileName) + ".1")), damaged[1]);

  // Once kept aside, the list is stored again as usual.
  store->Buy("small");
  ASSERT_TRUE(store->Approve());
  handOver.RunArrived();
  store = Restart(store);
  // Nobody listened, so the purchase is still pending, which shows that it was stored and read
  // back.
  EXPECT_EQ(store->Pending().size(), 1u);
}

TEST_F(StoreServiceTest, AnUnreadablePendingListThatCannotBeKeptAsideIsNotWrittenOver) {
  settings->SetString(PendingPurchases::kSavedKey, "{not json");
  settings->Save();
  // Every kept-aside name is taken.
  TakeEveryAsideName(dir / PendingPurchases::kSavedKey,
                     [](const std::filesystem::path& name) { std::filesystem::create_directory(name); });
  auto store = MakeStore();
  // A purchase would normally store the list anew. With no name free to keep the damaged text
  // aside, the store must leave that text in place, even at the cost of not recording this
  // purchase.
  store->Buy("small");
  ASSERT_TRUE(store->Approve());
  handOver.RunArrived();
  store = Restart(store);
  EXPECT_EQ(settings->GetString(PendingPurchases::kSavedKey), "{not json");
}

TEST(StoreCatalog, RefusesCataloguesThatBreakTheirLimitsNamingTheField) {
  // Each text breaks one limit: no products, 0 coins, a discount of 1001, an empty price, a
  // missing name, a title that is a number. In the repeated case the ids differ, so it is the
  // name, by which Buy finds a product, that must be unique.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"products": []})", "\"products\""},
      {R"({"products": [{"name": "a", "id": "x", "price": "1", "coin": 0, "discount": 0}]})", "\"coin\""},
      {R"({"products": [{"name": "a", "id": "x", "price": "1", "coin": 5, "discount": 1001}]})", "\"discount\""},
      {R"({"products": [{"name": "a", "id": "x", "price": "", "coin": 5, "discount": 0}]})", "\"price\""},
      {R"({"products": [{"name": "a", "id": "x", "price": "1", "coin": 5, "discount": 0},
                        {"name": "a", "id": "y", "price": "1", "coin": 5, "discount": 0}]})", "repeats \"a\""},
      {R"({"products": [{"id": "x", "price": "1", "coin": 5, "discount": 0}]})", "\"name\" is missing"},
      {R"({"products": [{"name": "a", "id": "x", "price": "1", "coin": 5, "discount": 0, "title": 7}]})", "\"title\""},
  };
  for (const auto& [text, expected] : cases) {
    try {
      StoreCatalog::FromJson(nlohmann::json::parse(text), "store.json");
      // Reached when FromJson returns without throwing. An exception of another kind, such as the
      // JSON library's own, is not caught here and also fails the test.
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("store.json"), std::string::npos);
    }
  }
}

// Loads the real file from the source tree, so an edit that breaks a limit shows up here.
TEST(StoreCatalog, TheShippedCatalogueLoads) {
  const StoreCatalog catalog = StoreCatalog::Load(TUNDREL_SOURCE_ASSETS_DIR "/config/store.json");
  EXPECT_FALSE(catalog.Products().empty());
}

}  // namespace
}  // namespace Engine
