// What whole runs played by the bot send to the analytics services, read back from the local record in the
// data folder: the main screen's entry, the run start, and at every change of map a tutorial step's end and the
// next one's start or a normal level's start with its context id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/atomic_file.h"
#include "game/run/bot/autoplay.h"
#include "game/run/bot/autoplay_setup.h"
#include "game/sdk/tracking_local_services.h"
#include "support/run_fixture.h"
#include "support/tracking_record_reader.h"

namespace game {
namespace {

using testing::ReadRecord;
using testing::RecordedLine;
using testing::Summaries;

class TrackingRunTest : public testing::RunTest {
 protected:
  std::vector<RecordedLine> Record() const { return ReadRecord(TrackingRecordFile(DataFolder())); }
  // The first service's events, the level context ids left out (checked on their own).
  std::vector<std::string> Events() const {
    return Summaries(Record(), LocalAnalyticsService::kServiceName, "event", {"level_context_id"});
  }
  std::vector<std::string> CustomEvents() const {
    return Summaries(Record(), LocalAttributionService::kServiceName, "custom_event");
  }
  // What the program's start sends before the main screen's entry: the advertising manager's two load requests
  // (the facade starts it once its first service is ready), then the session start.
  static std::vector<std::string> ProgramStart() {
    return {"track_ads ads_type=Inter location=None action=Request",
            "track_ads ads_type=RV location=none action=Request", "Session_Start"};
  }
  static std::string Tutorial(int32_t step, const std::string& action) {
    const std::string n = std::to_string(step);
    return "tutorial step=" + n + " step_name=" + n + " player_level=0 action=" + action;
  }
};

TEST_F(TrackingRunTest, TutorialRunSendsEachStepsStartAndEnd) {
  AutoplaySetup setup;
  setup.mode = "tutorial";
  setup.botGold = 40;
  const AutoplayReport report = PlayRun(setup);
  ASSERT_EQ(report.end, "run complete at layer 5");

  std::vector<std::string> expected = ProgramStart();
  expected.insert(expected.end(), {"StartMainGame", Tutorial(1, "Start")});
  for (int32_t layer = 1; layer <= 5; ++layer) {
    expected.push_back(Tutorial(layer, "End"));
    if (layer < 5) expected.push_back(Tutorial(layer + 1, "Start"));
  }
  EXPECT_EQ(Events(), expected);

  const std::vector<std::string> custom = CustomEvents();
  ASSERT_EQ(custom.size(), expected.size() - 1) << "the same events, without the session start";
  EXPECT_EQ(custom[2], "StartMainGame") << "a bare event has no parameters";
  EXPECT_EQ(custom[3], "tutorial text=step=1;step_name=1;player_level=0;action=Start;");
  EXPECT_EQ(custom.back(), "tutorial text=step=5;step_name=5;player_level=0;action=End;");
}

TEST_F(TrackingRunTest, NormalRunStartsALevelAtTheRunStartAndAtEveryChangeOfMap) {
  AutoplaySetup setup;
  setup.hero = "knight";
  const AutoplayReport report = PlayRun(setup);
  ASSERT_FALSE(report.stalled) << report.end;
  ASSERT_FALSE(report.layers.empty());

  // Level 0 at the run start, then the layer just finished at each change of map; a lost layer ends the run.
  std::vector<std::string> expected = ProgramStart();
  expected.insert(expected.end(), {"StartMainGame", "level_start level_id=0 game_mode=normal"});
  for (const AutoplayLayer& layer : report.layers)
    if (layer.won) expected.push_back("level_start level_id=" + std::to_string(layer.layer) + " game_mode=normal");
  EXPECT_EQ(Events(), expected) << report.end;

  const std::string installation = engine::ReadFile(InstallationIdFile(DataFolder())).value_or("?");
  std::vector<std::string> contexts;
  for (const RecordedLine& line : Record()) {
    if (line.service != LocalAnalyticsService::kServiceName || line.name != "level_start") continue;
    ASSERT_EQ(line.parameters.at(0).name, "level_context_id");
    const std::string& context = line.parameters[0].value;
    const std::size_t cut = context.find('_');
    ASSERT_NE(cut, std::string::npos) << context;
    EXPECT_EQ(context.substr(0, cut).find_first_not_of("0123456789"), std::string::npos) << context;
    EXPECT_EQ(context.substr(cut + 1), installation) << "milliseconds, then this installation's random id";
    contexts.push_back(context);
  }
  EXPECT_EQ(contexts.size(), expected.size() - ProgramStart().size() - 1) << "one per level start";
}

}  // namespace
}  // namespace game
