// Instant and area skills: who a release hits for each shape (one target, circles with splash, sector strips,
// beam segments), the fans of beams and strips, bounces, the storm's drift, the lasting kinds' lives, and the
// damage kinds computed from the caster's own numbers. Skill rows are fixture rows; units are records on plain
// objects listed on their sides; every full hit deals the caster's attack of 100 against defence 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/world/world_visual.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/skills/instant_config.h"
#include "game/battle/skills/instant_skill.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/icons.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// Casts single skill rows in a small battle scene and reads the outcome from the health that units
// lose. A row built as text cells goes through Cast or CastAt into InstantSkill::Create, which
// strikes at once. Kinds that last are then found in the caster's running list and are driven on
// by Step and RunFor. The caster, the side lists and the battle settings are shared state that
// SetUp rebuilds, so a unit must be created after SetUp to be found by a skill. Expected losses
// are written out from an attack of 100, so a share of 0.3 reads as 30 and a bonus of 0.5 as 150.
constexpr int64_t kHealth = 100000;

// An instant row against foes, 1000 thousandths of damage, overridden by `cells`; each row lives in a one-row
// table of its own for the whole test run.
const DictionaryRow* InstantRow(DictionaryTable::Cells cells) {
  // A deque, because adding at its end leaves the earlier tables where they are. The returned row
  // points into its table and running skills keep using it, so a container that moves its elements
  // as it grows would leave those pointers dangling.
  static std::deque<DictionaryTable> tables;
  // These defaults come first and the caller's cells are appended after them, which is what lets a
  // test override a default simply by naming its column again.
  DictionaryTable::Cells row = {{"attackType", "instant"}, {"target", "enemy"},      {"effectTarget", "enemy"},
                                {"damageType", "AP"},      {"damageRatio", "1000"}, {"atkSpeedType", "skill"}};
  for (auto& cell : cells) row.push_back(std::move(cell));  // a repeated column keeps its last text
  tables.emplace_back(std::vector<std::pair<std::string, DictionaryTable::Cells>>{{"row", std::move(row)}});
  // The pointer stays valid after the call since the static deque owns the table. Nothing here
  // frees a row, so a row may be cast several times in one test.
  return tables.back().Find("row");
}

// The direction `degrees` to the right of +z.
Vector3 Heading(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::up()) * Vector3::forward(); }

// The fixture keeps one caster at the origin facing +z. Tests that loop over cases call SetUp and
// TearDown themselves, so both must stand being run more than once in a test, and pointers to
// units of one case must not be carried into the next.
class InstantSkillTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    testing::MakeBattleScene();
    // The side lists live in the shared configuration, so units left there by an earlier test
    // would be hit or counted. They are emptied before the caster is added below.
    testing::ClearBattleLists();
    // Set here because the damage kinds test changes this shared number to 2; the plain losses of
    // 100 in the other tests need it at 1.
    GameManager::config().pvp_HP_Mul = 1;
    // A fixed seed gives the random choices of a skill, such as the storm's next point, the same
    // course in each run.
    engine::Random::InitState(3);
    caster = NewUnit("friend", {0, 0, 0});
  }
  void TearDown() override {
    testing::ClearBattleLists();
    SceneTest::TearDown();
  }

  // A unit of side `tag` at `at` facing +z: attack 100, defence 0, size 1, never evaded, never critical; its
  // width is `width` (its half width widens every reach).
  static StatusInfo* NewUnit(const std::string& tag, Vector3 at, float width = 1) {
    // The tag has two uses here: it decides which side list takes the unit, and a skill compares
    // it to tell a foe from an ally. A tag other than "enemy" puts the unit on the friends' list.
    GameObject* object = GameObject::Create(tag);
    object->set_tag(tag);
    object->transform()->set_position(at);
    object->transform()->set_localScale(Vector3::one() * width);
    auto* unit = object->AddComponent<StatusInfo>();
    object->AddComponent<AttackControl>();
    // Health starts full at 100000, far above the losses the tests expect, so no foe dies halfway
    // and drops out of later hits.
    unit->HP = unit->maxHP = kHealth;
    unit->atk = 100;
    unit->hit = 1;
    unit->size = 1;
    unit->m_Fighting = true;
    GameManager& config = GameManager::config();
    (tag == "enemy" ? config.enemyList : config.friendList).emplace_back(object);
    return unit;
  }
  // Counts from the unit's present maxHP, so it gives the loss only while maxHP is what the unit
  // started with. A test that sets maxHP and HP apart on the caster must not read the caster's
  // loss this way.
  static int64_t Lost(const StatusInfo* unit) { return unit->maxHP - unit->HP; }

  // A reference to the list on the caster's AttackControl, the same one CastAt hands to the skill.
  // A lasting skill is in it while it runs, so an empty list is how the tests see that a skill has
  // ended.
  SkillList& RunningSkills() const { return caster->GetComponent<AttackControl>()->m_Skills; }

  // The instant skill of `row` cast by the caster (slot 1, active) at `target` and its position.
  std::shared_ptr<InstantSkill> Cast(const DictionaryRow* row, StatusInfo* target, float damageMul = 1) {
    return CastAt(row, target ? target->gameObject() : nullptr, damageMul);
  }
  // Accepts objects that are no units, such as a corpse, or no target at all. Returns null when
  // Create refuses the cast, as it does for a dead caster, so callers that may meet this must
  // check before using the skill.
  std::shared_ptr<InstantSkill> CastAt(const DictionaryRow* row, GameObject* target, float damageMul = 1) {
    InstantSkill::Cast cast;
    AttackControl& attack = *caster->GetComponent<AttackControl>();
    cast.m_Skills = SkillListRef(attack, attack.m_Skills);
    cast.spellCaster = caster->gameObject();
    cast.target = target;
    cast.ID = 10000;
    cast.m_currentSkillsList = row;
    cast.nextSkillNum = 1;
    // Without a target the skill is aimed at the caster's own position, which makes circles and
    // storms cast with nullptr centre on the caster.
    cast.targetPosition = (target ? target : caster->gameObject())->transform()->position();
    cast.damage_Mul = damageMul;
    return InstantSkill::Create(cast);
  }

  StatusInfo* caster = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// Shapes.

