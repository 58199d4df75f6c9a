// Achievements the run unlocks, kept by the storefront for the player's profile (engine::AchievementStore in
// the stand-in's shared folder). Without the storefront nothing is unlocked.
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

  // Unlocks a known id for the player's profile, kept with the time of its first unlock (again is harmless).
  // Without the storefront "Steam API not initialized!" is logged and nothing is unlocked. False when nothing
  // was unlocked: no storefront, an unknown id (refused, logged) or a write that failed.
  static bool UnlockAchievement(std::string_view id);
  // Whether the player's profile has the id; false without the storefront.
  static bool IsUnlocked(std::string_view id);
};

}  // namespace game
