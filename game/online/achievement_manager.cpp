/*
 * Unlocks and looks up achievements for the current profile. Each call builds its own
 * AchievementStore from the storefront's folder and user id, so no unlock state is cached here and
 * both methods treat a missing storefront as an empty optional.
 */
#include "game/online/achievement_manager.h"

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/services/achievement_store.h"
#include "game/online/steam_manager.h"

namespace game {

namespace {

std::optional<engine::AchievementStore> ProfileStore() {
  const SteamManager* steam = SteamManager::Instance();
  if (!steam->m_bInitialized || !steam->storefront()) return std::nullopt;
  const engine::Storefront& storefront = *steam->storefront();
  return engine::AchievementStore(storefront.folder, storefront.profile.userId, AchievementManager::kIds);
}

// Wall-clock time rather than a steady clock, so a stored value still means the same after a
// restart.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool AchievementManager::UnlockAchievement(std::string_view id) {
  std::optional<engine::AchievementStore> store = ProfileStore();
  if (!store) {
    engine::Debug::LogError("Steam API not initialized!");
    return false;
  }
  // Read before Unlock, because afterwards a first unlock and a repeat look alike and the log line
  // could not be limited to the first.
  const bool already = store->UnlockedAt(id).has_value();
  if (!store->Unlock(id, NowMs())) return false;
  if (!already) engine::Debug::Log("Achievement unlocked: " + std::string(id));
  return true;
}

bool AchievementManager::IsUnlocked(std::string_view id) {
  const std::optional<engine::AchievementStore> store = ProfileStore();
  return store && store->UnlockedAt(id).has_value();
}

}  // namespace game
