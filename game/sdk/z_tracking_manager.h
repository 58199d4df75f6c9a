// The analytics facade: one process-wide component, reached through Instance(), that sends named events with
// text parameters to the two analytics services (tracking_services.h) and sets user properties. The game calls
// LogEvent, TrackTutorial and TrackLevelStart at fixed points of a run; a call made while no facade exists is
// skipped, so a run never depends on analytics. The advertising manager sends its tracking through TrackAd and
// reports ad revenue through analytics() and attribution() once isInited holds.
//
// On waking it starts the analytics service's dependency check on a worker thread; the frame step picks the
// result up on the main thread and, when the check succeeded, starts the advertising manager. Until then,
// events with parameters reach only the attribution service and bare events and user properties reach neither.
// A failed check is logged and never retried.
//
// The services, the clock and the device's identifier come from a TrackingEnvironment: by default the local
// recorders (nothing leaves the machine) and a random identifier kept in the data folder, never a hardware id.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "game/sdk/tracking_services.h"

namespace game {

struct TrackingEnvironment {
  using TimePoint = std::chrono::system_clock::time_point;
  std::unique_ptr<AnalyticsService> analytics;
  std::unique_ptr<AttributionService> attribution;
  std::string deviceId;
  std::function<TimePoint()> now;
};

class ZTrackingManager : public engine::Component {
 public:
  using TimePoint = TrackingEnvironment::TimePoint;
  // An event's parameters: names and texts, in the order they are sent.
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  bool isInited = false;
  std::string level_context_id;
  TimePoint level_start_time{};
  int32_t rewardAdsWatched = 0;

  // The first facade that woke, null when none (or it is gone).
  static ZTrackingManager* Instance();
  // What every facade that wakes from now on gets; an empty factory goes back to the local recorders in the
  // data folder (LocalTrackingEnvironment).
  static void SetEnvironmentFactory(std::function<TrackingEnvironment()> factory);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Whether the dependency check has finished (its result is taken in by the next frame step).
  bool DependencyCheckDone() const;

  void LogEvent(const std::string& name, const Parameters& parameters);
  void LogEvent(const std::string& name, const std::vector<TrackingParameter>& parameters);
  void LogEvent(const std::string& name);
  void TrackAd(const std::string& adsType, const std::string& location, const std::string& action);
  void TrackButtonClick(const std::string& uiName);
  void TrackPopupShow(const std::string& popupName, const std::string& action);
  void TrackLevelStart(int32_t levelId, const std::string& gameMode);
  void TrackLevelEnd(int32_t levelId, const std::string& gameMode, const std::string& result);
  void TrackInGameAction(int32_t levelId, const std::string& gameMode, const std::string& action);
  void TrackTutorial(int32_t step, const std::string& stepName, int32_t playerLevel, const std::string& action);
  void SetUserProperty(const std::string& name, const std::string& value);
  void SetUserSoftCurrency(float amount);
  void SetUserHardCurrency(float amount);
  void SetUserAdsWatched();

  // The services themselves, for the advertising manager's revenue report.
  AnalyticsService& analytics() { return *environment_.analytics; }
  AttributionService& attribution() { return *environment_.attribution; }

 private:
  void OnDependencyCheck(const DependencyStatus& status);
  // Seconds from the level's start to now, with their fraction.
  std::string InGameDuration() const;

  TrackingEnvironment environment_;
  std::future<DependencyStatus> dependencyCheck_;
};

}  // namespace game