TEST_F(InstantSkillTest, WithoutASizeOnlyTheTargetIsHitAndOnlyWhenItIsAFoe) {
  StatusInfo* foe = NewUnit("enemy", {0, 0, 1});
  // Only half a unit from the target. Any circle, however small, would reach it with the half
  // width of 0.5 added, so its full health shows that size 0 means one target and not a tiny area.
  StatusInfo* beside = NewUnit("enemy", {0.5f, 0, 1});
  const DictionaryRow* row = InstantRow({{"skillSize", "0"}});
  Cast(row, foe);
  EXPECT_EQ(Lost(foe), 100);
  EXPECT_EQ(Lost(beside), 0);

  // Stands on the very spot where the foe was hit, so position cannot explain the miss; only its
  // side differs.
  StatusInfo* ally = NewUnit("friend", {0, 0, 1});
  Cast(row, ally);
  EXPECT_EQ(Lost(ally), 0) << "a target of the own side is not hit";
}

TEST_F(InstantSkillTest, ASplashingBasicAttackHitsACircleOfThreeWithTheSplashShareAround) {
  // The share dealt to foes around the target: 100 * 0.3 = 30, while the target itself still takes
  // the full 100.
  caster->attack_Splash = 0.3f;
  StatusInfo* foe = NewUnit("enemy", {0, 0, 2});
  StatusInfo* near = NewUnit("enemy", {1.9f, 0, 2});  // within 3 / 2 plus its half width of the target
  // The reach is 3 / 2 + 0.5 = 2.0 from the target, so 2.1 lies just outside and 1.9 just inside.
  StatusInfo* far = NewUnit("enemy", {2.1f, 0, 2});
  const auto skill = Cast(InstantRow({{"specialType", "attack"}, {"skillSize", "0"}}), foe);
  // The row says 0; the size of 3 comes from the caster having splash on a basic attack.
  EXPECT_FLOAT_EQ(skill->skillSize, 3);
  EXPECT_EQ(Lost(foe), 100);
  EXPECT_EQ(Lost(near), 30);
  EXPECT_EQ(Lost(far), 0);
}

