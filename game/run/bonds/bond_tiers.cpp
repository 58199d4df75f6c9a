/*
 * Reads a KizunaBuff row into optional tier counts with their texts and answers questions about a
 * deployed count. `Of` finds the row by bond name and passes it to `FromRow`; the queries then
 * read `counts` alone, where index 0 is num1.
 */
#include "game/run/bonds/bond_tiers.h"

#include <algorithm>
#include <iterator>

#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/run/shop_config.h"

namespace game {

BondTiers BondTiers::FromRow(const DictionaryRow* row) {
  BondTiers tiers;
  for (int k = 0; k < kTiers; ++k) {
    const std::string suffix = std::to_string(k + 1);
    // An empty cell leaves the count without a value: the tier is absent, not one reached at 0.
    if (!MyReadCSV::FindInList(row, "num" + suffix).empty())
      tiers.counts[static_cast<size_t>(k)] = MyReadCSV::FindInList_Int(row, "num" + suffix);
    tiers.skills[static_cast<size_t>(k)] = MyReadCSV::FindInList(row, "skill" + suffix);
  }
  tiers.describe = MyReadCSV::FindInList(row, "describe");
  tiers.additional = MyReadCSV::FindInList(row, "additional");
  return tiers;
}

BondTiers BondTiers::Of(std::string_view bondName) {
  return FromRow(MyReadCSV::FindInDictionary(GameManager::config().kizunaList, bondName));
}

// With counts 6, 4, 2 and 5 deployed the result is 1. The first match wins, so it is the highest
// tier only while the row runs highest first.
int BondTiers::Reached(int32_t deployed) const {
  for (int k = 0; k < kTiers; ++k) {
    const std::optional<int32_t>& count = counts[static_cast<size_t>(k)];
    if (count && *count <= deployed) return k;
  }
  return kNone;
}

int32_t BondTiers::FirstGoal() const {
  for (int k = kTiers - 1; k >= 0; --k)
    if (const std::optional<int32_t>& count = counts[static_cast<size_t>(k)]) return *count;
  return 0;
}

// With counts 6, 4, 2: 1 deployed gives 2, 3 gives 4, and 4 or more gives 6.
int32_t BondTiers::NextGoal(int32_t deployed) const {
  int32_t goal = counts[0].value_or(0);
  for (int k = 1; k < kTiers; ++k) {
    const std::optional<int32_t>& count = counts[static_cast<size_t>(k)];
    if (count && deployed < *count) goal = *count;
  }
  return goal;
}

int32_t HeroBondCount(const ShopConfig& shop, std::string_view bondName) {
  const StatusInfo* hero = shop.player ? shop.player->GetComponent<StatusInfo>() : nullptr;
  if (!hero) return 0;
  const std::vector<std::string>& names = GameManager::config().kizunaNameList;
  const auto at = std::find(names.begin(), names.end(), bondName);
  const auto index = static_cast<size_t>(std::distance(names.begin(), at));
  return index < hero->kizunaNumList.size() ? hero->kizunaNumList[index] : 0;
}

}  // namespace game
