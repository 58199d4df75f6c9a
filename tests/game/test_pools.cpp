// Object pools: takes, returns, capacity, the fixed pools of a waking manager and self-returning objects.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/pools/suicide.h"
#include "game/scenes/prefabs.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Prefabs;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

// Exercises the pools of a waking GameObjectPoolManager and the copies that return themselves by
// timer. A take gives the front of the queue, or a new copy of the template when the queue is
// empty; a return switches the object off and queues it under the pool's holder. Pools are found
// by name through the static poolDic and poolManager, so a new or destroyed manager changes what
// later lookups see. Destruction and scene loads take effect during a step, which is why the tests
// step before they look at the result.
constexpr float kStep = static_cast<float>(engine::testing::kStep);

class PoolTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The manager makes its fixed pools from registered prefabs as it wakes, so this must come
    // before AddComponent.
    RegisterPrefabs();
    // Two plain templates; a copy's name tells which one it was made from.
    Prefabs::Register("Tests/Apple", [](GameObject&) {});
    Prefabs::Register("Tests/Pear", [](GameObject&) {});
    manager = GameObject::Create("Scene Pools")->AddComponent<GameObjectPoolManager>();
  }

  GameObjectPool& MakePool(const std::string& name, int capacity, const char* path = "Tests/Apple") {
    // A name that already has a pool gives back that pool, and the path and capacity passed here
    // are then ignored.
    return manager->CreatGameObjectPool(name, Prefabs::Find(path), capacity);
  }
  GameObject* Take(const std::string& name) {
    return manager->GetGameObject(name, Vector3(1, 2, 3), Quaternion::identity(), false);
  }
  // Steps until the object is back in its pool; the scaled seconds that took.
  double SecondsUntilQueued(const GameObjectPool& pool, GameObject* obj, double limit) {
    // If the object never returns, the loop ends at the limit and the result is at least that
    // long, which fails the caller's upper bound.
    const double start = engine::Time::timeAsDouble();
    while (!pool.IsQueued(obj) && engine::Time::timeAsDouble() - start < limit) Step();
    return engine::Time::timeAsDouble() - start;
  }

  GameObjectPoolManager* manager = nullptr;
};

