#pragma once

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/translation.h"
#include "engine/render/text_direction.h"
#include "engine/render/text_fit.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace TundrelTesting {

// Measures texts with the real fonts of the current language, as the renderer lays them out: a
// line too wide for its box shrinks down to the floor, then wraps when the box holds two lines;
// a wrapping text shrinks, to the same floor, until its box holds all its lines. Needs TTF_Init.
class TextFitCheck {
 public:
  explicit TextFitCheck(const std::filesystem::path& fontsDir) {
    const Engine::Language& language = Engine::Translation::Current();
    _fonts[0] = TTF_OpenFont((fontsDir / language.fontBold).string().c_str(), 100);
    _fonts[1] = TTF_OpenFont((fontsDir / language.fontMedium).string().c_str(), 100);
    for (TTF_Font* font : _fonts) {
      EXPECT_NE(font, nullptr) << language.code << ": " << TTF_GetError();
      if (font != nullptr && language.rightToLeft) TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
    }
  }
  ~TextFitCheck() {
    for (TTF_Font* font : _fonts) {
      if (font != nullptr) TTF_CloseFont(font);
    }
  }
  TextFitCheck(const TextFitCheck&) = delete;
  TextFitCheck& operator=(const TextFitCheck&) = delete;

  // Whether `shown` fits the box of the text element; otherwise a failure names it.
  bool Fits(const Engine::Text& text, const std::string& shown) const {
    TTF_Font* font = _fonts[text.Face() == Engine::FontFace::Bold ? 0 : 1];
    const Engine::RectTransform* rect = text.Owner().Rect();
    if (font == nullptr || rect == nullptr || shown.empty()) return true;
    const Engine::Vector2 box = rect->Size();
    int width = 0, height = 0;
    TTF_SizeUTF8(font, Engine::LeftToRightRunsReversed(shown).c_str(), &width, &height);
    const float scale = text.FontSize() / 100.0f;
    const float outline = 2 * text.OutlineWidth();
    const float line = static_cast<float>(TTF_FontLineSkip(font)) * scale;
    const float wide = static_cast<float>(width) * scale + outline;
    bool fits = false;
    if (text.Wraps()) {
      // Words break at spaces, a little slack for the last word of a line; it may shrink too.
      for (float f = 1.0f; f >= Engine::kTextFitFloor - 1e-3f && !fits; f -= 0.1f) {
        fits = std::ceil(wide * f * 1.1f / box.x) * line * f <= box.y * 1.15f;
      }
    } else if (wide <= box.x) {
      fits = true;
    } else {
      const float floor = Engine::kTextFitFloor;
      fits = wide * floor <= box.x ||
             (box.y >= 2 * line * floor && std::ceil(wide * floor * 1.1f / box.x) * line * floor <= box.y * 1.15f);
    }
    EXPECT_TRUE(fits) << Engine::Translation::Current().code << ": " << text.Owner().Name() << " \"" << shown << "\" is "
                      << wide << " wide in a box of " << box.x << "x" << box.y;
    return fits;
  }

  // The height `shown` takes in the element's parent as the renderer places its line (bottom,
  // top): the font's height at the size it fits the box's width with, plus the outline, set
  // against the box's top, middle or bottom.
  std::pair<float, float> LineSpan(const Engine::Text& text, const std::string& shown) const {
    TTF_Font* font = _fonts[text.Face() == Engine::FontFace::Bold ? 0 : 1];
    const Engine::RectTransform* rect = text.Owner().Rect();
    if (font == nullptr || rect == nullptr) return {0.0f, 0.0f};
    const Engine::Vector2 box = rect->Size();
    int width = 0, height = 0;
    TTF_SizeUTF8(font, Engine::LeftToRightRunsReversed(shown).c_str(), &width, &height);
    float scale = text.FontSize() / 100.0f;
    const float wide = static_cast<float>(width) * scale;
    if (wide > box.x) scale *= std::max(Engine::kTextFitFloor, box.x / wide);
    const float fill = static_cast<float>(TTF_FontHeight(font)) * scale;
    const float centre = rect->LayoutPosition().y;
    float middle = centre;
    if (text.Vertical() == Engine::VerticalAlign::Top) middle = centre + 0.5f * (box.y - fill);
    if (text.Vertical() == Engine::VerticalAlign::Bottom) middle = centre - 0.5f * (box.y - fill);
    const float half = 0.5f * fill + text.OutlineWidth();
    return {middle - half, middle + half};
  }

  // Checks every text under `root`, shown or not, as it was written; returns how many it checked.
  int FitAll(const Engine::GameObject& root) const {
    int checked = 0;
    std::vector<const Engine::GameObject*> stack{&root};
    while (!stack.empty()) {
      const Engine::GameObject* object = stack.back();
      stack.pop_back();
      for (const auto& child : object->Children()) stack.push_back(child.get());
      const Engine::Text* text = object->GetComponent<Engine::Text>();
      if (text == nullptr || text->GetText().empty() || object->Rect() == nullptr) continue;
      Fits(*text, text->GetText());
      ++checked;
    }
    return checked;
  }

 private:
  TTF_Font* _fonts[2] = {nullptr, nullptr};
};

}  // namespace TundrelTesting
