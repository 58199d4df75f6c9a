// The analytics facade on the local services with a scripted dependency check and clock: the gate before and
// after the check (which runs on a worker thread and is taken in by a frame step), the advertising manager it
// starts, a failed check, every event with its parameters in order, the level context id, typed events, the
// ads-watched count, a second facade; and the record file itself: its lines, its bound, the installation id and
// the folder check.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "game/meta/pref_keys.h"
#include "game/sdk/tracking_local_services.h"
#include "game/sdk/tracking_record.h"
#include "game/sdk/z_ads_manager.h"
#include "game/sdk/z_tracking_manager.h"
#include "support/scene_fixture.h"
#include "support/tracking_record_reader.h"

namespace game {
namespace {

using std::chrono::milliseconds;
using testing::ReadRecord;
using testing::RecordedLine;
using testing::Summaries;
using TimePoint = std::chrono::system_clock::time_point;

// The record tags every line with the name of its service. These two names are the filters by
// which the tests tell the lines apart.
constexpr const char* kAnalytics = LocalAnalyticsService::kServiceName;
constexpr const char* kAttribution = LocalAttributionService::kServiceName;

// Gives each test a folder named after its suite and itself, so tests do not read each other's
// records. Whatever an aborted run left there is deleted first.
std::filesystem::path ScratchFolder() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path folder =
      engine::DataFolder() / (std::string(test->test_suite_name()) + "." + test->name());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Runs the facade against a record file that the test can read back. Wake creates a facade whose
// check blocks on a shared future, AnswerCheck lets that check finish, and a frame step then takes
// the result in. Lines and Of read what reached the services.
class TrackingTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::PlayerPrefs::DeleteAll();
    folder_ = ScratchFolder();
    // The factory has to be in place before Wake, because a facade gets its services, clock and
    // device id from it.
    ZTrackingManager::SetEnvironmentFactory([this] { return Environment(); });
  }
  void TearDown() override {
    // A test that never answered leaves a worker blocked on the future, so it is released before
    // the scene is taken down. The flag is needed because setting a promise twice throws.
    if (!checkAnswered_) checkAnswer_.set_value({false, "test over"});  // lets the worker threads end
    SceneTest::TearDown();
    // The factory captures this fixture, so it must not outlive the test.
    ZTrackingManager::SetEnvironmentFactory({});
    engine::PlayerPrefs::DeleteAll();
    std::filesystem::remove_all(folder_);
  }

  // Local services on this test's record and clock, device "X"; the check waits for AnswerCheck.
  TrackingEnvironment Environment() {
    // Both services write to the same record, so its lines keep the order of the calls across
    // services. The clock reads now_ at each call, which lets a test move time forward.
    auto record = std::make_shared<TrackingRecord>(RecordFile(), [this] { return now_; });
    TrackingEnvironment environment;
    // The future is captured by value, so every facade's check waits on its own copy and a single
    // answer releases them all.
    environment.analytics = std::make_unique<LocalAnalyticsService>(record, [this, answer = checkResult_] {
      checkThread_ = std::this_thread::get_id();
      return answer.get();
    });
    environment.attribution = std::make_unique<LocalAttributionService>(record);
    environment.deviceId = "X";
    environment.now = [this] { return now_; };
    return environment;
  }

  static ZTrackingManager& Wake() {
    return *engine::GameObject::Create("Tracking")->AddComponent<ZTrackingManager>();
  }
  // The check's worker thread finishes with `status`; its result is not taken in until the next frame step.
  void AnswerCheck(DependencyStatus status) {
    checkAnswer_.set_value(std::move(status));
    checkAnswered_ = true;
    testing::WaitForDependencyCheck();
  }
  // A facade whose first service is ready, with an empty record.
  ZTrackingManager& Ready() {
    ZTrackingManager& tracking = Wake();
    AnswerCheck({true, "available"});
    Step();
    EXPECT_TRUE(tracking.isInited);
    // Deletes the session start written when the service opened. Tests that begin here can then
    // compare the record with their own events alone.
    std::filesystem::remove(RecordFile());
    return tracking;
  }

