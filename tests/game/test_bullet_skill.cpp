// Bullet skills: how a cast lays out its projectiles (fans, volleys, streams, rains, satellite rings, homing
// arcs), what each projectile is handed, which record's stats the cast uses, the effects it takes, and how the
// skill leaves the caster's running skills. Skill rows are fixture tables; the caster is a unit record on a
// plain object whose running skills its attack component ticks; the random source is scripted where a draw
// decides a placement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/world/world_visual.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/skills/bullet_skill.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "game/scenes/prefabs.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Tolerance for values that pass through float products and rotations. Angle checks and the
// integrated homing arc pass wider ones of their own.
constexpr float kNear = 1e-4f;

// A bullet row: every column the skill requires, overridden by `cells`. Each row lives in a one-row table of
// its own for the whole test run.
const DictionaryRow* BulletRow(DictionaryTable::Cells cells) {
  // A deque keeps its elements in place when it grows at the end, so row pointers handed out
  // earlier stay valid. With a vector, a later BulletRow call could move the tables under a skill
  // or projectile that still holds its row.
  static std::deque<DictionaryTable> tables;
  // Lengths, angles, speeds and times are written in thousandths: range 6000 reaches the
  // projectile as 6, dealyDestroy 250 as 0.25, offsetAngle 15000 as 15 degrees. Counts such as
  // bulletNum are plain numbers.
  DictionaryTable::Cells row = {{"attackType", "bullet"}, {"effectTarget", "enemy"}, {"damageType", "AP"},
                                {"damageRatio", "1000"},  {"bulletNum", "1"},        {"offsetAngle", "0"},
                                {"vector3Up", "1000"},    {"explode_vector3Up", "0"}, {"skillSize", "1000"},
                                {"speed", "10000"},       {"range", "100000"},       {"dealyDestroy", "100"}};
  for (auto& cell : cells) row.push_back(std::move(cell));  // a repeated column keeps its last text
  tables.emplace_back(std::vector<std::pair<std::string, DictionaryTable::Cells>>{{"row", std::move(row)}});
  return tables.back().Find("row");
}

// The yaw in degrees that turns `from` onto `to` about the vertical (positive: to the right).
float Yaw(Vector3 from, Vector3 to) { return Vector3::SignedAngle(from, to, Vector3::up()); }

