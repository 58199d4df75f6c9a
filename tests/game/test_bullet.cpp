// Projectiles in flight and on hit: piercing, bouncing, returning, splitting, rain, damage zones with their
// ticks and exits, corpses, hidden satellites, fight gating, the end of a projectile and its return to the
// pool, and that nothing passes through a unit unseen at time scale 4.
//
// Projectiles are taken from the real "Bullet" pool and handed their numbers directly, as the bullet skill's
// hand-over does. Units are unit records on plain objects with the unit template's capsule, on their side's
// list; the caster (a friend at the origin) has attack 100 and the foes no defence, so every plain hit takes
// 100 health. The random source is scripted where a draw picks a bounce target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/skills/bullet_config.h"
#include "game/battle/units/corpse.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/scenes/prefabs.h"
#include "support/nav_floor.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::ScopedRandomScript;
using engine::Vector3;

constexpr int64_t kHealth = 1000000;
constexpr int64_t kHit = 100;  // a plain hit: the caster's attack against no defence
constexpr float kStep = static_cast<float>(engine::testing::kStep);

constexpr const char* kSkills = R"({"10000": {"attackType": "bullet", "damageType": "AD", "damageRatio": "1000", "effectTarget": "enemy"}})";
constexpr const char* kNpcs = R"({"1": {"type": "monster"}})";

// The yaw of `forward` from +z about the vertical, in [0, 360).
float YawOf(Vector3 forward) {
  float yaw = Vector3::SignedAngle(Vector3::forward(), {forward.x, 0, forward.z}, Vector3::up());
  if (yaw < -0.01f) yaw += 360;
  return std::fabs(yaw) < 0.01f ? 0 : yaw;
}

