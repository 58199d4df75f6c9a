// Reading buff rows: the numbers a buff needs (a missing one is a data error that abandons the making of the
// buff and the operation that asked for it), the rows of buff ids, the tier buffs of a bond, and the effect pools
// the rows name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/my_read_csv.h"

namespace game {
class GameObjectPoolManager;
}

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

// The tier buff ids of bond `bond` (KizunaBuff cells "skill1" to "skill3" that are not empty), in tier order.
std::vector<int32_t> BondTierBuffs(std::string_view bond);

// The live pool manager, once it holds the pool of effect `name` (made from the template at that resource path
// with 1000 places when missing); null without a manager or for an empty name.
GameObjectPoolManager* EffectPools(const std::string& name);

}  // namespace game::buff_rows
