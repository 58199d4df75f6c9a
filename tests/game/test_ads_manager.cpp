// The advertising manager over the scripted SDK: the back-off of failed loads, the interstitial's gates and
// callbacks, the reward's way to the main thread, the app-open and banner rules, the "removeAds" switch, the
// tracking of every step and the revenue reports to both analytics services.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/prefs.h"
#include "game/sdk/ads_sdk.h"
#include "game/sdk/z_ads_manager.h"
#include "game/sdk/z_global_config.h"
#include "game/sdk/z_tracking_manager.h"
#include "game/sdk/zelto_utils.h"
#include "tests/support/scene_fixture.h"

namespace game {
namespace {

using std::chrono::seconds;

// What the two analytics services were given, as readable lines.
struct ServiceJournal {
  std::vector<std::string> analytics;    // "name p=value:type ..."
  std::vector<std::string> custom;       // "name|text"
  std::vector<std::string> adRevenue;    // "type platform unit revenue"
  std::promise<DependencyStatus> check;  // the dependency check's answer
};

// The type is added because a whole 1 and a real 1 would otherwise both print as "1". A value of
// some other type would make std::get throw.
std::string TypedText(const TrackingParameter::Value& value) {
  std::ostringstream out;
  if (const auto* text = std::get_if<std::string>(&value)) out << *text << ":text";
  else if (const auto* whole = std::get_if<int64_t>(&value)) out << *whole << ":int";
  else out << std::get<double>(value) << ":real";
  return out.str();
}

class JournalAnalytics : public AnalyticsService {
 public:
  // The journal is only borrowed: the fixture owns it, and reads there what the service wrote.
  explicit JournalAnalytics(ServiceJournal* journal) : journal_(journal) {}
  // A promise hands out its future only once and throws on a second request, so each start of the
  // services needs a fresh journal.
  std::future<DependencyStatus> CheckDependencies() override { return journal_->check.get_future(); }
  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(const std::string& name, const std::vector<TrackingParameter>& parameters) override {
    std::string line = name;
    // Keeps the order of the parameters, so a test that compares the line checks the order as
    // well.
    for (const TrackingParameter& p : parameters) line += " " + p.name + "=" + TypedText(p.value);
    journal_->analytics.push_back(line);
  }
  void SetUserProperty(const std::string&, const std::string&) override {}

 private:
  ServiceJournal* journal_;
};

class JournalAttribution : public AttributionService {
 public:
  explicit JournalAttribution(ServiceJournal* journal) : journal_(journal) {}
  void Initialize() override {}
  void TrackCustomEvent(const std::string& name, const std::string& text) override {
    journal_->custom.push_back(name + "|" + text);
  }
  void TrackAdRevenue(AdRevenueType type, const std::string& platform, const std::string& adUnitId,
                      double revenue) override {
    // A stream writes 0.25 as "0.25", where std::to_string would give "0.250000". Every type
    // except Rewarded is written as "Banner".
    std::ostringstream out;
    out << (type == AdRevenueType::Rewarded ? "Rewarded" : "Banner") << " " << platform << " " << adUnitId << " "
        << revenue;
    journal_->adRevenue.push_back(out.str());
  }
  void SetCustomUserAttribute(const std::string&, const std::string&) override {}

