#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <tuple>

#include "core/signal_hub.h"
#include "engine/base/translation.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_screen/ui_controller.h"
#include "menus/purchase_crediting.h"
#include "menus/new_game_confirm_popup_ui.h"
#include "menu_fixture.h"
#include "../text_fit_check.h"
#include "menus/shop_iap_popup_ui.h"
#include "menus/spin_popup_ui.h"
#include "menus/stage_reward_popup_ui.h"
#include "menus/welcome_gift_popup_ui.h"
#include "widgets/toast.h"

namespace Tundrel {
namespace {

using MainMenuTest = Testing::MenuTest;

// Throws instead of returning null, so a missing object fails the test with its name rather than
// crashing at the dereference.
Engine::GameObject& Find(Engine::Scene& scene, const char* name) {
  Engine::GameObject* object = scene.Find(name);
  if (object == nullptr) throw std::logic_error(std::string("no ") + name);
  return *object;
}

TEST_F(MainMenuTest, AFirstLaunchOffersOnlyANewMatchAndTheWelcomeGiftHalfASecondLater) {
  MainMenuController& menu = OpenMenu();
  EXPECT_FALSE(menu._buttonContinue->Interactable());
  EXPECT_FALSE(menu._buttonMyRecord->Interactable());
  EXPECT_EQ(menu._textHighScore->GetText(), "0");
  EXPECT_EQ(audioCreated, 1) << "no audio system was running";
  // 0.4 s is 24 frames and 0.15 s another 9, so the two checks fall on either side of the
  // half-second mark.
  Seconds(0.4);
  EXPECT_FALSE(menu._welcomeGiftPopupUI->IsShown());
  Seconds(0.15);
  EXPECT_TRUE(menu._welcomeGiftPopupUI->IsShown());
  // Reads the saved profile, so the coins must already be stored when the popup appears, not just
  // added in memory.
  EXPECT_EQ(Stored()->coin, config->welcomeGiftCoin);
  CloseMenu(menu);

  // The profile outlives the menu, so this opening meets one that has had its gift. A full second
  // is twice the delay, long enough for a second gift to show up.
  MainMenuController& again = OpenMenu();
  Seconds(1.0);
  EXPECT_FALSE(again._welcomeGiftPopupUI->IsShown()) << "once per profile";
  EXPECT_EQ(Stored()->coin, config->welcomeGiftCoin);
}

// The gaps of the menu's column in canvas units: under the top bar, between the title card and
// PLAY, and between CONTINUE and the bottom row of buttons.
std::array<float, 3> ColumnGaps(Engine::Scene& scene) {
  // The side is 1 for the top edge and -1 for the bottom one: half the height is added to or taken
  // from the centre. Since y grows upward, a gap is the upper object's bottom edge minus the lower
  // object's top edge.
  const auto edge = [&scene](const char* name, float side) {
    const Engine::RectTransform& rect = *Find(scene, name).Rect();
    return rect.LayoutPosition().y + side * 0.5f * rect.Size().y;
  };
  return {edge("buttonSetting", -1) - edge("panelTitle", 1), edge("panelTitle", -1) - edge("buttonNewGame", 1),
          edge("buttonContinue", -1) - edge("buttonMyRecord", 1)};
}

TEST_F(MainMenuTest, ATallerScreenSharesItsExtraHeightEvenlyBetweenTheColumnsGaps) {
  MainMenuController& first = OpenMenu();
  const std::array<float, 3> reference = ColumnGaps(CurrentScene());
  // Objects are looked up by name across the scene, so one menu has to be gone before the next
  // opens, or ColumnGaps could measure the old one.
  CloseMenu(first);
  // 9:19.5 (the canvas grows 419 units taller) and 3:4 (it grows wider, not taller).
  for (const auto& [width, height, extra] : {std::tuple{1125, 2436, 2436.0f / 1125.0f * 1080.0f - 1920.0f},
                                             std::tuple{1536, 2048, 0.0f}}) {
    scenes->SetScreenSize(width, height);
    MainMenuController& menu = OpenMenu();
    const std::array<float, 3> gaps = ColumnGaps(CurrentScene());
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      // Each gap takes a third of the extra height. At 1125 x 2436 the canvas is 2338.56 units
      // tall, 418.56 more than 1920, so each gap grows by about 139.5; at 3:4 the gaps stay as
      // they were.
      EXPECT_NEAR(gaps[i], reference[i] + extra / 3.0f, 0.5f) << width << "x" << height << ", gap " << i;
    }
    CloseMenu(menu);
  }
}

TEST_F(MainMenuTest, TheChestCountsAsReachedFromItsOwnStage) {
  const int stage = config->GetNextReward(0).stage;
  profile->maxStage = stage - 1;
  profile->Save();
  MainMenuController& ahead = OpenMenu();
  EXPECT_TRUE(ahead._textRewardLevels[0]->Owner().ActiveSelf());
  // Counted as the game's stage intro counts: the chest of stage index 2 comes with "STAGE 3".
  EXPECT_EQ(ahead._textRewardLevels[0]->GetText(), "Stage " + std::to_string(stage + 1));
  EXPECT_FALSE(ahead._textRewardOpens[0]->Owner().ActiveSelf());
  EXPECT_FALSE(ahead._buttonChest->Interactable());
  CloseMenu(ahead);

  profile->maxStage = stage;
  profile->Save();
  MainMenuController& reached = OpenMenu();
  EXPECT_FALSE(reached._textRewardLevels[0]->Owner().ActiveSelf());
  EXPECT_FALSE(reached._textRewardCompletes[0]->Owner().ActiveSelf());
  EXPECT_TRUE(reached._textRewardOpens[0]->Owner().ActiveSelf());
  EXPECT_TRUE(reached._buttonChest->Interactable());
  ASSERT_TRUE(reached._buttonChest->Click());
  EXPECT_TRUE(reached._stageRewardPopupUI->IsShown());
}

// The visit: a profile at the first chest's stage claims it, then presses the chest again
// and again. The button and its label follow the claim at once, and nothing more is paid.
TEST_F(MainMenuTest, AClaimedChestIsNotOfferedAgainInTheSameVisitAndItsLockSaysWhatOpensIt) {
  const LevelRewardConfig first = config->GetNextReward(0);
  const LevelRewardConfig second = config->GetNextReward(first.stage);
  profile->receiveWelcomeGift = true;
  profile->maxStage = first.stage;
  profile->coin = 0;
  profile->Save();
  MainMenuController& menu = OpenMenu();
  auto& chest = static_cast<StageRewardPopupUI&>(*menu._stageRewardPopupUI.Get());
  ASSERT_TRUE(menu._buttonChest->Click());
  chest.OnOpenPressed();
  Seconds(2.5);
  ASSERT_TRUE(chest.OnClaimRequest());
  GameCore::SignalHub::Dispatch();  // the game's late-frame delivery
  EXPECT_FALSE(menu._buttonChest->Interactable()) << "the next chest is still ahead";
  EXPECT_TRUE(menu._textRewardLevels[0]->Owner().ActiveSelf());
  EXPECT_EQ(menu._textRewardLevels[0]->GetText(), "Stage " + std::to_string(second.stage + 1));
  EXPECT_FALSE(menu._textRewardOpens[0]->Owner().ActiveSelf());
  Seconds(3.5);

  for (int press = 0; press < 10; ++press) {
    EXPECT_FALSE(menu._buttonChest->Click());
    // Even opened some other way, the popup pays nothing for a chest not reached.
    menu.OnChestPressed();
    chest.OnOpenPressed();
    Seconds(2.5);
    EXPECT_FALSE(chest.OnClaimRequest());
    Seconds(0.6);
  }
  const auto stored = Stored();
  EXPECT_EQ(stored->coin, first.numCoin);
  EXPECT_EQ(stored->lastReceivedRewardStage, first.stage);

  // A press on the locked button says what opens it, in the label's own words.
  menu._buttonChest->OnRefusedClick().Invoke();
  Frames(1);
  Engine::GameObject* notice = CurrentScene().Find("Toast");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->FindInHierarchy("toastText")->GetComponent<Engine::Text>()->GetText(),
            "Reach Stage " + std::to_string(second.stage + 1) + " to open the chest");
}

