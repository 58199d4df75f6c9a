// The stand-in look of a unit shows what its animation controller plays, when asked for.
#include <cstdlib>

#include "engine/anim/animator.h"
#include "engine/world/world_visual.h"
#include "game/battle/units/unit_look.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

class UnitLookTest : public engine::testing::SceneTest {
 protected:
  void TearDown() override {
    // The switch is not part of the scene, so it is turned off again for the models of later
    // tests.
    ShowPoseLabels(false);
    SceneTest::TearDown();
  }
  static engine::Animator* Model(const std::string& path) {
    // A path without a model gives null here, and the tests stop at their ASSERT.
    const engine::Prefab* model = UnitModelPrefab(path);
    if (!model) return nullptr;
    return engine::Instantiate(*model)->GetComponentInChildren<engine::Animator>();
  }
};

TEST_F(UnitLookTest, AModelCarriesNoPoseLabelUnlessAskedFor) {
  // The environment variable turns the labels on by itself, and the absence checked below could
  // not hold.
  if (std::getenv("BRAWNEL_POSE_LABELS")) GTEST_SKIP() << "asked for in this environment";
  engine::Animator* anim = Model("Models/Monster/TestOrc");
  ASSERT_NE(anim, nullptr);
  // A state other than Idle, so that a label, if there were one, would have something to show.
  anim->Play("Attack");
  Step();
  EXPECT_EQ(anim->GetComponent<engine::WorldVisual>(), nullptr);
  EXPECT_EQ(anim->GetComponent<PoseLabel>(), nullptr);
}

TEST_F(UnitLookTest, TheModelsLabelShowsTheStatePlayingAndNothingWhileIdle) {
  // Switched on before the model is made, since the label is expected on it right after it is
  // instantiated.
  ShowPoseLabels(true);
  engine::Animator* anim = Model("Models/Monster/TestGoblin");
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->controllerName, "TestGoblin");
  auto* label = anim->GetComponent<engine::WorldVisual>();
  ASSERT_NE(label, nullptr);
  // The label follows the animator as frames run, so each change of state needs a step before it
  // is read.
  Step();
  EXPECT_EQ(label->label, "");
  anim->Play("Attack");
  Step();
  EXPECT_EQ(label->label, "Attack");
  anim->Play("Idle");
  Step();
  EXPECT_EQ(label->label, "");
}

}  // namespace
}  // namespace game