 private:
  ServiceJournal* journal_;
};

// Far from the zero time point, so a time left at its default in the manager shows up as very long
// ago and not as recent.
const ZAdsManager::TimePoint kStart = ZAdsManager::TimePoint{} + std::chrono::hours(500000);

// An ads manager on the scripted SDK and a clock the test moves, started the way the game starts it: by the
// analytics facade once its dependency check reports success (which, unless a test says otherwise, it does at
// once).
class AdsManagerTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The switch is a stored preference and could come from an earlier test, so it is cleared on
    // both sides of each one.
    engine::PlayerPrefs::DeleteKey("removeAds");
    ZGlobalConfig::Reset();
    // Entered directly after the reset, so the tests can tell the two kinds apart by their ids.
    ZGlobalConfig::ADS_INTER_ID = "00000000000000a1";
    ZGlobalConfig::ADS_RV_ID = "00000000000000b2";
    ZGlobalConfig::ADS_PLATFORM = "LocalMediation";
    ZTrackingManager::SetEnvironmentFactory([this] {
      TrackingEnvironment environment;
      environment.analytics = std::make_unique<JournalAnalytics>(&journal_);
      environment.attribution = std::make_unique<JournalAttribution>(&journal_);
      environment.deviceId = "device";
      // Reads now_ anew at each call. The facade and the advert manager thus share one clock, and
      // At() moves it for both.
      environment.now = [this] { return now_; };
      return environment;
    });
  }
  void TearDown() override {
    // The factory holds a pointer to this fixture and must be gone before the fixture is.
    ZTrackingManager::SetEnvironmentFactory({});
    ZGlobalConfig::Reset();
    engine::PlayerPrefs::DeleteKey("removeAds");
    SceneTest::TearDown();
  }

  // The manager first, then the facade; the facade's first frame starts the manager when `checkPasses`.
  void StartServices(bool checkPasses = true) {
    ads_ = engine::GameObject::Create("Ads")->AddComponent<ZAdsManager>();
    // The scripted SDK and the clock must be in place before the step below, which can already
    // start the manager.
    ads_->UseSdk(sdk_);
    ads_->UseClock([this] { return now_; });
    tracking_ = engine::GameObject::Create("Tracking")->AddComponent<ZTrackingManager>();
    // A promise can be answered only once, so a test that passes false may give the answer itself
    // later.
    if (checkPasses) journal_.check.set_value({true, ""});
    Step();
  }
  // Moves the clock but steps no frame. The delays of load retries are measured in stepped game
  // seconds instead, so this does not bring them nearer.
  void At(int secondsSinceStart) { now_ = kStart + seconds(secondsSinceStart); }

  // Game seconds until the kind's next load request, stepping the frames (at most `limit` seconds).
  double SecondsUntilNextLoad(AdKind kind, double limit = 100) {
    // Compares with the count at entry, so requests made earlier do not end the wait. The result
    // is a whole number of frames, and at least `limit` when no request came.
    const int before = sdk_->loadRequests(kind);
    double waited = 0;
    while (sdk_->loadRequests(kind) == before && waited < limit) {
      Step();
      waited += engine::testing::kStep;
    }
    return waited;
  }

  // The "track_ads" events as the attribution service got them (it gets every one, ready or not).
  std::vector<std::string> TrackedAds() const {
    std::vector<std::string> tracked;
    // rfind at position 0 accepts the text only at the start of the line; the 10 characters cut
    // off are "track_ads|".
    for (const std::string& line : journal_.custom)
      if (line.rfind("track_ads|", 0) == 0) tracked.push_back(line.substr(10));
    return tracked;
  }

  ServiceJournal journal_;
  // Shared with the manager, so the test can go on scripting the same SDK the manager talks to.
  std::shared_ptr<ScriptedAdsSdk> sdk_ = std::make_shared<ScriptedAdsSdk>();
  ZAdsManager::TimePoint now_ = kStart;
  ZAdsManager* ads_ = nullptr;
  ZTrackingManager* tracking_ = nullptr;
};

TEST_F(AdsManagerTest, TheAnalyticsFacadeStartsItAndBothAdvertsAreRequestedWithTheConfiguredIds) {
  // Must be set before the start, since the manager hands the key to the SDK when it starts.
  ZGlobalConfig::ADS_MAX_SDK_KEY = std::string(86, 'k');
  StartServices(/*checkPasses=*/false);
  // The facade asks for the answer in these frames and gets none, so it has to go on waiting and
  // not give up.
  Step(3);
  EXPECT_FALSE(sdk_->initialized()) << "nothing starts before the analytics service is ready";

  journal_.check.set_value({true, ""});
  Step();
  EXPECT_TRUE(ads_->isInited);
  EXPECT_EQ(sdk_->sdkKey(), std::string(86, 'k'));
  EXPECT_EQ(sdk_->lastAdUnitId(AdKind::Interstitial), "00000000000000a1");
  EXPECT_EQ(sdk_->lastAdUnitId(AdKind::Rewarded), "00000000000000b2");
  // The order is fixed, and so is the spelling: "None" for the interstitial but "none" for the
  // rewarded advert.
  EXPECT_EQ(TrackedAds(), (std::vector<std::string>{"ads_type=Inter;location=None;action=Request;",
                                                    "ads_type=RV;location=none;action=Request;"}));
  EXPECT_EQ(sdk_->loadRequests(AdKind::AppOpen), 0) << "the app-open advert has no caller";
  EXPECT_FALSE(sdk_->banner().created) << "nor has the banner";
}

