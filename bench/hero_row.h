// The hero and the full row of nine cards the fight benchmarks deploy: the buff cards (two damage-over-time
// curses, a self buff, an aura) and attacks of each kind (an area wave, bolts, a volley, orbiting blades), so
// that a measured fight keeps buffs, auras and ticking damage busy. A hero tries its slots from the first card
// of the row down, so the curses come first: they are cast whenever they are ready.
#pragma once

#include <cstdint>
#include <vector>

namespace bench {

inline constexpr int32_t kHeroId = 100;

inline const std::vector<int32_t>& HeroRow() {
  static const std::vector<int32_t> row = {30580, 30570, 30520, 30540, 10040, 10240, 10230, 10200, 10010};
  return row;
}

}  // namespace bench
