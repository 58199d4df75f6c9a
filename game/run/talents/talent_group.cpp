/*
 * Runs one row of the talent window: gives the icons their talent ids, keeps one choice among them
 * and captions the row. The window must set the hero and the unlock flag before set-up, which
 * reads both. A choice travels back up: the icon's click calls the row, the row records it, and
 * the window then collects the choices of its rows for the shop.
 */
#include "game/run/talents/talent_group.h"

#include <string>

#include "engine/core/numbers.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/run/talents/talen_icon.h"
#include "game/run/talents/talent_window.h"

namespace game {

namespace {

// The row's own captions.
constexpr int32_t kOpensOnRow = 320;    // "Opens on floor {0}"
constexpr int32_t kNoRecordRow = 321;   // the slot has no boss record for the row yet
constexpr int32_t kOwnHeroRow = 322;    // row 1: the run's hero
constexpr int32_t kBossOfRow = 323;     // rows 2 to 7: "Boss of floor {0}"

// Language row `row` with its "{0}" replaced by `number`.
std::string RowWithNumber(int32_t row, int32_t number) {
  std::string text = Language::RowText(row);
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(number));
  return text;
}

}  // namespace

void TalentGroup::Initialized() {
  useTalentID = 0;
  isEnabled = false;
  for (size_t k = 0; k < talent.size(); ++k) talenIcon[k] = talent[k] ? talent[k]->GetComponent<TalenIcon>() : nullptr;
  // Ids and lock flags come before the icons' own set-up, which looks up picture and name by them.
  SetTalentIconID();
  for (const engine::Ref<TalenIcon>& icon : talenIcon)
    if (icon) icon->Initialized();
  if (heroImage) {
    heroImage->gameObject()->SetActive(unlock);
    if (unlock) heroImage->sprite = HeroIconSprite(profession);
  }
}

void TalentGroup::SetTalentIconID() {
  for (int32_t k = 1; k <= kTalents; ++k) {
    TalenIcon* icon = talenIcon[static_cast<size_t>(k - 1)].get();
    if (!icon) continue;
    if (unlock) {
      const std::string& cell =
          MyReadCSV::FindInList(GameManager::config().talentList, profession, "skill" + std::to_string(k));
      int32_t id = 0;
      // A cell that does not parse as a number gives id 0.
      icon->ID = engine::numbers::TryParseInt32(cell, id) ? id : 0;
    }
    icon->unlock = unlock;
  }
}

void TalentGroup::Refresh() {
  if (talentLevel) talentLevel->sprite = activation ? "Arts/ui/talentLevelFrame" : "Arts/ui/talentLevelFrame_1";
  for (const engine::Ref<TalenIcon>& icon : talenIcon)
    if (icon) icon->ShowName();
  if (!caption) return;
  const int32_t bossLayer = TalentWindow::Threshold(number);
  std::string text = number == 1 ? Language::RowText(kOwnHeroRow) : RowWithNumber(kBossOfRow, bossLayer);
  // A missing hero takes precedence over the opening floor. The window opens a row only once the
  // layer exceeds its threshold, hence the + 1: a threshold of 10 announces 11.
  if (!unlock)
    text += "\n" + Language::RowText(kNoRecordRow);
  else if (!activation)
    text += "\n" + RowWithNumber(kOpensOnRow, bossLayer + 1);
  caption->set_text(text);
  caption->language = GameManager::config().language;
}

// Checks neither availability nor gold; the icon's click does both beforehand.
void TalentGroup::ChooseTalent(int32_t ID, TalenIcon& icon) {
  useTalentID = ID;
  isEnabled = true;
  for (const engine::Ref<TalenIcon>& place : talenIcon)
    if (place) place->activation = false;
  icon.activation = true;
  // Every place is redrawn, so the previous choice loses its chosen look too.
  for (const engine::Ref<TalenIcon>& place : talenIcon)
    if (place) place->SetTalentIcon();
  // Comes last because the window reads useTalentID from the rows.
  if (auto* window = gameObject()->GetComponentInParent<TalentWindow>()) window->SetTalentList();
}

}  // namespace game
