// The stand-in look of a unit shows what its animation controller plays.
#include "engine/anim/animator.h"
#include "engine/world/world_visual.h"
#include "game/battle/units/unit_look.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using UnitLookTest = engine::testing::SceneTest;

TEST_F(UnitLookTest, TheModelsLabelShowsTheStatePlayingAndNothingWhileIdle) {
  const engine::Prefab* model = UnitModelPrefab("Models/Monster/TestGoblin");
  ASSERT_NE(model, nullptr);
  engine::GameObject* copy = engine::Instantiate(*model);
  auto* anim = copy->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->controllerName, "TestGoblin");
  auto* label = anim->GetComponent<engine::WorldVisual>();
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
