// The daily gifts: five a day, refilled at the first start a whole day after the last gift taken.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/io/prefs.h"
#include "game/sdk/gift_manager.h"
#include "test_services_fixture.h"

namespace game {
namespace {

class GiftManagerTest : public testing::ServicesTest {
 protected:
  // A start of the game: the gift object wakes and starts.
  GiftManager* StartGifts() {
    auto* gifts = engine::GameObject::Create("GiftManager")->AddComponent<GiftManager>();
    Step();
    return gifts;
  }
  static int32_t StoredCount() { return engine::PlayerPrefs::GetInt("countAds", -1); }
  static std::optional<LocalDateTime> LastGift() { return ReadStoredTime("lastimeWatch"); }
};

TEST_F(GiftManagerTest, FirstStartWritesTheTimeAndGivesFive) {
  GiftManager* gifts = StartGifts();
  EXPECT_EQ(gifts->countAds, 5);
  EXPECT_EQ(StoredCount(), 5);
  EXPECT_EQ(LastGift(), ToLocal(now_));
  EXPECT_EQ(GiftManager::instance.get(), gifts);
  EXPECT_EQ(gifts->gameObject()->scene(), engine::Runtime::Get().PersistentScene());
}

TEST_F(GiftManagerTest, TheCounterRefillsOnlyAWholeDayAfterTheLastGift) {
  GiftManager* gifts = StartGifts();
  gifts->GetGift();
  now_ += std::chrono::minutes(30);
  gifts->GetGift();  // at 22:30 local: the day runs from here
  EXPECT_EQ(StoredCount(), 3);

  struct Case {
    double hoursAfterLastGift;
    int32_t gifts;
  };
  // 23 h later is past midnight, on the next calendar day, and still the same gift day.
  for (const Case c : {Case{23, 3}, Case{23.99, 3}, Case{24, 5}}) {
    SCOPED_TRACE(c.hoursAfterLastGift);
    const UtcTime lastGift = now_;
    now_ += Hours(c.hoursAfterLastGift);
    Restart();
    EXPECT_EQ(StartGifts()->countAds, c.gifts);
    EXPECT_EQ(StoredCount(), c.gifts);
    now_ = lastGift;
  }
}

TEST_F(GiftManagerTest, GiftsStopAtZero) {
  GiftManager* gifts = StartGifts();
  for (int i = 0; i < 7; ++i) gifts->GetGift();
  EXPECT_FALSE(gifts->CheckGift());
  EXPECT_EQ(gifts->countAds, 0);
  EXPECT_EQ(StoredCount(), 0);
  Restart();
  EXPECT_EQ(StartGifts()->countAds, 0);
}

TEST_F(GiftManagerTest, AStoredTimeThatDoesNotReadCountsAsAFirstStart) {
  StartGifts()->GetGift();
  engine::PlayerPrefs::SetString("lastimeWatch", "yesterday");
  now_ += std::chrono::hours(1);
  Restart();
  EXPECT_EQ(StartGifts()->countAds, 5);
  EXPECT_EQ(LastGift(), ToLocal(now_));
}

TEST_F(GiftManagerTest, AGiftTakenInTheFutureKeepsTheCounterUntilADayHasPassed) {
  now_ += std::chrono::hours(48);
  StartGifts()->GetGift();
  now_ -= std::chrono::hours(48);  // the clock set back two days
  Restart();
  EXPECT_EQ(StartGifts()->countAds, 4);
}

}  // namespace
}  // namespace game
