// Tweens: eased values over time, delays, scaled and unscaled time, one tween per property per target, kills
// and targets that go away.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/tween.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::SceneTest;

// Starts tweens on transforms, images and canvas groups, advances time, and compares the values
// reached with results worked out by hand. The outcome is read in three places: the target's own
// property, the Tween handle's IsActive, and Tweens::activeCount, which covers all targets at
// once. Completion callbacks write to locals of the test, so those must outlive the tween. The
// easing check needs no scene, as Evaluate is a plain function of time.
class TweenTest : public SceneTest {
 protected:
  // The scene owns the object, so the reference is good until that object is destroyed or the
  // runtime is reset.
  Transform& Thing() { return *GameObject::Create("thing")->transform(); }
};

TEST(Ease, EveryEaseRunsFromZeroToOneThroughItsOwnMiddle) {
  struct Case {
    Ease ease;
    float atHalf;
  };
  // Worked at t = 0.5: InQuad is 0.5 * 0.5 = 0.25 and OutQuad mirrors it, 1 - 0.25 = 0.75; the
  // cubic pair is 0.125 and 0.875. The sine pair is 1 - cos(45°) = 0.29289 and sin(45°) = 0.70711.
  // OutBack is already past 1 here.
  const Case cases[] = {{Ease::Linear, 0.5f},     {Ease::InQuad, 0.25f},    {Ease::OutQuad, 0.75f},
                        {Ease::InOutQuad, 0.5f},  {Ease::InCubic, 0.125f},  {Ease::OutCubic, 0.875f},
                        {Ease::InOutCubic, 0.5f}, {Ease::InSine, 0.29289f}, {Ease::OutSine, 0.70711f},
                        {Ease::InOutSine, 0.5f},  {Ease::OutBack, 1.0877f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Evaluate(c.ease, 0), 0) << static_cast<int>(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6f) << static_cast<int>(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-4f) << static_cast<int>(c.ease);
  }
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1) << "OutBack overshoots before it settles";
}

TEST_F(TweenTest, AMoveRunsItsSecondsEasedAndEndsExactlyOnItsTargetOnce) {
  Transform& t = Thing();
  t.set_position({10, 0, 0});
  int completed = 0;
  Tweens::MoveTo(t, {20, 4, 0}, 1).SetEase(Ease::InQuad).OnComplete([&] { ++completed; });
  RunFor(0.5);
  // InQuad gives 0.25 at half time, so x = 10 + 10 * 0.25 = 12.5 and y = 4 * 0.25 = 1.
  EXPECT_FLOAT_EQ(t.position().x, 12.5f) << "a quarter of the way at half time";
  EXPECT_FLOAT_EQ(t.position().y, 1);
  RunFor(0.5);
  // Compared exactly: the last frame has to write the target value itself, not an interpolation
  // close to it.
  EXPECT_EQ(t.position(), (Vector3{20, 4, 0}));
  EXPECT_EQ(completed, 1);
  // Runs on past the end, where a second completion call would show.
  RunFor(0.5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, ADelayWaitsAndTheStartValueIsReadWhenItIsOver) {
  Transform& t = Thing();
  Tween tween = Tweens::LocalMoveTo(t, {100, 0, 0}, 1).SetDelay(0.5f);
  RunFor(0.25);
  EXPECT_EQ(t.localPosition().x, 0) << "nothing moves during the delay";
  t.set_localPosition({50, 0, 0});  // moved by something else meanwhile
  // The first 0.25 uses up the delay, the 0.5 is half of the move: 50 + (100 - 50) * 0.5 = 75. A
  // start value read at creation would give 50.
  RunFor(0.25 + 0.5);
  EXPECT_FLOAT_EQ(t.localPosition().x, 75) << "from where it stood when the delay ended";
  EXPECT_TRUE(tween.IsActive());
}

TEST_F(TweenTest, ScaledTweensStandStillWhileTheGameIsPausedAndUnscaledOnesGoOn) {
  Transform& scaled = Thing();
  Transform& unscaled = Thing();
  Tweens::ScaleTo(scaled, 2, 1);
  Tweens::ScaleTo(unscaled, 2, 1).SetUnscaledTime();
  // Scaled time stops at 0 while frames and real time go on: the unscaled tween reaches 1 + (2 -
  // 1) * 0.5 = 1.5.
  Time::set_timeScale(0);
  RunFor(0.5);
  EXPECT_EQ(scaled.localScale(), Vector3::one());
  EXPECT_EQ(unscaled.localScale(), (Vector3{1.5f, 1.5f, 1.5f}));
  // The time scale is global, so it is put back.
  Time::set_timeScale(1);
}

TEST_F(TweenTest, ANewTweenOfAPropertyReplacesTheRunningOneAndOtherPropertiesRunAlongside) {
  GameObject* go = GameObject::CreateWith<RectTransform>("panel");
  auto* group = go->AddComponent<CanvasGroup>();
  // The cast holds because CreateWith gave the object a RectTransform.
  auto* rect = static_cast<RectTransform*>(go->transform());
  std::vector<const char*> completed;
  // AnchorPosTo and the later MoveTo both count as the transform's position, so they compete for
  // one slot; the fade has its own.
  Tween first = Tweens::AnchorPosTo(*rect, {100, 0}, 1).OnComplete([&] { completed.push_back("first"); });
  Tweens::FadeTo(*group, 0, 1).OnComplete([&] { completed.push_back("fade"); });
  RunFor(0.5);
  // Aims at the x reached so far and 40 higher, so an x of 50 at the end shows that the first
  // tween no longer pulls towards 100.
  Tween second = Tweens::MoveTo(*rect, {rect->position().x, rect->position().y + 40, 0}, 0.5f).OnComplete([&] {
    completed.push_back("second");
  });
  EXPECT_FALSE(first.IsActive()) << "a move of the same transform replaces the running one";
  RunFor(0.5);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 50) << "the first stopped where it stood";
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 40);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // The fade ends at 1 s and the second move at 0.5 + 0.5 = 1 s. They complete in the order they
  // were started.
  EXPECT_EQ(completed, (std::vector<const char*>{"fade", "second"})) << "a replaced tween never completes";
}

