/*
 * Builds the main menu once, when the component awakes: a row of cats, a title card with the best
 * score, and one button. Whether a save file exists decides the button's caption. Pressing the
 * button leaves a note in the memory cache for the game screen and then loads its scene.
 */
#include "app/main_menu_screen.h"

#include <filesystem>
#include <system_error>

#include "game_screen/ui_kit.h"
#include "audio/audio_system_interface.h"
#include "core/locator.h"
#include "core/mem_cache.h"
#include "engine/base/files.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "presentation/tile_renderer_config.h"
#include "profile/user_data.h"

namespace Tundrel {

namespace {

// Must stay equal to the file name the game screen loads and saves under, or the caption would
// promise the wrong thing.
constexpr const char* kSaveFileName = "SaveGame.data";

// With the error code overload a failed lookup does not throw; it reads as no saved match.
bool SavedMatchWaits() {
  std::error_code error;
  return std::filesystem::exists(Engine::Files::DataDir() / kSaveFileName, error);
}

}  // namespace

MainMenuScreen::MainMenuScreen(Engine::SceneManager& scenes, const UiKit& kit, const TileRendererConfig& pictures)
    : _scenes(scenes), _kit(kit), _pictures(pictures) {}

void MainMenuScreen::Awake() {
  if (const auto& audio = GameCore::Locator<IAudioSystem>::Instance()) audio->SetMusicVolume(1.0f);

  Engine::GameObject& canvas = _kit.Canvas(Owner().OwnerScene(), "MenuCanvas");
  const Engine::Vector2 centre{0.5f, 0.5f};

  // Five cats, one of each colour, in a gentle arc above the title.
  for (int colour = 0; colour < 5; ++colour) {
    // Runs from -2 to 2 around the middle cat. Colour 0 lands at x -380, y 520, turned by 12
    // degrees; colour 2 at x 0, y 620, upright; colour 4 mirrors colour 0.
    const float offset = static_cast<float>(colour) - 2.0f;
    Engine::GameObject& cat = _kit.Group(canvas, "menuCat" + std::to_string(colour),
                                         {centre, centre, {offset * 190.0f, 620.0f - offset * offset * 25.0f}, {170, 170}});
    auto& image = cat.AddComponent<Engine::Image>(_pictures.Picture(colour, colour));
    image.SetCatchesTouches(false);
    cat.SetLocalRotation(-offset * 6.0f);
  }

  Engine::Image& card = _kit.Picture(canvas, "panelTitle", "panel_popup", {centre, centre, {0, 120}, {900, 560}});
  Engine::GameObject& box = card.Owner();
  Engine::Text& title = _kit.Label(box, "textTitle", "Tundrel", 170, {{0.5f, 1}, {0.5f, 1}, {0, -50}, {860, 220}},
                                   Engine::Color::Hex(0xff7a3d));
  title.SetOutline(Engine::Color::Hex(0x3b2a3f, 0.45f), 6.0f);
  _kit.Label(box, "textSubtitle", "Pop the cats!", 60, {centre, centre, {0, -40}, {860, 90}});
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // Without a published profile the menu still opens and shows a best score of 0.
  _kit.Label(box, "textBest", "Best " + Engine::FormatN0(profile ? profile->highscore : 0), 52,
             {{0.5f, 0}, {0.5f, 0}, {0, 50}, {860, 80}}, Engine::Color::Hex(0x7a5c85));

  // The file is looked for twice: here for the caption, and again at the press, so the cached
  // value reflects that moment.
  _kit.TextButton(canvas, "buttonPlay", "green", SavedMatchWaits() ? "Continue" : "Play",
                  {centre, centre, {0, -330}, {560, 180}}, [this] {
                    // The game screen continues the saved match when there is one.
                    GameCore::MemCache::Set("load_game", std::any(SavedMatchWaits()), GameCore::MemCache::kInfinity);
                    _scenes.LoadScene("MainGame");
                  });
}

}  // namespace Tundrel
