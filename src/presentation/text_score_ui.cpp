/*
 * Writes one string to both layers of a floating score, each skipped when its handle is empty.
 */
#include "presentation/text_score_ui.h"

#include "engine/ui/text.h"

namespace Tundrel {

void TextScoreUI::SetText(const std::string& text) {
  if (Engine::Text* top = _textScore.Get()) top->SetText(text);
  if (Engine::Text* under = _textScoreUnder.Get()) under->SetText(text);
}

}  // namespace Tundrel
