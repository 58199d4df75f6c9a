// The advertising manager: keeps an interstitial and a rewarded advert loaded (a failed load is retried after
// 2, 4, 8 ... 64 s of game time, and the count starts over on a success), decides when an interstitial may
// show, hands a reward to the main thread, tracks every request, show, click and completion and reports ad
// revenue to both analytics services. The analytics facade starts it (InitAds) once its first service is
// ready. The stored "removeAds" = 1 switches adverts off for good.
//
// The SDK behind it is an `AdsSdk`; unless one is given, the local `ScriptedAdsSdk`, which shows nothing.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "game/sdk/ads_sdk.h"
#include "game/sdk/tracking_services.h"

namespace game {

class ZAdsManager : public engine::Component {
 public:
  using Action = std::function<void()>;
  using TimePoint = std::chrono::system_clock::time_point;
  using Clock = std::function<TimePoint()>;

  bool isInited = false;
  // The first manager that woke, null when none (or it is gone).
  static ZAdsManager* Instance();
  std::string AdsLocation;
  int32_t rewardedRetryAttempt = 0;
  int32_t retryAttemptInter = 0;
  int32_t retryAttemptOAA = 0;
  Action rewardAdsRewardedCallback;
  Action closeInterCallback;
  // Set by the SDK's reward report, which may come from another thread; read and cleared by the frame step.
  std::atomic<bool> isHaveRewardAds = false;
  TimePoint openAppTime{};
  TimePoint lastTimeViewAds{};
  int32_t removeAds = 0;
  bool showBanner = false;
  bool isFirstOpen = true;
  bool isAdmobOAA = false;

  // The SDK to drive; set before InitAds (the local one otherwise).
  void UseSdk(std::shared_ptr<AdsSdk> sdk) { sdk_ = std::move(sdk); }
  AdsSdk& sdk();
  // The wall clock the interstitial spacing is measured on (tests give their own).
  void UseClock(Clock clock) { clock_ = std::move(clock); }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void InitAds();
  void ShowInterAds(const std::string& location, Action callback);
  void ShowRewardAds(const std::string& location, Action callback);
  bool isInterReady();
  bool isRvReady();
  void InitializeOAA();
  void ShowAdIfReady();
  void InitializeBannerAds();
  void ShowBanner(const std::string& adUnitId);
  void SetTurnOffAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadOAA();

 private:
  TimePoint Now() const;
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  // The handlers every loading kind shares: a success clears `attempts`, a failure counts it and runs `load`
  // again after the back-off, and paid revenue is reported, booked under `revenueType` with the second service.
  AdEvents LoadingEvents(int32_t& attempts, void (ZAdsManager::*load)(), AdRevenueType revenueType);
  // Runs and clears the interstitial's close callback (once: a second call finds it empty).
  void RunCloseInterCallback();
  // Reports one paid advert to both analytics services; the second one books it under `revenueType`.
  void ReportRevenue(const std::string& adUnitId, const AdInfo& info, AdRevenueType revenueType);
  static void Track(const std::string& adsType, const std::string& location, const std::string& action);

  std::shared_ptr<AdsSdk> sdk_;
  Clock clock_;
};

}  // namespace game
