/*
 * Keeps the count of gifts left and the time of the last one in the preferences, so both outlast a
 * restart. Start decides between the saved count and a refill, and GetGift writes both back.
 */
#include "game/sdk/gift_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "game/sdk/stored_time.h"

namespace game {

namespace {
constexpr const char* kCountKey = "countAds";
constexpr const char* kLastGiftKey = "lastimeWatch";
constexpr double kHoursPerDay = 24;
}  // namespace

void GiftManager::Awake() {
  if (!instance) instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void GiftManager::Start() {
  const std::optional<LocalDateTime> lastGift = ReadStoredTime(kLastGiftKey);
  // A last gift 23.5 h ago keeps the saved count, 24 h refills it; a clock set back gives negative
  // hours and keeps the count too.
  if (lastGift && HoursBetween(*lastGift, ServiceClock::LocalNow()) < kHoursPerDay) {
    countAds = engine::PlayerPrefs::GetInt(kCountKey, kGiftsPerDay);
    return;
  }
  // A new day, or the first start (a time that no longer reads counts as none).
  if (!lastGift) WriteStoredTime(kLastGiftKey, ServiceClock::Now());
  countAds = kGiftsPerDay;
  engine::PlayerPrefs::SetInt(kCountKey, countAds);
}

void GiftManager::GetGift() {
  countAds = std::max(countAds - 1, 0);
  engine::PlayerPrefs::SetInt(kCountKey, countAds);
  WriteStoredTime(kLastGiftKey, ServiceClock::Now());
}

}  // namespace game