// Height is dropped, so a rain drop 8 units above the aim point is measured by its sideways
// scatter alone.
float Horizontal(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// The tolerance holds for each axis on its own, not for the distance between the points, and a
// failure shows which axis is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kNear) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The arguments of a cast besides the caster and the row, with the values of a plain active cast.
struct CastArgs {
  // Arrives on the projectile as nextSkillNum.
  int32_t slot = 1;
  // Also decides whether Cast lists the skill: a satellite skill is built and fired but not added
  // to the running skills. The row has a satellite column of its own, which this flag does not
  // set.
  bool satellite = false;
  // How many satellite skills share one circle. At 0 each skill gets its own ring and pushes the
  // caster's satelliteRange outwards.
  int32_t satelliteVolleySkillNum = 0;
  // Zero-based place of this skill among those sharing a circle: number 1 of 2 starts 180 degrees
  // round from the caster's facing.
  int32_t currentSkillNum = 0;
  Vector3 targetPosition{0, 0, 10};
  // Degrees added to every heading of a fan: 10 turns -15, 0, 15 into -5, 10, 25.
  float target_offsetAngle = 0;
  // Multiplies the spread together with the caster's own offsetAngle_Mul; 0.5 narrows 15 degrees
  // to 7.5.
  float allOffsetAngle_Mul = 1;
  float damage_Mul = 1;
  // 1 is neutral. A value above it, such as 1.5, makes a row without the trace column home and
  // also multiplies the damage.
  float traceBattlecry = 1;
  // Multiplies into the projectile's damage_Mul, while areaBattlecry_Area only changes its area.
  float areaBattlecry_Damage = 1;
  float areaBattlecry_Area = 1;
  std::string castingMode = "active";
};

// Each test casts through Cast and then reads the projectiles back from the pool named "Bullet".
// Time moves only through Step and RunFor, so anything checked straight after Cast was fired by
// the skill's constructor. Tests that loop over cases call SetUp and TearDown themselves when a
// case must not see the projectiles of the one before.
class BulletSkillTest : public engine::testing::SceneTest {
 protected:
  // The random source is seeded last, so draws made while the scene and the unit are built do not
  // shift the sequence a test starts from. Calling this again replaces `caster`, so a loop has to
  // set its stats after the call.
  void SetUp() override {
    SceneTest::SetUp();
    testing::MakeBattleScene();
    caster = NewUnit("Caster", "friend");
    engine::Random::InitState(7);
  }

  // A unit of side `tag` at the origin facing +z, size 1, attack timer 1 s, never critical.
  static StatusInfo* NewUnit(const std::string& name, const std::string& tag) {
    GameObject* go = GameObject::Create(name);
    go->set_tag(tag);
    auto* status = go->AddComponent<StatusInfo>();
    go->AddComponent<AttackControl>();
    status->HP = status->maxHP = 1000;
    status->size = 1;
    // The time a stream spreads its shots over: 4 projectiles come 1 / 4 = 0.25 s apart.
    status->atkTimer = 1;
    status->satelliteRange = status->size * 1.5f;  // as the satellite rebuild starts its rings
    return status;
  }

  AttackControl& Attack() const { return *caster->GetComponent<AttackControl>(); }
  // This is the live list, not a copy, so a test sees entries disappear as the attack component
  // ticks them.
  SkillList& RunningSkills() const { return Attack().m_Skills; }

  // A cast as the delayed bullet sequence makes it: the skill is built (firing what fires at once) and then
  // joins the caster's running skills. Satellites are not kept, as in the satellite rebuild.
  std::shared_ptr<BulletSkill> Cast(const DictionaryRow* row, const CastArgs& a = {}, StatusInfo* by = nullptr) {
    // Without `by` the fixture's own caster casts; the summon test passes another unit here.
    StatusInfo& unit = by ? *by : *caster;
    AttackControl& attack = *unit.GetComponent<AttackControl>();
    // The list goes in together with the component that owns it, which lets a skill tell when that
    // owner is gone. The constructor runs before the skill is listed, so if it throws, the running
    // skills are left untouched.
    auto skill = std::make_shared<BulletSkill>(
        SkillListRef(attack, attack.m_Skills), *unit.gameObject(), 10000, row, a.slot, a.satellite,
        a.satelliteVolleySkillNum, a.targetPosition, a.target_offsetAngle, a.allOffsetAngle_Mul, a.damage_Mul,
        a.traceBattlecry, a.areaBattlecry_Damage, a.currentSkillNum, a.areaBattlecry_Area, a.castingMode);
    if (!a.satellite) attack.m_Skills.push_back(skill);
    // The returned pointer shares ownership with the list, so a test can still read the skill's
    // fields after it has left the running skills.
    return skill;
  }

  // The projectiles in play, in the order they were taken.
  static std::vector<GameObject*> Bullets() {
    std::vector<GameObject*> live;
    const GameObjectPool* pool = GameObjectPoolManager::FindPool("Bullet");
    // The pool may not exist before a first projectile needs it; that counts as no projectiles.
    if (!pool) return live;
    // Returned objects remain children of the pool, inactive, so only active ones count as in
    // play.
    for (const engine::Transform* t : pool->trans()->children())
      if (t->gameObject()->activeSelf()) live.push_back(t->gameObject());
    return live;
  }
  static Bullet& Projectile(GameObject* bullet) { return *bullet->GetComponent<Bullet>(); }
  // How many projectiles were ever taken (in these tests no projectile is taken again after its return).
  static std::size_t Taken() {
    // Inactive children are counted too, so projectiles that have already ended still show here,
    // unlike in Bullets().
    const GameObjectPool* pool = GameObjectPoolManager::FindPool("Bullet");
    return pool ? static_cast<std::size_t>(pool->trans()->childCount()) : 0;
  }

  // A projectile as it was when it was taken: it starts to fly on the frame after.
  struct Launch {
    // Counted from 1 at the start of the recording, not from the start of the scene.
    int frame;
    Vector3 position;
    Vector3 forward;
    bool overhead;
  };
  // Steps `frames` frames and notes every projectile taken on the way.
  std::vector<Launch> StepAndRecord(int frames) {
    std::vector<Launch> launches;
    for (int frame = 1; frame <= frames; ++frame) {
      // New projectiles are appended to the pool, so those taken during this frame are the
      // children from the old count up to the new one.
      const std::size_t before = Taken();
      Step();
      // Looked up after the step because the first shot may be what creates the pool. The result
      // is used unchecked, so the recorded skill must have its pool by the end of the first frame,
      // as a rain that fires at its first tick does.
      const engine::Transform* holder = GameObjectPoolManager::FindPool("Bullet")->trans();
      for (std::size_t n = before; n < Taken(); ++n) {
        GameObject* bullet = holder->GetChild(static_cast<int>(n))->gameObject();
        // Copied at once, because on later frames the projectile moves away and may return to its
        // pool.
        launches.push_back({frame, bullet->transform()->position(), bullet->transform()->forward(),
                            Projectile(bullet).overhead});
      }
    }
    return launches;
  }

  StatusInfo* caster = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Layouts.

TEST_F(BulletSkillTest, AFanCentresItsProjectilesOnTheCastersFacing) {
  // The yaws are measured from the caster's facing, so a turned caster expects the same numbers as
  // an unturned one.
  struct Case {
    const char* name;
    float casterYaw;
    Vector3 casterPosition;
    float offsetAngle_Mul;
    float allOffsetAngle_Mul;
    float target_offsetAngle;
    std::vector<float> yaws;
  };
  // Projectile i of n stands (i - (n - 1) / 2) spreads from the centre, and the spread is the
  // row's angle times both factors. For three at 15 degrees with the caster's factor 2 that is -1,
  // 0 and 1 times 30. The turn of the whole fan is added afterwards.
  const Case cases[] = {
      {"three at 15 degrees", 0, {0, 0, 0}, 1, 1, 0, {-15, 0, 15}},
      {"turned and moved caster", 90, {2, 0, -1}, 1, 1, 0, {-15, 0, 15}},
      {"the caster's spread factor", 0, {0, 0, 0}, 2, 1, 0, {-30, 0, 30}},
      {"the cast's spread factor", 0, {0, 0, 0}, 1, 0.5f, 0, {-7.5f, 0, 7.5f}},
      {"a negative spread stat spreads nothing", 0, {0, 0, 0}, -1, 1, 0, {0, 0, 0}},
      {"the whole fan turned", 0, {0, 0, 0}, 1, 1, 10, {-5, 10, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Google Test has already run SetUp once and will run TearDown once more after the test, so
    // the base fixture must bear both being repeated. Without a fresh scene, Bullets() would also
    // return the projectiles of earlier cases.
    SetUp();
    caster->transform()->SetPositionAndRotation(c.casterPosition, Quaternion::Euler(0, c.casterYaw, 0));
    caster->offsetAngle_Mul = c.offsetAngle_Mul;
    CastArgs args;
    args.allOffsetAngle_Mul = c.allOffsetAngle_Mul;
    args.target_offsetAngle = c.target_offsetAngle;
    Cast(BulletRow({{"bulletNum", "3"}, {"offsetAngle", "15000"}}), args);

    const std::vector<GameObject*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), c.yaws.size());
    const Vector3 facing = caster->transform()->forward();
    for (std::size_t i = 0; i < bullets.size(); ++i) {
      const engine::Transform& t = *bullets[i]->transform();
      // The first projectile is the leftmost one, since a negative yaw is a turn to the left.
      EXPECT_NEAR(Yaw(facing, t.forward()), c.yaws[i], 1e-3f) << "projectile " << i;
      // Raised to the flight height, then 0.6 of the caster's size ahead along its own heading.
      ExpectNear(t.position(), c.casterPosition + Vector3{0, 1, 0} + t.forward() * 0.6f);
    }
    TearDown();
  }
}

// In a volley offsetAngle is a sideways distance instead of an angle, and all headings stay
// parallel. The caster stands at (1, 0, 1) facing +x, so its right is -z: the first projectile,
// shifted by -0.5, starts at (1.6, 1, 1.5).
TEST_F(BulletSkillTest, AVolleyLinesItsProjectilesUpSideBySide) {
  caster->transform()->SetPositionAndRotation({1, 0, 1}, Quaternion::Euler(0, 90, 0));
  Cast(BulletRow({{"bulletNum", "3"}, {"offsetAngle", "15000"}, {"volley", "1"}}));

  const std::vector<GameObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 3u);
  const engine::Transform& ct = *caster->transform();
  const float shifts[] = {-0.5f, 0, 0.5f};  // 15 thirtieths of a unit apart
  for (std::size_t i = 0; i < 3; ++i) {
    const engine::Transform& t = *bullets[i]->transform();
    ExpectNear(t.forward(), ct.forward());
    ExpectNear(t.position(), ct.position() + ct.right() * shifts[i] + Vector3{0, 1, 0} + ct.forward() * 0.6f);
  }
}

TEST_F(BulletSkillTest, AStreamFiresAtItsFirstTickAndThenOnceEveryIntervalOfTheAttackTime) {
  Cast(BulletRow({{"bulletNum", "4"}, {"continuous", "1"}}));
  EXPECT_EQ(Taken(), 0u) << "a stream fires nothing when it is cast";

  // 1 s of attack time over 4 projectiles: 0.25 s. The tick that finds the timer run out fires and sets it
  // again, so each gap is the 16 frames of the interval plus that tick.
  const int gap = static_cast<int>(0.25 / engine::testing::kStep) + 1;
  // With 16 frames to the interval the gap is 17, which puts the shots at frames 1, 18, 35 and 52.
  // The 80 frames below leave room to notice a fifth shot.
  const std::vector<int> expected = {1, 1 + gap, 1 + 2 * gap, 1 + 3 * gap};
  std::vector<int> fired;
  int lastFrame = 0;
  for (int frame = 1; frame <= 80; ++frame) {
    const std::size_t before = Taken();
    Step();
    for (std::size_t n = before; n < Taken(); ++n) fired.push_back(frame);
    // Ends up as the last frame after which the skill was still listed. It fires its last
    // projectile at frame 52, is still there then, and is gone after frame 53.
    if (!RunningSkills().empty()) lastFrame = frame;
  }
  EXPECT_EQ(fired, expected);
  EXPECT_EQ(lastFrame, expected.back()) << "the stream ends at its first tick after its last projectile";
}

TEST_F(BulletSkillTest, AStreamOfACasterThatDiesStopsAndEnds) {
  Cast(BulletRow({{"bulletNum", "4"}, {"continuous", "1"}}));
  // Long enough for the shots at frames 1 and 18, but short of the third at frame 35.
  RunFor(0.3);
  ASSERT_EQ(Taken(), 2u);
  // The tag alone marks the unit as dead here; its HP stays at 1000.
  caster->gameObject()->set_tag("death");
  Step();
  EXPECT_TRUE(RunningSkills().empty());
  // The two remaining shots would both have come within this second, so an unchanged count shows
  // that the stream really stopped.
  RunFor(1);
  EXPECT_EQ(Taken(), 2u);
}

TEST_F(BulletSkillTest, ARainDoublesWithTheRainStatAndDropsAroundTheAimPoint) {
  // Added to a base factor of 1, so the row's 3 drops become 3 x 2 = 6.
  caster->overhead_bulletNum_Mul_Add = 1;
  const Vector3 aim{3, 0, 6};
  CastArgs args;
  args.targetPosition = aim;
  // The cast's critical roll, then the second drop's turn (a quarter of the circle) and distance (the most).
  engine::ScopedRandomScript script({1.0f, 0.25f, 1.0f});
  // Slow drops: none lands (and goes back to its pool) before the last has been taken.
  const auto skill = Cast(
      BulletRow({{"bulletNum", "3"}, {"offsetAngle", "10000"}, {"overhead", "1"}, {"speed", "1000"}}), args);
  EXPECT_EQ(skill->bulletNum, 6);
  EXPECT_TRUE(skill->continuous) << "a rain streams";

  // 1 s over 6 drops is about 0.17 s between them, so 96 frames hold the whole rain and the tick
  // that removes the skill.
  const std::vector<Launch> drops = StepAndRecord(96);
  ASSERT_EQ(drops.size(), 6u);
  EXPECT_TRUE(RunningSkills().empty());
  // A rain reads offsetAngle as a scatter radius, one fifth of its value: 10 / 5 = 2 units.
  const float scatter = 10.0f / 5;
  for (std::size_t i = 0; i < drops.size(); ++i) {
    SCOPED_TRACE("drop " + std::to_string(i));
    ExpectNear(drops[i].forward, {0, -1, 0});  // pitched straight down
    EXPECT_NEAR(drops[i].position.y, 8, kNear);
    // Only the second drop has scripted draws, so for the later ones the test can only bound the
    // distance from the aim point.
    EXPECT_LE(Horizontal(drops[i].position, aim), scatter + kNear);
    EXPECT_TRUE(drops[i].overhead);
  }
  // The first drop uses no draw and falls exactly on the aim point, which is why the script goes
  // from the critical roll straight to the second drop.
  ExpectNear(drops[0].position, aim + Vector3{0, 8, 0});
  // Turned 90 degrees to the caster's right and moved the full scatter out.
  ExpectNear(drops[1].position, aim + Vector3{scatter, 8, 0});
}

TEST_F(BulletSkillTest, ProjectileCountsFollowTheCastersStats) {
  struct Case {
    const char* name;
    DictionaryTable::Cells row;
    bool satellite;
    int32_t bulletNum_Add;
    float rainMul;
    float area_Bullet;
    int32_t expected;
  };
  // With area_Bullet 1 the caster's area (1 + 1) x 1 x size 1 adds 1 projectile.
  const Case cases[] = {
      {"row only", {{"bulletNum", "3"}}, false, 0, 0, 0, 3},
      {"extra projectiles", {{"bulletNum", "3"}}, false, 2, 0, 0, 5},
      {"rain doubled", {{"bulletNum", "3"}, {"overhead", "1"}}, false, 0, 1, 0, 6},
      {"rain stat only counts for a rain", {{"bulletNum", "3"}}, false, 0, 1, 0, 3},
      {"physical projectiles never rain", {{"bulletNum", "3"}, {"overhead", "1"}, {"damageType", "AD"}}, false, 0, 1,
       0, 3},
      {"satellites are not doubled", {{"bulletNum", "3"}, {"overhead", "1"}}, true, 0, 1, 0, 3},
      {"area adds to an exploding skill", {{"bulletNum", "3"}, {"explode", "1"}}, false, 0, 0, 1, 4},
      {"area adds to a zone", {{"bulletNum", "3"}, {"continuousDamage", "1"}}, false, 0, 0, 1, 4},
      {"area adds nothing to a plain skill", {{"bulletNum", "3"}}, false, 0, 0, 1, 3},
      // int(2 x (int(6 / 2) + 1)): the extra drop is doubled like the others.
      {"area adds to a rain before doubling", {{"bulletNum", "3"}, {"overhead", "1"}}, false, 0, 1, 1, 8},
  };
  // All cases share one scene. That works because each pass sets every stat it varies again and
  // reads only the count on the new skill, not the projectiles lying in the pool.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    caster->bulletNum_Add = c.bulletNum_Add;
    caster->overhead_bulletNum_Mul_Add = c.rainMul;
    caster->area_Bullet = c.area_Bullet;
    // Raised only along with area_Bullet, so the other cases run with a plain area.
    caster->area_Add = c.area_Bullet > 0 ? 1 : 0;
    CastArgs args;
    args.satellite = c.satellite;
    // Read from the skill itself because a rain has fired nothing yet at this point.
    EXPECT_EQ(Cast(BulletRow(c.row), args)->bulletNum, c.expected);
  }
}