  std::filesystem::path RecordFile() const { return folder_ / "events.jsonl"; }
  std::vector<RecordedLine> Lines() const { return ReadRecord(RecordFile()); }
  std::vector<std::string> Of(const char* service, const char* kind) const {
    return Summaries(Lines(), service, kind);
  }

  std::filesystem::path folder_;
  // This is 2023-11-14T22:13:20.123Z. The same number of milliseconds is the first half of the
  // level context ids expected below.
  TimePoint now_ = TimePoint(milliseconds(1700000000123));
  std::promise<DependencyStatus> checkAnswer_;
  // Members are initialised in the order of their declaration, so this one has to stay below the
  // promise it is made from.
  std::shared_future<DependencyStatus> checkResult_ = checkAnswer_.get_future().share();
  bool checkAnswered_ = false;
  // Atomic because the worker thread writes it and the test's thread reads it.
  std::atomic<std::thread::id> checkThread_;
};

// Before the check has passed, the first service gets nothing. The second gets an event only if it
// has parameters, joined into one text of name=value; pairs. The plain event and the user property
// are dropped and not kept for later, so one line is all there is.
TEST_F(TrackingTest, BeforeTheCheckOnlyEventsWithParametersReachTheAttributionService) {
  ZTrackingManager& tracking = Wake();
  Step();
  tracking.TrackAd("Inter", "None", "Request");
  tracking.LogEvent("Revival");
  tracking.SetUserProperty("soft", "1");
  EXPECT_FALSE(tracking.isInited);
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Of(kAttribution, "custom_event"),
            std::vector<std::string>{"track_ads text=ads_type=Inter;location=None;action=Request;"});
}

TEST_F(TrackingTest, CheckRunsOnAWorkerThreadAndTheNextFrameStepOpensTheFirstService) {
  ZTrackingManager& tracking = Wake();
  AnswerCheck({true, "available"});
  EXPECT_NE(checkThread_, std::this_thread::get_id());
  // The worker has already finished at this point, yet the facade stays closed: the result is
  // applied in a frame step on the main thread and not by the worker.
  EXPECT_FALSE(tracking.isInited) << "the result waits for the main thread";
  tracking.LogEvent("Revival");
  EXPECT_TRUE(Lines().empty());

  Step();
  EXPECT_TRUE(tracking.isInited);
  EXPECT_EQ(Of(kAnalytics, "event"), std::vector<std::string>{"Session_Start"});
  EXPECT_TRUE(Of(kAttribution, "custom_event").empty()) << "the session start goes to the first service only";

  tracking.TrackAd("Inter", "None", "Request");
  tracking.LogEvent("Revival");
  tracking.SetUserProperty("soft", "2");
  // Once open, the facade sends an event to both services: the first gets separate parameters, the
  // second one joined text. Plain events and user properties, which were dropped before, now reach
  // both as well.
  EXPECT_EQ(Of(kAnalytics, "event"),
            (std::vector<std::string>{"Session_Start", "track_ads ads_type=Inter location=None action=Request",
                                      "Revival"}));
  EXPECT_EQ(Of(kAttribution, "custom_event"),
            (std::vector<std::string>{"track_ads text=ads_type=Inter;location=None;action=Request;", "Revival"}));
  EXPECT_EQ(Of(kAnalytics, "user_property"), std::vector<std::string>{"soft value=2"});
  EXPECT_EQ(Of(kAttribution, "user_attribute"), std::vector<std::string>{"soft value=2"});
}

TEST_F(TrackingTest, PassedCheckStartsTheAdvertisingManagerBeforeTheSessionStart) {
  ZAdsManager& ads = *engine::GameObject::Create("Ads")->AddComponent<ZAdsManager>();
  Wake();
  AnswerCheck({true, "available"});
  EXPECT_FALSE(ads.isInited);
  Step();
  EXPECT_TRUE(ads.isInited);
  // The two ad requests come from the advertising manager's own start. Their place ahead of
  // Session_Start shows that the facade starts the manager first and records the session
  // afterwards.
  EXPECT_EQ(Of(kAnalytics, "event"), (std::vector<std::string>{"track_ads ads_type=Inter location=None action=Request",
                                                                "track_ads ads_type=RV location=none action=Request",
                                                                "Session_Start"}));
}