TEST_F(PoolTest, AnEmptyPoolMakesANewActiveCopyForEveryTakeWhateverItsCapacity) {
  GameObjectPool& pool = MakePool("Apples", 2);
  std::set<GameObject*> taken;
  // Fifty takes against a capacity of 2: the capacity bounds the idle objects in the queue, not
  // the ones in use.
  for (int i = 0; i < 50; ++i) {
    GameObject* obj = Take("Apples");
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(obj->activeSelf());
    EXPECT_EQ(obj->name(), "Apple");
    EXPECT_EQ(obj->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(obj->transform()->parent(), pool.trans());  // a new copy waits under the pool's holder
    taken.insert(obj);
  }
  EXPECT_EQ(taken.size(), 50u);
  EXPECT_EQ(pool.queueCount(), 0u);
}

TEST_F(PoolTest, ReturningTheSameObjectTwiceQueuesItOnce) {
  GameObjectPool& pool = MakePool("Apples", 10);
  GameObject* obj = Take("Apples");
  manager->RemoveGameObject("Apples", obj);
  // An object queued twice would be handed out by two takes at once, which the last lines of the
  // test rule out.
  manager->RemoveGameObject("Apples", obj);
  EXPECT_EQ(pool.queueCount(), 1u);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_EQ(Take("Apples"), obj);
  GameObject* second = Take("Apples");
  EXPECT_NE(second, obj);
}

TEST_F(PoolTest, APoolKeepsAtMostCapacityPlusOneIdleObjects) {
  constexpr int kCapacity = 3;
  GameObjectPool& pool = MakePool("Apples", kCapacity);
  std::vector<GameObject*> inUse;
  // Five copies for a capacity of 3: four returns fill the queue to 3 + 1, and the fifth copy
  // finds no place.
  for (int i = 0; i < kCapacity + 2; ++i) inUse.push_back(Take("Apples"));
  // With up to maxCount idle objects a return is queued (the last of these finds exactly maxCount waiting).
  for (int i = 0; i <= kCapacity; ++i) {
    manager->RemoveGameObject("Apples", inUse[static_cast<size_t>(i)]);
    EXPECT_TRUE(pool.IsQueued(inUse[static_cast<size_t>(i)]));
  }
  EXPECT_EQ(pool.queueCount(), static_cast<size_t>(kCapacity + 1));
  // With maxCount + 1 waiting the returned object is destroyed instead.
  Ref<GameObject> extra = inUse.back();
  manager->RemoveGameObject("Apples", extra.get());
  EXPECT_FALSE(pool.IsQueued(extra.get()));
  Step();
  EXPECT_FALSE(extra);
  EXPECT_EQ(pool.queueCount(), static_cast<size_t>(kCapacity + 1));
}

TEST_F(PoolTest, ASecondCreationKeepsTheFirstTemplateAndCapacity) {
  GameObjectPool& first = MakePool("Fruit", 5, "Tests/Apple");
  GameObjectPool& second = MakePool("Fruit", 9, "Tests/Pear");
  EXPECT_EQ(&first, &second);
  // The second call's template and its capacity of 9 must leave no trace in the pool.
  EXPECT_EQ(second.prefab()->path(), "Tests/Apple");
  EXPECT_EQ(second.maxCount(), 5);
  EXPECT_EQ(Take("Fruit")->name(), "Apple");
  EXPECT_EQ(manager->parentTrans->childCount() , 12);  // one holder for "Fruit" besides the eleven fixed pools
}

TEST_F(PoolTest, AnUnknownPoolGivesNullAndIgnoresReturns) {
  EXPECT_EQ(manager->GetGameObject("Plums", Vector3(), Quaternion::identity()), nullptr);
  EXPECT_EQ(manager->GetGameObject("Plums", manager->gameObject()), nullptr);
  EXPECT_EQ(manager->GetSuicideGameObject("Plums", Vector3(), Quaternion::identity(), 1), nullptr);

  GameObject* stranger = GameObject::Create("Stranger");
  GameObject* owner = GameObject::Create("Owner");
  // A parent of its own makes a wrong return visible, since queueing moves an object under a
  // pool's holder.
  stranger->transform()->SetParent(owner->transform());
  manager->RemoveGameObject("Plums", stranger);
  // Gives a deferred destruction its chance to happen before the checks.
  Step();
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_EQ(stranger->transform()->parent(), owner->transform());
}

TEST_F(PoolTest, ReturnedObjectsAreReusedFirstInFirstOut) {
  GameObjectPool& pool = MakePool("Apples", 10);
  GameObject* a = Take("Apples");
  GameObject* b = Take("Apples");
  GameObject* c = Take("Apples");
  // The return order c, a, b differs from the order in which the copies were made, so the takes
  // match it only by following the queue.
  for (GameObject* obj : {c, a, b}) manager->RemoveGameObject("Apples", obj);
  for (GameObject* obj : {c, a, b}) {
    EXPECT_EQ(obj->transform()->parent(), pool.trans());
    EXPECT_EQ(Take("Apples"), obj);
    EXPECT_TRUE(obj->activeSelf());
  }
}

TEST_F(PoolTest, AnIdleObjectDestroyedBehindThePoolsBackIsSkipped) {
  GameObjectPool& pool = MakePool("Apples", 10);
  GameObject* doomed = Take("Apples");
  GameObject* survivor = Take("Apples");
  manager->RemoveGameObject("Apples", doomed);
  manager->RemoveGameObject("Apples", survivor);
  // The destroyed object was first in the queue. The next take has to pass over it and give the
  // survivor, and the take after that finds the queue empty and makes a fresh copy.
  engine::Object::Destroy(doomed);
  Step();
  EXPECT_EQ(Take("Apples"), survivor);
  GameObject* fresh = Take("Apples");
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->alive());
  EXPECT_EQ(pool.queueCount(), 0u);
}

