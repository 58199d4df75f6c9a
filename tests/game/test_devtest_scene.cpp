// The developer test scene as `brawnel --scene DevTest` opens it: every script at work where a developer watches,
// the arrow keys driving the walkers, the panel's mode buttons switching the animation mode. With
// BRAWNEL_SHOT_DIR set, the scene is written there as devtest_<width>.png.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "game/devtest/ani_control.h"
#include "game/devtest/billboard_gizmo.h"
#include "game/devtest/cube_find.h"
#include "game/devtest/demo_animation_selector.h"
#include "game/devtest/devtest_scene.h"
#include "game/devtest/enemy_search.h"
#include "support/canvas_shot.h"
#include "support/run_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector3;

class DevTestSceneTest : public testing::RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    engine::SceneManager::LoadScene(kDevTestScene);
    Step(2);
  }
  void TearDown() override {
    Input::Reset();
    RunTest::TearDown();
  }
  static GameObject& Named(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) throw std::runtime_error("the scene has no " + path);
    return *go;
  }
  // Whether the main camera shows the object's position on a 1280x720 screen.
  static bool InView(const GameObject& go) {
    const auto point = engine::Camera::main()->WorldToScreenPoint(go.transform()->position(), {1280, 720});
    return point && point->x >= 0 && point->x <= 1280 && point->y >= 0 && point->y <= 720;
  }
};

TEST_F(DevTestSceneTest, EveryScriptStandsInViewAndTheSearchesHaveMarkedTheirTargets) {
  for (const char* name : {"AniControl", "AniControl1", "CameraMovement", "CameraRotator", "CubeFind",
                           "BillboardGizmo/Flag", "DemoAnimationSelector", "FindHp", "FindMinHpOfDistance"})
    EXPECT_TRUE(InView(Named(name))) << name;

  // The child search lifted the second child's "C1" and left the first one's.
  const CubeFind* cube = Named("CubeFind").GetComponent<CubeFind>();
  ASSERT_TRUE(cube->Child);
  EXPECT_EQ(cube->Child->parent()->gameObject()->name(), "Second");
  EXPECT_LT(Vector3::Distance(cube->Child->position(), {0, 10, 0}), 1e-4f);
  EXPECT_TRUE(InView(*cube->Child->gameObject()));
  EXPECT_LT(Vector3::Distance(Named("CubeFind/First/C1").transform()->position(), {-4, 0, 12}), 1e-4f);

  // The weakest of all is red and out of the seeker's reach; the weakest within it is twice its size.
  const auto* seeker = Named("FindMinHpOfDistance").GetComponent<FindMinHpOfDistance>();
  int red = 0, doubled = 0;
  for (enemy* target : SceneEnemies()) {
    const bool isRed = target->GetComponent<engine::WorldVisual>()->color == FindHp::kMarked;
    const bool isDoubled = target->transform()->localScale() == FindMinHpOfDistance::kMarkedScale;
    red += isRed;
    doubled += isDoubled;
    if (isRed) {
      EXPECT_EQ(target->HP, 5);
      EXPECT_GT(Vector3::Distance(target->transform()->position(), seeker->transform()->position()),
                FindMinHpOfDistance::kReach);
    }
    if (isDoubled) {
      EXPECT_EQ(target->HP, 40);
    }
  }
  EXPECT_EQ(red, 1);
  EXPECT_EQ(doubled, 1);

  // The gizmo's icon stands where its object does.
  const auto* gizmo = Named("BillboardGizmo/Flag").GetComponent<BillboardGizmo>();
  ASSERT_NE(gizmo->icon(), nullptr);
  EXPECT_LT(Vector3::Distance(gizmo->icon()->transform()->position(), gizmo->transform()->position()), 1e-4f);
  testing::ShotOfFrame("devtest");
}

TEST_F(DevTestSceneTest, TheArrowKeysDriveTheWalkersAndThePanelSaysSo) {
  GameObject& runner = Named("AniControl");
  GameObject& tank = Named("AniControl1");
  const Vector3 start = runner.transform()->position(), tankStart = tank.transform()->position();
  Input::FeedKey(engine::keys::Up, true);
  Step(64);  // one second
  EXPECT_NEAR(runner.transform()->position().z - start.z, AniControl::kSpeed, 1e-3f);
  EXPECT_TRUE(runner.GetComponent<engine::Animator>()->GetBool(engine::Animator::kRunBool));
  const std::string readout = Named("Canvas/Panel/Readout").GetComponent<engine::Text>()->text();
  EXPECT_NE(readout.find("AniControl: Run = true"), std::string::npos) << readout;
  EXPECT_NEAR(tank.transform()->position().z - tankStart.z, AniControl1::kSpeed, 1e-3f);
  Input::Reset();
  Step();
  EXPECT_FALSE(runner.GetComponent<engine::Animator>()->GetBool(engine::Animator::kRunBool));
}

TEST_F(DevTestSceneTest, AModeButtonSetsTheAnimationMode) {
  GameObject* button = GameObject::Find("Canvas/Panel/Mode2");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(engine::EventSystem::current()->SimulateClick(button));
  Step(2);
  const auto* selector = Named("DemoAnimationSelector").GetComponent<DemoAnimationSelector>();
  ASSERT_TRUE(selector->m_Animator);
  EXPECT_EQ(selector->m_Animator->GetInteger(DemoAnimationSelector::kMode), 2);
  const std::string readout = Named("Canvas/Panel/Readout").GetComponent<engine::Text>()->text();
  EXPECT_NE(readout.find("Mode = 2"), std::string::npos) << readout;
}

}  // namespace
}  // namespace game