TEST_F(TrackingTest, FailedCheckIsLoggedWithItsStatusAndKeepsTheFirstServiceShut) {
  engine::LogCapture log;
  ZAdsManager& ads = *engine::GameObject::Create("Ads")->AddComponent<ZAdsManager>();
  ZTrackingManager& tracking = Wake();
  AnswerCheck({false, "storage missing"});
  // Ten frames instead of one show that a failed check is not taken for a passed one at a later
  // step.
  Step(10);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "storage missing"));
  EXPECT_FALSE(tracking.isInited);
  EXPECT_FALSE(ads.isInited) << "no advertising without the first service";
  tracking.TrackLevelStart(3, "normal");
  tracking.LogEvent("Revival");
  EXPECT_TRUE(Of(kAnalytics, "event").empty());
  // A failed check leaves the facade in the same state as one still running: the level start has
  // parameters and reaches the second service, the plain event reaches neither.
  EXPECT_EQ(Of(kAttribution, "custom_event"),
            std::vector<std::string>{"level_start text=level_context_id=1700000000123_X;level_id=3;game_mode=normal;"});
}

TEST_F(TrackingTest, EveryEventCarriesItsParametersInOrder) {
  ZTrackingManager& tracking = Ready();
  tracking.TrackAd("RV", "none", "Request");
  tracking.TrackButtonClick("start");
  tracking.TrackPopupShow("shop", "open");
  tracking.TrackLevelStart(4, "normal");
  // Durations are taken from this clock, counted from the level start. The level end comes 2500 ms
  // later and reports 2.5. The action follows 250 ms after that and reports 2.75, so ending a
  // level does not restart the count.
  now_ += milliseconds(2500);
  tracking.TrackLevelEnd(4, "normal", "win");
  now_ += milliseconds(250);
  tracking.TrackInGameAction(4, "normal", "revive");
  tracking.TrackTutorial(2, "2", 0, "End");
  const std::vector<std::string> expected = {
      "track_ads ads_type=RV location=none action=Request",
      "button_click ui_name=start",
      "popup ui_name=shop action=open",
      "level_start level_context_id=1700000000123_X level_id=4 game_mode=normal",
      "level_end level_context_id=1700000000123_X level_id=4 game_mode=normal result=win ingame_duration=2.5",
      "ingame_action level_context_id=1700000000123_X level_id=4 game_mode=normal ingame_duration=2.75 "
      "action=revive",
      "tutorial step=2 step_name=2 player_level=0 action=End"};
  EXPECT_EQ(Of(kAnalytics, "event"), expected);
  // These events carry numbers such as level_id and the duration as text. The int and real types
  // appear only in events logged with typed parameters.
  for (const RecordedLine& line : Lines())
    for (const auto& parameter : line.parameters) EXPECT_EQ(parameter.type, "text") << line.name;
  EXPECT_EQ(Of(kAttribution, "custom_event").back(), "tutorial text=step=2;step_name=2;player_level=0;action=End;");
}

// The id is the start time in milliseconds, an underscore and the device id. One millisecond
// between two starts is enough to turn ...123_X into ...124_X, so even a quick retry gets an id of
// its own.
TEST_F(TrackingTest, LevelStartMakesItsContextIdFromTheClockAndTheDeviceId) {
  ZTrackingManager& tracking = Ready();
  tracking.TrackLevelStart(1, "normal");
  EXPECT_EQ(tracking.level_context_id, "1700000000123_X");
  EXPECT_EQ(tracking.level_start_time, now_);
  now_ += milliseconds(1);
  tracking.TrackLevelStart(2, "normal");
  EXPECT_EQ(tracking.level_context_id, "1700000000124_X") << "each attempt has its own";
}

