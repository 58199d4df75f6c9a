#include "game/run/talents/talent_window.h"

#include <optional>
#include <string>

#include "engine/io/prefs.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/saved_values.h"
#include "game/run/bonds/kizuna.h"
#include "game/run/shop_config.h"
#include "game/run/talents/talent_group.h"

namespace game {

void TalentWindow::Start() {
  if (!shopConfig) shopConfig = FindShop();
  Initialized();
}

void TalentWindow::Initialized() {
  if (initialized_) return;
  initialized_ = true;
  for (size_t k = 0; k < group.size(); ++k) {
    group[k] = talentGroup[k] ? talentGroup[k]->GetComponent<TalentGroup>() : nullptr;
    if (group[k]) group[k]->activation = false;
  }
  SetTalentGroupProfession();
  for (const engine::Ref<TalentGroup>& row : group)
    if (row) row->Initialized();
  Refresh();
}

void TalentWindow::SetTalentGroupProfession() {
  if (!shopConfig) shopConfig = FindShop();
  const PlayerPrefEx* store = shopConfig ? shopConfig->playerPrefEx.get() : nullptr;
  for (int32_t k = 1; k <= kGroups; ++k) {
    TalentGroup* row = group[static_cast<size_t>(k - 1)].get();
    if (!row) continue;
    // Row 1 offers the run's hero, the others the heroes of the slot's boss records.
    std::optional<std::string> hero;
    std::string key;
    if (k == 1) {
      key = pref_keys::kPlayer.str();
      if (engine::PlayerPrefs::HasKey(key)) hero = engine::PlayerPrefs::GetString(key);
    } else if (store) {
      key = pref_keys::BossPlayerKey(Threshold(k));
      hero = store->GetString(key);
    }
    // The name comes from a file on the player's disk: a hero the Talent table lacks gives the row no hero.
    row->unlock = hero && saved_values::IsHero(key, *hero);
    if (row->unlock) row->profession = *hero;
  }
}

void TalentWindow::Refresh() {
  if (!initialized_) {
    Initialized();  // sets up, then comes back here
    return;
  }
  layer = engine::PlayerPrefs::GetInt(pref_keys::kLayer);
  for (int32_t k = 1; k <= kGroups && layer > Threshold(k); ++k)
    if (TalentGroup* row = group[static_cast<size_t>(k - 1)].get()) row->activation = true;
  for (const engine::Ref<TalentGroup>& row : group)
    if (row) row->Refresh();
  SetTips_New();
}

void TalentWindow::SetTalentList() {
  if (!shopConfig) shopConfig = FindShop();
  if (!shopConfig) return;
  shopConfig->talentList.clear();
  for (const engine::Ref<TalentGroup>& row : group)
    if (row && row->useTalentID != 0) shopConfig->talentList.push_back(row->useTalentID);
  shopConfig->ResetSkill();
  SetTips_New();
}

void TalentWindow::SetTips_New() {
  if (!m_tips) return;
  bool choice = false;
  // Only a row with a hero has talents to choose.
  for (int32_t k = 0; k < kTipsGroups; ++k)
    if (const TalentGroup* row = group[static_cast<size_t>(k)].get())
      choice = choice || (row->activation && row->unlock && !row->isEnabled);
  m_tips->SetActive(choice);
}

}  // namespace game
