/*
 * Runs interstitial, rewarded, app-open and banner adverts through an AdsSdk. InitAds comes first:
 * it loads the settings and the stored removeAds flag, then starts the SDK, whose callback
 * installs the interstitial and rewarded handlers and requests the first adverts. App-open and
 * banner adverts wait for their own Initialize calls. After that the handlers keep the full-screen
 * kinds going, loading again after a close and retrying after a failed load. A caller's callback
 * waits in a member until an SDK event releases it, and a reward also passes through an atomic
 * flag that Update reads.
 */
#include "game/sdk/z_ads_manager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "game/sdk/z_global_config.h"
#include "game/sdk/z_tracking_manager.h"
#include "game/sdk/zelto_utils.h"

namespace game {

namespace {

ZAdsManager* g_instance = nullptr;

constexpr const char* kRemoveAdsKey = "removeAds";
constexpr auto kInterSpacingSinceStart = std::chrono::seconds(80);
constexpr auto kInterSpacingSinceLastAd = std::chrono::seconds(30);
constexpr int32_t kMaxBackOffExponent = 6;  // 64 s

// The action is taken by value so that it lives in the coroutine's own frame; a reference could
// dangle by the time the wait ends.
engine::Routine InvokeAfter(float seconds, std::function<void()> action) {
  co_await engine::WaitForSeconds(seconds);
  action();
}

}  // namespace

ZAdsManager* ZAdsManager::Instance() { return g_instance; }

AdsSdk& ZAdsManager::sdk() {
  if (!sdk_) sdk_ = std::make_shared<ScriptedAdsSdk>();
  return *sdk_;
}

ZAdsManager::TimePoint ZAdsManager::Now() const {
  return clock_ ? clock_() : std::chrono::system_clock::now();
}

void ZAdsManager::Awake() {
  // A later manager does not take over from the first, and OnDestroy clears the pointer only for
  // the manager that holds it.
  if (!g_instance) g_instance = this;
  engine::DontDestroyOnLoad(gameObject());
  isInited = false;
}

void ZAdsManager::OnDestroy() {
  if (g_instance == this) g_instance = nullptr;
  // The handlers point at this manager; an SDK that outlives it must not call them.
  if (sdk_)
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen, AdKind::Banner})
      sdk_->SetEvents(kind, {});
}

void ZAdsManager::Update() {
  // The reward reaches the game here, on the main thread, never inside the SDK's report.
  if (!isHaveRewardAds.exchange(false)) return;
  // The member is emptied before the call, so the callback may itself show another rewarded advert
  // and store a new callback.
  if (Action callback = std::exchange(rewardAdsRewardedCallback, nullptr)) callback();
}

void ZAdsManager::Track(const std::string& adsType, const std::string& location, const std::string& action) {
  if (ZTrackingManager* tracking = ZTrackingManager::Instance()) tracking->TrackAd(adsType, location, action);
}

void ZAdsManager::InitAds() {
  ZGlobalConfig::EnsureLoaded();
  removeAds = engine::PlayerPrefs::GetInt(kRemoveAdsKey, 0);
  openAppTime = Now();
  // A day back puts the 30 s spacing already behind us, so the first interstitial waits only for
  // the 80 s since the start.
  lastTimeViewAds = openAppTime - std::chrono::hours(24);
  sdk().SetSdkKey(ZGlobalConfig::ADS_MAX_SDK_KEY);
  // The callback may come after this manager is gone.
  sdk().Initialize([self = engine::Ref<ZAdsManager>(this)] {
    if (!self) return;
    self->isInited = true;
    self->InitializeInterstitialAds();
    self->InitializeRewardedAds();
  });
}

// `attempts` must be one of this manager's counters: the handlers keep a reference to it after
// this method returns. Callers may replace single handlers in the result before passing it to
// SetEvents.
AdEvents ZAdsManager::LoadingEvents(int32_t& attempts, void (ZAdsManager::*load)(), AdRevenueType revenueType) {
  AdEvents events;
  events.loaded = [&attempts](const std::string&, const AdInfo&) { attempts = 0; };
  events.loadFailed = [this, &attempts, load](const std::string&, const std::string&) {
    ++attempts;
    // One retry per failure, after 2 to the power min(6, failures in a row) seconds of game time.
    const auto seconds = static_cast<float>(1 << std::min(kMaxBackOffExponent, attempts));
    StartCoroutine(InvokeAfter(seconds, [this, load] { (this->*load)(); }));
  };
  events.revenuePaid = [this, revenueType](const std::string& adUnitId, const AdInfo& info) {
    ReportRevenue(adUnitId, info, revenueType);
  };
  return events;
}

