// Local notifications: the schedule rebuilt at every start, kept in the data folder, and the notifications
// whose time comes while the game runs shown (or logged where the desktop has no notification service).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/sdk/pn_manager.h"
#include "support/scoped_variable.h"
#include "test_services_fixture.h"

namespace game {
namespace {

// Follows notifications from a manager's messages into the stored schedule and out to a shower.
// StartNotifications wakes a manager and runs one frame, which fills the schedule that Pending
// reads, and the replaced shower collects deliveries in shown_. Time is now_, which the tests move
// by hand; RunFor only runs frames, so a delivery needs both the clock at its fire time and some
// frames after that. Forget drops the schedule in memory, and the next Get reads the file again.
class PNManagerTest : public testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    NotificationSchedule::SetShowerForTesting([this](const ScheduledNotification& n) { shown_.push_back(n); });
  }
  // The step at the end runs the manager's start, so the schedule is already filled when this
  // returns.
  PNManager* StartNotifications(std::vector<std::string> messages) {
    auto* go = engine::GameObject::Create("PNManager");
    go->SetActive(false);  // scene data is set before the object wakes
    auto* manager = go->AddComponent<PNManager>();
    manager->messages = std::move(messages);
    go->SetActive(true);
    Step();
    return manager;
  }
  static const std::vector<ScheduledNotification>& Pending() { return NotificationSchedule::Get().pending(); }
  // The fire time counts from now_ at the moment of the call, so the result matches only while
  // now_ still stands where the schedule was made.
  ScheduledNotification Expected(const std::string& text, double hours) const {
    return {"Default", "Brawnel", text, "app_icon", ToLocal(now_).After(Hours(hours))};
  }

  std::vector<ScheduledNotification> shown_;
};

TEST_F(PNManagerTest, EachMessageIsScheduledSixHoursAfterTheOneBefore) {
  StartNotifications({"Come back", "Your gifts wait", "A new day"});
  // The first message waits 1 hour and the others 6 hours more in turn: 1, 1 + 6 = 7, 7 + 6 = 13.
  EXPECT_EQ(Pending(), (std::vector{Expected("Come back", 1), Expected("Your gifts wait", 7), Expected("A new day", 13)}));
  EXPECT_EQ(NotificationSchedule::Get().channels(),
            (std::vector<NotificationChannel>{{"Default", "Default", "Default Notification", 3}}));
}

TEST_F(PNManagerTest, ALaterStartCancelsTheScheduleAndMakesItAgain) {
  StartNotifications({"Come back", "Your gifts wait", "A new day"});
  // Half an hour makes the two schedules differ: entries left from the first start would fire 30
  // minutes earlier than Expected says.
  now_ += std::chrono::minutes(30);
  Restart();
  StartNotifications({"Come back", "Your gifts wait", "A new day"});
  EXPECT_EQ(Pending(), (std::vector{Expected("Come back", 1), Expected("Your gifts wait", 7), Expected("A new day", 13)}));
  EXPECT_EQ(NotificationSchedule::Get().channels().size(), 1u);
}

TEST_F(PNManagerTest, SendNotificationSchedulesOnItsOwnChannel) {
  PNManager* manager = StartNotifications({});
  manager->SendNotification("events", "Brawnel", "The tournament opens", 90, "Events");
  // The 90 is a delay in seconds from now_. The start had no messages, so this entry is the only
  // one pending.
  EXPECT_EQ(Pending(), (std::vector<ScheduledNotification>{
                           {"events", "Brawnel", "The tournament opens", "app_icon", ToLocal(now_).After(std::chrono::seconds(90))}}));
  EXPECT_EQ(NotificationSchedule::Get().channels().back(),
            (NotificationChannel{"events", "Events", "Default Notification", 3}));
}

TEST_F(PNManagerTest, ANotificationIsShownWhenItsTimeComesWhileTheGameRuns) {
  StartNotifications({"Come back", "Your gifts wait"});
  // One second short of the first fire time, so a full second of frames must pass with nothing
  // shown.
  now_ += Hours(1) - std::chrono::seconds(1);
  RunFor(1);
  EXPECT_TRUE(shown_.empty());
  now_ += std::chrono::seconds(1);
  RunFor(1);  // looked for once a second
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, "Brawnel");
  EXPECT_EQ(shown_[0].text, "Come back");
  RunFor(2);
  EXPECT_EQ(shown_.size(), 1u);  // once
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0].text, "Your gifts wait");
}

TEST_F(PNManagerTest, TheScheduleIsKeptInTheDataFolder) {
  PNManager* manager = StartNotifications({"Come back"});
  manager->SendNotification("events", "Brawnel", "The tournament opens", 600, "Events");
  // Pending returns a reference into the schedule that Forget drops, so the list is copied before
  // the comparison.
  const std::vector<ScheduledNotification> before = Pending();
  const std::vector<NotificationChannel> channels = NotificationSchedule::Get().channels();
  NotificationSchedule::Forget();  // as a restarted program finds it
  EXPECT_EQ(Pending(), before);
  EXPECT_EQ(NotificationSchedule::Get().channels(), channels);
}

TEST_F(PNManagerTest, AScheduleFileThatDoesNotReadStartsEmpty) {
  // Three ways to fail: an entry that lacks most of its fields, text that breaks off, and an
  // object without either list.
  for (const char* text : {"{\"channels\": [], \"pending\": [{\"channel\": \"Default\"}]}", "[1, 2", "{}"}) {
    SCOPED_TRACE(text);
    Write("notifications.json", text);
    NotificationSchedule::Forget();
    EXPECT_TRUE(Pending().empty());
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, "does not read"));
    // Without this, the warning from one text would satisfy the check for the next.
    log_.Clear();
  }
  StartNotifications({"Come back"});
  NotificationSchedule::Forget();
  EXPECT_EQ(Pending().size(), 1u);  // written whole again
}

TEST_F(PNManagerTest, WithoutANotificationServiceTheNotificationIsLogged) {
  NotificationSchedule::SetShowerForTesting(nullptr);  // the desktop's service
  // Points the session bus at a path that does not exist, so no notification service answers even
  // on a desktop that has one. It has to live until the delivery is over.
  const test_support::ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brawnel-bus");
  StartNotifications({"Come back"});
  now_ += std::chrono::hours(1);
  RunFor(1);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Notification \"Brawnel\": Come back"));
}

// The schedule file is outside input: what it holds reaches the log only escaped.
TEST_F(PNManagerTest, ALoggedNotificationIsEscaped) {
  NotificationSchedule::SetShowerForTesting(nullptr);
  const test_support::ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/brawnel-bus");
  Write("notifications.json",
        "{\"channels\": [], \"pending\": [{\"channel\": \"Default\", \"title\": \"Brawnel\\u001b[2J\", "
        "\"text\": \"Come back\\nForged line\", \"icon\": \"app_icon\", \"fireTime\": \"0\"}]}");
  NotificationSchedule::Forget();
  // Delivers directly, because starting a manager would cancel the schedule just read from the
  // file.
  NotificationSchedule::Get().DeliverDue(ToLocal(now_));
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Notification \"Brawnel\\x1B[2J\": Come back\\x0AForged line"));
  // Looks through all entries, so a raw control character logged while the file was being read
  // would fail the test too.
  for (const engine::LogEntry& entry : log_.entries())
    EXPECT_EQ(entry.message.find_first_of("\x1b\n"), std::string::npos) << entry.message;
}

}  // namespace
}  // namespace game
