// Routines: due times in scaled time, start order, nesting, stopping with the owner, exceptions.
#include <stdexcept>
#include <vector>

#include "engine/core/log.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::SceneTest;

// Drives coroutines on a scene that is stepped by hand and compares what they recorded with exact
// frame counts. The routine bodies write to locals of the test through references, the test starts
// them on a Host, advances frames with Step or RunFor, and then reads those locals. Host adds
// nothing to Component and is there to own routines. Since the suspended bodies keep references,
// the locals have to stay alive for as long as frames are stepped.
class Host : public Component {};

// The wait counts scaled time but the mark is read from the unscaled clock, so the test sees how
// long a scaled wait lasts in real time.
Routine WaitThenMark(float seconds, double& doneAt) {
  co_await WaitForSeconds(seconds);
  doneAt = Time::unscaledTimeAsDouble();
}

struct ScaleCase {
  float timeScale;
  // One scaled second divided by the scale: at scale 4 that is 1 / 4 = 0.25.
  double expectedRealSeconds;
};

class RoutineTimeScale : public SceneTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTimeScale, WaitForSecondsCountsScaledTime) {
  Time::set_timeScale(GetParam().timeScale);
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  // The clock never reads -1, so this value means the routine has not resumed.
  double doneAt = -1;
  host->StartCoroutine(WaitThenMark(1.0f, doneAt));
  // Stops one step short of the due time. A wait ending a frame early fails the first check, one
  // ending a frame late fails the second.
  RunFor(GetParam().expectedRealSeconds - testing::kStep);
  EXPECT_EQ(doneAt, -1) << "not due yet";
  Step();
  EXPECT_DOUBLE_EQ(doneAt, GetParam().expectedRealSeconds);
}

// Powers of two keep 1, 0.5 and 0.25 exact in binary, so rounding does not decide in which frame
// the wait ends.
INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(ScaleCase{1, 1.0}, ScaleCase{2, 0.5}, ScaleCase{4, 0.25}));

// id and wait are copied into the coroutine frame; order stays a reference to the caller's vector
// across the wait.
Routine Append(std::vector<int>& order, int id, float wait) {
  co_await WaitForSeconds(wait);
  order.push_back(id);
}

TEST_F(SceneTest, RoutinesDueInTheSameFrameResumeInStartOrder) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<int> order;
  host->StartCoroutine(Append(order, 1, 0.5f));
  host->StartCoroutine(Append(order, 2, 0.25f));  // due first
  // Sixteen steps make a quarter second. Routine 1 is due at 0.5, routine 2 at 0.25, and routine 3
  // at 0.25 + 0.25 = 0.5, which ties with 1.
  Step(16);
  host->StartCoroutine(Append(order, 3, 0.25f));  // due in the same frame as 1, started after it
  RunFor(0.5);
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

Routine Steps(std::vector<int>& log) {
  log.push_back(1);  // runs inside StartCoroutine
  co_await NextFrame();
  log.push_back(2);
  co_await NextFrame();
  log.push_back(3);
}

TEST_F(SceneTest, FirstStepRunsAtOnceAndNextFrameWaitsOneFrame) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<int> log;
  host->StartCoroutine(Steps(log));
  EXPECT_EQ(log, (std::vector<int>{1}));
  Step();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  Step();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
  // The body ends right after the third entry, and the routine is gone from the count in that same
  // step.
  EXPECT_EQ(Runtime::Get().routineCount(), 0u);
}

Routine Inner(std::vector<int>& log) {
  log.push_back(10);
  co_await WaitForSeconds(0.25f);
  log.push_back(11);
}
Routine Outer(std::vector<int>& log) {
  co_await Inner(log);
  log.push_back(20);
}

TEST_F(SceneTest, AwaitingARoutineRunsItToItsEnd) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<int> log;
  host->StartCoroutine(Outer(log));
  EXPECT_EQ(log, (std::vector<int>{10}));
  // The end of the wait and the outer routine's continuation share a frame: 11 and 20 both appear
  // without a further Step.
  RunFor(0.25);
  EXPECT_EQ(log, (std::vector<int>{10, 11, 20}));
}

// Ticks once when started and once per resumed frame, so n frames give n + 1. The loop has no
// exit, so it ends by being stopped.
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(SceneTest, RoutinesStopWhenTheOwnerIsDeactivatedOrDestroyed) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  int ticksA = 0, ticksB = 0;
  a->AddComponent<Host>()->StartCoroutine(Forever(ticksA));
  b->AddComponent<Host>()->StartCoroutine(Forever(ticksB));
  Step(2);
  a->SetActive(false);
  Object::Destroy(b);
  // Both counters stand at 1 + 2 = 3 by now. These steps must add nothing, so the destruction has
  // to take hold before routines resume in the next frame.
  Step(3);
  EXPECT_EQ(ticksA, 3);
  EXPECT_EQ(ticksB, 3);
  a->SetActive(true);  // reactivation does not bring a stopped routine back
  Step(3);
  EXPECT_EQ(ticksA, 3);
  EXPECT_EQ(Runtime::Get().routineCount(), 0u);
}

TEST_F(SceneTest, StopCoroutineStopsOnlyThatRoutineAndInactiveOwnersCannotStartOne) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  int one = 0, two = 0;
  Coroutine c1 = host->StartCoroutine(Forever(one));
  host->StartCoroutine(Forever(two));
  // Stopped before a frame has passed, so one keeps the single tick from its start while two
  // reaches 1 + 2 = 3.
  host->StopCoroutine(c1);
  Step(2);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(two, 3);

  LogCapture log;
  host->gameObject()->SetActive(false);
  int three = 0;
  EXPECT_FALSE(host->StartCoroutine(Forever(three)));
  // A Routine starts suspended, so a refused start leaves the body unrun and not even the first
  // tick happens.
  EXPECT_EQ(three, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

Routine ThrowsLater(int& before) {
  ++before;
  // Moves the throw out of StartCoroutine and into a frame, where the runtime does the resuming.
  co_await NextFrame();
  throw std::runtime_error("routine failed");
}

TEST_F(SceneTest, AThrowingRoutineIsLoggedAndEndsAlone) {
  LogCapture log;
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  int before = 0, other = 0;
  host->StartCoroutine(ThrowsLater(before));
  host->StartCoroutine(Forever(other));
  Step(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "routine failed"));
  // One tick at the start plus three frames, including the frame in which the other routine threw.
  EXPECT_EQ(other, 4);
  EXPECT_EQ(Runtime::Get().routineCount(), 1u);
}

Routine WaitFlag(bool& flag, bool& passed) {
  // The lambda reads flag through a reference, so a change made between two frames is seen at the
  // next check.
  co_await WaitUntil([&] { return flag; });
  passed = true;
}

TEST_F(SceneTest, WaitUntilResumesInTheFrameTheConditionHolds) {
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  bool flag = false, passed = false;
  host->StartCoroutine(WaitFlag(flag, passed));
  Step(5);
  EXPECT_FALSE(passed);
  flag = true;
  Step();
  EXPECT_TRUE(passed);
}

}  // namespace
}  // namespace engine