TEST_F(BulletSkillTest, SatelliteSkillsFormRingsOutsideEachOther) {
  CastArgs args;
  args.satellite = true;
  args.castingMode = "passive";
  // Off the origin and turned, so the checks fail if the rings ignore the caster's position or
  // take their starting angle from the world axes.
  caster->transform()->SetPositionAndRotation({1, 0, 2}, Quaternion::Euler(0, 30, 0));
  const Vector3 centre = caster->transform()->position();
  const Vector3 facing = caster->transform()->forward();

  struct Ring {
    const char* skillSize;
    float radius;
    float rangeAfter;
  };
  // The ring starts at 1.5 (1.5 x size); each skill adds half its size before and half after its ring.
  const Ring rings[] = {{"1000", 2.0f, 2.5f}, {"500", 2.75f, 3.0f}};
  // Index of the ring's first projectile: Bullets() returns both rings in the order taken, so the
  // second starts at 3. The radii run 1.5 + 0.5 = 2 with 2.5 left behind, then 2.5 + 0.25 = 2.75
  // with 3 left behind.
  std::size_t first = 0;
  for (const Ring& ring : rings) {
    SCOPED_TRACE(std::string("skill size ") + ring.skillSize);
    Cast(BulletRow({{"bulletNum", "3"}, {"satellite", "1"}, {"skillSize", ring.skillSize}}), args);
    EXPECT_NEAR(caster->satelliteRange, ring.rangeAfter, kNear);
    const std::vector<GameObject*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), first + 3);
    for (std::size_t k = 0; k < 3; ++k) {
      GameObject* bullet = bullets[first + k];
      const engine::Transform& t = *bullet->transform();
      // Three projectiles stand 360 / 3 = 120 degrees apart, the first straight ahead of the
      // caster.
      const Vector3 out = Quaternion::Euler(0, 120.0f * static_cast<float>(k), 0) * facing;
      ExpectNear(t.position(), centre + Vector3{0, 1, 0} + out * ring.radius);
      EXPECT_NEAR(Yaw(out, t.forward()), 90, 1e-3f) << "tangent to its orbit";
      const Bullet& b = Projectile(bullet);
      EXPECT_TRUE(b.satellite);
      // The distance is the slant from the caster's feet to the flight height of 1: for radius 2
      // it is the root of 2 x 2 + 1, about 2.236.
      EXPECT_NEAR(b.satrlliteDistance, std::sqrt(ring.radius * ring.radius + 1), kNear);
      // The offset is kept at full length, not normalised.
      ExpectNear(b.satelliteDir, t.position() - centre);
      // Speed 10 times 12 gives 120 on both rings, so the turning speed does not depend on the
      // radius.
      EXPECT_NEAR(b.speedAngle, 10 * 12.0f, kNear);
    }
    first += 3;
  }
  EXPECT_EQ(caster->satelliteBulletList.size(), 6u);
  EXPECT_TRUE(RunningSkills().empty()) << "satellite skills are not kept";
}

