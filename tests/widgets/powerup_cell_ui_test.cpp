/*
 * Checks the powerup buttons of the game HUD: what a cell shows for a given stock, how arming one
 * changes its canvas layer, and which cell the HUD returns for a powerup type. The tests call the
 * cell directly and then read the named child objects, whose names start with the button's own
 * name.
 */
#include "widgets/powerup_cell_ui.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_screen/hud_fixture.h"

namespace Tundrel::Testing {
namespace {

using PowerupCell = GameHudTest;

// One row of the table: the first two fields are the input, the rest say whether the button can be
// pressed and which child objects are active.
struct StockCase {
  bool unlocked;
  int quantity;
  bool pressable, icon, lock, add, count;
};

TEST_F(PowerupCell, StockDecidesWhatTheButtonShows) {
  const StockCase cases[] = {
      // Locked: only the lock, whatever the stock.
      {false, 5, false, false, true, false, false},
      {false, 0, false, false, true, false, false},
      // Unlocked and empty: the add-more mark instead of a count.
      {true, 0, true, true, false, true, false},
      {true, 3, true, true, false, false, true},
  };
  PowerupCellUI& cell = *ui->powerupBomb.Get();
  for (const StockCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "unlocked " << c.unlocked << " quantity " << c.quantity);
    // One cell runs through all the rows in turn, so each call must also undo the last one: going
    // from quantity 0 to 3 has to hide the add mark as well as show the count.
    cell.SetQuantity(c.unlocked, c.quantity);
    EXPECT_EQ(Find<Engine::Button>("powerupBomb").Interactable(), c.pressable);
    EXPECT_EQ(Object("powerupBombIcon").ActiveSelf(), c.icon);
    EXPECT_EQ(Object("powerupBombLock").ActiveSelf(), c.lock);
    EXPECT_EQ(Object("powerupBombAdd").ActiveSelf(), c.add);
    EXPECT_EQ(Object("powerupBombCount").ActiveSelf(), c.count);
    // The text is written even while the count object is hidden, so a locked cell with a stock of
    // 5 still holds "5".
    EXPECT_EQ(Find<Engine::Text>("powerupBombCount").GetText(), std::to_string(c.quantity));
  }
}

TEST_F(PowerupCell, AnArmedButtonDrawsAboveTheCoverAndDropsBackWhenDisarmed) {
  PowerupCellUI& cell = *ui->powerupRocket.Get();
  Engine::Canvas& layer = Find<Engine::Canvas>("powerupRocket");
  cell.SetSelected(true);
  EXPECT_TRUE(layer.OverrideSorting());
  EXPECT_EQ(layer.SortingOrder(), 1);
  EXPECT_TRUE(Object("powerupRocketGlow").ActiveSelf());
  cell.SetSelected(false);
  EXPECT_FALSE(layer.OverrideSorting());
  EXPECT_EQ(layer.SortingOrder(), 0);
  EXPECT_FALSE(Object("powerupRocketGlow").ActiveSelf());
  // Setting the order alone must not switch overriding on; only SetSelected(true) does that here.
  cell.SetSortingOrder(4);
  EXPECT_EQ(layer.SortingOrder(), 4);
  EXPECT_FALSE(layer.OverrideSorting());
}

TEST_F(PowerupCell, EachTypeFindsItsOwnButton) {
  EXPECT_EQ(ui->GetPowerupCellUI(PowerupType::ChangeColor), ui->powerupChangeColor.Get());
  EXPECT_EQ(ui->GetPowerupCellUI(PowerupType::Shuffle), ui->powerupShuffle.Get());
  EXPECT_EQ(ui->GetPowerupCellUI(PowerupType::Rocket), ui->powerupRocket.Get());
  EXPECT_EQ(ui->GetPowerupCellUI(PowerupType::Bomb), ui->powerupBomb.Get());
  // None has no button, so a caller holding an arbitrary type must expect a null pointer.
  EXPECT_EQ(ui->GetPowerupCellUI(PowerupType::None), nullptr);
  EXPECT_EQ(ui->powerupShuffle->GetButton()->Owner().Name(), "powerupShuffle");
}

}  // namespace
}  // namespace Tundrel::Testing
