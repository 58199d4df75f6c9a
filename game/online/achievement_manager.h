// Achievements the run unlocks. This in-memory set stands in for the storefront's achievement store, which
// replaces it (one JSON set per profile) when the storefront layer lands; callers keep calling
// UnlockAchievement the same way.
#pragma once

#include <array>
#include <string_view>

namespace game {

class AchievementManager {
 public:
  // The twenty achievement ids the game knows.
  static constexpr std::array<std::string_view, 20> kIds = {
      "DEMONIZING_0",  "DEMONIZING_1",  "DEMONIZING_2",  "DEMONIZING_3",  "DEMONIZING_4",
      "DEMONIZING_5",  "DEMONIZING_6",  "NORMAL_MODE_0", "NORMAL_MODE_1", "NORMAL_MODE_2",
      "NORMAL_MODE_3", "NORMAL_MODE_4", "NORMAL_MODE_5", "NORMAL_MODE_6", "FAST_MODE_0",
      "FAST_MODE_1",   "FAST_MODE_2",   "FAST_MODE_3",   "FAST_MODE_4",   "CHALLENGE_MODE_1"};

  // Unlocks a known id (the first unlock of each is logged; again is harmless). An unknown id is refused
  // with a log line and returns false.
  static bool UnlockAchievement(std::string_view id);
  static bool IsUnlocked(std::string_view id);
  // Forgets every unlock (tests).
  static void ResetForTests();
};

}  // namespace game
