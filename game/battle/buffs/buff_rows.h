// Reading buff rows: the numbers a buff needs (a missing one is a data error that abandons the making of the
// buff and the operation that asked for it), the rows of buff ids and the tier buffs of a bond.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/my_read_csv.h"

namespace game::buff_rows {

// Cell `column` of buff `id`'s row as a number; an empty, missing or malformed cell throws engine::FormatError
// naming the row and the column.
float Number(int32_t id, const DictionaryRow* row, std::string_view column);
// The same for an integer cell.
int32_t Integer(int32_t id, const DictionaryRow* row, std::string_view column);
// A number cell that reads 0 when empty (still throws for text that is not a number).
float NumberOr0(int32_t id, const DictionaryRow* row, std::string_view column);
// An integer cell that reads 0 when empty (still throws for text that is not an integer).
int32_t IntegerOr0(const DictionaryRow* row, std::string_view column);

// The BuffConfig row of `id`, or null.
const DictionaryRow* BuffRow(int32_t id);

// Walks the "passive" chain that starts at card `id`: `visit(link, row)` for every link in order, the row from
// SkillsConfig below 20000, else from BuffConfig (null without one), until a link reads 0 or less. A chain
// that comes back to a link it has passed would never end: it stops there and the error names the row.
void WalkPassiveChain(int32_t id, const std::function<void(int32_t, const DictionaryRow*)>& visit);

// The tier buff ids of bond `bond` (KizunaBuff cells "skill1" to "skill3" that are not empty), in tier order.
std::vector<int32_t> BondTierBuffs(std::string_view bond);

}  // namespace game::buff_rows