TEST_F(TweenTest, KillStopsWhereItStandsOrJumpsToTheEndWithItsCompletion) {
  GameObject* go = GameObject::CreateWith<RectTransform>("badge");
  auto* image = go->AddComponent<Image>();
  Transform& other = Thing();
  int completed = 0;
  Tween fade = Tweens::FadeTo(*image, 0, 1).OnComplete([&] { ++completed; });
  Tween grow = Tweens::ScaleTo(other, 3, 1).OnComplete([&] { ++completed; });
  RunFor(0.25);
  // A plain Kill leaves alpha at 1 - 0.25 = 0.75 and skips the completion. Kill(true) writes the
  // end value and runs the completion at once, before another frame.
  fade.Kill();
  grow.Kill(true);
  EXPECT_FLOAT_EQ(image->color.a, 0.75f);
  EXPECT_EQ(other.localScale(), (Vector3{3, 3, 3}));
  EXPECT_EQ(completed, 1);
  RunFor(1);
  EXPECT_FLOAT_EQ(image->color.a, 0.75f);
  EXPECT_EQ(completed, 1);

  Tweens::ScaleTo(other, 1, 1);
  Tweens::LocalMoveTo(other, {5, 5, 5}, 1);
  // Scale and position are separate properties, so both tweens are alive and both are counted.
  EXPECT_EQ(Tweens::Kill(*other.gameObject()->transform()), 2) << "every tween of the target";
  EXPECT_EQ(Tweens::activeCount(), 0);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsSilentlyAndAResetDropsThemAll) {
  GameObject* go = GameObject::Create("doomed");
  bool completed = false;
  Tween move = Tweens::MoveTo(*go->transform(), {9, 9, 9}, 1).OnComplete([&] { completed = true; });
  Step();
  Object::Destroy(go);
  // Longer than the tween's one second, so a completion that was still pending would have come by
  // now.
  RunFor(1.5);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(completed);

  Tweens::ScaleTo(Thing(), 2, 1);
  ASSERT_EQ(Tweens::activeCount(), 1);
  Runtime::Reset();
  EXPECT_EQ(Tweens::activeCount(), 0);
  // A new target is made, as the reset starts from an empty scene.
  Transform& fresh = Thing();
  Tweens::ScaleTo(fresh, 2, 1);
  RunFor(1);
  EXPECT_EQ(fresh.localScale(), (Vector3{2, 2, 2})) << "tweens run again after a reset";
}

}  // namespace
}  // namespace engine
