/*
 * Presses the settings popup's buttons by name and checks what reaches the other side: the audio
 * switches and the stored profile, the share sheet, the support mail and rating page, the quit
 * callback and the main menu scene. Fakes for audio and sharing are put in the locators before the
 * popup is built, and the tests read the fakes' fields afterwards. Switches, mail, rating and quit
 * are checked straight after the press, while sharing and the scene change are given frames to
 * run.
 */
#include "menus/setting_popup_ui.h"

#include <sys/stat.h>

#include <fstream>

#include "audio/audio_system_interface.h"
#include "engine/base/log.h"
#include "engine/base/regular_files.h"
#include "engine/base/settings.h"
#include "engine/platform/share_service.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game_screen/hud_fixture.h"
#include "menus/setting_popup_builder.h"

namespace Tundrel::Testing {
namespace {

// Remembers the switches the settings set.
class FakeAudio : public IAudioSystem {
 public:
  bool EnableSound() const override { return sound; }
  void SetEnableSound(bool enable) override { sound = enable; }
  bool EnableMusic() const override { return music; }
  void SetEnableMusic(bool enable) override { music = enable; }
  // The volume is fixed and the calls below do nothing, since these tests look at the two switches
  // alone.
  float MusicVolume() const override { return 1.0f; }
  void SetMusicVolume(float) override {}
  void Initialize(AudioList) override {}
  void PlayEffect(std::string_view) override {}
  void PlayMusic(std::string_view) override {}
  bool sound = true, music = true;
};

// Counts what the popup asks of the platform.
class FakeShare : public Engine::IShareService {
 public:
  std::string GameName() const override { return "Tundrel"; }
  std::string StoreLink() const override { return "https://example.com/tundrel"; }
  void ShareNative(const std::string& picturePath, const std::string& message,
                   const std::string& title, const std::string& targetApp) override {
    // Only the picture and the message are kept for the tests; the title and the target app must
    // be empty on every call.
    shares.push_back({picturePath, message});
    EXPECT_TRUE(title.empty());
    EXPECT_TRUE(targetApp.empty());
  }
  void OpenSupportMail(const std::string& body, const std::string& subject, const std::string& cc,
                       const std::string& bcc) override {
    // Adds one only when all four parts are empty, so a mail with any of them filled in leaves the
    // count short.
    mails += body.empty() && subject.empty() && cc.empty() && bcc.empty();
  }
  void OpenRatingPage() override { ++ratings; }

  std::vector<std::pair<std::string, std::string>> shares;
  int mails = 0, ratings = 0;
};

// Holds a popup on its own canvas, built over a small source picture in the data folder.
class SettingPopup : public HudTest {
 protected:
  SettingPopup() : canvas(kit.Canvas(CurrentScene(), "Canvas", 20)) {
    GameCore::Locator<IAudioSystem>::Set(audio);
    GameCore::Locator<Engine::IShareService>::Set(share);
    // The tests compare the shared copy with these bytes, so they need not be a real image.
    std::ofstream(source, std::ios::binary) << "PNG bytes";
    // Quitting only raises a counter, so a test can press the button and carry on.
    settings = &BuildSettingPopup(canvas, kit, {source, [this] { ++quits; }, true});
    // An empty scene under this name gives the main menu button somewhere to go.
    scenes->Register("MainMenu", [](Engine::Scene&) {});
  }
  ~SettingPopup() override {
    GameCore::Locator<IAudioSystem>::Set(nullptr);
    GameCore::Locator<Engine::IShareService>::Set(nullptr);
  }

  // A failed ASSERT here leaves this helper only, so the calling test carries on; the named object
  // has to be in the current scene.
  void Press(const char* name) {
    ASSERT_TRUE(CurrentScene().Find(name)->GetComponent<Engine::Button>()->Click());
  }
  // The icon is a child named after its button, as buttonMusicIcon under buttonMusic, and its
  // sprite's name tells the state.
  const std::string& IconOf(const char* button) {
    return CurrentScene()
        .Find(button)
        ->FindChild(std::string(button) + "Icon")
        ->GetComponent<Engine::Image>()
        ->GetSprite()
        ->name;
  }
  // What a fresh start of the game reads back from the stored settings.
  std::shared_ptr<UserData> Restarted() {
    Engine::Settings::ResetStored();
    return UserData::LoadOrCreate();
  }

