// The reward for the time the player was away: 50 per whole hour (rounded to the nearest, ties to the even
// hour), at most 200. "lastimePlay" (a stored time, see stored_time.h) keeps when the clock last restarted.
#pragma once

#include <cstdint>

namespace game {

class OfflineManager {
 public:
  static constexpr int32_t kRewardPerHour = 50;
  static constexpr int32_t kMaxReward = 200;

  // The one manager, made on first call.
  static OfflineManager& getInstance();

  int32_t offlineReward = 0;

  // Computes the reward for the hours since the clock last restarted (a first call, or a clock now earlier
  // than the stored time, leaves it as it was), then restarts the clock.
  void Init();
};

}  // namespace game
