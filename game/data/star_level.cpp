/*
 * Turns a card list into one level in two passes, since the boost found first decides how each
 * card counts.
 */
#include "game/data/star_level.h"

#include <algorithm>

#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"

namespace game {

int32_t StarLevelOf(const std::vector<int32_t>& cards) {
  const GameManager& config = GameManager::config();
  auto rowOf = [&config](int32_t id) { return MyReadCSV::FindInDictionary(config.CardTable(id), id); };
  int32_t boost = 0;
  for (int32_t id : cards)
    if (MyReadCSV::FindInList(rowOf(id), "specialType") == "equilibriumLevel")
      boost = std::max(boost, CardId::Grade(id) + 3);
  int32_t level = 0;
  for (int32_t id : cards) {
    const int32_t star = MyReadCSV::FindInList_Int(rowOf(id), "star");
    const int32_t weight = CardId::Grade(id) + 1;
    // Stars of 2 at grades 0 and 1 give 2 x 1 + 2 x 2 = 6; with a boost of 4, 4 x 1 + 4 x 2 = 12.
    if (boost == 0)
      level += star * weight;
    else if (star > 0)
      level += boost * weight;
  }
  return level == 0 ? 1 : level;
}

}  // namespace game