float Horizontal(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

class BulletTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GameManager::ResetForTests();
    GameManager& config = GameManager::config();
    shippedSkills = config.skillsList;
    config.skillsList = MyReadCSV::LoadDictionaryFromText(kSkills, "SkillsConfig fixture");
    config.npcList = MyReadCSV::LoadDictionaryFromText(kNpcs, "NpcConfig fixture");
    config.startFighting = true;

    RegisterPrefabs();
    engine::Prefabs::Register("Tests/Effect", [](GameObject&) {});
    engine::Prefabs::Register("VFX/PulseNova", [](GameObject&) {});
    GameObject::Create("HP_Parent")->set_tag("HP_Parent");
    pools = GameObject::Create("Scene Pools")->AddComponent<GameObjectPoolManager>();
    pools->CreatGameObjectPool("Tests/Effect", engine::Prefabs::Find("Tests/Effect"), 1000);
    ASSERT_TRUE(testing::BakeFloor(20));  // the floor the corpses land on

    caster = MakeUnit("friend", {0, 0, 0});
    caster->atk = 100;
    engine::Random::InitState(5);
  }
  void TearDown() override {
    GameManager::ResetForTests();
    RegisterPrefabs();
    SceneTest::TearDown();
  }

  // A unit of side `tag` standing at `at` (its feet), `size` wide, with the unit template's capsule.
  static StatusInfo* MakeUnit(const std::string& tag, Vector3 at, float size = 1) {
    GameObject* obj = GameObject::Create(tag + " unit");
    obj->set_tag(tag);
    obj->transform()->set_position(at);
    obj->transform()->set_localScale(Vector3::one() * size);
    obj->AddComponent<engine::CapsuleCollider>()->center = {0, 1, 0};
    auto* unit = obj->AddComponent<StatusInfo>();
    unit->HP = unit->maxHP = unit->maxHP_Base = kHealth;
    unit->size = unit->size_Base = size;
    unit->hit = 1;  // never misses
    unit->m_Fighting = true;
    GameManager& config = GameManager::config();
    (tag == "enemy" ? config.enemyList : config.friendList).emplace_back(obj);
    return unit;
  }
  static StatusInfo* Foe(Vector3 at, float size = 1) { return MakeUnit("enemy", at, size); }
  static int64_t Lost(const StatusInfo* unit) { return kHealth - unit->HP; }
  static int64_t Hits(const StatusInfo* unit) { return Lost(unit) / kHit; }

  // A projectile of the caster at `at` facing `yaw` degrees from +z, with the numbers of a plain cast:
  // speed 10, range 12 (lifetime 1.8 s), no pierce, no mode, size 1, aimed at the enemies. Every field a
  // test relies on is set, as the hand-over does: the pool hands out objects with their last life's numbers.
  Bullet* Fire(Vector3 at, float yaw = 0, float speed = 10, float range = 12, float size = 1) {
    GameObject* obj = pools->GetGameObject("Bullet", at, Quaternion::Euler(0, yaw, 0), false);
    obj->set_tag("friendBullet");
    obj->transform()->set_localScale(Vector3::one() * size);
    Bullet* b = obj->GetComponent<Bullet>();
    b->skillVFXName = "Tests/Effect";
    b->skillVFX = pools->GetGameObject("Tests/Effect", obj, false);
    b->bulletSize = size;
    b->targetTag = "enemy";
    b->m_currentSkillsList = GameManager::config().skillsList.Find("10000");
    b->damageMulList = {{"AD", 1}};
    b->spellCaster = caster->gameObject();
    b->status = b->m_status = caster;
    b->speed = speed;
    b->range = range;
    b->liveTime = range / speed * 1.5f;
    b->damage_Mul = 1;
    b->vector3Up = at.y;
    b->damageTimerCD = 0.25f;
    b->nextSkillNum = 999;
    b->castingMode = "active";
    b->specialType.clear();
    b->dealyDestroy = 0;
    b->pierceNum = b->basePierceNum = 0;
    b->catapult = b->fission = b->boomerang = b->continuousDamage = b->overhead = b->explode = false;
    b->catapultNum = b->catapultDamage_Num = b->fissionBulletNum = 0;
    b->catapultDamage = b->catapultDamage_Add = b->catapultDamage_Add_Max = 0;
    b->satellite = b->conceal_Bullet = false;
    b->fissionExcludedTargetList.clear();
    return b;
  }

  static bool Ended(const Bullet* b) { return b->CompareTag("death"); }
  static bool InPool(const Bullet* b) { return GameObjectPoolManager::FindPool("Bullet")->IsQueued(b->gameObject()); }
  // The projectiles in flight (taken, not ended).
  static std::vector<Bullet*> Flying() {
    std::vector<Bullet*> flying;
    for (GameObject* obj : GameObject::FindGameObjectsWithTag("friendBullet"))
      if (Bullet* b = obj->GetComponent<Bullet>()) flying.push_back(b);
    return flying;
  }

  DictionaryTable shippedSkills;
  GameObjectPoolManager* pools = nullptr;
  StatusInfo* caster = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Flight.

TEST_F(BulletTest, AHomingProjectileTurnsAtItsRateForItsTurningTimeThenFliesStraight) {
  Bullet* b = Fire({0, 1, 1.5f});
  b->trace = true;
  b->traceTimer = 0.5f;
  b->angleSpeed = -90;
  RunFor(1.0);
  EXPECT_NEAR(YawOf(b->transform()->forward()), 360 - 45, 0.01f);  // 0.5 s at 90 degrees a second
  EXPECT_LE(b->traceTimer, 0);
  EXPECT_NEAR(b->transform()->position().y, 1, 1e-4f);  // it turns about the vertical only
}

