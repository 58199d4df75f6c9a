/*
 * Switches two labels oppositely from one comparison of the stored mode, skipping any label that
 * is not assigned.
 */
#include "game/menus/mode_show.h"

#include "engine/io/prefs.h"
#include "game/meta/pref_keys.h"

namespace game {

void ModeShow::Show() {
  const bool battle = engine::PlayerPrefs::GetString(pref_keys::kMode) == pref_keys::kModeBattle;
  if (battleText) battleText->SetActive(battle);
  if (defaultText) defaultText->SetActive(!battle);
}

}  // namespace game