TEST_F(PoolTest, ATakeUnderAParentSitsAtTheParentsPoseAndKeepsItsLocalScale) {
  MakePool("Apples", 10);
  GameObject* parent = GameObject::Create("Canvas");
  parent->transform()->set_position(Vector3(4, 5, 6));
  parent->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  // The doubled scale separates local from world scale: the copy's local scale must stay one under
  // a scaled parent.
  parent->transform()->set_localScale(Vector3(2, 2, 2));
  GameObject* obj = manager->GetGameObject("Apples", parent, false);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->transform()->parent(), parent->transform());
  // The pose goes through the parent's rotation and scale and picks up rounding, so it is compared
  // within a tolerance, while the local scale is compared exactly.
  EXPECT_NEAR(Vector3::Distance(obj->transform()->position(), Vector3(4, 5, 6)), 0, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(obj->transform()->rotation(), parent->transform()->rotation()), 0, 0.1f);
  EXPECT_EQ(obj->transform()->localScale(), Vector3::one());
  // Returned, it goes back under the holder with its local scale unchanged.
  manager->RemoveGameObject("Apples", obj);
  EXPECT_EQ(obj->transform()->localScale(), Vector3::one());
}

TEST_F(PoolTest, ASelfReturningObjectComesBackWhenTheTakersTimerRunsOut) {
  GameObjectPool& pool = MakePool("Apples", 10);
  struct Case {
    float timer;
  };
  GameObject* first = nullptr;
  // The shorter second timer shows that a take sets the time anew: a leftover 4 would break the
  // upper bound for 3.
  for (Case c : {Case{4}, Case{3}}) {
    GameObject* obj = manager->GetSuicideGameObject("Apples", Vector3(), Quaternion::identity(), c.timer);
    ASSERT_NE(obj, nullptr);
    if (!first) first = obj;
    EXPECT_EQ(obj, first);  // the second take reuses the returned copy
    ASSERT_NE(obj->GetComponent<Suicide>(), nullptr);
    EXPECT_EQ(obj->GetComponent<Suicide>()->poolName, "Apples");
    const double seconds = SecondsUntilQueued(pool, obj, 10);
    // The timer is looked at once a frame, so the return may come up to one step late, and 1e-6
    // allows for rounding. For a timer of 4 the range is 4 to 4 + kStep.
    EXPECT_GE(seconds, c.timer - 1e-6);
    EXPECT_LE(seconds, c.timer + kStep + 1e-6);
    EXPECT_FALSE(obj->activeSelf());
    // Ten frames pass while the copy lies idle; they must not shorten the timer of the next take.
    Step(10);
  }
}

TEST_F(PoolTest, ASelfReturningObjectWithNoPoolStaysActiveAndRetriesEveryFrame) {
  GameObjectPool& pool = MakePool("Apples", 10);
  GameObject* obj = manager->GetSuicideGameObject("Apples", Vector3(), Quaternion::identity(), 0.5f);
  // No pool has this name yet, so the return due after half a second is ignored and the copy stays
  // active.
  obj->GetComponent<Suicide>()->poolName = "Orchard";
  RunFor(1);
  EXPECT_TRUE(obj->activeSelf());
  MakePool("Orchard", 10);
  // One step is enough because the copy tries again each frame. It lands in the pool that poolName
  // names, not in the one it was made from.
  Step();
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Orchard")->IsQueued(obj));
  EXPECT_FALSE(pool.IsQueued(obj));
}