TEST_F(InstantSkillTest, ACircleGrowsWithTheCastersArea) {
  caster->area_Add = 1;  // A = 2: the circle of skillSize 2 is 4 across
  // The radius is 4 / 2 = 2 and the foe's half width adds 0.5, so the edge lies at 2.5 from the
  // caster. The two foes stand 0.1 on either side of it.
  StatusInfo* inside = NewUnit("enemy", {0, 0, 2.4f});
  StatusInfo* outside = NewUnit("enemy", {0, 0, 2.6f});
  Cast(InstantRow({{"skillSize", "2000"}, {"target", "self"}}), nullptr);
  EXPECT_EQ(Lost(inside), 100);
  EXPECT_EQ(Lost(outside), 0);
}

// The first angle is n / 2 steps to the left, with n / 2 rounded down. Five beams at 90 would need
// 450 degrees, so the step becomes 360 / 5 = 72 and the first angle -2 * 72 = -144. Two strips
// start one step left at -30 and end at 0, which leaves the right side without a strip.
TEST_F(InstantSkillTest, FansSpreadTheirStepsAndSqueezeThemToFitAFullTurn) {
  struct Case {
    const char* name;
    float skillAngle;
    int32_t n;
    bool sector;
    std::vector<float> angles;
  };
  const Case cases[] = {
      {"five beams at 90 are squeezed to 72", 90, 5, false, {-144, -72, 0, 72, 144}},
      {"three beams at 20", 20, 3, false, {-20, 0, 20}},
      {"two strips at 30", 30, 2, true, {-30, 0}},
      {"three strips at 30", 30, 3, true, {-30, 0, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> angles;
    float a = InstantConfig::FirstFanAngle(c.skillAngle, c.n, c.sector);
    // Adds the step up from the first angle instead of multiplying, so small rounding errors
    // gather; the comparison below therefore allows 0.001 of a degree.
    for (int32_t i = 0; i < c.n; ++i, a += InstantConfig::FanStep(c.skillAngle, c.n)) angles.push_back(a);
    ASSERT_EQ(angles.size(), c.angles.size());
    for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], c.angles[i], 1e-3f) << i;
  }
}

TEST_F(InstantSkillTest, FiveBeamsAtNinetyDegreesLeaveTheCasterSeventyTwoDegreesApart) {
  const auto skill = Cast(InstantRow({{"specialType", "sing"}, {"skillSize", "2000"}, {"bulletNum", "5"},
                                      {"skillAngle", "90000"}, {"length", "2000"},
                                      {"flashVFX", "VFX/Sing_ArcaneBeam"}}),
                          nullptr);
  // The outer list has one entry for each beam and the inner list that beam's segments, so [i][0]
  // below is the first segment of beam i. The size must be asserted first, as the loop indexes
  // without a check.
  ASSERT_EQ(skill->singVFXList.size(), 5u);
  const float expected[] = {-144, -72, 0, 72, 144};
  for (std::size_t i = 0; i < 5; ++i) {
    const GameObject* root = skill->singVFXList[i][0].get();
    ASSERT_NE(root, nullptr);
    // The caster faces +z, so the signed angle about the up axis is the beam's own place in the
    // fan, with negative angles to the left.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), root->transform()->forward(), Vector3::up()), expected[i],
                1e-2f);
    EXPECT_EQ(root->transform()->parent(), caster->transform()) << "beams ride on their caster";
  }
}

