// A clean runtime with the object templates and the development fight scene registered, for tests that fight.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/data/game_manager.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/prefabs.h"
#include "support/scene_fixture.h"

namespace game::testing {

class FightSceneTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::SceneManager::ClearRegistry();
    RegisterPrefabs();
    RegisterFightScene();
  }
  void TearDown() override {
    GameManager::config().startFighting = false;
    SceneTest::TearDown();
    engine::SceneManager::ClearRegistry();
  }

  // Loads the fight scene for `setup` on a fresh runtime seeded with `seed`, and runs its first frame (the
  // director's start: both sides spawned, the fight begun). The director of the scene.
  FightDirector& StartFight(uint32_t seed, const FightSetup& setup) {
    engine::Runtime::Reset();
    engine::Random::InitState(seed);
    SetFightSetup(setup);
    engine::SceneManager::LoadScene(kFightScene);
    Step();
    return *engine::GameObject::Find("Fight")->GetComponent<FightDirector>();
  }

  // Steps the fight of `director` to its end, at most ten minutes of game time, calling `afterFrame` (when
  // given) after every frame.
  void RunToTheEnd(const FightDirector& director, const std::function<void()>& afterFrame = {}) {
    for (int frame = 0; frame < 64 * 600 && !director.over(); ++frame) {
      Step();
      if (afterFrame) afterFrame();
    }
    EXPECT_TRUE(director.over());
  }
};

}  // namespace game::testing
