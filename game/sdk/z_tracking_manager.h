// The analytics facade: the three events the game sends at fixed points of a run. The one process-wide
// instance is registered by the publisher services when they start; until then Instance() is null and every
// call site skips its event (the run itself never depends on analytics).
#pragma once

#include <cstdint>
#include <string>

namespace game {

class ZTrackingManager {
 public:
  virtual ~ZTrackingManager() = default;

  // The registered instance, or null when no analytics run in this program.
  static ZTrackingManager* Instance();
  // Registers the instance (null: none). The caller keeps it alive while it is registered.
  static void SetInstance(ZTrackingManager* instance);

  // A bare named event ("Revival", "StartMainGame").
  virtual void LogEvent(const std::string& name) = 0;
  // A tutorial step: its number, its name, the player's level and the action ("Start" or "End").
  virtual void TrackTutorial(int32_t step, const std::string& stepName, int32_t playerLevel,
                             const std::string& action) = 0;
  // A level attempt begins in a game mode.
  virtual void TrackLevelStart(int32_t level, const std::string& mode) = 0;
};

}  // namespace game