void ZAdsManager::RunCloseInterCallback() {
  // Emptied before the call, so a callback that shows another interstitial can store its own
  // without losing it on return.
  if (Action callback = std::exchange(closeInterCallback, nullptr)) callback();
}

// --- interstitial ---

void ZAdsManager::InitializeInterstitialAds() {
  // Interstitial revenue is booked as rewarded revenue with the second service.
  AdEvents events = LoadingEvents(retryAttemptInter, &ZAdsManager::LoadInterstitial, AdRevenueType::Rewarded);
  events.displayFailed = [this](const std::string&, const std::string&) {
    // Nothing was shown, so the caller's continuation runs now rather than never.
    RunCloseInterCallback();
    LoadInterstitial();
  };
  events.hidden = [this](const std::string&, const AdInfo&) {
    Track("Inter", AdsLocation, "Complete");
    // Stamped before the callback runs: if that callback asks for another interstitial at once,
    // the 30 s spacing turns it down and its continuation runs straight away.
    lastTimeViewAds = Now();
    RunCloseInterCallback();
    LoadInterstitial();
  };
  sdk().SetEvents(AdKind::Interstitial, std::move(events));
  LoadInterstitial();
}

void ZAdsManager::LoadInterstitial() {
  sdk().Load(AdKind::Interstitial, ZGlobalConfig::ADS_INTER_ID);
  Track("Inter", "None", "Request");
}

bool ZAdsManager::isInterReady() { return sdk().IsReady(AdKind::Interstitial, ZGlobalConfig::ADS_INTER_ID); }

void ZAdsManager::ShowInterAds(const std::string& location, Action callback) {
  if (removeAds == 1) {
    if (callback) callback();
    return;
  }
  AdsLocation = location;
  const TimePoint now = Now();
  if (now - openAppTime > kInterSpacingSinceStart && now - lastTimeViewAds > kInterSpacingSinceLastAd) {
    // Despite its name this moves with every attempt that passes both limits, even when no advert
    // turns out to be ready. After a start at 10:00:00 and an attempt at 10:01:30, the next one
    // must come later than 10:02:50.
    openAppTime = now;
    if (isInterReady()) {
      // Kept only for an advert that is shown: it runs when the advert closes or fails to display.
      closeInterCallback = std::move(callback);
      Track("Inter", AdsLocation, "Show");
      sdk().Show(AdKind::Interstitial, ZGlobalConfig::ADS_INTER_ID);
      return;
    }
    // Asks for an advert now, so that one may be ready at a later attempt.
    LoadInterstitial();
  }
  // Nothing is shown: the caller goes on at once, and an advert still on screen keeps its own caller's.
  if (callback) callback();
}

// --- rewarded ---

void ZAdsManager::InitializeRewardedAds() {
  AdEvents events = LoadingEvents(rewardedRetryAttempt, &ZAdsManager::LoadRewardedAd, AdRevenueType::Rewarded);
  events.displayFailed = [this](const std::string&, const std::string&) { LoadRewardedAd(); };
  events.hidden = [this](const std::string&, const AdInfo&) { LoadRewardedAd(); };
  // Only raises the flag for Update and does not run the caller's callback. Stamping
  // lastTimeViewAds makes a rewarded advert hold off interstitials for 30 s as well. The location
  // is cleared only after Track has used it.
  events.rewardReceived = [this](const std::string&, const AdInfo&) {
    lastTimeViewAds = Now();
    isHaveRewardAds = true;
    Track("RV", AdsLocation, "Complete");
    AdsLocation.clear();
  };
  sdk().SetEvents(AdKind::Rewarded, std::move(events));
  LoadRewardedAd();
}

void ZAdsManager::LoadRewardedAd() {
  sdk().Load(AdKind::Rewarded, ZGlobalConfig::ADS_RV_ID);
  Track("RV", "none", "Request");
}

bool ZAdsManager::isRvReady() { return sdk().IsReady(AdKind::Rewarded, ZGlobalConfig::ADS_RV_ID); }