TEST_F(BulletSkillTest, SatelliteSkillsOfAVolleyShareOneCircle) {
  CastArgs args;
  args.satellite = true;
  // Two skills on one circle take half of it each, 180 degrees apart.
  args.satelliteVolleySkillNum = 2;
  args.currentSkillNum = 1;
  // With vector3Up at 0 the projectiles stay at the caster's height, hence y = 0 in the expected
  // positions.
  Cast(BulletRow({{"bulletNum", "2"}, {"satellite", "1"}, {"vector3Up", "0"}}), args);

  const std::vector<GameObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 2u);
  // Skill 1 of 2 takes the far half of the circle; its projectiles line up outwards from 1.5 - 0.5.
  ExpectNear(bullets[0]->transform()->position(), {0, 0, -1});
  ExpectNear(bullets[1]->transform()->position(), {0, 0, -2});
  EXPECT_NEAR(caster->satelliteRange, 1.5f, kNear) << "a shared circle keeps the ring radius";
}

TEST_F(BulletSkillTest, OnlyTheFirstProjectileOfARainingSatelliteSkillRains) {
  CastArgs args;
  args.satellite = true;
  Cast(BulletRow({{"bulletNum", "3"}, {"satellite", "1"}, {"overhead", "1"}}), args);
  // An ordinary rain streams and would have fired nothing yet; a satellite skill places all three
  // during the cast.
  const std::vector<GameObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 3u);
  EXPECT_TRUE(Projectile(bullets[0]).overhead);
  EXPECT_FALSE(Projectile(bullets[1]).overhead);
  EXPECT_FALSE(Projectile(bullets[2]).overhead);
}