TEST_F(BulletTest, ASatelliteOrbitsItsCasterAtItsRadiusAndSpeedFollowingTheChosenStat) {
  struct Case {
    const char* name;
    bool bySkillSpeed, byAttackSpeed;
    float turned;  // degrees in 1 s at a base orbit speed of 45 degrees a second
  };
  const Case cases[] = {
      {"own speed", false, false, 45},
      {"skill speed x2", true, false, 90},
      {"attack speed x1.5", false, true, 67.5f},
      {"both", true, true, 135},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    caster->skillSpeed = 2;
    caster->skillSpeed_Base = 1;
    caster->atkSpeed = 1.5f;
    caster->atkSpeed_Base = 1;
    caster->transform()->set_position({5, 0, 5});
    Bullet* b = Fire({5, 1, 7});
    b->satellite = true;
    b->speedAngle = 45;
    b->satellite_SkillSpeed = c.bySkillSpeed;
    b->satellite_AttackSpeed = c.byAttackSpeed;
    b->satelliteDir = {0, 1, 2};
    b->satrlliteDistance = std::sqrt(5.0f);
    RunFor(1.0);
    const Vector3 offset = b->transform()->position() - Vector3(5, 0, 5);
    EXPECT_NEAR(Horizontal(offset, {}), 2, 1e-3f);
    EXPECT_NEAR(offset.y, 1, 1e-3f);
    const float turned = YawOf(offset);
    EXPECT_NEAR(std::min(turned, 360 - turned), c.turned, 0.01f);
    EXPECT_FALSE(Ended(b));  // satellites have no lifetime
  }
}

// ---------------------------------------------------------------------------------------------------------
// Piercing.

struct PierceCase {
  int32_t pierceNum;
  std::vector<int64_t> hits;  // of the foes at z = 3, 5, 7, 9
  bool endsBeforeLifetime;
};

TEST_F(BulletTest, PierceCountsThePassThroughsAndUnlimitedFliesToTheEndOfItsLifetime) {
  const PierceCase cases[] = {
      {0, {1, 0, 0, 0}, true},
      {2, {1, 1, 1, 0}, true},
      {999, {1, 1, 1, 1}, false},
  };
  for (const PierceCase& c : cases) {
    SCOPED_TRACE(c.pierceNum);
    TearDown();
    SetUp();
    std::vector<StatusInfo*> foes;
    for (float z : {3.0f, 5.0f, 7.0f, 9.0f}) foes.push_back(Foe({0, 0, z}));
    Bullet* b = Fire({0, 1, 1.5f});
    b->pierceNum = b->basePierceNum = c.pierceNum;
    RunFor(1.0);  // 10 units: past the last foe
    std::vector<int64_t> hits;
    for (StatusInfo* foe : foes) hits.push_back(Hits(foe));
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(Ended(b), c.endsBeforeLifetime);
    if (c.pierceNum >= 999) {
      EXPECT_EQ(b->pierceNum, 999);  // never used up
    }
    RunFor(1.0);  // past the lifetime of 1.8 s
    EXPECT_TRUE(InPool(b));
  }
}

// ---------------------------------------------------------------------------------------------------------
// Bouncing.

struct BounceCase {
  const char* name;
  float draw;                    // every random draw: picks the first (0.01) or last (0.99) candidate
  std::vector<int64_t> lost;     // health lost by A (in the path), B (right) and C (left)
};

TEST_F(BulletTest, ABounceGoesToARandomOtherFoeInRangeWithAGrowingCappedBonusAndEndsAtTheThirdHit) {
  // Step 0.5 per bounce, capped at 0.8: 100, then 150, then 180.
  const BounceCase cases[] = {
      {"first candidates", 0.01f, {100 + 180, 150, 0}},
      {"last candidates", 0.99f, {100, 180, 150}},
  };
  for (const BounceCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ScopedRandomScript script(std::vector<float>(400, c.draw));
    StatusInfo* a = Foe({0, 0, 3});
    StatusInfo* right = Foe({3, 0, 3});
    StatusInfo* left = Foe({-3, 0, 3});
    Bullet* b = Fire({0, 1, 1.5f});
    b->catapult = true;
    b->catapultNum = 2;
    b->catapultDamage_Add = 0.5f;
    b->catapultDamage_Add_Max = 0.8f;
    RunFor(3.0);
    EXPECT_EQ((std::vector<int64_t>{Lost(a), Lost(right), Lost(left)}), c.lost);
    EXPECT_EQ(b->catapultDamage_Num, 2);
    EXPECT_TRUE(InPool(b));
  }
}

