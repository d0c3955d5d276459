/*
 * Carries out the button presses of the settings popup and keeps its pictures in step with the
 * player profile. The switches share one path: change the profile, tell the audio system where it
 * matters, save, then redraw from the profile. Sharing runs as a routine that makes sure a copy of
 * the picture exists before it calls the share service. A change of language loads the scene
 * again, so the wish to reopen travels through MemCache to the popup built next. Services are
 * looked up at each use and may be null.
 */
#include "menus/setting_popup_ui.h"

#include "audio/audio_system_interface.h"
#include "core/locator.h"
#include "core/mem_cache.h"
#include "core/runner.h"
#include "engine/base/files.h"
#include "engine/base/regular_files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/translation.h"
#include "engine/base/translation.h"
#include "engine/platform/share_service.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "profile/user_data.h"

namespace Tundrel {

namespace {

// A handle whose image is gone gives null, and the call then does nothing.
void ShowSprite(const Engine::Handle<Engine::Image>& image, const Engine::SpritePtr& sprite) {
  if (Engine::Image* target = image.Get()) target->SetSprite(sprite);
}

}  // namespace

SettingPopupUI::SettingPopupUI(Looks looks, std::filesystem::path sharePictureSource,
                               std::function<void()> onQuit)
    : _looks(std::move(looks)),
      _sharePictureSource(std::move(sharePictureSource)),
      _onQuit(std::move(onQuit)) {}

// IEShare reads members of this object after its wait, so it must not resume once the object is
// gone.
SettingPopupUI::~SettingPopupUI() { GameCore::Runner::StopRoutine(_shareRoutine); }

void SettingPopupUI::OnEnable() {
  UpdateMusicState();
  UpdateTapState();
}

// Redraws both switches whichever was pressed; without a profile the pictures stay as they are.
void SettingPopupUI::UpdateMusicState() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) return;
  ShowSprite(_looks.btnMusic, profile->enableMusic ? _looks.sprMusicOn : _looks.sprMusicOff);
  ShowSprite(_looks.btnSound, profile->enableSound ? _looks.sprSoundOn : _looks.sprSoundOff);
}

void SettingPopupUI::UpdateTapState() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) return;
  ShowSprite(_looks.imgTap, profile->isSingleTap ? _looks.sprSingleTap : _looks.sprTwoTap);
  if (Engine::Text* caption = _looks.textTap.Get()) caption->SetText(Engine::Tr(profile->isSingleTap ? kSingleTapName : kDoubleTapName));
}

void SettingPopupUI::OnMusicPressed() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) return;
  // The profile is the source for both the audio call and the redraw, so it changes first; with no
  // audio system the choice is still saved.
  profile->enableMusic = !profile->enableMusic;
  if (const auto& audio = GameCore::Locator<IAudioSystem>::Instance())
    audio->SetEnableMusic(profile->enableMusic);
  profile->Save();
  UpdateMusicState();
}

void SettingPopupUI::OnSoundPressed() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) return;
  profile->enableSound = !profile->enableSound;
  if (const auto& audio = GameCore::Locator<IAudioSystem>::Instance())
    audio->SetEnableSound(profile->enableSound);
  profile->Save();
  UpdateMusicState();
}

void SettingPopupUI::OnTapPressed() {
  const auto& profile = GameCore::Locator<UserData>::Instance();
  if (!profile) return;
  profile->isSingleTap = !profile->isSingleTap;
  profile->Save();
  UpdateTapState();
}

void SettingPopupUI::OnSharePressed() {
  // IEShare waits a frame before it opens anything, so a second press within that frame replaces
  // the first instead of sharing twice.
  if (_shareRoutine) GameCore::Runner::StopRoutine(_shareRoutine);
  _shareRoutine = GameCore::Runner::StartRoutine(IEShare(), Life());
}

// The numbered places let a translation put the three values in its own order; a high score of
// 1200 fills {2} as 1200.
std::string SettingPopupUI::ShareMessage(const std::string& gameName, const std::string& storeLink,
                                         int highscore) {
  return Engine::FormatText(Engine::Tr("Join with me and play {0} at here {1}. My high score is {2} scores"),
                            {gameName, storeLink, std::to_string(highscore)});
}

