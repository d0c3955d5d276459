/*
 * Tests small components that several screens can use: coin and powerup stock displays, and the
 * press feedback and click signal of buttons. The displays read the profile when they are added
 * and again when their signal is fired, so the tests change the profile first and then fire.
 * Objects are built on a bare canvas instead of a full game screen.
 */
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "widgets/bankroll_ui.h"
#include "widgets/button_bubble_animation.h"
#include "widgets/button_pressed_event_emitter.h"
#include "widgets/powerup_widget_ui.h"
#include "game_screen/hud_fixture.h"

namespace Tundrel::Testing {
namespace {

class SharedComponents : public HudTest {
 protected:
  SharedComponents() : canvas(kit.Canvas(CurrentScene(), "Canvas", 0)) {}

  Engine::Text& AddText(const char* name) { return kit.Label(canvas, name, "", 40, {}); }

 public:
  // Public because the tests are classes derived from this one and name
  // &SharedComponents::OnButton; for a protected member, C++ would refuse a pointer formed through
  // the base class name.
  void OnButton(const ButtonPressedSignal& signal) { pressed.push_back(signal.buttonName); }

 protected:
  Engine::GameObject& canvas;
  std::vector<std::string> pressed;
};

TEST_F(SharedComponents, CoinDisplaysShowTheProfileAndChangeOnlyWithTheSignal) {
  profile->coin = 12;
  Engine::Text& a = AddText("a");
  Engine::Text& b = AddText("b");
  canvas.AddComponent<BankrollUI>(
      std::vector{Engine::GameObject::HandleOf(a), Engine::GameObject::HandleOf(b)});
  EXPECT_EQ(a.GetText(), "12");
  // Writing the field sends no signal. Three frames with the old text still showing prove that the
  // display does not poll the profile.
  profile->coin = 40;
  Frames(3);
  EXPECT_EQ(a.GetText(), "12");
  GameCore::SignalHub::Fire(BankrollUpdatedSignal());
  Frames(1);
  EXPECT_EQ(a.GetText(), "40");
  EXPECT_EQ(b.GetText(), "40");
}

TEST_F(SharedComponents, WithoutAProfileTheDisplaysShowZero) {
  // The profile is removed before the components are added, so their very first read has to cope
  // with a null one.
  GameCore::Locator<UserData>::Set(nullptr);
  Engine::Text& coins = AddText("coins");
  Engine::Text& stock = AddText("stock");
  canvas.AddComponent<BankrollUI>(std::vector{Engine::GameObject::HandleOf(coins)});
  canvas.AddComponent<PowerupWidgetUI>(PowerupType::Bomb,
                                       std::vector{Engine::GameObject::HandleOf(stock)});
  EXPECT_EQ(coins.GetText(), "0");
  EXPECT_EQ(stock.GetText(), "0");
}

TEST_F(SharedComponents, APowerupDisplayRefreshesOnAnyItemSignalWithItsOwnStock) {
  profile->powerupQuantities[PowerupType::Rocket] = 2;
  Engine::Text& stock = AddText("stock");
  canvas.AddComponent<PowerupWidgetUI>(PowerupType::Rocket,
                                       std::vector{Engine::GameObject::HandleOf(stock)});
  EXPECT_EQ(stock.GetText(), "2");
  profile->powerupQuantities[PowerupType::Rocket] = 7;
  // The signal names ChangeColor although the display belongs to Rocket: any item signal triggers
  // a refresh, and the display then reads its own type's stock, going from 2 to 7.
  GameCore::SignalHub::Fire(ItemUpdatedSignal(PowerupType::ChangeColor));
  Frames(1);
  EXPECT_EQ(stock.GetText(), "7");
}

TEST_F(SharedComponents, AButtonShrinksToNineTenthsWhilePressedAndClicksWithItsName) {
  // Inside a test, this points to the generated test class, so the cast gives the binding the
  // class that declares OnButton.
  GameCore::SignalHub::Bind(
      GameCore::Bind(static_cast<SharedComponents*>(this), &SharedComponents::OnButton));
  Engine::Button& button = kit.TextButton(canvas, "buttonPlay", "green", "Play", {}, nullptr);
  Engine::GameObject& object = button.Owner();
  button.OnPointerDown({});
  // Halfway through, the scale must lie strictly between 1 and 0.9, which shows that the button
  // eases down and does not jump.
  Seconds(ButtonBubbleAnimation::kDuration / 2);
  EXPECT_GT(object.LocalScale().x, 0.9f);
  EXPECT_LT(object.LocalScale().x, 1.0f);
  Seconds(ButtonBubbleAnimation::kDuration / 2);
  EXPECT_NEAR(object.LocalScale().x, 0.9f, 1e-4f);
  EXPECT_NEAR(object.LocalScale().y, 0.9f, 1e-4f);
  button.OnPointerUp({});
  Seconds(ButtonBubbleAnimation::kDuration);
  EXPECT_NEAR(object.LocalScale().x, 1.0f, 1e-4f);
  // The pointer calls above served only the animation; the single expected entry in pressed comes
  // from this direct click.
  button.Click();
  Frames(1);
  EXPECT_EQ(pressed, std::vector<std::string>{"buttonPlay"});
  // Binds the same object and method again to name the entry to remove, so that the hub keeps no
  // pointer to the fixture once the test ends.
  GameCore::SignalHub::Unbind(
      GameCore::Bind(static_cast<SharedComponents*>(this), &SharedComponents::OnButton));
}

TEST_F(SharedComponents, PressFeedbackNeedsAButton) {
  // A group carries no Button, and both components refuse such an owner with a logic_error when
  // they are added.
  Engine::GameObject& bare = kit.Group(canvas, "bare", {});
  EXPECT_THROW(bare.AddComponent<ButtonBubbleAnimation>(), std::logic_error);
  EXPECT_THROW(bare.AddComponent<ButtonPressedEventEmitter>("bare"), std::logic_error);
}

}  // namespace
}  // namespace Tundrel::Testing
