/*
 * Turns the wall-clock hours since the stored time into a capped reward, then stores the current
 * time.
 */
#include "game/sdk/offline_manager.h"

#include <algorithm>
#include <cmath>

#include "game/sdk/stored_time.h"

namespace game {

namespace {
constexpr const char* kLastPlayKey = "lastimePlay";
}  // namespace

OfflineManager& OfflineManager::getInstance() {
  static OfflineManager instance;
  return instance;
}

void OfflineManager::Init() {
  const UtcTime now = ServiceClock::Now();
  std::optional<LocalDateTime> lastPlay = ReadStoredTime(kLastPlayKey);
  if (!lastPlay) {
    WriteStoredTime(kLastPlayKey, now);
    lastPlay = ToLocal(now);
  }
  const double hours = HoursBetween(*lastPlay, ToLocal(now));
  if (hours > 0) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode: 0.5 -> 0, 2.5 -> 2.
    const double wholeHours = std::min(std::nearbyint(hours), double{kMaxReward / kRewardPerHour});
    // The hours are limited to 200 / 50 = 4 before the cast, so a long absence cannot overflow it:
    // 3.6 h rounds to 4 and gives 200, and 100 h gives 200 too.
    offlineReward = static_cast<int32_t>(wholeHours) * kRewardPerHour;
  }
  WriteStoredTime(kLastPlayKey, now);
}

}  // namespace game