Engine::Routine SettingPopupUI::IEShare() {
  co_await Engine::NextFrame();
  const auto& service = GameCore::Locator<Engine::IShareService>::Instance();
  if (!service) {
    Engine::Log::Warning("Sharing is not available: no share service is set");
    co_return;
  }
  const auto& profile = GameCore::Locator<UserData>::Instance();
  const std::string message =
      ShareMessage(service->GameName(), service->StoreLink(), profile ? profile->highscore : 0);
#ifdef __EMSCRIPTEN__
  // The page leaves the picture out of its first download; the page fetches it by name when it
  // shares (web/pre.js).
  if (Engine::KindOf(_sharePictureSource) == Engine::FileKind::Missing) {
    service->ShareNative(_sharePictureSource.string(), message, "", "");
    co_return;
  }
#endif
  // A regular file already at this path is shared as it is, without comparing it with the source.
  const std::filesystem::path picture = Engine::Files::DataDir() / kSharePicture;
  // Only the game's own copy is shared: a link put in its place is replaced, never followed.
  if (const Engine::FileKind kind = Engine::KindOf(picture); kind != Engine::FileKind::Regular) {
    if (kind != Engine::FileKind::Missing) Engine::Files::RemoveNow(picture);
    // The picture ships inside the read-only assets; it is copied out once for the share sheet.
    const std::optional<std::string> bytes = Engine::Files::ReadAll(_sharePictureSource);
    if (!bytes) {
      Engine::Log::Error("The share picture " + _sharePictureSource.string() + " cannot be read");
    } else {
      Engine::Files::WriteAtomic(picture, *bytes);
    }
    // One test covers a failed read and a failed write alike: with no regular file in place,
    // nothing is shared.
    if (Engine::KindOf(picture) != Engine::FileKind::Regular) co_return;
  }
  service->ShareNative(picture.string(), message, "", "");
}

void SettingPopupUI::OnSupportPressed() {
  if (const auto& service = GameCore::Locator<Engine::IShareService>::Instance()) {
    service->OpenSupportMail("", "", "", "");
  }
}

void SettingPopupUI::OnRateUsPressed() {
  if (const auto& service = GameCore::Locator<Engine::IShareService>::Instance())
    service->OpenRatingPage();
}

void SettingPopupUI::OnClosePressed() { Hide(); }

void SettingPopupUI::OnMainMenuPressed() { Owner().OwnerScene().Manager().LoadScene("MainMenu"); }

void SettingPopupUI::OnLanguagePressed() {
  const std::vector<Engine::Language>& languages = Engine::Translation::Languages();
  const std::string& current = Engine::Translation::Current().code;
  // Stays 0 when the current code is not in the list, so the first language is chosen. Otherwise
  // the modulo wraps round: with three languages, index 2 gives (2 + 1) % 3 = 0.
  std::size_t next = 0;
  for (std::size_t i = 0; i < languages.size(); ++i) {
    if (languages[i].code == current) next = (i + 1) % languages.size();
  }
  const std::string code = languages[next].code;
  Engine::Translation::Select(code, Engine::Files::AssetsDir() / kLocaleFolder);
  Engine::Settings& stored = Engine::Settings::Stored();
  // Stores what Select left in effect, which need not be the code asked for.
  stored.SetString(kLanguageKey, Engine::Translation::Current().code);
  stored.Save();
  // Every text of the screen is written as it is built: the screen is built again. The game
  // screen continues the match saved after the last turn.
  Engine::SceneManager& scenes = Owner().OwnerScene().Manager();
  // Set before the load, because the builder of the new popup reads it through TakeReopenRequest.
  GameCore::MemCache::Set(kReopenKey, std::any(true), GameCore::MemCache::kInfinity);
  if (scenes.CurrentName() == "MainGame") GameCore::MemCache::Set("load_game", std::any(true), GameCore::MemCache::kInfinity);
  scenes.LoadScene(scenes.CurrentName());
}

bool SettingPopupUI::TakeReopenRequest() {
  return GameCore::MemCache::Get<bool>(kReopenKey, true);
}

// Static and given a handle, so the wait holds no pointer to a popup that may be gone by the next
// frame.
Engine::Routine SettingPopupUI::IEReopen(Engine::Handle<SettingPopupUI> popup) {
  co_await Engine::NextFrame();
  if (SettingPopupUI* settings = popup.Get()) settings->Show();
}

void SettingPopupUI::OnQuitPressed() {
  // Calling an empty std::function throws, hence the test.
  if (_onQuit) _onQuit();
}

}  // namespace Tundrel