TEST_F(PoolTest, AWakingManagerMakesTheElevenFixedPoolsInOrder) {
  // The manager looks for this tag as it wakes, so the tagged object must exist before the
  // component is added.
  GameObject* hpParent = GameObject::Create("HP bars");
  hpParent->set_tag("HP_Parent");
  auto* second = GameObject::Create("Next Pools")->AddComponent<GameObjectPoolManager>();
  // The newer manager takes the static place over from the one made in SetUp.
  EXPECT_EQ(GameObjectPoolManager::poolManager.get(), second);
  EXPECT_EQ(second->HP_Parent.get(), hpParent);
  ASSERT_TRUE(second->parentTrans);
  EXPECT_EQ(second->parentTrans->gameObject()->name(), "GameObjectPoolManager");
  const std::vector<std::pair<std::string, int>> expected = {
      {"Npc", 1000},      {"Bullet", 1000},  {"Slider", 1000},    {"DamageText", 10000},
      {"ShopCard", 1000}, {"MyCard", 1000},  {"HeadCard", 1000},  {"SkillCard", 1000},
      {"KizunaIcon", 1000}, {"Corpse", 1000}, {"Death", 1000}};
  // The counts stop the test before GetChild is asked for an index that is not there.
  ASSERT_EQ(second->parentTrans->childCount(), static_cast<int>(expected.size()));
  ASSERT_EQ(GameObjectPoolManager::poolDic.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& [name, capacity] = expected[i];
    EXPECT_EQ(second->parentTrans->GetChild(static_cast<int>(i))->gameObject()->name(), name);
    const GameObjectPool* pool = GameObjectPoolManager::FindPool(name);
    ASSERT_NE(pool, nullptr) << name;
    EXPECT_EQ(pool->maxCount(), capacity) << name;
    ASSERT_NE(pool->prefab(), nullptr) << name;
    // Taking a copy shows that the pool's prefab can really be built, not just found.
    EXPECT_NE(second->GetGameObject(name, Vector3(), Quaternion::identity(), false), nullptr) << name;
  }
  // The previous manager's pools went with it.
  EXPECT_EQ(GameObjectPoolManager::FindPool("Apples"), nullptr);
}

TEST_F(PoolTest, ADestroyedManagerIsNeverUsed) {
  MakePool("Apples", 10);
  // The timer of 0.25 s is still running when the manager is destroyed one step later.
  GameObject* obj = manager->GetSuicideGameObject("Apples", Vector3(), Quaternion::identity(), 0.25f);
  engine::Object::Destroy(manager->gameObject());
  Step();
  EXPECT_EQ(GameObjectPoolManager::poolManager.get(), nullptr);
  EXPECT_TRUE(GameObjectPoolManager::poolDic.empty());
  RunFor(1);  // the timer runs out with no manager: nothing to return to
  EXPECT_TRUE(obj->activeSelf());
}

TEST_F(PoolTest, ASceneLoadDropsIdleObjectsAndTheNewScenesManagerTakesOver) {
  // The callback runs at each load of this scene, so both loads below get a manager of their own.
  engine::SceneManager::RegisterScene("Pool Scene", [](engine::Scene&) {
    GameObject::Create("Scene Pools")->AddComponent<GameObjectPoolManager>();
  });
  engine::SceneManager::LoadScene("Pool Scene");
  Step();
  GameObjectPoolManager* first = GameObjectPoolManager::poolManager.get();
  ASSERT_NE(first, nullptr);
  // Held by a Ref because the second load destroys the copy while it lies idle in the queue.
  Ref<GameObject> idle = first->GetGameObject("Npc", Vector3(), Quaternion::identity(), false);
  first->RemoveGameObject("Npc", idle.get());
  engine::SceneManager::LoadScene("Pool Scene");
  Step();
  EXPECT_FALSE(idle);
  GameObjectPoolManager* next = GameObjectPoolManager::poolManager.get();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);
  // The pool has the same name but is a new one: a count of zero shows that the idle copy's entry
  // did not cross the load.
  EXPECT_EQ(GameObjectPoolManager::FindPool("Npc")->queueCount(), 0u);
  EXPECT_NE(next->GetGameObject("Npc", Vector3(), Quaternion::identity(), false), nullptr);
}

}  // namespace
}  // namespace game
