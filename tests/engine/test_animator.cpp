// The animation controller's bookkeeping: state played by name, time scaled by speed, parameters.
#include "engine/anim/animator.h"

#include <string>
#include <vector>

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

// A state given a length returns to "Idle" once it has played that long at the controller's speed; a length
// set or cleared while the state plays counts at once; other states hold. Whoever shows the state hears of
// every state that starts, including those the graph starts.
TEST_F(SceneTest, AnimatorStatesWithALengthReturnToIdleAndEveryStartIsAnnounced) {
  auto* anim = GameObject::Create("unit")->AddComponent<Animator>();
  std::vector<std::string> played;
  anim->onStatePlayed = [&played](const std::string& state) { played.push_back(state); };
  anim->SetStateLength("Attack", 0.5f);
  Step();
  anim->speed = 2;
  anim->Play("Attack");
  RunFor(0.2);
  EXPECT_EQ(anim->currentState(), "Attack");
  RunFor(0.1);
  EXPECT_EQ(anim->currentState(), "Idle") << "0.5 s of the state at speed 2";

  anim->Play("Magic");
  RunFor(1);
  EXPECT_EQ(anim->currentState(), "Magic") << "no length: it holds";
  anim->SetStateLength("Magic", 0.25f);
  Step();
  EXPECT_EQ(anim->currentState(), "Idle") << "a length given while it plays counts at once";

  anim->Play("Attack");
  anim->SetStateLength("Attack", 0);
  RunFor(1);
  EXPECT_EQ(anim->currentState(), "Attack") << "its length cleared, it holds";

  anim->SetTrigger("Hit");
  EXPECT_TRUE(anim->IsTriggerSet("Hit"));
  anim->Play("Attack");
  EXPECT_FALSE(anim->IsTriggerSet("Hit")) << "playing a state drops the triggers set before";

  anim->SetBool("Run", true);
  Step();
  EXPECT_EQ(anim->currentState(), "Attack") << "a cast state does not give way to running";
  anim->SetTrigger("Run_1");
  Step();
  EXPECT_EQ(anim->currentState(), "Run");
  anim->SetBool("Run", false);
  Step();
  EXPECT_EQ(played, (std::vector<std::string>{"Attack", "Idle", "Magic", "Idle", "Attack", "Attack", "Run", "Idle"}));
}

}  // namespace
}  // namespace engine