// ---------------------------------------------------------------------------------------------------------
// Homing.

// Flies a projectile along its homing arc: straight ahead at `speed`, turning at the handed rate until its
// turning time has run out. Returns where the arc ends.
Vector3 FlyArc(const engine::Transform& start, const Bullet& b) {
  // The flight is added up in small straight steps, and the error shrinks with their length. This
  // many keeps the end point within the 0.01 the homing test allows.
  constexpr int kSteps = 20000;
  Vector3 position = start.position();
  Quaternion heading = start.rotation();
  // The steps add up to exactly the turning time; with a timer of 0 the result is the start
  // position.
  const float dt = b.traceTimer / kSteps;
  for (int i = 0; i < kSteps; ++i) {
    position = position + (heading * Vector3::forward()) * (b.speed * dt);
    // Multiplying from the left turns about the world's vertical, so a level heading stays level
    // and the height does not change.
    heading = Quaternion::AngleAxis(b.angleSpeed * dt, Vector3::up()) * heading;
  }
  return position;
}

TEST_F(BulletSkillTest, HomingProjectilesLeaveFannedWiderAndCurveOntoTheAimPoint) {
  const Vector3 aim{0, 0, 10};
  CastArgs args;
  args.targetPosition = aim;
  Cast(BulletRow({{"bulletNum", "3"}, {"offsetAngle", "20000"}, {"trace", "1"}}), args);

  const std::vector<GameObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 3u);
  // 20 degrees x 1.5 = 30 between neighbours.
  const float yaws[] = {-30, 0, 30};  // a homing fan spreads 1.5 times wider
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("projectile " + std::to_string(i));
    const engine::Transform& t = *bullets[i]->transform();
    const Bullet& b = Projectile(bullets[i]);
    EXPECT_NEAR(Yaw(Vector3::forward(), t.forward()), yaws[i], 1e-3f);
    ASSERT_TRUE(b.trace);
    // The middle projectile has no turn, so the sign and arc checks below do not apply to it.
    if (yaws[i] == 0) {
      EXPECT_EQ(b.traceTimer, 0) << "already on the aim line";
      EXPECT_EQ(b.angleSpeed, 0);
      continue;
    }
    // Fanned to the right it turns left, and the other way round.
    EXPECT_EQ(b.angleSpeed < 0, yaws[i] > 0);
    EXPECT_GT(b.traceTimer, 0);
    // The arc ends on the aim point at the flight height, having turned twice its starting angle.
    const Vector3 toAim = Vector3{aim.x, 1, aim.z} - t.position();
    // A circular arc that leaves at an angle to the line joining its ends turns twice that angle.
    // The right-hand projectile starts 0.6 out at 30 degrees, at about (0.3, 1, 0.52); from there
    // the aim lies 1.8 degrees to the left of +z, so the angle is 31.8 and the whole turn 63.6
    // degrees.
    EXPECT_NEAR(std::fabs(b.angleSpeed * b.traceTimer), 2 * Vector3::Angle(t.forward(), toAim), 1e-2f);
    ExpectNear(FlyArc(t, b), {aim.x, 1, aim.z}, 0.01f);
  }
}

TEST_F(BulletSkillTest, ATraceBattleCryHomesWithoutWideningAndWeighsTheDamage) {
  CastArgs args;
  args.traceBattlecry = 1.5f;
  args.damage_Mul = 2;
  // The row has no trace column, so the battle cry alone must switch homing on.
  const auto skill = Cast(BulletRow({{"bulletNum", "3"}, {"offsetAngle", "20000"}}), args);
  EXPECT_TRUE(skill->trace);
  const std::vector<GameObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 3u);
  // The last projectile is the outermost on the right; it keeps the row's 20 degrees instead of
  // the 30 that a homing row would give.
  EXPECT_NEAR(Yaw(Vector3::forward(), bullets[2]->transform()->forward()), 20, 1e-3f);
  EXPECT_TRUE(Projectile(bullets[2]).trace);
  // 2 from the cast x 1.5 from the battle cry.
  EXPECT_NEAR(Projectile(bullets[2]).damage_Mul, 3, kNear);
}

TEST_F(BulletSkillTest, AHomingVolleyFacesTheAimPointAtItsOwnHeight) {
  const Vector3 aim{4, 0, 8};
  CastArgs args;
  args.targetPosition = aim;
  // 30 thirtieths set neighbours 1 unit apart, so their headings to one aim point differ, unlike
  // the parallel headings of a plain volley.
  Cast(BulletRow({{"bulletNum", "3"}, {"offsetAngle", "30000"}, {"volley", "1"}, {"trace", "1"}}), args);
  for (GameObject* bullet : Bullets()) {
    const engine::Transform& t = *bullet->transform();
    // It looked at the aim point, then moved 0.6 ahead: the aim is still straight ahead of it.
    const Vector3 toAim = Vector3{aim.x, t.position().y, aim.z} - t.position();
    // Wider than kNear because the angle between almost parallel vectors magnifies rounding
    // errors.
    EXPECT_NEAR(Vector3::Angle(t.forward(), toAim), 0, 0.05f);
    EXPECT_NEAR(t.forward().y, 0, kNear);
    EXPECT_NEAR(Projectile(bullet).angleSpeed, 0, 0.1f) << "nothing to turn";
  }
}

