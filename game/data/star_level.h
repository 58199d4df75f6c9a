// The star level of a card list: the level at which a unit fights with those cards.
#pragma once

#include <cstdint>
#include <vector>

namespace game {

// Each card's row is its SkillsConfig row below id 20000, else its BuffConfig row; its grade is id % 10.
// E = the largest grade + 3 among the cards whose "specialType" is "equilibriumLevel" (0 if none). With E = 0
// the level is the sum of "star" x (grade + 1); else the sum of E x (grade + 1) over the cards whose "star" is
// above 0. At least 1.
int32_t StarLevelOf(const std::vector<int32_t>& cards);

}  // namespace game
