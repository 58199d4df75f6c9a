// The animation controller's bookkeeping: state played by name, time scaled by speed, parameters.
#include "engine/anim/animator.h"
#include "support/scene_fixture.h"

namespace engine {
namespace {

using testing::SceneTest;

TEST_F(SceneTest, AnimatorPlaysStatesFromTheirStartAtItsSpeed) {
  auto* anim = GameObject::Create("unit")->AddComponent<Animator>();
  anim->controllerName = "Slime";
  Step();
  anim->Play("Attack");
  anim->speed = 2;
  RunFor(0.25);
  EXPECT_EQ(anim->currentState(), "Attack");
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.5f);
  anim->Play("Attack");
  EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f) << "playing again starts over";

  anim->SetBool("Run", true);
  anim->SetTrigger("Run_1");
  EXPECT_TRUE(anim->GetBool("Run"));
  EXPECT_FALSE(anim->GetBool("Walk"));
  EXPECT_TRUE(anim->IsTriggerSet("Run_1"));
  anim->ResetTrigger("Run_1");
  EXPECT_FALSE(anim->IsTriggerSet("Run_1"));
}

}  // namespace
}  // namespace engine