// ---------------------------------------------------------------------------------------------------------
// Hand-over and records.

TEST_F(BulletSkillTest, ProjectilesHitTheSideTheirCasterAndEffectTargetName) {
  struct Case {
    const char* casterTag;
    const char* effectTarget;
    const char* bulletTag;
    const char* targetTag;
  };
  // The effect target is relative to the caster: "enemy" means the other side, so an enemy caster
  // aims at "friend". A caster on neither side gets an empty target tag. The projectile's own tag
  // is the caster's tag with "Bullet" appended.
  const Case cases[] = {
      {"friend", "enemy", "friendBullet", "enemy"}, {"friend", "friend", "friendBullet", "friend"},
      {"enemy", "enemy", "enemyBullet", "friend"},  {"enemy", "friend", "enemyBullet", "enemy"},
      {"Untagged", "enemy", "UntaggedBullet", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.casterTag) + " casting at " + c.effectTarget);
    SetUp();
    // Set after the scene is built and before the cast, since the projectile takes its tags from
    // the caster while it is being fired.
    caster->gameObject()->set_tag(c.casterTag);
    Cast(BulletRow({{"effectTarget", c.effectTarget}}));
    const std::vector<GameObject*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->tag(), c.bulletTag);
    EXPECT_EQ(Projectile(bullets[0]).targetTag, c.targetTag);
    TearDown();
  }
}

TEST_F(BulletSkillTest, ProjectilesCarryTheRowCombinedWithTheCastersStats) {
  // The stats differ from their neutral values so that a factor or addend left out of the
  // hand-over changes a checked number.
  caster->size = 2;
  caster->bulletSpeed_Mul = 2;
  caster->pierceNum_Add = 1;
  caster->catapult_Bool = 1;
  caster->catapultNum_Add = 1;
  caster->catapultDamage_Add = 0.2f;
  caster->catapultDamage_Add_Max = 0.5f;
  caster->fissionBulletNum_Add = 1;
  caster->triggerCooling = 1;
  caster->area_Add = 0.5f;
  caster->cri = 0.5f;
  CastArgs args;
  args.slot = 3;
  args.castingMode = "trigger";
  args.areaBattlecry_Area = 2;
  args.areaBattlecry_Damage = 1.5f;
  engine::ScopedRandomScript script({0.5f});  // the critical roll: exactly the chance still hits
  const DictionaryRow* row =
      BulletRow({{"skillSize", "500"}, {"speed", "4000"}, {"range", "6000"}, {"pierceNum", "2"},
                 {"catapultNum", "2"}, {"fission", "1"}, {"fissionBulletNum", "2"}, {"dealyDestroy", "250"},
                 {"vector3Up", "500"}, {"explode_vector3Up", "300"}, {"boomerang", "1"}, {"explode", "1"}});
  Cast(row, args);

  const std::vector<GameObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  const Bullet& b = Projectile(bullets[0]);
  ExpectNear(bullets[0]->transform()->localScale(), {1, 1, 1});  // size 2 x 0.5
  EXPECT_NEAR(b.bulletSize, 1, kNear);
  // 4 from the row x the caster's factor 2.
  EXPECT_NEAR(b.speed, 8, kNear);
  EXPECT_NEAR(b.range, 6, kNear);
  // The time to cover the range at this speed, with half as much again: 6 / 8 x 1.5 = 1.125 s.
  EXPECT_NEAR(b.liveTime, 6.0f / 8 * 1.5f, kNear);
  EXPECT_NEAR(b.dealyDestroy, 0.25f, kNear);
  // 2 from the row + 1 from the caster; the bounce and fission counts below add up the same way.
  EXPECT_EQ(b.pierceNum, 3);
  EXPECT_EQ(b.basePierceNum, 3);
  EXPECT_TRUE(b.catapult);
  EXPECT_EQ(b.catapultNum, 3);
  EXPECT_NEAR(b.catapultDamage_Add, 0.2f, kNear);
  EXPECT_NEAR(b.catapultDamage_Add_Max, 0.5f, kNear);
  EXPECT_EQ(b.catapultDamage_Num, 0);
  EXPECT_TRUE(b.catapultSelf);  // the record's default
  EXPECT_TRUE(b.fission);
  EXPECT_EQ(b.fissionBulletNum, 3);
  EXPECT_TRUE(b.boomerang);
  EXPECT_TRUE(b.explode);
  EXPECT_FALSE(b.continuousDamage);
  EXPECT_NEAR(b.damageTimerCD, 0.125f, kNear);
  EXPECT_NEAR(b.vector3Up, 0.5f, kNear);
  EXPECT_NEAR(b.explode_vector3Up, 0.3f, kNear);
  // The caster's area_Add is added to the battle cry's factor, giving 2.5; multiplying 2 by 1.5
  // would give 3.
  EXPECT_NEAR(b.area_Range, (2 + 0.5f) * 1, kNear);
  EXPECT_NEAR(b.damage_Mul, 1.5f, kNear);
  EXPECT_TRUE(b.cri);
  EXPECT_EQ(b.nextSkillNum, 3);
  EXPECT_EQ(b.castingMode, "trigger");
  // The very same row is compared, not equal contents: the projectile points at it, so the row
  // must outlive the projectile.
  EXPECT_EQ(b.m_currentSkillsList, row);
  EXPECT_EQ(b.spellCaster.get(), caster->gameObject());
  EXPECT_EQ(b.status.get(), caster);
  EXPECT_EQ(b.m_status.get(), caster);
  EXPECT_FALSE(b.conceal_Bullet);
  EXPECT_FALSE(b.satellite);
  EXPECT_TRUE(b.fissionExcludedTargetList.empty());
  // Compared with the shared damage calculation for the same unit, row and mode, so a change to
  // that formula does not need new numbers here.
  EXPECT_EQ(b.damageMulList, DamageConfig::SkillDamageMul(*caster, row, "trigger", true));
}