TEST_F(AdsManagerTest, FailedLoadsBackOffFromTwoSecondsToSixtyFourAndASuccessStartsOver) {
  StartServices();
  // The start requests only the other two kinds; without this call there would be no app-open load
  // to fail.
  ads_->InitializeOAA();
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // The delay doubles with each failure, from 2 up to 2^6 = 64, and the seventh failure shows
    // that it stays there. The tolerance of 0.02 s leaves room for one frame of 1/64 s.
    for (double expected : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) {
      ASSERT_TRUE(sdk_->FailLoad(kind));
      EXPECT_NEAR(SecondsUntilNextLoad(kind), expected, 0.02);
    }
    // The success is what must set the count of failures back; the next failure would otherwise
    // wait 64 s.
    ASSERT_TRUE(sdk_->FinishLoad(kind, {}));
    // A later load that fails waits the shortest delay again.
    if (kind == AdKind::Interstitial) ads_->LoadInterstitial();
    if (kind == AdKind::Rewarded) ads_->LoadRewardedAd();
    if (kind == AdKind::AppOpen) ads_->LoadOAA();
    ASSERT_TRUE(sdk_->FailLoad(kind));
    EXPECT_NEAR(SecondsUntilNextLoad(kind), 2.0, 0.02);
    // The retry just counted is still pending and has not failed. Seventy more seconds exceed the
    // longest delay of 64, so a second retry scheduled by the same failure would show here.
    EXPECT_GE(SecondsUntilNextLoad(kind, 70), 70.0) << "each failure schedules exactly one retry";
  }
}

TEST_F(AdsManagerTest, InterstitialGatesAtSixtyEightyOneAndAHundredAndOneSeconds) {
  StartServices();
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Interstitial, {}));
  int closed = 0;
  const auto onClose = [&closed] { ++closed; };

  // Counted from the start, 60 s is less than the 80 s window, although an advert is loaded.
  At(60);
  ads_->ShowInterAds("level_end", onClose);
  EXPECT_EQ(closed, 1) << "too early: the caller goes on at once";
  EXPECT_EQ(sdk_->shows(AdKind::Interstitial), 0);

  At(81);
  ads_->ShowInterAds("level_end", onClose);
  EXPECT_EQ(sdk_->shows(AdKind::Interstitial), 1);
  EXPECT_EQ(closed, 1) << "the caller waits for the advert to close";
  ASSERT_TRUE(sdk_->Close(AdKind::Interstitial));
  EXPECT_EQ(closed, 2);
  // FinishLoad only succeeds when a load is pending, so this also proves that closing asked for
  // the next advert.
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Interstitial, {})) << "a closed advert is replaced at once";

  // Only 20 s after the advert shown at 81 s. Counted from the start it would be 101 s and would
  // pass, so the window must move with each show.
  At(101);
  ads_->ShowInterAds("level_end", onClose);
  EXPECT_EQ(closed, 3) << "the 80 s window started again at 81 s";
  EXPECT_EQ(sdk_->shows(AdKind::Interstitial), 1);
  // The two refused calls leave no entry; the last line is the request made by the close.
  EXPECT_EQ(TrackedAds(), (std::vector<std::string>{"ads_type=Inter;location=None;action=Request;",
                                                    "ads_type=RV;location=none;action=Request;",
                                                    "ads_type=Inter;location=level_end;action=Show;",
                                                    "ads_type=Inter;location=level_end;action=Complete;",
                                                    "ads_type=Inter;location=None;action=Request;"}));
}

