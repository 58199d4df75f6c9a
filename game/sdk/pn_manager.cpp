/*
 * Fills the shared NotificationSchedule at start and polls it while the game runs. Start cancels,
 * registers the channel and then schedules the messages; Update delivers what is due, and
 * SendNotification adds single notifications in between.
 */
#include "game/sdk/pn_manager.h"

#include <chrono>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/sdk/notification_schedule.h"
#include "game/sdk/stored_time.h"

namespace game {

namespace {

constexpr const char* kDefaultChannel = "Default";
constexpr int kFirstHour = 1;
constexpr int kHoursApart = 6;
constexpr double kCheckSeconds = 1;  // a notification may come up to this late; the clock is not read every frame

// Fire times are wall-clock readings: `after` from now on the local clock.
void ScheduleIn(const std::string& channel, const std::string& title, const std::string& text, Ticks after) {
  // Callers pass hours or seconds, which convert to ticks without loss: 1 s is 10,000,000 ticks.
  NotificationSchedule::Get().Schedule({channel, title, text, PNManager::kIcon, ServiceClock::LocalNow().After(after)});
}

}  // namespace

void PNManager::Awake() {
  if (!instance) instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void PNManager::Start() {
  NotificationSchedule& schedule = NotificationSchedule::Get();
  // Leftovers of an earlier run go first; otherwise each start would add the messages again.
  schedule.CancelAll();
  schedule.RegisterChannel({kDefaultChannel, kDefaultChannel, kDescription});
  for (size_t i = 0; i < messages.size(); ++i)
    ScheduleIn(kDefaultChannel, kTitle, messages[i], std::chrono::hours(kFirstHour + kHoursApart * static_cast<int64_t>(i)));
}

void PNManager::Update() {
  // Unscaled time keeps the checks going while the game's time scale is slowed or zero.
  sinceCheck_ += engine::Time::unscaledDeltaTime();
  if (sinceCheck_ < kCheckSeconds) return;
  // Reset to 0 rather than reduced by a second, so a long frame leads to one check, not several in
  // a row.
  sinceCheck_ = 0;
  NotificationSchedule::Get().DeliverDue(ServiceClock::LocalNow());
}

void PNManager::SendNotification(const std::string& id, const std::string& title, const std::string& message,
                                 int secondTime, const std::string& name) {
  NotificationSchedule::Get().RegisterChannel({id, name, kDescription});
  ScheduleIn(id, title, message, std::chrono::seconds(secondTime));
}

}  // namespace game