TEST_F(MainMenuTest, TheSpinHidesTheMenuBeforeItShowsAndBringsItBackWhenClosed) {
  MainMenuController& menu = OpenMenu();
  Engine::CanvasGroup& controls = *menu._mainMenuCanvasGroup.Get();
  SpinPopupUI& spin = *menu._spinPopupUI.Get();
  ASSERT_TRUE(Find(CurrentScene(), "buttonSpin").GetComponent<Engine::Button>()->Click());
  // The checks at 0.3 s and 0.55 s bracket the moment when the popup takes over from the faded
  // menu.
  Seconds(0.3);
  EXPECT_FALSE(spin.Owner().ActiveSelf());
  Seconds(0.25);
  EXPECT_FLOAT_EQ(controls.Alpha(), 0.0f);
  EXPECT_TRUE(spin.Owner().ActiveSelf());
  spin.Close();
  Seconds(1.1);
  EXPECT_FALSE(spin.Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(controls.Alpha(), 1.0f);
}

TEST_F(MainMenuTest, ANewMatchWithoutASavedOneStartsAtOnceAndTheStoreIsMadeAnewEachTime) {
  // Marking the gift as received keeps its popup, due half a second after opening, out of this
  // test.
  profile->receiveWelcomeGift = true;
  profile->Save();
  MainMenuController& menu = OpenMenu();
  menu.OnNewGamePressed();
  // The fallback is true, so a false result can only come from an entry that the menu wrote.
  EXPECT_TRUE(GameCore::MemCache::Get<bool>("load_game", true) == false);
  menu.OnContinuePressed();
  EXPECT_TRUE(GameCore::MemCache::Get<bool>("load_game", true));

  menu.OnShopPressed();
  menu.OnShopPressed();
  EXPECT_EQ(menu.PopupsShown(), (std::vector<std::string>{"ShopIAPPopup", "ShopIAPPopup"}));
  // Two stores now share this name. Closing the one found here must leave the other open.
  Engine::GameObject* store = menu.Owner().FindChild("ShopIAPPopup");
  ASSERT_NE(store, nullptr);
  store->GetComponent<ShopIAPPopupUI>()->Close();
  Seconds(0.6);
  EXPECT_EQ(menu.PopupsShown(), std::vector<std::string>{"ShopIAPPopup"}) << "a closed store is destroyed";
}

TEST_F(MainMenuTest, ASavedMatchIsReplacedOnlyAfterYes) {
  profile->receiveWelcomeGift = true;
  profile->Save();
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // menu opens. Its mere presence is enough to enable CONTINUE.
  std::ofstream(data.Path() / MainMenuController::kSaveFileName) << "{}";
  MainMenuController& menu = OpenMenu();
  EXPECT_TRUE(menu._buttonContinue->Interactable());
  // A stale choice in the cache shows whether the menu wrote one.
  GameCore::MemCache::Set("load_game", std::any(true), GameCore::MemCache::kInfinity);
  menu.OnNewGamePressed();
  ASSERT_TRUE(menu._newGameConfirmPopupUI->IsShown());
  menu._newGameConfirmPopupUI->OnNoPressed();
  Seconds(0.6);
  EXPECT_FALSE(menu._newGameConfirmPopupUI->IsShown());
  EXPECT_TRUE(GameCore::MemCache::Get<bool>("load_game")) << "no starts nothing";
  menu.OnNewGamePressed();
  menu._newGameConfirmPopupUI->OnYesPressed();
  EXPECT_FALSE(GameCore::MemCache::Get<bool>("load_game")) << "yes starts a new match";
}

TEST_F(MainMenuTest, AHighScoreFiredAfterTheMenuClosedReachesNothing) {
  MainMenuController& menu = OpenMenu();
  GameCore::Locator<UserData>::Instance()->highscore = 4321;
  GameCore::SignalHub::Fire(HighScoreUpdatedSignal{});
  GameCore::SignalHub::Dispatch();
  EXPECT_EQ(menu._textHighScore->GetText(), "4,321");
  CloseMenu(menu);
  GameCore::SignalHub::Fire(HighScoreUpdatedSignal{});
  GameCore::SignalHub::Dispatch();
}

}  // namespace
}  // namespace Tundrel

