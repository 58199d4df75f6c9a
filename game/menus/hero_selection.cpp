/*
 * Reads a save slot to tell how many heroes are open and whether a hero's name stands in a boss
 * record. Neither function writes to the slot.
 */
#include "game/menus/hero_selection.h"

#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/run/map_config.h"

namespace game::hero_selection {

int32_t UnlockedHeroCount(const std::string& mode, const PlayerPrefEx* slot) {
  if (mode == pref_keys::kModeFast || mode == pref_keys::kModeBattle || mode == pref_keys::kModeChallenge)
    return kHeroCount;
  // Without a slot the depth counts as 0, which leaves one hero.
  const int32_t deepest = slot ? slot->GetInt(pref_keys::kMaxLayer) : 0;
  if (deepest >= 45) return kHeroCount;
  if (deepest >= 30) return 6;
  if (deepest >= 15) return 4;
  return 1;
}

bool IsBossHero(const std::string& hero, const std::string& mode, const PlayerPrefEx* slot) {
  // Mode "challenge" is not exempt here, although it unlocks every hero above.
  if (!slot || mode == pref_keys::kModeFast || mode == pref_keys::kModeBattle) return false;
  if (slot->HasKey(pref_keys::kGameOver)) return false;
  for (int32_t layer : MapConfig::kBossLayers)
    if (slot->GetString(pref_keys::BossPlayerKey(layer)) == hero) return true;
  return false;
}

}  // namespace game::hero_selection
