#include "game/online/achievement_manager.h"

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <string>

#include "engine/core/log.h"

namespace game {

namespace {

std::bitset<AchievementManager::kIds.size()>& Unlocked() {
  static std::bitset<AchievementManager::kIds.size()> unlocked;
  return unlocked;
}

// Index of a known id; kIds.size() when unknown.
std::size_t IndexOf(std::string_view id) {
  const auto& ids = AchievementManager::kIds;
  return static_cast<std::size_t>(std::find(ids.begin(), ids.end(), id) - ids.begin());
}

}  // namespace

bool AchievementManager::UnlockAchievement(std::string_view id) {
  const std::size_t index = IndexOf(id);
  if (index == kIds.size()) {
    engine::Debug::LogWarning("Unknown achievement \"" + std::string(id) + "\" not unlocked");
    return false;
  }
  if (!Unlocked().test(index)) {
    Unlocked().set(index);
    engine::Debug::Log("Achievement unlocked: " + std::string(id));
  }
  return true;
}

bool AchievementManager::IsUnlocked(std::string_view id) {
  const std::size_t index = IndexOf(id);
  return index < kIds.size() && Unlocked().test(index);
}

void AchievementManager::ResetForTests() { Unlocked().reset(); }

}  // namespace game