TEST_F(BulletTest, ABounceWithoutAFoeInRangeEndsTheProjectile) {
  StatusInfo* a = Foe({0, 0, 3});
  Foe({20, 0, 3});  // beyond the range of 12
  Bullet* b = Fire({0, 1, 1.5f});
  b->catapult = true;
  b->catapultNum = 2;
  b->catapultSelf = false;
  RunFor(0.25);
  EXPECT_EQ(Hits(a), 1);
  EXPECT_TRUE(Ended(b));
}

TEST_F(BulletTest, ABouncingProjectileWhoseLifetimeEndsBouncesAgainOnlyWithTheEmptyBounceRoll) {
  struct Case {
    float catapult_Null;
    float draw;
    bool bounces;
  };
  for (const Case& c : {Case{0, 0.5f, false}, Case{0.6f, 0.5f, true}, Case{0.4f, 0.5f, false}, Case{1, 0.99f, true}}) {
    SCOPED_TRACE(c.catapult_Null);
    TearDown();
    SetUp();
    ScopedRandomScript script(std::vector<float>(50, c.draw));
    caster->catapult_Null = c.catapult_Null;
    Foe({0, 0, 8});  // within range, not in the way
    Bullet* b = Fire({0, 1, 1.5f}, 90);
    b->catapultNum = 1;
    b->liveTime = 0.1f;
    RunFor(0.25);
    EXPECT_EQ(!Ended(b), c.bounces);
    EXPECT_EQ(b->catapultState, c.bounces);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Returning.

struct BoomerangCase {
  const char* name;
  std::vector<float> foes;     // z of foes on the line of flight
  int32_t pierceNum;
  std::vector<int64_t> hits;
  bool endsAtCaster;
};

TEST_F(BulletTest, ABoomerangTurnsBackAfterItsLastHitOrItsLifetimeHitsOnTheWayBackAndEndsNearItsCaster) {
  const BoomerangCase cases[] = {
      {"lifetime over", {}, 0, {}, true},
      {"after its hit", {4}, 0, {1}, true},
      {"hit again on the way back", {2.8f, 5}, 1, {2, 1}, false},
  };
  for (const BoomerangCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<StatusInfo*> foes;
    for (float z : c.foes) foes.push_back(Foe({0, 0, z}));
    Bullet* b = Fire({0, 1, 1.5f}, 0, 10, 6);
    b->pierceNum = c.pierceNum;
    b->boomerang = true;
    float endDistance = -1;
    for (int frame = 0; frame < 64 * 4 && endDistance < 0; ++frame) {
      Step();
      if (Ended(b)) endDistance = Horizontal(b->transform()->position(), caster->transform()->position());
    }
    ASSERT_GE(endDistance, 0) << "never ended";
    EXPECT_TRUE(b->boomerangState);
    std::vector<int64_t> hits;
    for (StatusInfo* foe : foes) hits.push_back(Hits(foe));
    EXPECT_EQ(hits, c.hits);
    if (c.endsAtCaster) {
      EXPECT_LE(endDistance, 2.0f);
      EXPECT_GT(endDistance, 2.0f - 10 * kStep - 1e-4f);  // the first frame within 2 units
    } else {
      EXPECT_GT(endDistance, 2.0f);
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Splitting.

struct FissionCase {
  int32_t pieces;
  std::vector<float> yaws;  // of the pieces, from the projectile's heading
  int64_t hitsBehind;       // on the foe straight behind the one hit
};

TEST_F(BulletTest, ASplitReplacesTheProjectileByPiecesAtFixedAnglesThatNeverHitTheUnitJustHit) {
  const FissionCase cases[] = {
      {1, {0}, 1},
      {2, {45, 315}, 0},
      {3, {0, 120, 240}, 1},
      {4, {45, 135, 225, 315}, 0},
  };
  for (const FissionCase& c : cases) {
    SCOPED_TRACE(c.pieces);
    TearDown();
    SetUp();
    StatusInfo* hit = Foe({0, 0, 3});
    StatusInfo* behind = Foe({0, 0, 6});
    Bullet* b = Fire({0, 1, 1.5f});
    b->fission = true;
    b->fissionBulletNum = c.pieces;
    while (!Ended(b)) Step();
    std::vector<float> yaws;
    for (Bullet* piece : Flying()) {
      yaws.push_back(YawOf(piece->transform()->forward()));
      // Half a full lifetime, less the frame of the split: the hit comes before the frame's flight.
      EXPECT_FLOAT_EQ(piece->liveTime, 12.0f / 10 * 1.5f * 0.5f - kStep);
      EXPECT_FALSE(piece->fission);
    }
    std::sort(yaws.begin(), yaws.end());
    ASSERT_EQ(yaws.size(), c.yaws.size());
    for (size_t i = 0; i < yaws.size(); ++i) EXPECT_NEAR(yaws[i], c.yaws[i], 0.01f);
    RunFor(1.0);
    EXPECT_EQ(Hits(hit), 1);
    EXPECT_EQ(Hits(behind), c.hitsBehind);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Rain from above.

TEST_F(BulletTest, RainLandsAtItsHeightAndDamagesEveryFoeUnderItOnce) {
  struct Case {
    const char* name;
    bool explode;
    float landing;             // height at which it lands
    std::vector<int64_t> hits;  // of the foes at 0, 1.2 and 4 units beside the landing point
  };
  const Case cases[] = {
      {"plain", false, 0.1f, {1, 1, 0}},      // under it: within 1 x 1.5 / 2 + 0.5
      {"exploding", true, 1.0f, {1, 1, 0}},   // its blast: 1 x 1 x 4.5 / 2 = 2.25
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    std::vector<StatusInfo*> foes = {Foe({0, 0, 5}), Foe({1.2f, 0, 5}), Foe({4, 0, 5})};
    Bullet* b = Fire({0, 8, 5}, 0, 8);
    b->transform()->set_rotation(Quaternion::Euler(90, 0, 0));  // pitched down
    b->overhead = true;
    b->explode = c.explode;
    b->vector3Up = 1;
    // Falling at twice its speed, it passes through the foes' capsules without hitting them.
    int frames = 0;
    while (!Ended(b) && frames < 64) {
      Step();
      ++frames;
    }
    const float expected = (8 - c.landing) / (2 * 8);
    EXPECT_NEAR(static_cast<float>(frames) * kStep, expected, kStep + 1e-4f);
    EXPECT_FALSE(b->overhead);
    std::vector<int64_t> hits;
    for (StatusInfo* foe : foes) hits.push_back(Hits(foe));
    EXPECT_EQ(hits, c.hits);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Damage zones.

TEST_F(BulletTest, AZoneDamagesEveryFoeInItsAreaEveryTickPeriod) {
  // Size 2, area factor 1: the area reaches 1 x 1 x 1.5 + 0.5 = 2 units; the trigger ball 1 unit.
  const std::vector<float> distances = {1, 1.9f, 2.1f};
  std::vector<StatusInfo*> foes;
  for (float d : distances) foes.push_back(Foe({d, 0, 5}));
  Bullet* b = Fire({0, 1, 5}, 0, 0, 12, 2);
  b->continuousDamage = true;
  b->liveTime = 10;
  RunFor(1.0);  // ticks at 0, 0.25, 0.5 and 0.75 s
  std::vector<int64_t> hits;
  for (StatusInfo* foe : foes) hits.push_back(Hits(foe));
  EXPECT_EQ(hits, (std::vector<int64_t>{4, 4, 0}));
  EXPECT_FALSE(Ended(b));
  // One pulse effect per tick, each shown for 3 s.
  int pulses = 0;
  for (engine::Transform* pulse : GameObjectPoolManager::FindPool("VFX/PulseNova")->trans()->children())
    pulses += pulse->gameObject()->activeSelf() ? 1 : 0;
  EXPECT_EQ(pulses, 4);
}

TEST_F(BulletTest, AZoneEndsWhenMoreFoesHaveWalkedOutThanItsPierceCount) {
  Bullet* b = Fire({0, 1, 5}, 0, 0, 12, 2);
  b->continuousDamage = true;
  b->liveTime = 10;
  b->pierceNum = 1;
  StatusInfo* ownSide = MakeUnit("friend", {0.5f, 0, 5});
  StatusInfo* pooled = Foe({-0.5f, 0, 5});
  StatusInfo* first = Foe({0, 0, 5.5f});
  StatusInfo* second = Foe({0, 0, 4.5f});
  Step(2);
  const auto walkOut = [this](StatusInfo* unit) {
    unit->transform()->set_position(unit->transform()->position() + Vector3(10, 0, 0));
    Step(2);
  };
  walkOut(ownSide);  // not of its target side
  EXPECT_EQ(b->pierceNum, 1);
  // Deactivated inside it (a unit back in its pool): the engine drops the overlap without an exit, and the
  // zone does not count it.
  pooled->gameObject()->SetActive(false);
  Step(2);
  EXPECT_EQ(b->pierceNum, 1);
  walkOut(first);
  EXPECT_EQ(b->pierceNum, 0);
  EXPECT_FALSE(Ended(b));
  walkOut(second);
  EXPECT_TRUE(Ended(b));
}

// ---------------------------------------------------------------------------------------------------------
// Walks that their own hits change.

TEST_F(BulletTest, AProjectileEndedByItsHitTakesNoOtherHitOfTheSameStepAndOthersHitOnceEach) {
  // At 120 units/s a projectile crosses two foes in one step: the trigger step reports both, in the order of
  // contact. The first projectile ends at its first foe; the second pierces once and ends at its second.
  StatusInfo* a = Foe({0, 0, 3});
  StatusInfo* b = Foe({0, 0, 4.2f});
  StatusInfo* c = Foe({1.2f, 0, 4.2f});
  Bullet* first = Fire({0, 1, 1.5f}, 0, 120);
  Bullet* second = Fire({-1.5f, 1, 4.2f}, 90, 120);
  second->pierceNum = 1;
  first->dealyDestroy = 0;
  Step(2);
  EXPECT_EQ((std::vector<int64_t>{Hits(a), Hits(b), Hits(c)}), (std::vector<int64_t>{1, 1, 1}));
  EXPECT_TRUE(Ended(first));
  EXPECT_TRUE(Ended(second));
  RunFor(1.0);
  EXPECT_TRUE(InPool(first));
  EXPECT_EQ((std::vector<int64_t>{Hits(a), Hits(b), Hits(c)}), (std::vector<int64_t>{1, 1, 1}));
}

TEST_F(BulletTest, AnExplosionThatKillsAFoeStillHitsEveryOtherFoeOnce) {
  StatusInfo* doomed = Foe({0, 0, 3});
  doomed->HP = 50;
  std::vector<StatusInfo*> others = {Foe({1, 0, 3}), Foe({-1, 0, 3}), Foe({0, 0, 4})};
  Bullet* b = Fire({0, 1, 1.5f});
  b->explode = true;
  RunFor(0.25);
  EXPECT_TRUE(doomed->CompareTag("death"));
  for (StatusInfo* other : others) EXPECT_EQ(Hits(other), 1);
  EXPECT_TRUE(Ended(b));
}

// ---------------------------------------------------------------------------------------------------------
// Fight gating, the end of the lifetime and the pool.

TEST_F(BulletTest, BeforeTheFightProjectilesFlyAndExpireButNeitherHitNorTick) {
  GameManager::config().startFighting = false;
  StatusInfo* inPath = Foe({0, 0, 3});
  StatusInfo* inZone = Foe({10, 0, 0});
  Bullet* shot = Fire({0, 1, 1.5f});
  Bullet* zone = Fire({10, 1, 0}, 0, 0, 12, 2);
  zone->continuousDamage = true;
  zone->pierceNum = 0;
  zone->liveTime = 1;
  RunFor(0.5);
  inZone->transform()->set_position({20, 0, 0});  // leaves the zone
  RunFor(0.5);
  EXPECT_NEAR(shot->transform()->position().z, 1.5f + 10 * 1.0f, 10 * kStep);
  EXPECT_EQ(Lost(inPath), 0);
  EXPECT_EQ(Lost(inZone), 0);
  EXPECT_FALSE(Ended(zone));  // the leaving foe was not counted
  RunFor(1.0);
  EXPECT_TRUE(InPool(shot));
  EXPECT_TRUE(InPool(zone));
  // Once the fight is on, a new projectile hits.
  GameManager::config().startFighting = true;
  Bullet* later = Fire({0, 1, 1.5f});
  RunFor(0.25);
  EXPECT_EQ(Hits(inPath), 1);
  EXPECT_TRUE(Ended(later));
}

TEST_F(BulletTest, AtTheEndOfItsLifetimeAProjectileEndsAndReturnsToThePoolAfterItsDelayCleared) {
  Bullet* b = Fire({0, 1, 1.5f}, 0, 10, 2, 2);  // lifetime 0.3 s
  b->dealyDestroy = 0.5f;
  b->area_Range = 3;
  b->trace = true;
  GameObject* effect = b->skillVFX.get();
  RunFor(0.25);
  EXPECT_FALSE(Ended(b));
  RunFor(0.125);
  EXPECT_TRUE(Ended(b));
  EXPECT_FALSE(InPool(b));
  RunFor(0.5);
  EXPECT_TRUE(InPool(b));
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->transform()->localScale(), Vector3::one());
  EXPECT_EQ(b->area_Range, 1);
  EXPECT_FALSE(b->trace);
  EXPECT_EQ(b->vector3Up, 0);
  EXPECT_EQ(b->skillVFX.get(), nullptr);
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Tests/Effect")->IsQueued(effect));
}

TEST_F(BulletTest, AProjectileWhoseCasterDiedEndsAtOnce) {
  Bullet* b = Fire({0, 1, 1.5f});
  Step();
  EXPECT_FALSE(Ended(b));
  caster->gameObject()->set_tag("death");
  Step();
  EXPECT_TRUE(Ended(b));
}

TEST_F(BulletTest, ADeadUnitsSatellitesGoBackToTheirPool) {
  Bullet* b = Fire({0, 1, 1.5f});
  b->satellite = true;
  // Listed on a unit other than its living caster, so that only the death removes it.
  StatusInfo* owner = MakeUnit("friend", {3, 0, 0});
  owner->satelliteBulletList = {b->gameObject()};
  Step();
  EXPECT_FALSE(InPool(b));
  owner->Death(false);
  EXPECT_TRUE(owner->satelliteBulletList.empty());
  Step();
  EXPECT_TRUE(InPool(b));
}

// ---------------------------------------------------------------------------------------------------------
// Corpses and satellites.

TEST_F(BulletTest, ACorpseProjectileLeavesACorpseOfUnitOneAtEveryHitEventEvenAnIgnoredOne) {
  MakeUnit("friend", {0, 0, 3});  // of its own side: ignored, but still a hit event
  Foe({0, 0, 6});
  Bullet* b = Fire({0, 1, 1.5f});
  b->specialType = "corpse";
  RunFor(1.0);
  const auto& corpses = GameManager::config().corpseList;
  ASSERT_EQ(corpses.size(), 2u);
  for (const auto& corpse : corpses) {
    EXPECT_EQ(corpse->GetComponent<Corpse>()->ID, 1);
    EXPECT_NEAR(corpse->transform()->position().y, 0, 0.01f) << "on the floor";
    EXPECT_NEAR(corpse->transform()->position().x, 0, 1e-5f);
  }
  EXPECT_NEAR(corpses[0]->transform()->position().z, 2, 10 * kStep);  // where it touched the friend
}

TEST_F(BulletTest, ASatelliteSpentByAHitHidesForHalfAnOrbitThenReappearsWithItsPierceCount) {
  StatusInfo* foe = Foe({2, 0, 0});
  Bullet* b = Fire({0, 1, 2});  // 2 units from the caster, on the orbit through the foe
  b->satellite = true;
  b->speedAngle = b->m_speedAngle = 90;  // a quarter turn per second
  b->satelliteDir = b->transform()->position() - caster->transform()->position();
  b->satrlliteDistance = b->satelliteDir.magnitude();
  b->pierceNum = 0;
  b->basePierceNum = 2;
  while (Lost(foe) == 0 && engine::Time::time() < 4) Step();
  ASSERT_GT(Lost(foe), 0);
  EXPECT_TRUE(b->conceal_Bullet);
  EXPECT_FLOAT_EQ(b->conceal_Bullet_Timer, 180.0f / 90 - kStep);  // counted down in the frame of the hit
  EXPECT_FALSE(b->skillVFX->activeSelf());
  RunFor(1.9);  // still hidden
  EXPECT_TRUE(b->conceal_Bullet);
  RunFor(0.2);
  EXPECT_FALSE(b->conceal_Bullet);
  EXPECT_TRUE(b->skillVFX->activeSelf());
  EXPECT_EQ(b->pierceNum, 2);
  EXPECT_NEAR(Horizontal(b->transform()->position(), {}), 2, 1e-3f);  // still on its orbit
  EXPECT_FALSE(Ended(b));
}

// ---------------------------------------------------------------------------------------------------------
// Templates and tunnelling.

TEST_F(BulletTest, TheTemplatesGiveProjectilesATriggerAndUnitsASolidCapsuleAndProjectilesIgnoreEachOther) {
  GameObject* unit = pools->GetGameObject("Npc", {0, 0, -20}, Quaternion::identity(), false);
  auto* capsule = unit->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FALSE(capsule->isTrigger);
  unit->SetActive(false);
  Bullet* b = Fire({10, 1, 0});
  auto* ball = b->GetComponent<engine::SphereCollider>();
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->isTrigger);
  EXPECT_EQ(b->gameObject()->layer, Bullet::kLayer);
  // Two "corpse" projectiles crossing each other make no hit event.
  b->specialType = "corpse";
  Bullet* other = Fire({10, 1, 3}, 180);
  other->specialType = "corpse";
  other->targetTag = "friend";
  RunFor(0.25);
  EXPECT_TRUE(GameManager::config().corpseList.empty());
}

TEST_F(BulletTest, NoShippedProjectilePassesThroughAThinFoeUnseenAtTimeScaleFour) {
  // A frame of a headless run at 60 frames a second, four times faster: up to 2.4 units of flight per frame
  // at the doubled speed, more than the 1.5 units along which a small projectile touches the foe.
  engine::Time::set_timeScale(4);
  int rows = 0;
  for (const std::string& key : shippedSkills.keys()) {
    const DictionaryRow* row = shippedSkills.Find(key);
    if (MyReadCSV::FindInList(row, "attackType") != "bullet") continue;
    ++rows;
    for (float speedMul : {1.0f, 2.0f}) {
      SCOPED_TRACE(key + " x" + std::to_string(speedMul));
      const float speed = static_cast<float>(MyReadCSV::FindInList_Int(row, "speed")) * 0.001f * speedMul;
      const float size = std::min(0.5f, static_cast<float>(MyReadCSV::FindInList_Int(row, "skillSize")) * 0.001f);
      StatusInfo* foe = Foe({0, 0, 12});
      Bullet* b = Fire({0, 1, 1.5f}, 0, speed, 20, size);
      b->pierceNum = 999;
      for (int frame = 0; frame < 120; ++frame) Step(1, 1.0 / 60);
      EXPECT_EQ(Hits(foe), 1);
      foe->gameObject()->SetActive(false);
      GameManager::config().enemyList.clear();
      b->gameObject()->SetActive(false);
    }
  }
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace game