TEST_F(AdsManagerTest, AnInterstitialWaitsThirtySecondsAfterTheLastReward) {
  StartServices();
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Interstitial, {}));
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Rewarded, {}));
  // Late enough that the 80 s window is over and only the reward can hold the interstitial back.
  At(180);
  ads_->ShowRewardAds("double_gold", nullptr);
  ASSERT_TRUE(sdk_->Reward());

  struct Case {
    int at;
    bool shown;
  };
  // 20 s and exactly 30 s after the reward are refused and 31 s is accepted: the wait must be
  // longer than 30 s, not equal to it.
  for (const Case& c : {Case{200, false}, Case{210, false}, Case{211, true}}) {
    At(c.at);
    const int showsBefore = sdk_->shows(AdKind::Interstitial);
    ads_->ShowInterAds("menu", nullptr);
    EXPECT_EQ(sdk_->shows(AdKind::Interstitial) - showsBefore, c.shown ? 1 : 0) << c.at << " s";
  }
}

// Whenever no interstitial is shown the caller's continuation runs, exactly once.
TEST_F(AdsManagerTest, TheCloseCallbackRunsOnceWhenNothingIsShown) {
  struct Case {
    const char* what;
    bool ready;
    bool displayFails;
  };
  for (const Case& c : {Case{"nothing loaded", false, false}, Case{"the display fails", true, true}}) {
    SCOPED_TRACE(c.what);
    // SetUp() runs only once, so each case removes the old objects first and then builds its own
    // SDK, journal and clock. The new journal matters because the old promise has already been
    // used.
    engine::Runtime::Reset();
    sdk_ = std::make_shared<ScriptedAdsSdk>();
    journal_ = ServiceJournal{};
    now_ = kStart;
    StartServices();
    if (c.ready) {
      ASSERT_TRUE(sdk_->FinishLoad(AdKind::Interstitial, {}));
    }
    int continued = 0;
    // Past the 80 s window, so a refusal can only come from the case itself.
    At(90);
    const int loadsBefore = sdk_->loadRequests(AdKind::Interstitial);
    ads_->ShowInterAds("shop", [&continued] { ++continued; });
    // The SDK has accepted the advert here, so the continuation is held back until the failure is
    // reported.
    if (c.displayFails) {
      EXPECT_EQ(continued, 0);
      ASSERT_TRUE(sdk_->FailDisplay(AdKind::Interstitial));
    }
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(sdk_->loadRequests(AdKind::Interstitial), loadsBefore + 1) << "a new advert is asked for at once";

    // A later advert that closes does not run it again.
    ASSERT_TRUE(sdk_->FinishLoad(AdKind::Interstitial, {}));
    // 110 s after the first call, so the window is open again. This call brings no callback: one
    // left over from the first would run at the close and make the count 2.
    At(200);
    ads_->ShowInterAds("shop", nullptr);
    ASSERT_TRUE(sdk_->Close(AdKind::Interstitial));
    EXPECT_EQ(continued, 1);
  }
}