namespace Tundrel::Testing {
namespace {

// The menu and the popups it opens (settings, records, the coin store, the lucky spin, the welcome
// gift) fit every text in its box in every language, the pseudo-language's longer texts too.
TEST_F(MainMenuTest, EveryTextFitsItsBoxInEveryLanguage) {
  ASSERT_TRUE(Engine::Translation::LoadLanguages(kAssets / "config" / "languages.json"));
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const Engine::Language& language : Engine::Translation::Languages()) {
    ASSERT_TRUE(Engine::Translation::Select(language.code, kAssets / "locale")) << language.code;
    MainMenuController& menu = OpenMenu();
    Seconds(0.6);  // the welcome gift
    menu.OnSettingPressed();
    menu.OnMyRecordPressed();
    menu.OnShopPressed();
    menu.OnSpinPressed();
    menu.OnClassicPressed();
    Seconds(0.6);
    const TundrelTesting::TextFitCheck check(kAssets / "fonts");
    EXPECT_GT(check.FitAll(menu.Owner()), 60) << language.code;
    CloseMenu(menu);
  }
  Engine::Translation::Reset();
  TTF_Quit();
}

// The chest's two caption lines ("Chest at" over the stage) stay apart in every language, at the
// heights the real fonts give them: tall scripts once drew one over the other.
TEST_F(MainMenuTest, TheChestCaptionsLinesNeverOverlap) {
  ASSERT_TRUE(Engine::Translation::LoadLanguages(kAssets / "config" / "languages.json"));
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const Engine::Language& language : Engine::Translation::Languages()) {
    ASSERT_TRUE(Engine::Translation::Select(language.code, kAssets / "locale")) << language.code;
    MainMenuController& menu = OpenMenu();
    const TundrelTesting::TextFitCheck check(kAssets / "fonts");
    const Engine::Text& upper = *Find(CurrentScene(), "textRewardComplete").GetComponent<Engine::Text>();
    const Engine::Text& lower = *Find(CurrentScene(), "textRewardLevel").GetComponent<Engine::Text>();
    ASSERT_FALSE(lower.GetText().empty()) << language.code;
    const auto [upperBottom, upperTop] = check.LineSpan(upper, upper.GetText());
    const auto [lowerBottom, lowerTop] = check.LineSpan(lower, lower.GetText());
    EXPECT_LT(lowerBottom, lowerTop);
    EXPECT_LE(lowerTop, upperBottom) << language.code << ": \"" << lower.GetText() << "\" reaches " << lowerTop
                                     << ", \"" << upper.GetText() << "\" comes down to " << upperBottom;
    CloseMenu(menu);
  }
  Engine::Translation::Reset();
  TTF_Quit();
}

