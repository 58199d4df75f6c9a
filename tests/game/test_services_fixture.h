// The publisher services' tests: a scratch data folder and preferences (SaveFolderTest), the services' clock
// under the test's hand, and a fixed time zone with summer time (Central European: UTC+1, and UTC+2 from the
// last Sunday of March 01:00 UTC to the last Sunday of October), so wall-clock readings are the same on every
// machine.
#pragma once

#include <time.h>

#include <chrono>

#include "game/sdk/notification_schedule.h"
#include "game/sdk/stored_time.h"
#include "support/save_folder.h"
#include "support/scoped_variable.h"

namespace game::testing {

class ServicesTest : public SaveFolderTest {
 protected:
  static constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

  void SetUp() override {
    SaveFolderTest::SetUp();
    ::tzset();
    ServiceClock::SetForTesting([this] { return now_; });
    NotificationSchedule::Forget();
  }
  void TearDown() override {
    NotificationSchedule::SetShowerForTesting(nullptr);
    NotificationSchedule::Forget();
    ServiceClock::SetForTesting(nullptr);
    SaveFolderTest::TearDown();
  }
  static void TearDownTestSuite() { ::tzset(); }  // the zone goes back with the variable

  // An instant given in UTC.
  static UtcTime Utc(int year, unsigned month, unsigned day, int hour, int minute = 0) {
    using namespace std::chrono;
    return UtcTime(sys_days(std::chrono::year(year) / month / day)) + hours(hour) + minutes(minute);
  }
  static Ticks Hours(double h) { return Ticks(static_cast<int64_t>(h * 3600 * 10'000'000)); }

  // The game closes and starts again: a fresh runtime and a preferences store read back from its file.
  void Restart() {
    engine::PlayerPrefs::Close();
    engine::Runtime::Reset();
    NotificationSchedule::Forget();
    engine::PlayerPrefs::Open(File("prefs.json"));
  }

  test_support::ScopedVariable zone_{"TZ", kZone};
  UtcTime now_ = Utc(2026, 6, 10, 20);  // 22:00 local, summer time
};

}  // namespace game::testing
