// A complete unit row (NpcConfig) for battle fixtures: every column a unit reads, so that a fixture names only
// what its units differ in.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/data/my_read_csv.h"

namespace game::testing {

// A hero of 1000 health, 50 attack and 10 defence, with `changes` (column, text) applied to its columns.
inline DictionaryTable::Cells UnitRow(const std::vector<std::pair<std::string, std::string>>& changes) {
  DictionaryTable::Cells cells = {
      {"model", "Models/Test/Hero"}, {"modelSize", "1200"}, {"type", "player"}, {"repel", "2"},
      {"maxHP", "1000"}, {"healthRegeneration_Percent", "50"}, {"atk", "50"}, {"def", "10"},
      {"hit", "1000"}, {"eva", "100"}, {"cri", "50"}, {"criDamage", "1500"}, {"parry", "0"},
      {"damage", "1000"}, {"size", "1000"}, {"range", "1500"}, {"moveSpeed", "3000"},
      {"atkSpeed", "1000"}, {"skillSpeed", "1000"}, {"corpse", "1"}, {"sliderHeight", "1000"},
      {"sliderSize", "800"}, {"skillHeight", "1000"}, {"attackSkill", ""}};
  for (int i = 1; i <= 9; ++i) cells.emplace_back("skill" + std::to_string(i), "");
  for (const auto& [column, text] : changes)
    for (auto& cell : cells)
      if (cell.first == column) cell.second = text;
  return cells;
}

}  // namespace game::testing