// The short notices fit the toast's two lines in every language and every plural form: the
// counts pick the forms of the languages with the most (one, two, few, many, other).
TEST_F(MainMenuTest, EveryNoticeFitsTheToastInEveryLanguage) {
  ASSERT_TRUE(Engine::Translation::LoadLanguages(kAssets / "config" / "languages.json"));
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  for (const Engine::Language& language : Engine::Translation::Languages()) {
    ASSERT_TRUE(Engine::Translation::Select(language.code, kAssets / "locale")) << language.code;
    std::vector<std::string> notices{Engine::Tr(UIController::kNotEnoughCoins),
                                     Engine::FormatText(Engine::Tr("Reach Level {0} to open the chest"), {"100"})};
    for (const int coins : {1, 2, 3, 11, 102, 1200}) notices.push_back(PurchaseCrediting::NoticeText(coins));
    MainMenuController& menu = OpenMenu();
    const TundrelTesting::TextFitCheck check(kAssets / "fonts");
    ShowToast(CurrentScene(), kit, notices.front());
    Engine::GameObject* toast = CurrentScene().Find("Toast");
    ASSERT_NE(toast, nullptr);
    const Engine::Text& label = *toast->FindInHierarchy("toastText")->GetComponent<Engine::Text>();
    for (const std::string& notice : notices) EXPECT_TRUE(check.Fits(label, notice)) << language.code << ": " << notice;
    CloseMenu(menu);
  }
  Engine::Translation::Reset();
  TTF_Quit();
}

}  // namespace
}  // namespace Tundrel::Testing
