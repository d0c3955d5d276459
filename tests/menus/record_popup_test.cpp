#include "menus/record_popup_ui.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/mem_cache.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/base/files.h"
#include "menus/classic_records_section.h"
#include "menus/record_popup_builder.h"
#include "popup_fixture.h"

namespace Tundrel {
namespace {

MatchRecordPtr Record(int stage, int score, bool playing) {
  auto record = std::make_shared<MatchRecord>();
  record->stage = stage;
  record->score = score;
  record->isPlaying = playing;
  return record;
}

class RecordPopupTest : public Testing::PopupTest {
 protected:
  RecordPopupTest() : popup(BuildRecordPopup(kit, canvas, *scenes)) {
    // The cache belongs to the whole program, so a record left by another test could otherwise
    // pass for this one's result.
    GameCore::MemCache::Clear(std::nullopt);
  }
  ~RecordPopupTest() override { GameCore::MemCache::Clear(std::nullopt); }
  RecordItemUI& Row(std::size_t i) { return *popup._itemUIs.at(i).Get(); }
  static bool Shown(const Engine::Handle<Engine::Button>& button) { return button->Owner().ActiveSelf(); }

  RecordPopupUI& popup;
};

TEST_F(RecordPopupTest, RowsShowLevelScoreAndAPriceOfTwiceTheStagePlusTwoThatThePlayerCanPay) {
  profile->coin = 20;
  profile->matchRecords = {Record(9, 1234567, false), Record(0, 50, false), Record(10, 80, false),
                           Record(3, 900, true)};
  popup.Show();
  EXPECT_EQ(Row(0)._textLevels[0]->GetText(), "STAGE 10");
  EXPECT_EQ(Row(0)._textScores[0]->GetText(), "1,234,567");
  EXPECT_EQ(Row(0)._textPrices[0]->GetText(), "20");
  EXPECT_TRUE(Row(0)._buttonPrice->Interactable()) << "coins exactly equal to the price";
  EXPECT_EQ(Row(1)._textLevels[0]->GetText(), "STAGE 1");
  EXPECT_EQ(Row(1)._textPrices[0]->GetText(), "2");
  EXPECT_FALSE(Row(2)._buttonPrice->Interactable()) << "22 coins are needed";
  // The match in progress offers only the free continue, whatever the coins.
  EXPECT_TRUE(Shown(Row(3)._buttonContinue));
  EXPECT_FALSE(Shown(Row(3)._buttonPrice));
  EXPECT_FALSE(Shown(Row(0)._buttonContinue));
  // A row without a record is not drawn at all, and the popup does not say it is empty.
  EXPECT_FALSE(Shown(Row(4)._buttonPrice));
  EXPECT_FALSE(Shown(Row(4)._buttonContinue));
  EXPECT_FALSE(Row(4)._imgLevelBG->Owner().ActiveSelf());
  EXPECT_FALSE(Row(4).Owner().ActiveSelf());
  EXPECT_TRUE(Row(3).Owner().ActiveSelf());
  EXPECT_FALSE(popup._textEmpty->Owner().ActiveSelf());
}

TEST_F(RecordPopupTest, WithoutRecordsThePopupSaysSoInsteadOfShowingEmptyRows) {
  profile->matchRecords.clear();
  popup.Show();
  for (const auto& row : popup._itemUIs) EXPECT_FALSE(row->Owner().ActiveInHierarchy());
  EXPECT_TRUE(popup._textEmpty->Owner().ActiveInHierarchy());
  EXPECT_EQ(popup._textEmpty->GetText(), "No records yet. Play a match and it shows here.");
  popup.Hide();
  profile->matchRecords = {Record(2, 10, false)};
  popup.Show();
  EXPECT_TRUE(Row(0).Owner().ActiveSelf());
  EXPECT_FALSE(popup._textEmpty->Owner().ActiveSelf());
}

TEST_F(RecordPopupTest, RestartingAFinishedMatchHandsTheRecordToTheGameScreenWhichChargesIt) {
  profile->coin = 20;
  profile->matchRecords = {Record(9, 5000, false)};
  profile->Save();
  popup.Show();
  ASSERT_TRUE(Row(0)._buttonPrice->Click());
  ASSERT_TRUE(Row(0)._buttonPrice->Click());  // a second tap before the scene changes
  // Nothing is paid or written yet: the charge is stored with the new match, in one write.
  EXPECT_EQ(profile->coin, 20);
  EXPECT_EQ(Stored()->coin, 20);
  EXPECT_FALSE(Stored()->matchRecords[0]->isPlaying);
  EXPECT_EQ(GameCore::MemCache::Get<MatchRecordPtr>("custom_game"), profile->matchRecords[0]);
  EXPECT_FALSE(GameCore::MemCache::Get<bool>("load_game"));
}

TEST_F(RecordPopupTest, ContinuingTheMatchInProgressIsFreeAndLoadsItsFile) {
  // Seven coins are fewer than the 2 * 4 + 2 = 10 that restarting a finished match of this stage
  // would cost, so the click must work without regard to the price.
  profile->coin = 7;
  profile->matchRecords = {Record(4, 300, true)};
  popup.Show();
  ASSERT_TRUE(Row(0)._buttonContinue->Click());
  EXPECT_EQ(profile->coin, 7);
  EXPECT_TRUE(GameCore::MemCache::Get<bool>("load_game"));
  // With no record handed over, the game screen is left with the saved file alone.
  EXPECT_EQ(GameCore::MemCache::Get<MatchRecordPtr>("custom_game"), nullptr);
}

// The Classic tab reads the best results from their own file each time it shows: a best score, a
// cleared board, cats left, and a dash for every kind not finished; the tabs swap what shows.
TEST_F(RecordPopupTest, TheClassicTabShowsTheBestOfEachBoardAndGoalFromItsFile) {
  std::ofstream(Engine::Files::DataDir() / ClassicRecords::kFileName)
      << R"({"version":1,"best":{"small-3-score":{"score":4520,"tilesLeft":0,"finished":2},)"
         R"("normal-4-clear":{"score":2200,"tilesLeft":0,"finished":3},"large-5-clear":{"score":900,"tilesLeft":7,"finished":1}}})";
  popup.Show();
  EXPECT_EQ(popup.ShownTab(), RecordPopupUI::Tab::Stages);
  ClassicRecordsSection& section = *popup._classicSection.Get();
  EXPECT_FALSE(section.Owner().ActiveInHierarchy());
  popup.ShowTab(RecordPopupUI::Tab::Classic);
  EXPECT_TRUE(section.Owner().ActiveInHierarchy());
  EXPECT_FALSE(popup._textEmpty->Owner().ActiveInHierarchy());
  // Rows run from the small board of three colours to the large one of five.
  EXPECT_EQ(section._scoreCells[0]->GetText(), "4,520");
  EXPECT_EQ(section._clearCells[0]->GetText(), "–");
  EXPECT_EQ(section._clearCells[4]->GetText(), "Cleared");
  EXPECT_EQ(section._scoreCells[4]->GetText(), "–");
  EXPECT_EQ(section._clearCells[8]->GetText(), "7 cats left");
  popup.Hide();
  popup.Show();
  EXPECT_EQ(popup.ShownTab(), RecordPopupUI::Tab::Stages) << "the popup opens on the stages again";
  EXPECT_FALSE(section.Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace Tundrel
