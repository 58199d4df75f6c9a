// The map camera's follow and fade, the main-screen camera glide, the countdown label and the boss banner.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/run/boss_tips.h"
#include "game/run/camera_control.h"
#include "game/run/camera_move.h"
#include "game/run/count_down.h"
#include "game/scenes/prefabs.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// The fixture sets up the scene before any frame runs. The hero is handed to the camera directly,
// but the fade is only given its tag, so a change to that tag breaks every alpha check here.
class MapCameraTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    RegisterPrefabs();
    GameObject* fadeObject = GameObject::Create("Fade");
    fadeObject->set_tag("switchoverImage");
    fade = fadeObject->AddComponent<engine::CanvasGroup>();
    // The value must differ from 1: the first 0.1 s frame is expected to read 0.9, which holds
    // only if the camera resets the fade to 1 instead of fading on from 0.3.
    fade->alpha = 0.3f;  // whatever the last scene left: the map opens covered
    hero = GameObject::Create("Hero");
    // Unequal, non-zero x and z make the offset of 12 visible on each axis: the camera belongs at
    // x 15 and z 10.
    hero->transform()->set_position({3, 0, -2});
    camera = GameObject::Create("Main Camera")->AddComponent<CameraControl>();
    camera->player = hero;
  }

  engine::CanvasGroup* fade = nullptr;
  GameObject* hero = nullptr;
  CameraControl* camera = nullptr;
};

TEST_F(MapCameraTest, TheCameraSettlesFromTwentyToEighteenWhileTheFadeOpens) {
  struct Frame {
    float height, alpha;
  };
  // Each frame lasts 0.1 s. Height falls 10 a second from 20, giving 19 and 18, and is then held
  // at 18; alpha falls 1 a second from 1, giving 0.9, 0.8 and 0.7.
  const Frame frames[] = {{19, 0.9f}, {18, 0.8f}, {18, 0.7f}};
  for (const Frame& expected : frames) {
    Step(1, 0.1);
    EXPECT_NEAR(camera->cameraHeight, expected.height, 1e-4f);
    EXPECT_NEAR(fade->alpha, expected.alpha, 1e-4f);
    const Vector3 at = camera->transform()->position();
    EXPECT_NEAR(at.x, 3 + 12, 1e-4f);
    EXPECT_NEAR(at.y, expected.height, 1e-4f);
    EXPECT_NEAR(at.z, -2 + 12, 1e-4f);
  }
  // The fixture never sets the light, so it has to exist by now through the camera's own frames.
  // The assertion ends the test before the pointer is used.
  ASSERT_TRUE(camera->playerLight);
  const Vector3 light = camera->playerLight->transform()->position();
  EXPECT_NEAR(light.y, 15, 1e-4f);
  EXPECT_NEAR(light.x, 3, 1e-4f);
  RunFor(1);
  // From 0.7, one more second would reach -0.3 without the clamp, so the comparison is exact.
  EXPECT_EQ(fade->alpha, 0);  // open, and never below 0
}

TEST_F(MapCameraTest, AfterOverGameTheFadeClosesInOneSecondAndTheCameraSinks) {
  // Two seconds open the fade fully and bring the height to rest at 18, the starting values for
  // the numbers after OverGame.
  RunFor(2);
  ASSERT_EQ(fade->alpha, 0);
  camera->OverGame();
  RunFor(0.5);
  EXPECT_NEAR(fade->alpha, 0.5f, 1e-4f);
  RunFor(0.5);
  EXPECT_NEAR(fade->alpha, 1, 1e-4f);
  RunFor(1);
  EXPECT_EQ(fade->alpha, 1);
  EXPECT_NEAR(camera->cameraHeight, 18 - 10 * 2, 1e-3f);  // two seconds at 10 a second, no floor
}

class CountDownTest : public engine::testing::SceneTest {};

TEST_F(CountDownTest, CountsThirteenSecondsDownToZeroAndStays) {
  GameObject* label = GameObject::CreateWith<engine::RectTransform>("Time");
  auto* text = label->AddComponent<engine::Text>();
  label->AddComponent<CountDown>();
  struct Sample {
    double seconds;
    const char* shown;
  };
  const Sample samples[] = {{1, "00:12"}, {2, "00:11"}, {13, "00:00"}, {20, "00:00"}};
  double elapsed = 0;
  Step();  // the start frame
  for (const Sample& sample : samples) {
    // Sample times count from the start frame, so only the difference is run: 1, 1, 11 and 7
    // seconds.
    RunFor(sample.seconds - elapsed);
    elapsed = sample.seconds;
    EXPECT_EQ(text->text(), sample.shown) << sample.seconds;
  }
}

TEST(CountDownFormat, MinutesAndSecondsInTwoDigits) {
  EXPECT_EQ(CountDown::Format(13), "00:13");
  EXPECT_EQ(CountDown::Format(75), "01:15");
}

class CameraMoveTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // A stays at the default origin. B differs in both position and rotation, so a glide that
    // moved without turning would fail; DistanceToB repeats this position and must change with it.
    b->transform()->SetPositionAndRotation({10, 4, 0}, engine::Quaternion::Euler(0, 90, 0));
    glide = GameObject::Create("Camera")->AddComponent<CameraMove>();
    glide->startPoint = a->transform();
    glide->endPoint = b->transform();
    Step();
  }
  float DistanceToB() const { return Vector3::Distance(glide->transform()->position(), {10, 4, 0}); }

  CameraMove* glide = nullptr;
};

TEST_F(CameraMoveTest, AGlideStandsOnItsStationAfterFiveSeconds) {
  const float whole = DistanceToB();
  glide->StartCameraMoveToB();
  Step(2);
  EXPECT_GT(DistanceToB(), 0.5f);
  EXPECT_LT(DistanceToB(), whole - 0.05f);  // on its way
  // Two frames plus 4.9 s still fall short of five seconds. The next 0.1 s passes the mark, with
  // those two frames as slack against rounding.
  RunFor(4.9);
  EXPECT_TRUE(glide->isMoving);
  RunFor(0.1);
  EXPECT_FALSE(glide->isMoving);
  EXPECT_LT(DistanceToB(), 1e-4f);
  EXPECT_LT(engine::Quaternion::Angle(glide->transform()->rotation(), engine::Quaternion::Euler(0, 90, 0)), 0.01f);
  // No frame runs between this call and the check, so the move to A has to be immediate, unlike
  // the glide.
  glide->MoveCameraToA();
  EXPECT_EQ(glide->transform()->position(), Vector3::zero());
}

TEST_F(CameraMoveTest, StartingAgainMidGlideRestartsTheFiveSecondsFromWhereTheCameraIs) {
  glide->StartCameraMoveToB();
  Step(3);
  const Vector3 turnedAt = glide->transform()->position();
  // Guards the comparison below: if the camera had barely left the origin, being closer to A would
  // prove nothing.
  ASSERT_GT(Vector3::Distance(turnedAt, Vector3::zero()), 0.05f);
  glide->StartCameraMoveToA();
  Step(1);
  // From where it stood, toward A: closer to A than when it turned.
  EXPECT_LT(Vector3::Distance(glide->transform()->position(), Vector3::zero()),
            Vector3::Distance(turnedAt, Vector3::zero()));
  RunFor(4.9);  // five seconds counted from the second start, not the first
  EXPECT_TRUE(glide->isMoving);
  RunFor(0.1);
  EXPECT_FALSE(glide->isMoving);
  EXPECT_LT(Vector3::Distance(glide->transform()->position(), Vector3::zero()), 1e-4f);
}

class BossTipsTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GameObject* holder = GameObject::CreateWith<engine::RectTransform>("BossTips");
    GameObject* banner = GameObject::CreateWith<engine::RectTransform>("Text", holder->transform());
    text = banner->AddComponent<engine::Text>();
    // The banner starts inactive, so the first check in the test shows that ShowBossTips itself
    // switches it on.
    banner->SetActive(false);
    tips = holder->AddComponent<BossTips>();
    Step();
  }
  float X() const { return text->transform()->localPosition().x; }

  engine::Text* text = nullptr;
  BossTips* tips = nullptr;
};

TEST_F(BossTipsTest, TheBannerFliesInStaysAndFliesOut) {
  // The checks up to the first Step expect the text, size, activation and start position to be set
  // within the call, before any frame.
  tips->ShowBossTips("BOSS", 200);
  EXPECT_TRUE(text->gameObject()->activeSelf());
  EXPECT_EQ(text->text(), "BOSS");
  EXPECT_EQ(text->fontSize, 200);
  EXPECT_EQ(X(), -1000);

  Step(6);  // entering at 6000 a second
  EXPECT_TRUE(tips->m_Start);
  EXPECT_NEAR(X(), -1000 + 6000 * 6 * engine::testing::kStep, 1e-3);

  // Takes off the six frames already run, so that exactly one second has passed since the banner
  // was shown.
  RunFor(1 - 6 * engine::testing::kStep);
  // read: drifting at 100 a second for 1.8 s
  EXPECT_TRUE(tips->m_Stay);
  EXPECT_FALSE(tips->m_Start);
  const float reading = X();
  EXPECT_GT(reading, -150);
  RunFor(0.5);
  EXPECT_NEAR(X() - reading, 50, 1);

  RunFor(0.7);  // leaving at 6000 a second for 0.5 s
  EXPECT_TRUE(tips->m_End);
  EXPECT_FALSE(tips->m_Stay);
  // The banner was already leaving at 2.2 s, so another 0.5 s, the full length of that phase, must
  // finish it whenever it began.
  RunFor(0.5);
  EXPECT_FALSE(text->gameObject()->activeSelf());
  EXPECT_FALSE(tips->m_Start || tips->m_Stay || tips->m_End);
}

}  // namespace
}  // namespace game
