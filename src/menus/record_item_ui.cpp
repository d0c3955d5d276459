/*
 * Shows one match record in a row and reports presses on it. SetItem stores the record, then
 * shows, fills or hides the row's parts; OnPlay later hands that stored record to OnPlayPressed.
 * The two helpers let a part that is gone pass silently.
 */
#include "menus/record_item_ui.h"

#include <string>

#include "core/locator.h"
#include "engine/base/translation.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/number_format.h"
#include "engine/ui/text.h"
#include "widgets/menu_widgets.h"
#include "profile/stage_number.h"
#include "profile/user_data.h"

namespace Tundrel {

namespace {

void SetActive(Engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

template <class T>
Engine::GameObject* ObjectOf(const Engine::Handle<T>& handle) {
  T* target = handle.Get();
  return target != nullptr ? &target->Owner() : nullptr;
}

}  // namespace

void RecordItemUI::SetItem(const MatchRecordPtr& record) {
  _record = record;
  const bool has = record != nullptr;
  SetActive(ObjectOf(_imgLevelBG), has);
  for (const auto& text : _textScores) SetActive(ObjectOf(text), has);
  // An empty row skips the writing below, so its hidden texts keep their old words until the next
  // record.
  if (!has) {
    SetActive(ObjectOf(_buttonPrice), false);
    SetActive(ObjectOf(_buttonContinue), false);
    return;
  }
  const int level = ShownStageNumber(record->stage);
  const int price = Price(*record);
  SetActive(ObjectOf(_buttonPrice), !record->isPlaying);
  SetActive(ObjectOf(_buttonContinue), record->isPlaying);
  MenuWidgets::WriteAll(_textLevels, Engine::FormatText(Engine::Tr("STAGE {0}"), {std::to_string(level)}));
  MenuWidgets::WriteAll(_textScores, Engine::FormatN0(record->score));
  MenuWidgets::WriteAll(_textPrices, std::to_string(price));
  const auto& profile = GameCore::Locator<UserData>::Instance();
  // Judged once, when the row is filled: exactly `price` coins are enough, no profile disables the
  // button, and a later change of coins shows only after another SetItem.
  if (Engine::Button* button = _buttonPrice.Get()) button->SetInteractable(profile && profile->coin >= price);
}

void RecordItemUI::OnPlay() {
  if (OnPlayPressed && _record) OnPlayPressed(_record);
}

}  // namespace Tundrel