  // Held by their concrete types so that tests can read the fields, while the locators offer them
  // as interfaces.
  std::shared_ptr<FakeAudio> audio = std::make_shared<FakeAudio>();
  std::shared_ptr<FakeShare> share = std::make_shared<FakeShare>();
  std::filesystem::path source = dataDir / "source.png";
  Engine::GameObject& canvas;
  SettingPopupUI* settings = nullptr;
  int quits = 0;
};

// Each switch is followed to the audio fake or the icon, and then to the stored profile.
TEST_F(SettingPopup, SwitchesTakeEffectAtOnceAndSurviveARestart) {
  settings->Show();
  EXPECT_EQ(IconOf("buttonMusic"), "icon_music_on");
  EXPECT_EQ(IconOf("buttonTap"), "icon_tap_double");
  const auto tapName = [this] { return CurrentScene().Find("buttonTapCaption")->GetComponent<Engine::Text>()->GetText(); };
  EXPECT_EQ(tapName(), "Double tap");
  Press("buttonMusic");
  Press("buttonSound");
  Press("buttonTap");
  EXPECT_FALSE(audio->music);
  EXPECT_FALSE(audio->sound);
  EXPECT_EQ(IconOf("buttonMusic"), "icon_music_off");
  EXPECT_EQ(IconOf("buttonSound"), "icon_sound_off");
  EXPECT_EQ(IconOf("buttonTap"), "icon_tap_single");
  EXPECT_EQ(tapName(), "Single tap");
  // The test never saves the profile itself, so these flags can only have been stored by the
  // presses.
  const std::shared_ptr<UserData> stored = Restarted();
  EXPECT_FALSE(stored->enableMusic);
  EXPECT_FALSE(stored->enableSound);
  EXPECT_TRUE(stored->isSingleTap);
  // Shown again later, the icons follow the profile.
  GameCore::Locator<UserData>::Set(stored);
  // Changed in the profile without a press, so an icon that merely kept its last state would still
  // show "off" below.
  stored->enableMusic = true;
  settings->Hide();
  Seconds(0.52f);
  settings->Show();
  EXPECT_EQ(IconOf("buttonMusic"), "icon_music_on");
}

// Two presses before a frame runs give one sheet, and a press after that sheet has opened gives a
// second.
TEST_F(SettingPopup, ShareCopiesThePictureOnceAndOpensOneSheetPerPress) {
  profile->highscore = 8765;
  settings->Show();
  Press("buttonShare");
  Press("buttonShare");  // restarts the routine before it got anywhere
  Frames(2);
  ASSERT_EQ(share->shares.size(), 1u);
  const std::filesystem::path copied = dataDir / SettingPopupUI::kSharePicture;
  // The sheet gets the path of the copy in the data folder, not that of the source picture.
  EXPECT_EQ(share->shares[0].first, copied.string());
  EXPECT_EQ(share->shares[0].second,
            "Join with me and play Tundrel at here https://example.com/tundrel. My high score is "
            "8765 scores");
  EXPECT_EQ(Engine::Files::ReadAll(copied), "PNG bytes");
  // The copy is reused even once the original is gone.
  std::filesystem::remove(source);
  // With the source gone a new copy could not be made, so a second sheet shows that the existing
  // one was used.
  Press("buttonShare");
  Frames(2);
  EXPECT_EQ(share->shares.size(), 2u);
}

// The shared copy's name taken by something else: a link (to a file that is not the game's) or
// a FIFO. The game's own copy replaces it and is shared; what the link named stays as it was.
TEST_F(SettingPopup, ShareReplacesALinkOrAFifoWhereItsCopyBelongs) {
  const std::filesystem::path copied = dataDir / SettingPopupUI::kSharePicture;
  const std::filesystem::path victim = dataDir / "victim.txt";
  for (const bool link : {true, false}) {
    // Frees the name for this round. The first time there is nothing to remove, which is no error,
    // and a link would be removed without touching its target.
    std::filesystem::remove(copied);
    if (link) {
      // Writing through the link would change this file, so its text is compared again after the
      // sharing.
      Engine::Files::WriteAtomic(victim, "not the game's");
      std::filesystem::create_symlink(victim, copied);
    } else {
      // Opening a FIFO waits for its other end, so code that simply opened the existing name would
      // hang here.
      ASSERT_EQ(::mkfifo(copied.c_str(), 0644), 0);
    }
    share->shares.clear();
    settings->Show();
    Press("buttonShare");
    Frames(2);
    ASSERT_EQ(share->shares.size(), 1u) << (link ? "link" : "FIFO");
    EXPECT_EQ(Engine::KindOf(copied), Engine::FileKind::Regular);
    EXPECT_EQ(Engine::Files::ReadAll(copied), "PNG bytes");
    // In the FIFO round this is still the file written in the link round.
    EXPECT_EQ(Engine::Files::ReadAll(victim), "not the game's");
    settings->Hide();
    Seconds(0.52f);
  }
}

// The source disappears after the popup was built, so the failure comes with the press; the log
// capture has to begin before that.
TEST_F(SettingPopup, AnUnreadablePictureIsReportedAndNothingIsShared) {
  std::filesystem::remove(source);
  Engine::Log::Capture log;
  settings->Show();
  Press("buttonShare");
  Frames(2);
  EXPECT_TRUE(share->shares.empty());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "share picture"));
}

// The main menu comes last because it replaces the scene in which the buttons are looked up.
TEST_F(SettingPopup, SupportRatingMainMenuAndQuitReachTheirTargets) {
  settings->Show();
  Press("buttonSupport");
  Press("buttonRate");
  EXPECT_EQ(share->mails, 1);
  EXPECT_EQ(share->ratings, 1);
  Press("buttonQuit");
  EXPECT_EQ(quits, 1);
  Press("buttonMainMenu");
  Frames(1);
  EXPECT_EQ(scenes->CurrentName(), "MainMenu");
}

// Where the platform has no quit (a page), the popup offers none and its other buttons stay.
TEST_F(SettingPopup, WithoutAQuitThereIsNoQuitButton) {
  // The fixture's popup has buttons of the same names, so the searches start from this second
  // canvas instead of the scene. The null callback is what leaves the quit button out.
  Engine::GameObject& other = kit.Canvas(CurrentScene(), "OtherCanvas", 21);
  BuildSettingPopup(other, kit, {source, nullptr, true}).Show();
  EXPECT_EQ(other.FindInHierarchy("buttonQuit"), nullptr);
  for (const char* name : {"buttonShare", "buttonSupport", "buttonRate", "buttonMainMenu"}) {
    EXPECT_NE(other.FindInHierarchy(name), nullptr) << name;
  }
}

}  // namespace
}  // namespace Tundrel::Testing