TEST_F(BulletSkillTest, BouncesNeedTheBounceModeAndTheRollMissesAboveTheChance) {
  caster->cri = 0.5f;
  engine::ScopedRandomScript script({0.51f});
  // The row asks for 2 bounces, but catapult_Bool is not set on the caster, so the projectile gets
  // none at all.
  Cast(BulletRow({{"catapultNum", "2"}}));
  const Bullet& b = Projectile(Bullets().at(0));
  EXPECT_FALSE(b.catapult);
  EXPECT_EQ(b.catapultNum, 0);
  EXPECT_FALSE(b.cri);
}

TEST_F(BulletSkillTest, TotemsAndTriggerElvesCastWithTheirMastersStats) {
  struct Case {
    const char* npcType;
    int32_t expected;
  };
  // The summon has no extra projectiles itself. The first two kinds use the master's 3, so 1 + 3 =
  // 4; the others fire the row's single one.
  const Case cases[] = {{"spellTotem", 4}, {"triggerElf", 4}, {"skeletons", 1}, {"", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.npcType);
    SetUp();
    caster->bulletNum_Add = 3;
    StatusInfo* summon = NewUnit("Summon", "friend");
    summon->NPCtype = c.npcType;
    // The master's object and its stat record are separate links, and both are filled in here.
    summon->master = caster->gameObject();
    summon->master_Status = caster;
    const auto skill = Cast(BulletRow({}), {}, summon);
    EXPECT_EQ(skill->bulletNum, c.expected);
    // Only the stats are borrowed: the skill still names the summon's record as its own.
    EXPECT_EQ(skill->status.get(), summon);
    const std::vector<GameObject*> bullets = Bullets();
    ASSERT_EQ(bullets.size(), static_cast<std::size_t>(c.expected));
    EXPECT_EQ(Projectile(bullets[0]).spellCaster.get(), summon->gameObject()) << "it still flies from the summon";
    TearDown();
  }
}

TEST_F(BulletSkillTest, FireBondProjectilesAreCountedOnTheCasterUnlessTheyRain) {
  Cast(BulletRow({{"bulletNum", "2"}, {"kizuna1", "fire"}}));
  EXPECT_EQ(caster->fireBullet.size(), 2u);
  Cast(BulletRow({{"overhead", "1"}, {"kizuna1", "fire"}}));
  // A rain fires at its first tick, not at the cast, so some time must pass before there is a drop
  // to judge.
  RunFor(0.1);
  // 2 from the first cast and 1 drop. This proves the drop was fired, so the unchanged count below
  // means it was left out on purpose.
  EXPECT_EQ(Taken(), 3u);
  EXPECT_EQ(caster->fireBullet.size(), 2u);
}

// ---------------------------------------------------------------------------------------------------------
// Effects.

TEST_F(BulletSkillTest, TheRowsEffectsGetPoolsAndGoWithEachProjectile) {
  Cast(BulletRow({{"bulletNum", "2"},
                  {"flashVFX", "VFX/Flash_Fire"},
                  {"skillVFX", "VFX/Bullet_FireBolt"},
                  {"hitVFX", "VFX/Hit_Fire"},
                  {"explodeVFX", "VFX/Explode_Meteor"}}));
  // The hit and explosion pools must be there already, although nothing has hit or exploded yet.
  for (const char* pool : {"VFX/Flash_Fire", "VFX/Bullet_FireBolt", "VFX/Hit_Fire", "VFX/Explode_Meteor"})
    EXPECT_NE(GameObjectPoolManager::FindPool(pool), nullptr) << pool;

  const std::vector<GameObject*> bullets = Bullets();
  ASSERT_EQ(bullets.size(), 2u);
  for (GameObject* bullet : bullets) {
    const Bullet& b = Projectile(bullet);
    ASSERT_NE(b.skillVFX.get(), nullptr);
    EXPECT_EQ(b.skillVFX->transform()->parent(), bullet->transform()) << "the projectile carries its effect";
    EXPECT_EQ(b.skillVFXName, "VFX/Bullet_FireBolt");
    EXPECT_EQ(b.hitVFXName, "VFX/Hit_Fire");
    EXPECT_EQ(b.explodeVFXName, "VFX/Explode_Meteor");
  }
  // Returned effects stay in the pool as inactive children, so the number of children alone would
  // not show that the flashes went back.
  const auto activeIn = [](const char* name) {
    int active = 0;
    for (const engine::Transform* t : GameObjectPoolManager::FindPool(name)->trans()->children())
      active += t->gameObject()->activeSelf() ? 1 : 0;
    return active;
  };
  EXPECT_EQ(activeIn("VFX/Flash_Fire"), 2) << "one flash per projectile";
  RunFor(3.1);
  EXPECT_EQ(activeIn("VFX/Flash_Fire"), 0) << "flashes return after 3 s";
}

TEST_F(BulletSkillTest, ProjectilesAndTheirEffectsTakeTheColourOfTheirDamageType) {
  for (const char* type : {"FireDamage", "FrostDamage"}) {
    SCOPED_TRACE(type);
    // No time passes between the two casts, so nothing returns to a pool and the newest projectile
    // and flash are the last ones in their lists.
    Cast(BulletRow({{"damageType", type}, {"skillVFX", "VFX/Bullet_Arcane"}, {"flashVFX", "VFX/Flash_Arcane"}}));
    GameObject* bullet = Bullets().back();
    const GameObject* flash =
        GameObjectPoolManager::FindPool("VFX/Flash_Arcane")->trans()->children().back()->gameObject();
    const Color expected = DamageTypeColor(type);
    const GameObject* effects[] = {bullet, Projectile(bullet).skillVFX.get(), flash};
    for (const GameObject* shown : effects) {
      const Color colour = shown->GetComponent<engine::WorldVisual>()->color;
      // The colour is rebuilt from red, green and blue, so a shown object may have its own alpha
      // without failing.
      EXPECT_EQ(Color(colour.r, colour.g, colour.b), expected) << shown->name();
    }
  }
}