TEST_F(InstantSkillTest, SectorStripsHitTheFoesAlongTheirAnglesOnce) {
  struct Case {
    const char* bulletNum;
    std::vector<int64_t> lost;  // of the foes at -30, 0 and +30 degrees
  };
  const Case cases[] = {{"2", {100, 100, 0}}, {"3", {100, 100, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bulletNum);
    // Gives each case an empty battle and a new caster on top of the fixture's own setup; without
    // it the foes of the first case would still stand in the enemy list during the second.
    SetUp();
    std::vector<StatusInfo*> foes;
    // Neighbours stand about 1.04 apart at distance 2. A width of 0.5 adds only 0.25 to a strip's
    // reach, which keeps a strip from also touching the foe on the next angle.
    for (float degrees : {-30.0f, 0.0f, 30.0f}) foes.push_back(NewUnit("enemy", Heading(degrees) * 2, 0.5f));
    Cast(InstantRow({{"specialType", "sector"}, {"skillSize", "4000"}, {"bulletNum", c.bulletNum},
                     {"skillAngle", "30000"}, {"flashVFX", "VFX/Sector_FrostCone"}}),
         foes[1]);
    // With two strips the angles are -30 and 0, so the foe at +30 keeps its health. A loss of 100
    // and not 200 also shows that a foe is struck once even where strips overlap.
    for (std::size_t i = 0; i < foes.size(); ++i) EXPECT_EQ(Lost(foes[i]), c.lost[i]) << i;
    TearDown();
  }
}

// One bounce gives the beam a second segment. It deals 100 * (1 + 0.5) = 150 after the first
// segment's 100, so a release that has both segments over the foe costs it 250.
TEST_F(InstantSkillTest, ABeamWithTwoSegmentsOverAFoeHitsItTwiceTheSecondWithTheBounceBonus) {
  caster->catapultDamage_Add = 0.5f;
  StatusInfo* foe = NewUnit("enemy", {0, 0, 2});
  const auto skill = Cast(InstantRow({{"specialType", "sing"}, {"skillSize", "2000"}, {"bulletNum", "1"},
                                      {"skillAngle", "0"}, {"range", "2000"}, {"catapult", "1"}, {"catapultNum", "1"},
                                      {"length", "2000"}, {"flashVFX", "VFX/Sing_ArcaneBeam"}}),
                          foe);
  ASSERT_EQ(skill->singVFXList.size(), 1u);
  ASSERT_EQ(skill->singVFXList[0].size(), 2u);
  EXPECT_EQ(Lost(foe), 100 + 150);

  // The channel goes on: a release every quarter second, until its length has run out and its beams are back.
  ASSERT_EQ(RunningSkills().size(), 1u);
  // Just past the quarter second, so exactly one more release has come: 2 * 250 = 500 in total.
  RunFor(0.26);
  EXPECT_EQ(Lost(foe), 2 * 250);
  // Brings the time to 2.26 s, beyond the channel's length of 2 s.
  RunFor(2);
  EXPECT_TRUE(RunningSkills().empty());
  EXPECT_TRUE(skill->singVFXList.empty());
}

TEST_F(InstantSkillTest, AStormWithNoFoeNearCirclesItsCaster) {
  NewUnit("enemy", {30, 0, 0});  // far beyond the storm's reach
  const auto skill = Cast(InstantRow({{"specialType", "storm"}, {"skillSize", "3000"}, {"length", "999000"},
                                      {"flashVFX", "VFX/Storm_Tempest"}}),
                          nullptr);
  // The effect is used further down without a check, so a storm that failed to show one has to
  // stop the test here.
  ASSERT_NE(skill->flashVFX.get(), nullptr);
  const float rim = 3.0f / 2 + 0.5f;  // the storm's radius plus the caster's half width
  std::vector<Vector3> points;
  for (int frame = 0; frame < 5 * 64; ++frame) {
    // A point is noted only when it differs from the last one, so the count tells how often the
    // storm chose anew and not how many frames passed.
    if (points.empty() || !(points.back() == skill->stormTargetPosition)) points.push_back(skill->stormTargetPosition);
    Step();
  }
  EXPECT_GE(points.size(), 3u) << "it keeps picking new points";
  for (const Vector3& point : points) EXPECT_NEAR(Vector3::Distance(point, caster->transform()->position()), rim, 1e-3f);
  EXPECT_LE(Vector3::Distance(skill->flashVFX->transform()->position(), caster->transform()->position()), rim + 1e-3f);
  EXPECT_EQ(RunningSkills().size(), 1u) << "an endless storm lasts while its caster lives";

  // The tag is what marks a unit as dead. The running skill notices it in the next frame and ends,
  // however long its own length is.
  caster->gameObject()->set_tag("death");
  Step();
  EXPECT_TRUE(RunningSkills().empty());
  // The shared pointer held by the test keeps the skill readable after the running list has let go
  // of it.
  EXPECT_FALSE(skill->flashVFX->activeSelf()) << "its effect went back to the pool";
}

TEST_F(InstantSkillTest, AStormReleasesAtOnceAfterHalfASecondAndThenEverySecond) {
  // Each release shows the area effect on the storm's aim point; none of them has returned within 4 s.
  Cast(InstantRow({{"specialType", "storm"}, {"skillSize", "3000"}, {"length", "1900"},
                   {"flashVFX", "VFX/Storm_Tempest"}, {"skillVFX", "VFX/Area_Thunderstorm"}}),
       nullptr);
  // Counts the effects under the pool's own transform. The pool is looked up at each call and used
  // unchecked, which works because the release at creation has already made it.
  const auto releases = [] { return GameObjectPoolManager::FindPool("VFX/Area_Thunderstorm")->trans()->childCount(); };
  EXPECT_EQ(releases(), 1) << "the release at its creation";
  // The releases fall at 0, 0.5 and 1.5 s. The checks run at 0.45, 0.55, 1.55 and 2.05 s, close
  // around those moments, and a fourth release at 2.5 s would come after the storm's end at 1.9 s.
  RunFor(0.45);
  EXPECT_EQ(releases(), 1);
  RunFor(0.1);
  EXPECT_EQ(releases(), 2);
  RunFor(1);
  EXPECT_EQ(releases(), 3);
  EXPECT_EQ(RunningSkills().size(), 1u);
  RunFor(0.5);
  EXPECT_TRUE(RunningSkills().empty()) << "its 1.9 s are over";
  EXPECT_EQ(releases(), 3);
}

// ---------------------------------------------------------------------------------------------------------
// Bounces.

TEST_F(InstantSkillTest, ABounceEveryQuarterSecondHitsAnotherFoeWithAGrowingBonus) {
  caster->catapultDamage_Add = 0.5f;
  // Keeps the caster out of the choice of bounce targets, so the second bounce can only go back to
  // the first foe.
  caster->catapultSelf_Bool = 0;
  StatusInfo* first = NewUnit("enemy", {0, 0, 2});
  // 3 from the first foe, well within the bounce range of 7.
  StatusInfo* second = NewUnit("enemy", {3, 0, 2});
  const auto skill = Cast(InstantRow({{"skillSize", "0"}, {"catapult", "1"}, {"catapultNum", "2"}}), first);
  EXPECT_EQ(Lost(first), 100);
  ASSERT_EQ(RunningSkills().size(), 1u);
  RunFor(0.2);
  EXPECT_EQ(Lost(second), 0);
  RunFor(0.1);
  EXPECT_EQ(Lost(second), 150) << "the first bounce, 0.25 s after the cast";
  RunFor(0.25);
  // The bonus adds up and does not compound: the second bounce deals 100 * (1 + 2 * 0.5) = 200,
  // where compounding would give 225.
  EXPECT_EQ(Lost(first), 100 + 200) << "the second bounce, back to the only other foe";
  EXPECT_TRUE(RunningSkills().empty()) << "its bounces are used up";
}

TEST_F(InstantSkillTest, ABounceWithNoOtherFoeNearEndsAtItsFirstTickOrReturnsToTheCaster) {
  StatusInfo* foe = NewUnit("enemy", {0, 0, 2});
  NewUnit("enemy", {0, 0, 20});  // beyond 7 of the target
  const DictionaryRow* row = InstantRow({{"skillSize", "0"}, {"catapult", "1"}, {"catapultNum", "3"}});

  caster->catapultSelf_Bool = 0;
  Cast(row, foe);
  RunFor(0.3);
  // Three bounces were allowed, yet the skill is gone after the first tick at 0.25 s: a bounce
  // that finds nobody ends the skill and does not wait for the next tick.
  EXPECT_TRUE(RunningSkills().empty());
  EXPECT_EQ(Lost(foe), 100);

  caster->catapultSelf_Bool = 1;
  const auto back = Cast(row, foe);
  RunFor(0.3);
  // The skill's target is rewritten as it bounces, so the held skill tells where it went last.
  EXPECT_EQ(back->target.get(), caster->gameObject()) << "the caster is the bounce of last resort";
  EXPECT_EQ(Lost(caster), 0) << "but a skill against foes does not hurt it";
}

// ---------------------------------------------------------------------------------------------------------
// Damage kinds.

TEST_F(InstantSkillTest, DamageKindsFromTheCastersOwnNumbers) {
  struct Case {
    const char* specialType;
    float damageMul;
    int64_t lost;
  };
  // pvp_HP_Mul 2 halves every share and the crit doubles it; the fire bomb's damage is the cast's fixed damage.
  const Case cases[] = {{"shadowStrike", 1, 500}, {"burstShield", 1, 200}, {"bonusDamage_HP", 1, 1000},
                        {"ES_Overflow", 1, 70},   {"detonate", 1, 500},    {"fireShield", 1, 200},
                        {"fireBomb", 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specialType);
    SetUp();
    // Has to follow SetUp, which puts the number back to 1.
    GameManager::config().pvp_HP_Mul = 2;
    caster->maxHP = 1000;
    caster->HP = 500;
    // For the shield kinds the sum is 200 / 2 * 2 = 200; the overflow kind works the same way from
    // its stored 70.
    caster->ES = caster->maxES = 200;
    caster->ES_OverflowDamage_Damage = 70;
    caster->detonateDamage = 0.5f;
    caster->cri = 1;  // always critical: only the fire bomb ignores it
    caster->criDamage = 2;
    StatusInfo* foe = NewUnit("enemy", {0, 0, 1});
    // For the fire bomb the multiplier carries the damage itself: 40 goes in and 40 is lost,
    // neither halved nor doubled. The other kinds get 1 here.
    Cast(InstantRow({{"specialType", c.specialType}, {"skillSize", "2000"}}), foe, c.damageMul);
    EXPECT_EQ(Lost(foe), c.lost);
    // The fixture's TearDown does not restore this number, and the configuration outlives the
    // test.
    GameManager::config().pvp_HP_Mul = 1;
    TearDown();
  }
}

TEST_F(InstantSkillTest, AFireShieldWithAnEmptyShieldBurnsNobodyButStillShowsItsHit) {
  StatusInfo* foe = NewUnit("enemy", {0, 0, 1});
  // The caster's shield is left as a new unit has it. The damage comes from that shield and is 0,
  // but the hit effect does not depend on the amount.
  Cast(InstantRow({{"specialType", "fireShield"}, {"skillSize", "2000"}, {"hitVFX", "VFX/Hit_Fire"}}), foe);
  EXPECT_EQ(Lost(foe), 0);
  const GameObjectPool* hits = GameObjectPoolManager::FindPool("VFX/Hit_Fire");
  ASSERT_NE(hits, nullptr);
  EXPECT_EQ(hits->trans()->childCount(), 1) << "one hit effect over the foe";
}

TEST_F(InstantSkillTest, FlashesHitsAndAreasTakeTheColourOfTheSkillsDamageType) {
  StatusInfo* foe = NewUnit("enemy", {0, 0, 1});
  // Effects named after another element still show the damage the skill deals.
  Cast(InstantRow({{"damageType", "FrostDamage"}, {"skillSize", "2000"}, {"hitVFX", "VFX/Hit_Fire"},
                   {"skillVFX", "VFX/Area_Inferno"}, {"flashVFX", "VFX/Flash_Fire"}}),
       foe);
  const engine::Color frost = DamageTypeColor("FrostDamage");
  for (const char* pool : {"VFX/Hit_Fire", "VFX/Area_Inferno", "VFX/Flash_Fire"}) {
    const GameObjectPool* effects = GameObjectPoolManager::FindPool(pool);
    ASSERT_NE(effects, nullptr) << pool;
    // Exactly one effect must be there before GetChild(0) is read below, and it makes sure the
    // colour checked is the one this cast gave.
    ASSERT_EQ(effects->trans()->childCount(), 1) << pool;
    const engine::Color shown =
        effects->trans()->GetChild(0)->gameObject()->GetComponent<engine::WorldVisual>()->color;
    // Compares the colour channels alone, since the effect keeps its own alpha, which is checked
    // on the next line.
    EXPECT_EQ(engine::Color(shown.r, shown.g, shown.b), frost) << pool;
    EXPECT_LT(shown.a, 1) << pool << " keeps its translucency";
  }
}

// The bullets are never launched; their fields are filled by hand with what an explosion needs.
// Both lie 1 unit from the foe, and each deals 100 * 1.5 = 150, where 1.5 is specialType2 in
// thousandths.
TEST_F(InstantSkillTest, PyroblastDetonatesEveryFireBulletOfTheCaster) {
  StatusInfo* foe = NewUnit("enemy", {5, 0, 0});
  const DictionaryRow* bulletRow = InstantRow({});
  for (int i = 0; i < 2; ++i) {
    GameObject* object = GameObject::Create("Fire bullet");
    object->transform()->set_position({5, 0, 1});
    auto* bullet = object->AddComponent<Bullet>();
    bullet->spellCaster = caster->gameObject();
    bullet->status = caster;
    bullet->m_status = caster;
    bullet->m_currentSkillsList = bulletRow;
    bullet->damageMulList = {{"AP", 1}};
    bullet->targetTag = "enemy";
    bullet->damage_Mul = 1;
    // The skill finds its bullets through this list on the caster, so a bullet missing from it
    // would not explode.
    caster->fireBullet.emplace_back(object);
  }
  const DictionaryRow* row = InstantRow({{"specialType", "Pyroblast"}, {"specialType2", "1500"}});
  Cast(row, foe);
  EXPECT_EQ(Lost(foe), 2 * 150) << "each explosion at 1.5 times the bullet's damage";

  caster->fireBullet.clear();
  Cast(row, foe);
  EXPECT_EQ(Lost(foe), 300) << "without fire bullets it does nothing";
}

TEST_F(InstantSkillTest, ACorpseSkillUsesUpItsBodyAndDoesNothingWithoutOne) {
  StatusInfo* foe = NewUnit("enemy", {0, 0, 3});
  GameObject* body = GameObject::Create("Corpse");
  body->set_tag("corpse");  // out of the corpse list: the cast took it when it began
  body->transform()->set_position({0, 0, 2});
  const DictionaryRow* row = InstantRow({{"target", "corpse"}, {"skillSize", "2000"}});
  CastAt(row, body);
  // The foe is 3 from the caster but 1 from the body. A radius of 1 plus the half width of 0.5
  // reaches it only when the circle is centred on the body.
  EXPECT_EQ(Lost(foe), 100) << "the blast around the body";
  EXPECT_TRUE(body->CompareTag("death"));
  EXPECT_TRUE(GameManager::config().corpseList.empty());

  // Its body gone meanwhile and no other body in reach: nothing happens.
  EXPECT_EQ(CastAt(row, body), nullptr);
  EXPECT_EQ(Lost(foe), 100);
}

TEST_F(InstantSkillTest, AWhirlSwingsTheCastersModelRoundItAndPutsItBackAtTheEnd) {
  GameObject* model = GameObject::Create("Model", caster->transform());
  caster->model = model;
  // A turned caster makes the last check meaningful: a model merely reset to no rotation would be
  // 90 degrees off.
  caster->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  Cast(InstantRow({{"specialType", "cyclone"}, {"skillSize", "2000"}, {"length", "1000"},
                   {"flashVFX", "VFX/Cyclone_BladeWhirl"}}),
       nullptr);
  std::vector<float> headings;
  for (int frame = 0; frame < 8; ++frame) {
    Step();
    const Vector3 out = model->transform()->position() - caster->transform()->position();
    EXPECT_NEAR(out.magnitude(), 0.5f, 1e-3f) << "half a unit out, frame " << frame;
    headings.push_back(Vector3::SignedAngle(Vector3::forward(), out, Vector3::up()));
  }
  EXPECT_NE(headings.front(), headings.back()) << "it goes round";
  // Passes the whirl's length of 1 s, after which the model must be back on its caster in both
  // place and heading.
  RunFor(1);
  EXPECT_TRUE(RunningSkills().empty());
  EXPECT_EQ(model->transform()->position(), caster->transform()->position());
  EXPECT_NEAR(Quaternion::Angle(model->transform()->rotation(), caster->transform()->rotation()), 0, 1e-2f);
}

TEST_F(InstantSkillTest, ADeadCasterCreatesNothingAndALastingSkillOfADyingCasterEnds) {
  StatusInfo* foe = NewUnit("enemy", {0, 0, 1});
  caster->gameObject()->set_tag("death");
  EXPECT_EQ(Cast(InstantRow({{"skillSize", "0"}}), foe), nullptr);
  EXPECT_EQ(Lost(foe), 0);

  // Brings the same caster back to life for the second half, so one test covers both the refusal
  // at creation and the end while running.
  caster->gameObject()->set_tag("friend");
  Cast(InstantRow({{"specialType", "cyclone"}, {"skillSize", "2000"}, {"length", "999000"},
                   {"flashVFX", "VFX/Cyclone_BladeWhirl"}}),
       foe);
  ASSERT_EQ(RunningSkills().size(), 1u);
  RunFor(3);
  EXPECT_EQ(RunningSkills().size(), 1u) << "an endless whirl";
  // One hit deals 100, so more than 100 means the whirl has struck the foe at least twice.
  EXPECT_GT(Lost(foe), 100) << "it strikes around the caster as it whirls";
  caster->gameObject()->set_tag("death");
  Step();
  EXPECT_TRUE(RunningSkills().empty());
}

}  // namespace
}  // namespace game
