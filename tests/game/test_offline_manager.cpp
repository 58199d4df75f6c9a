// The reward for the hours away: 50 an hour rounded to the nearest (ties to the even hour), at most 200.
#include <gtest/gtest.h>

#include "game/sdk/offline_manager.h"
#include "test_services_fixture.h"

namespace game {
namespace {

class OfflineManagerTest : public testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    offline().offlineReward = 0;  // the one manager lives as long as the test program
  }
  static OfflineManager& offline() { return OfflineManager::getInstance(); }
};

TEST_F(OfflineManagerTest, AFirstCallGivesNothingAndStartsTheClock) {
  offline().Init();
  EXPECT_EQ(offline().offlineReward, 0);
  EXPECT_EQ(ReadStoredTime("lastimePlay"), ToLocal(now_));
}

TEST_F(OfflineManagerTest, TheRewardFollowsTheWholeHoursAway) {
  struct Case {
    double hoursAway;
    int32_t reward;
  };
  for (const Case c : {Case{0.5, 0}, Case{4.0 / 3, 50}, Case{1.5, 100}, Case{2.5, 100}, Case{3.5, 200},
                       Case{10, 200}, Case{24 * 365, 200}}) {
    SCOPED_TRACE(c.hoursAway);
    offline().Init();
    now_ += Hours(c.hoursAway);
    offline().Init();
    EXPECT_EQ(offline().offlineReward, c.reward);
    EXPECT_EQ(ReadStoredTime("lastimePlay"), ToLocal(now_));
  }
}

TEST_F(OfflineManagerTest, AClockSetBackKeepsTheLastReward) {
  offline().Init();
  now_ += std::chrono::hours(2);
  offline().Init();
  now_ -= std::chrono::hours(5);
  offline().Init();
  EXPECT_EQ(offline().offlineReward, 100);
  EXPECT_EQ(ReadStoredTime("lastimePlay"), ToLocal(now_));
}

TEST_F(OfflineManagerTest, HoursAreCountedOnTheLocalWallClock) {
  // Summer time starts at 01:00 UTC: from 01:30 local winter time, one real hour later the wall clock reads 03:30.
  now_ = Utc(2026, 3, 29, 0, 30);
  offline().Init();
  now_ += std::chrono::hours(1);
  offline().Init();
  EXPECT_EQ(offline().offlineReward, 100);
}

}  // namespace
}  // namespace game