// Typed events have no route to the second service, so before the check they vanish entirely.
// Afterwards the name loses its blank while the parameters keep their types.
TEST_F(TrackingTest, TypedEventsGoToTheFirstServiceOnlyWithTheirBlanksRemoved) {
  ZTrackingManager& tracking = Wake();
  const std::vector<TrackingParameter> parameters = {{"ad_source", std::string("local")}, {"value", 0.25}};
  tracking.LogEvent("ad impression", parameters);
  EXPECT_TRUE(Lines().empty()) << "nothing before the check";
  AnswerCheck({true, "available"});
  Step();
  tracking.LogEvent("ad impression", parameters);
  const std::vector<RecordedLine> lines = Lines();
  // The two lines are the session start and the typed event. A third would mean that the second
  // service had got the event too.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].service, kAnalytics);
  EXPECT_EQ(lines[1].name, "adimpression");
  EXPECT_EQ(lines[1].parameters, (std::vector<testing::RecordedParameter>{{"ad_source", "text", "local"},
                                                                          {"value", "real", "0.25"}}));
}

TEST_F(TrackingTest, AdsWatchedCountIsKeptInThePreferencesAndSetAsAUserProperty) {
  // The stored count is written before the facade exists, because the facade reads it when it
  // starts.
  engine::PlayerPrefs::SetInt(pref_keys::kRewardAdsWatched, 4);
  ZTrackingManager& tracking = Ready();
  EXPECT_EQ(tracking.rewardAdsWatched, 4);
  tracking.SetUserAdsWatched();
  tracking.SetUserSoftCurrency(1.5f);
  tracking.SetUserHardCurrency(20);
  // Counting an ad raises the number from 4 to 5 and stores it at once. The same new value goes
  // out as the user property.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(pref_keys::kRewardAdsWatched), 5);
  // Values are written without padding: 1.5f becomes 1.5 and 20 has no decimal part.
  EXPECT_EQ(Of(kAnalytics, "user_property"), (std::vector<std::string>{"rv_watched value=5", "soft value=1.5",
                                                                       "gem value=20"}));
}

TEST_F(TrackingTest, LaterFacadeLeavesTheInstanceButStartsItsOwnServicesAndOutlivesSceneLoads) {
  engine::SceneManager::RegisterScene("Elsewhere", [](engine::Scene&) {});
  ZTrackingManager& first = Wake();
  ZTrackingManager& second = Wake();
  EXPECT_EQ(ZTrackingManager::Instance(), &first);
  AnswerCheck({true, "available"});
  // AnswerCheck waits only for the check of the current instance, which is the first facade. The
  // second runs its own check and needs its own wait, or the next step could come too early for
  // it.
  testing::WaitForDependencyCheck(&second);
  Step();
  EXPECT_TRUE(second.isInited);
  // Each facade has its own services on the same file, so the session start is recorded twice.
  EXPECT_EQ(Of(kAnalytics, "event"), (std::vector<std::string>{"Session_Start", "Session_Start"}));

  // The references are taken before the scene load, so they can tell afterwards whether both
  // objects are still alive.
  engine::Ref<ZTrackingManager> kept[] = {engine::Ref<ZTrackingManager>(&first),
                                          engine::Ref<ZTrackingManager>(&second)};
  engine::SceneManager::LoadScene("Elsewhere");
  Step(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Elsewhere");
  EXPECT_TRUE(kept[0] && kept[1]);
  // With the first facade gone the instance is null although the second still lives, so callers of
  // Instance must be ready for null.
  engine::Object::Destroy(first.gameObject());
  Step();
  EXPECT_EQ(ZTrackingManager::Instance(), nullptr) << "a later facade never takes the place";
}

// Tests the record file and its helpers directly, with no scene, facade or check involved.
class TrackingRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = ScratchFolder(); }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