void ZAdsManager::ShowRewardAds(const std::string& location, Action callback) {
  AdsLocation = location;
  Track("RV", location, "Click");
  if (isRvReady()) {
    // Update runs this only after a reward report. An advert closed without one leaves it stored
    // until the next show replaces it.
    rewardAdsRewardedCallback = std::move(callback);
    sdk().Show(AdKind::Rewarded, ZGlobalConfig::ADS_RV_ID);
    return;
  }
  // Unlike an interstitial's, this callback stands for an earned reward, so it is not run when
  // nothing is shown.
  engine::Debug::Log("No rewarded video is available");
  ZeltoUtils::showToastOnUiThread("No ad available!");
}

// --- app-open ---

void ZAdsManager::InitializeOAA() {
  // App-open revenue is booked as banner revenue with the second service.
  AdEvents events = LoadingEvents(retryAttemptOAA, &ZAdsManager::LoadOAA, AdRevenueType::Banner);
  // Replaces the shared handler from LoadingEvents, so it has to reset the retry counter itself.
  // It also notes whether the loaded advert's network name contains "AdMob", which ShowAdIfReady
  // requires.
  events.loaded = [this](const std::string&, const AdInfo& info) {
    retryAttemptOAA = 0;
    isAdmobOAA = info.networkName.find("AdMob") != std::string::npos;
  };
  events.hidden = [this](const std::string&, const AdInfo&) {
    Track("OAA", "None", "Complete");
    LoadOAA();
  };
  sdk().SetEvents(AdKind::AppOpen, std::move(events));
  LoadOAA();
}

void ZAdsManager::LoadOAA() {
  sdk().Load(AdKind::AppOpen, ZGlobalConfig::ADS_OAA);
  Track("OAA", "None", "Request");
}

void ZAdsManager::ShowAdIfReady() {
  // The first call only uses up the flag: it neither shows nor loads an advert.
  if (isFirstOpen) {
    isFirstOpen = false;
    return;
  }
  if (sdk().IsReady(AdKind::AppOpen, ZGlobalConfig::ADS_OAA) && isAdmobOAA) {
    Track("OAA", AdsLocation, "Show");
    sdk().Show(AdKind::AppOpen, ZGlobalConfig::ADS_OAA);
    return;
  }
  // Reached when no advert is ready or the loaded one came from another network; either way a new
  // one is requested.
  LoadOAA();
}

// --- banner ---

void ZAdsManager::InitializeBannerAds() {
  AdEvents events;
  events.loaded = [this](const std::string&, const AdInfo&) {
    // Only the first load shows the banner. Later load reports stop here.
    if (showBanner) return;
    showBanner = true;
    ShowBanner(ZGlobalConfig::ADS_BANNER);
  };
  sdk().SetEvents(AdKind::Banner, std::move(events));
  sdk().CreateBanner(ZGlobalConfig::ADS_BANNER, BannerPosition::TopCenter, false);
  sdk().SetBannerBackgroundColor(ZGlobalConfig::ADS_BANNER, engine::Color::clear());
  showBanner = false;
}

// The argument is ignored: the banner shown is the configured one. With removeAds at 1, a load
// that finishes late still shows nothing.
void ZAdsManager::ShowBanner(const std::string&) {
  if (removeAds == 1) return;
  sdk().ShowBanner(ZGlobalConfig::ADS_BANNER);
}

void ZAdsManager::SetTurnOffAds() {
  // The member takes effect at once, while the stored value is what InitAds reads on later runs.
  removeAds = 1;
  engine::PlayerPrefs::SetInt(kRemoveAdsKey, 1);
  sdk().HideBanner(ZGlobalConfig::ADS_BANNER);
}

// --- revenue ---

void ZAdsManager::ReportRevenue(const std::string& adUnitId, const AdInfo& info, AdRevenueType revenueType) {
  ZTrackingManager* tracking = ZTrackingManager::Instance();
  // Revenue that arrives before tracking is ready is dropped, not queued.
  if (!tracking || !tracking->isInited) return;
  const std::vector<TrackingParameter> impression = {
      {"ad_platform", ZGlobalConfig::ADS_PLATFORM}, {"ad_source", info.networkName},
      {"ad_unit_name", info.adUnitIdentifier},      {"ad_format", info.placement},
      {"currency", std::string("USD")},             {"value", info.revenue},
  };
  tracking->analytics().LogEvent("ad_impression", impression);
  tracking->attribution().TrackAdRevenue(revenueType, ZGlobalConfig::ADS_PLATFORM, adUnitId, info.revenue);
}

}  // namespace game