TEST_F(AdsManagerTest, ACallWhileAnInterstitialIsOnScreenLeavesTheFirstCallerWaitingForItsClose) {
  StartServices();
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Interstitial, {}));
  int first = 0;
  int second = 0;
  At(90);
  ads_->ShowInterAds("level_end", [&first] { ++first; });
  // Five seconds after the first show, so this call is turned away. Its callback must run at once
  // without replacing the one stored for the advert on screen.
  At(95);
  ads_->ShowInterAds("menu", [&second] { ++second; });
  EXPECT_EQ(second, 1) << "nothing is shown for the second call";
  EXPECT_EQ(first, 0);
  ASSERT_TRUE(sdk_->Close(AdKind::Interstitial));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(AdsManagerTest, TheRewardReachesTheGameInTheNextFrameStepNotInsideTheSdk) {
  StartServices();
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Rewarded, {}));
  int rewarded = 0;
  ads_->ShowRewardAds("revive", [&rewarded] { ++rewarded; });
  EXPECT_EQ(sdk_->shows(AdKind::Rewarded), 1);
  // The SDK's callback only sets a flag and clears the location; the game's callback is left for
  // the next frame, because the SDK may report from elsewhere than the main thread.
  ASSERT_TRUE(sdk_->Reward());
  EXPECT_EQ(rewarded, 0);
  EXPECT_TRUE(ads_->isHaveRewardAds);
  EXPECT_TRUE(ads_->AdsLocation.empty());
  Step();
  EXPECT_EQ(rewarded, 1);
  // Closing must not hand the reward over a second time, though it follows the reward in the same
  // showing.
  ASSERT_TRUE(sdk_->Close(AdKind::Rewarded));
  Step(2);
  EXPECT_EQ(rewarded, 1) << "the reward is handed over once";
  EXPECT_EQ(sdk_->loadPending(AdKind::Rewarded), true) << "the next one loads once this one closes";
  const std::vector<std::string> tracked = TrackedAds();
  // Stops here if entries are missing, as the indices below would read past the end. Entries 0 and
  // 1 are the requests made at the start.
  ASSERT_GE(tracked.size(), 4u);
  EXPECT_EQ(tracked[2], "ads_type=RV;location=revive;action=Click;");
  EXPECT_EQ(tracked[3], "ads_type=RV;location=revive;action=Complete;");
}

TEST_F(AdsManagerTest, ARewardedAdvertAskedForWhenNoneIsReadyRunsNothingAndSaysSoInAToast) {
  StartServices();
  engine::LogCapture log;
  int rewarded = 0;
  // The load requested at the start has not finished, so there is nothing to show.
  ads_->ShowRewardAds("revive", [&rewarded] { ++rewarded; });
  Step(2);
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(sdk_->shows(AdKind::Rewarded), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "No rewarded video is available"));
  ASSERT_TRUE(ZeltoUtils::currentActivity);
  EXPECT_EQ(ZeltoUtils::currentActivity->Showing(), "No ad available!");
  // The click is tracked before it is known whether an advert is ready.
  EXPECT_EQ(TrackedAds().back(), "ads_type=RV;location=revive;action=Click;");
}

TEST_F(AdsManagerTest, TheFirstAppOpenCallShowsNothingAndOnlyAnAdMobAdvertIsShown) {
  StartServices();
  ads_->InitializeOAA();
  // The first field is the network's name, which decides whether the advert may be shown.
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::AppOpen, {"AdMob Network", "", "", 0}));
  ads_->ShowAdIfReady();
  EXPECT_EQ(sdk_->shows(AdKind::AppOpen), 0) << "the first call of a program run only notes it";
  // The first call has not used the advert up, so the same one is shown now.
  ads_->ShowAdIfReady();
  EXPECT_EQ(sdk_->shows(AdKind::AppOpen), 1);
  ASSERT_TRUE(sdk_->Close(AdKind::AppOpen));
  EXPECT_EQ(TrackedAds().back(), "ads_type=OAA;location=None;action=Request;");

  ASSERT_TRUE(sdk_->FinishLoad(AdKind::AppOpen, {"OtherNetwork", "", "", 0}));
  const int loadsBefore = sdk_->loadRequests(AdKind::AppOpen);
  ads_->ShowAdIfReady();
  EXPECT_EQ(sdk_->shows(AdKind::AppOpen), 1) << "an advert of another network is not shown";
  // The advert that may not be shown is replaced by a new request; without it the manager would
  // stay with one it can never use.
  EXPECT_EQ(sdk_->loadRequests(AdKind::AppOpen), loadsBefore + 1);
}

TEST_F(AdsManagerTest, TheBannerShowsOnceLoadedAtTheTopOnAClearBackground) {
  StartServices();
  ads_->InitializeBannerAds();
  EXPECT_TRUE(sdk_->banner().created);
  EXPECT_EQ(sdk_->banner().position, BannerPosition::TopCenter);
  EXPECT_FALSE(sdk_->banner().adaptive);
  EXPECT_EQ(sdk_->banner().background.a, 0.0f);
  // Created hidden; it appears only when the load succeeds.
  EXPECT_FALSE(sdk_->banner().visible);
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Banner, {}));
  EXPECT_TRUE(ads_->showBanner);
  EXPECT_TRUE(sdk_->banner().visible);

  // Hides the banner at once and stores the switch, so it also holds for later program runs.
  ads_->SetTurnOffAds();
  EXPECT_FALSE(sdk_->banner().visible);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("removeAds", 0), 1);
  ads_->ShowBanner("");
  EXPECT_FALSE(sdk_->banner().visible) << "switched off for good";
}