// Compares the raw text, because the order of the keys and the number formats are part of the
// file's format. Text values are quoted, int and real ones are bare numbers, and an event without
// parameters still has an empty list. Each line ends in a newline.
TEST_F(TrackingRecordTest, EachLineHoldsServiceKindNameTypedParametersAndUtcTime) {
  TrackingRecord record(folder_ / "events.jsonl", [] { return TimePoint(milliseconds(1700000000123)); });
  record.Append("analytics", "event", "e", {{"a", std::string("x")}, {"b", int64_t{3}}, {"c", 2.5}});
  record.Append("attribution", "custom_event", "f", {});
  EXPECT_EQ(engine::ReadFile(record.file()).value_or(""),
            R"({"service":"analytics","kind":"event","name":"e","parameters":[{"name":"a","type":"text","value":"x"},)"
            R"({"name":"b","type":"int","value":3},{"name":"c","type":"real","value":2.5}],)"
            R"("time":"2023-11-14T22:13:20.123Z"})"
            "\n"
            R"({"service":"attribution","kind":"custom_event","name":"f","parameters":[],)"
            R"("time":"2023-11-14T22:13:20.123Z"})"
            "\n");
}

TEST_F(TrackingRecordTest, FullFileMovesAsideSoTheRecordStaysBounded) {
  constexpr std::uintmax_t kLimit = 1000;
  TrackingRecord record(folder_ / "events.jsonl", [] { return TimePoint(); }, kLimit);
  // A line here is about 100 bytes, so some nine fit under the limit and the 60 events fill the
  // file several times over.
  for (int i = 0; i < 60; ++i) record.Append("analytics", "event", "e" + std::to_string(i), {});
  EXPECT_LE(std::filesystem::file_size(record.file()), kLimit);
  EXPECT_LE(std::filesystem::file_size(record.RotatedFile()), kLimit);
  // Two files remain however often the record fills up, so a newly moved file takes the place of
  // the one moved before it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 2);
  const std::vector<RecordedLine> older = ReadRecord(record.RotatedFile());
  const std::vector<RecordedLine> newer = ReadRecord(record.file());
  ASSERT_FALSE(older.empty());
  ASSERT_FALSE(newer.empty());
  EXPECT_EQ(newer.back().name, "e59");
  // If the current file holds six lines they are e54 to e59, and the moved one must end with e53.
  // Any other name there would mean an event lost or written twice at the change of files.
  EXPECT_EQ(older.back().name, "e" + std::to_string(59 - newer.size())) << "the older half ends where the newer starts";
}

TEST_F(TrackingRecordTest, InstallationIdIsRandomKeptAndRemadeWhenItsFileIsBad) {
  // The folder "a" does not exist yet, so the call has to create it before it can store the id.
  const std::filesystem::path file = folder_ / "a" / "installation_id";
  const std::string id = InstallationId(file);
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(InstallationId(file), id) << "kept";
  EXPECT_NE(InstallationId(folder_ / "b" / "installation_id"), id) << "another installation has another";
  // The temporary stream is closed at the end of this statement, so the bad content is on disk
  // before the id is read again.
  std::ofstream(file) << "not an id";
  const std::string remade = InstallationId(file);
  EXPECT_EQ(remade.size(), 32u);
  // The second read must match: the new id has replaced the bad content and is not made afresh on
  // every call.
  EXPECT_EQ(InstallationId(file), remade);
}

TEST_F(TrackingRecordTest, LocalCheckNeedsAFolderItCanWriteIn) {
  EXPECT_TRUE(CheckRecordFolder(folder_ / "analytics").available);
  EXPECT_TRUE(std::filesystem::is_directory(folder_ / "analytics"));
  std::ofstream(folder_ / "file") << "x";
  // The parent is a regular file, so no folder can be made under it. The status has to mention the
  // path, since that text is what a failed check writes to the log.
  const DependencyStatus blocked = CheckRecordFolder(folder_ / "file" / "analytics");
  EXPECT_FALSE(blocked.available);
  EXPECT_NE(blocked.status.find("file"), std::string::npos) << blocked.status;
  // An empty path counts as a failed check and must not be taken for the current folder.
  EXPECT_FALSE(CheckRecordFolder({}).available);
}

}  // namespace
}  // namespace game