TEST_F(BulletSkillTest, SatellitesShowNoFlash) {
  CastArgs args;
  args.satellite = true;
  Cast(BulletRow({{"bulletNum", "2"}, {"satellite", "1"}, {"flashVFX", "VFX/Flash_Fire"}}), args);
  ASSERT_EQ(Bullets().size(), 2u);
  // The row's flash pool exists even for satellites; what matters is that none of its objects is
  // active.
  for (const engine::Transform* t : GameObjectPoolManager::FindPool("VFX/Flash_Fire")->trans()->children())
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

// Runs without the battle fixture, so it registers the prefabs itself before looking any of them
// up.
TEST(BulletSkillData, EveryEffectTheSkillTablesNameHasATemplate) {
  RegisterPrefabs();
  const GameManager& config = GameManager::config();
  for (const DictionaryTable* table : {&config.skillsList, &config.buffsList}) {
    // An empty table would let the loops below pass without checking anything.
    ASSERT_FALSE(table->empty());
    for (const std::string& key : table->keys())
      for (const char* column : {"flashVFX", "skillVFX", "hitVFX", "explodeVFX"}) {
        const std::string& path = MyReadCSV::FindInList(table->Find(key), column);
        // An empty cell means the row has no such effect.
        if (path.empty()) continue;
        EXPECT_NE(engine::Prefabs::Find(path), nullptr) << "row " << key << " " << path;
      }
  }
}

TEST_F(BulletSkillTest, ShippedBulletRowsOfEveryShootModeCastTheirProjectiles) {
  const GameManager& config = GameManager::config();
  int castRows = 0;
  for (const std::string& key : config.skillsList.keys()) {
    const DictionaryRow* row = config.skillsList.Find(key);
    if (MyReadCSV::FindInList(row, "attackType") != "bullet") continue;
    SCOPED_TRACE("row " + key);
    SetUp();
    caster->atkTimer = 0.01f;  // streams fire on every other frame, before any projectile has ended
    CastArgs args;
    // Taken from the row so that the cast's flag and the row's column agree.
    args.satellite = MyReadCSV::FindInList_Int(row, "satellite") > 0;
    const auto skill = Cast(row, args);
    // Satellite rows are not listed, so this loop ends at once for them. For the others 64 frames
    // is the limit; a skill still running after that fails the next check.
    for (int frame = 0; frame < 64 && !RunningSkills().empty(); ++frame) Step();
    EXPECT_TRUE(RunningSkills().empty());
    EXPECT_GE(skill->bulletNum, 1);
    // Counts projectiles that may already have ended, so it can be compared with the full number
    // the skill worked out.
    EXPECT_EQ(Taken(), static_cast<std::size_t>(skill->bulletNum));
    ++castRows;
    TearDown();
  }
  // Guards against a table in which no row is a bullet row, where the loop would skip everything
  // and pass.
  EXPECT_GT(castRows, 0);
}

// ---------------------------------------------------------------------------------------------------------
// Ending.

TEST_F(BulletSkillTest, ASkillThatFiredEverythingLeavesAtItsFirstTickAndItsProjectilesStay) {
  Cast(BulletRow({{"bulletNum", "2"}}));
  // The cast has fired both projectiles, yet the skill stays listed until a tick finds it
  // finished.
  ASSERT_EQ(RunningSkills().size(), 1u);
  Step();
  EXPECT_TRUE(RunningSkills().empty());
  EXPECT_EQ(Bullets().size(), 2u);
}

TEST_F(BulletSkillTest, SkillsEndingInOneTickLeaveTheOthersRunning) {
  const DictionaryRow* stream = BulletRow({{"bulletNum", "3"}, {"continuous", "1"}});
  const auto first = Cast(stream);
  const auto once = Cast(BulletRow({}));
  const auto last = Cast(stream);
  // The middle skill leaves while the list is being ticked. The entry behind it must neither be
  // skipped nor ticked twice, which is what the counter of `last` shows.
  Step();
  // The one-shot skill left; both streams were ticked once (each fired its first projectile).
  ASSERT_EQ(RunningSkills().size(), 2u);
  EXPECT_EQ(RunningSkills()[0], first);
  EXPECT_EQ(RunningSkills()[1], last);
  EXPECT_EQ(first->currentBulletNum, 1);
  EXPECT_EQ(last->currentBulletNum, 1);
  static_cast<void>(once);
  RunFor(1.5);
  EXPECT_TRUE(RunningSkills().empty());
  // 3 from each stream and 1 from the single shot.
  EXPECT_EQ(Taken(), 7u);
}

TEST_F(BulletSkillTest, EndSkillRemovesOnlyItsOwnEntry) {
  // Both casts use the same row, so only the identity of the skill can tell the two entries apart.
  const DictionaryRow* stream = BulletRow({{"continuous", "1"}});
  const auto a = Cast(stream);
  const auto b = Cast(stream);
  SkillBase::EndSkill(RunningSkills(), *a);
  ASSERT_EQ(RunningSkills().size(), 1u);
  EXPECT_EQ(RunningSkills()[0], b);
  SkillBase::EndSkill(RunningSkills(), *a);  // no longer listed: nothing happens
  EXPECT_EQ(RunningSkills().size(), 1u);
  SkillBase::EndSkill(SkillListRef(), *b);  // a list whose owner is gone
  EXPECT_EQ(RunningSkills().size(), 1u);
}

TEST_F(BulletSkillTest, ARowWithoutProjectileCountIsADataError) {
  // The empty text comes after the default "1" and replaces it, so the column exists but holds no
  // number.
  DictionaryTable::Cells cells = {{"bulletNum", ""}};
  EXPECT_THROW(Cast(BulletRow(cells)), engine::FormatError);
  // The error must come before the first projectile is taken, so that a bad row leaves nothing
  // half fired.
  EXPECT_TRUE(Bullets().empty());
}

}  // namespace
}  // namespace game
