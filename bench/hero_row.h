// The hero and the full row of nine cards the fight benchmarks deploy: attacks of each kind (bolts, an area
// wave, orbiting blades, a volley) and the buff cards (a self buff, an aura and two damage-over-time curses),
// so that a measured fight keeps buffs, auras and ticking damage busy.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

inline constexpr int32_t kHeroId = 100;

inline const std::vector<int32_t>& HeroRow() {
  static const std::vector<int32_t> row = {10010, 10040, 10240, 10200, 10230, 30520, 30540, 30580, 30570};
  return row;
}

}  // namespace bench