TEST_F(AdsManagerTest, WithAdvertsSwitchedOffEveryInterstitialContinuesAtOnceAndNoBannerShows) {
  // Stored before the start, as it would be after an earlier run that switched the adverts off.
  engine::PlayerPrefs::SetInt("removeAds", 1);
  StartServices();
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Interstitial, {}));
  ads_->InitializeBannerAds();
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Banner, {}));
  int continued = 0;
  // At 60 s the window alone would refuse. The later times would all be allowed, since nothing has
  // been shown, so there only the switch holds the advert back.
  for (int at : {60, 81, 200, 400}) {
    At(at);
    ads_->ShowInterAds("level_end", [&continued] { ++continued; });
  }
  EXPECT_EQ(continued, 4);
  EXPECT_EQ(sdk_->shows(AdKind::Interstitial), 0);
  EXPECT_FALSE(sdk_->banner().visible);
}

// Interstitial revenue is booked as rewarded with the second service, app-open revenue as banner: kept so.
TEST_F(AdsManagerTest, RevenueGoesToBothAnalyticsServices) {
  StartServices();
  ads_->InitializeOAA();
  struct Case {
    AdKind kind;
    const char* unit;
    const char* booked;
  };
  for (const Case& c : {Case{AdKind::Interstitial, "00000000000000a1", "Rewarded"},
                        Case{AdKind::Rewarded, "00000000000000b2", "Rewarded"},
                        Case{AdKind::AppOpen, "", "Banner"}}) {
    SCOPED_TRACE(c.booked);
    // Cleared for each case, so the comparisons below see one payment and not what the start or
    // the previous case wrote.
    journal_.analytics.clear();
    journal_.adRevenue.clear();
    ASSERT_TRUE(sdk_->FinishLoad(c.kind, {"AdMob Network", "unit-x", "placement-y", 0}));
    // Shown through the SDK directly, past the manager, so that its time gates and the rule for
    // the first app-open call do not interfere.
    sdk_->Show(c.kind, c.unit);
    ASSERT_TRUE(sdk_->PayRevenue(c.kind, 0.25));
    // The unit name and the format come from the loaded advert's details, while the second service
    // gets the id the advert was shown with.
    EXPECT_EQ(journal_.analytics,
              (std::vector<std::string>{"ad_impression ad_platform=LocalMediation:text ad_source=AdMob Network:text "
                                        "ad_unit_name=unit-x:text ad_format=placement-y:text currency=USD:text "
                                        "value=0.25:real"}));
    EXPECT_EQ(journal_.adRevenue, (std::vector<std::string>{std::string(c.booked) + " LocalMediation " + c.unit +
                                                            " 0.25"}));
    ASSERT_TRUE(sdk_->Close(c.kind));
  }
}

TEST_F(AdsManagerTest, NoRevenueIsReportedBeforeTheAnalyticsServiceIsReady) {
  StartServices(/*checkPasses=*/false);
  // Called by hand, because the facade does not start the manager while the dependency check is
  // unanswered. Adverts then run although the analytics are not ready.
  ads_->InitAds();
  ASSERT_TRUE(sdk_->FinishLoad(AdKind::Rewarded, {"AdMob Network", "unit-x", "placement-y", 0}));
  ads_->ShowRewardAds("revive", nullptr);
  ASSERT_TRUE(sdk_->PayRevenue(AdKind::Rewarded, 1.5));
  EXPECT_TRUE(journal_.analytics.empty());
  // The second service does receive ordinary events this early; only revenue is held back from it.
  EXPECT_TRUE(journal_.adRevenue.empty());
}

}  // namespace
}  // namespace game
