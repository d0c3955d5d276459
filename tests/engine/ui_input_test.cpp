/*
 * Drives pointer, finger and key input through a queue and checks what comes out, both on
 * interface elements and in the input state itself. The fixture's tests mostly inject taps and
 * moves, then step the frame loop, whose input phase takes events off the queue and routes them to
 * the element under the pointer, where listeners count what they hear. The queue gives out at most
 * one press or release a frame, so a tap needs two frames to become a click. The plain tests at
 * the end fill an Input of their own and call NewFrame themselves.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/ui_events.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine_fixture.h"

namespace Engine::Testing {
namespace {

constexpr Vector2 kOnButton{540, 960};  // the screen centre; the button covers 440..640 × 910..1010
constexpr Vector2 kOffButton{100, 100};

// A canvas with one 200 × 100 button in the middle of a 1080 × 1920 screen, and the input step of
// the application (input, then interface routing) on the frame loop.
class UiInput : public EngineTest {
 protected:
  UiInput() : ui(*scenes, input) {
    canvasObject = &CurrentScene().CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    buttonObject = &canvasObject->AddChild("button");
    buttonObject->Rect()->SetSizeDelta({200, 100});
    image = &buttonObject->AddComponent<Image>();
    button = &buttonObject->AddComponent<Button>();
    button->OnClick().Add([this] { ++clicks; });
    button->OnPointerDownListeners().Add([this] { ++downs; });
    button->OnPointerUpListeners().Add([this] { ++ups; });
    // NewFrame has to come before Step: it takes this frame's events off the queue, and Step
    // routes them, so a press is heard in the frame that takes it.
    loop.Add(FramePhase::Input, [this] {
      input.NewFrame();
      ui.Step();
    });
  }

  // Declared ahead of ui, which is constructed with it: members are built in this order and
  // destroyed in reverse, so the input outlives its user.
  Input input;
  UiEvents ui;
  GameObject* canvasObject = nullptr;
  GameObject* buttonObject = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0, downs = 0, ups = 0;
};

TEST_F(UiInput, DownAndUpOnTheSameButtonClickOnTheSecondFrame) {
  input.InjectTap(kOnButton);
  Frames(1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(button->IsPressed());
  Frames(1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(clicks, 1);

  // Released somewhere else: up, but no click. Pressed elsewhere and released on it: nothing.
  input.InjectDown(kOnButton);
  input.InjectMove(kOffButton);
  input.InjectUp(kOffButton);
  input.InjectDown(kOffButton);
  input.InjectUp(kOnButton);
  // Two presses and two releases at one a frame need four frames, so six are enough to empty the
  // queue.
  Frames(6);
  // The counts go on from the tap above. The press on the button raises downs to 2 and its release
  // elsewhere raises ups to 2; the pair that began off the button adds to neither.
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, NonInteractableButtonsDoNotClickAndOnlyTheirOwnRefusalIsHeard) {
  CanvasGroup& group = canvasObject->AddComponent<CanvasGroup>();
  int refused = 0;
  button->OnRefusedClick().Add([&refused] { ++refused; });
  // The button's own state is its refusal to report; a group that refuses presses silences it.
  const std::pair<std::function<void(bool)>, int> blockers[] = {
      {[this](bool off) { button->SetInteractable(!off); }, 1},
      {[&group](bool off) { group.SetInteractable(!off); }, 0},
  };
  for (const auto& [block, heard] : blockers) {
    // The count is read after both the tap and the direct Click(), so with the button's own state
    // off the two together must report exactly one refusal, and with the group off none.
    refused = 0;
    block(true);
    input.InjectTap(kOnButton);
    Frames(2);
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(refused, heard);
    // Lifts this blocker before the next one is tried, so each is tested alone and the tap after
    // the loop meets neither.
    block(false);
  }
  refused = 0;
  input.InjectTap(kOnButton);
  Frames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(refused, 0);
  clicks = 0;
  EXPECT_TRUE(button->Click());
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, ADisabledButtonShowsItsOwnFaceAndAFadedLabelAndNoPressedLook) {
  const auto picture = [](const char* name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
  };
  const SpritePtr normal = picture("normal");
  image->SetSprite(normal);
  Text& label = buttonObject->AddChild("label").AddComponent<Text>("GO", 40.0f);
  button->SetPressedSprite(picture("pressed"));
  button->SetDisabledLook(picture("disabled"), GameObject::HandleOf<Graphic>(label));
  // Giving the button its pressed and disabled looks leaves the picture as it was while it is
  // enabled and not held.
  EXPECT_EQ(image->GetSprite(), normal);
  button->SetInteractable(false);
  EXPECT_EQ(image->GetSprite()->name, "disabled");
  EXPECT_FLOAT_EQ(label.Opacity(), Button::kDisabledLabelOpacity);
  input.InjectDown(kOnButton);
  Frames(1);
  EXPECT_EQ(image->GetSprite()->name, "disabled") << "a press changes nothing while disabled";
  // The press was taken while the button was disabled and is still remembered, so enabling it goes
  // straight to the pressed picture.
  button->SetInteractable(true);
  EXPECT_EQ(image->GetSprite()->name, "pressed") << "still held";
  EXPECT_FLOAT_EQ(label.Opacity(), 1.0f);
  input.InjectUp(kOnButton);
  Frames(1);
  EXPECT_EQ(image->GetSprite(), normal);
  // The release clicks although the press began on a disabled button, as the button is
  // interactable again by then.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, OverInterfaceOnlyOnActiveTouchTargetsInBlockingGroups) {
  struct Case {
    const char* name;
    std::function<void()> change;
    bool over;
  };
  // The lambdas capture this and read the members when they are called, so each change acts on the
  // objects the loop has just rebuilt. In the last case the button moves 300 px right and covers x
  // 740 to 940, which leaves the tested point at 540 outside.
  const Case cases[] = {
      {"a visible button", [] {}, true},
      {"an inactive button", [this] { buttonObject->SetActive(false); }, false},
      {"a disabled picture", [this] { image->SetEnabled(false); }, false},
      {"a picture that lets touches through", [this] { image->SetCatchesTouches(false); }, false},
      {"a group that does not block", [this] { canvasObject->AddComponent<CanvasGroup>().SetBlocksTouches(false); }, false},
      {"a non-interactable button still blocks", [this] { button->SetInteractable(false); }, true},
      {"a transparent cover still blocks", [this] { image->SetOpacity(0); }, true},
      {"a button moved away", [this] { buttonObject->Rect()->SetAnchoredPosition({300, 0}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh scene with the one button.
    canvasObject->Destroy();
    // No frame runs in this test, so the end of the frame is called by hand to free the destroyed
    // canvas. The member pointers into it must not be used until they are set again below.
    scenes->EndOfFrame();
    canvasObject = &CurrentScene().CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    buttonObject = &canvasObject->AddChild("button");
    buttonObject->Rect()->SetSizeDelta({200, 100});
    image = &buttonObject->AddComponent<Image>();
    // This new button has none of the listeners added in the constructor, so the click counters
    // tell nothing here.
    button = &buttonObject->AddComponent<Button>();
    GameObject& label = canvasObject->AddChild("label");
    label.Rect()->SetAnchoredPosition({0, -540});  // screen y 1500
    label.AddComponent<Text>("Score");
    c.change();
    EXPECT_EQ(ui.IsPointerOverUi(kOnButton), c.over);
    EXPECT_FALSE(ui.IsPointerOverUi(kOffButton));
    // Texts do not catch touches unless asked to.
    EXPECT_FALSE(ui.IsPointerOverUi({540, 1500}));
  }
}

TEST_F(UiInput, TheTopmostElementTakesThePress) {
  // The popup is a later sibling of the button and covers 340..740 × 760..1160, so it lies over
  // the whole button and is hit first.
  GameObject& popup = canvasObject->AddChild("popup");
  popup.Rect()->SetSizeDelta({400, 400});
  popup.AddComponent<Image>();
  Button& popupButton = popup.AddComponent<Button>();
  int popupClicks = 0;
  popupButton.OnClick().Add([&] { ++popupClicks; });
  input.InjectTap(kOnButton);
  Frames(2);
  EXPECT_EQ(popupClicks, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ui.HitTest(kOnButton), &popup);

  // Raising the first button's own canvas puts it back on top.
  Canvas& raised = buttonObject->AddComponent<Canvas>();
  // Sorting on a canvas of its own at order 1 outranks the sibling order that put the popup in
  // front.
  raised.SetOverrideSorting(true);
  raised.SetSortingOrder(1);
  input.InjectTap(kOnButton);
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, SliderFollowsPressAndDrag) {
  GameObject& sliderObject = canvasObject->AddChild("slider");
  sliderObject.Rect()->SetSizeDelta({1000, 50});
  sliderObject.Rect()->SetAnchoredPosition({0, -500});  // screen y 1460, x 40..1040
  sliderObject.AddComponent<Image>();
  GameObject& fill = sliderObject.AddChild("fill");
  Slider& slider = sliderObject.AddComponent<Slider>();
  // Range and fill are set before the listener is added, so the values collected come from the
  // pointer alone.
  slider.SetRange(0, 10);
  slider.SetFillRect(*fill.Rect());
  std::vector<float> values;
  slider.OnValueChanged().Add([&](float v) { values.push_back(v); });
  input.InjectDown({290, 1460});
  input.InjectMove({1040, 1460});
  input.InjectMove({2000, 1460});
  input.InjectUp({2000, 1460});
  Frames(3);
  // The press at x 290 gives (290 - 40) / 1000 of the range 0..10, which is 2.5. The right end at
  // 1040 gives 10, and going on to 2000 stays at 10 without a third report.
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[0], 2.5f, 1e-4f);
  EXPECT_EQ(values[1], 10.0f);
  EXPECT_FLOAT_EQ(fill.Rect()->AnchorMax().x, 1.0f);
  EXPECT_THROW(slider.SetRange(2, 1), std::invalid_argument);
}

// SDL gives finger positions as fractions of the window, not pixels. On the 1000 × 2000 screen
// below, (0.2, 0.1) becomes (200, 200).
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

TEST(InputTouches, FollowsTheFirstFingerOnlyOnePressOrReleasePerFrame) {
  Input input;
  input.SetScreenSize(1000, 2000);
  input.Queue(Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));
  input.Queue(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger: ignored
  input.Queue(Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  input.Queue(Finger(SDL_FINGERMOTION, 7, 0.2f, 0.1f));
  input.Queue(Finger(SDL_FINGERUP, 7, 0.2f, 0.1f));
  SDL_Event fromTouch{};
  fromTouch.type = SDL_MOUSEBUTTONDOWN;
  fromTouch.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of the touch: ignored
  fromTouch.button.button = SDL_BUTTON_LEFT;
  input.Queue(fromTouch);

  std::vector<TouchPhase> phases;
  for (int frame = 0; frame < 4; ++frame) {
    input.NewFrame();
    // GetTouch throws when there is no touch, so the count is checked first and frames without one
    // add no phase.
    if (input.TouchCount() > 0) phases.push_back(input.GetTouch(0).phase);
  }
  // The press alone in the first frame; the move and the release in the second (a release wins
  // over a move in its frame); then nothing.
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
  // The pointer keeps the place of the release after the touch itself is gone.
  ExpectNear(input.Pointer().position, {200, 200});
  EXPECT_EQ(input.TouchCount(), 0);
  EXPECT_FALSE(input.MouseButtonDown());
  EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

SDL_Event KeyDown(SDL_Keycode key, bool repeat = false, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

TEST(InputKeys, OneKeyPressAFrameAndOnlyArrowsRepeat) {
  Input input;
  input.Queue(KeyDown(SDLK_RIGHT));
  input.Queue(KeyDown(SDLK_RIGHT, true));
  input.Queue(KeyDown(SDLK_RETURN, true));  // a held Enter: ignored
  input.Queue(KeyDown(SDLK_TAB, false, KMOD_LSHIFT));
  SDL_Event release{};
  release.type = SDL_KEYUP;
  release.key.keysym.sym = SDLK_TAB;
  input.Queue(release);
  EXPECT_TRUE(input.HasPending());

  std::vector<KeyPress> seen;
  // Three presses come out one a frame: the arrow, its repeat, then Tab with shift. The held Enter
  // and the key release add nothing, so the fourth frame is empty.
  for (int frame = 0; frame < 4; ++frame) {
    input.NewFrame();
    EXPECT_LE(input.Keys().size(), 1u);
    seen.insert(seen.end(), input.Keys().begin(), input.Keys().end());
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].key, SDLK_RIGHT);
  EXPECT_FALSE(seen[0].repeat);
  EXPECT_TRUE(seen[1].repeat);
  EXPECT_EQ(seen[2].key, SDLK_TAB);
  EXPECT_TRUE(seen[2].shift);
  EXPECT_FALSE(input.HasPending());
}

TEST(InputKeys, KeyboardTapsAreTouchesThatTheHandDidNotMake) {
  Input input;
  input.InjectKeyTap({10, 20});
  input.InjectTap({30, 40});
  std::vector<std::pair<bool, bool>> downs;  // (down, by the hand) per frame
  for (int frame = 0; frame < 4; ++frame) {
    input.NewFrame();
    downs.emplace_back(input.Pointer().down, input.HandPressed());
  }
  // Each tap takes a frame for its press and one for its release. Both presses put the pointer
  // down, but HandPressed is true just for the one from InjectTap, and false again on its release.
  EXPECT_EQ(downs, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}, {true, true}, {false, false}}));
}

}  // namespace
}  // namespace Engine::Testing
