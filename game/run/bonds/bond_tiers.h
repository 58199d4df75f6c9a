// A bond's three tiers as its KizunaBuff row gives them, and the rules every bond display shares: which tier a
// deployed count reaches and which count is shown as the goal. The row's `num1`..`num3` are deployed-card
// counts (highest first in the shipped rows); a tier with an empty count does not exist.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class DictionaryRow;

struct BondTiers {
  static constexpr int kTiers = 3;
  static constexpr int kNone = -1;

  std::array<std::optional<int32_t>, kTiers> counts;  // the row's num1..num3
  std::array<std::string, kTiers> skills;             // skill1..skill3: the bonus, also its Language key
  std::string describe;                               // Language key of the bond's name
  std::string additional;                             // Language key of a remark, or empty

  static BondTiers FromRow(const DictionaryRow* row);
  // The bond's row in the configuration's KizunaBuff table (no tiers for an unknown name).
  static BondTiers Of(std::string_view bondName);

  // The first tier (0..2, in row order) that exists and whose count `deployed` reaches, or kNone.
  int Reached(int32_t deployed) const;
  // The goal a bond that reached no tier shows: the row's num3, else num2, else num1 (0 without tiers).
  int32_t FirstGoal() const;
  // The goal the tooltip shows: tier 1's count, lowered to tier 2's and then tier 3's while `deployed` is below
  // them.
  int32_t NextGoal(int32_t deployed) const;
};

// The hero's deployed count of a bond (its place in the configuration's bond names), 0 without a hero record.
class ShopConfig;
int32_t HeroBondCount(const ShopConfig& shop, std::string_view bondName);

}  // namespace game
