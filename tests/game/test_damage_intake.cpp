// Damage intake on the unit record: the hit roll, the energy shield, thorns and leech, healing, maxima,
// resurrection, death with its timeline, corpses and the corpse finder.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/world/camera.h"
#include "game/battle/units/corpse.h"
#include "game/battle/pools/damage_text.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/scenes/prefabs.h"
#include "support/battle_scene.h"
#include "support/nav_floor.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::ScopedRandomScript;
using engine::Vector3;
using testing::Listed;

// Stands in for a navigation agent: only its enabled flag matters here. A death switches it off; when
// `switchedOff` is set, the agent notes its object there then.
class TestAgent : public engine::Component {
 public:
  // Points to a list owned by the test, null for an agent that records nothing. A test that sets
  // it clears it again before its body ends, because the list is a local there and the component
  // belongs to the scene.
  std::vector<GameObject*>* switchedOff = nullptr;
  void OnDisable() override {
    if (switchedOff) switchedOff->push_back(gameObject());
  }
};

// Every value is text, as the table loader takes it, and the numbers are thousandths: damageRatio
// 1000 is the whole amount and 100 a tenth, skillSize 3000 is a blast 3 across, range 1000 is a
// range of 1. A range of 0 leaves the choice to the seeker's own range.
constexpr const char* kSkills = R"({
  "19100": {"damageRatio": "1000", "damageType": "AP", "specialType": "detonate", "skillSize": "3000"},
  "19110": {"damageRatio": "1000", "damageType": "AP", "specialType": "ES_Overflow", "skillSize": "3000"},
  "19120": {"damageRatio": "1000", "damageType": "AP", "specialType": "burstShield", "skillSize": "3000"},
  "19130": {"attackType": "instant", "damageRatio": "100", "damageType": "AP", "specialType": "bonusDamage_HP",
            "skillSize": "3000", "target": "self", "effectTarget": "enemy"},
  "30010": {"attackType": "summon", "specialType": "cannibal", "target": "corpse"},
  "30020": {"attackType": "summon", "specialType": "cannibal", "target": "corpse"},
  "40000": {"target": "corpse", "range": "0"},
  "40001": {"target": "corpse", "range": "1000"},
  "40010": {"target": "corpse", "specialType": "corpseExplosion", "skillSize": "2000", "effectTarget": "enemy"},
  "40011": {"target": "corpse", "specialType": "corpseExplosion", "skillSize": "2000", "effectTarget": "friend"}
})";
// The type decides what a corpse keeps: the player row hands its talents and skills on, the
// monster row does not.
constexpr const char* kNpcs = R"({"1": {"type": "monster"}, "5": {"type": "player"}})";

// Gives each test a fresh scene, configuration tables, a navigation floor and object pools, plus
// helpers for units that start from round numbers. Because the configuration is one shared object,
// units made by earlier rounds of a loop stay on its side lists, so the table tests compare only
// the unit they just made.
class DamageIntakeTest : public engine::testing::SceneTest {
 protected:
  // The order matters: the base scene comes first, the configuration is reset before its tables
  // are filled, and the standard prefabs are registered before the test's own ones are added.
  void SetUp() override {
    SceneTest::SetUp();
    GameManager::ResetForTests();
    GameManager& config = GameManager::config();
    config.skillsList = MyReadCSV::LoadDictionaryFromText(kSkills, "SkillsConfig fixture");
    config.npcList = MyReadCSV::LoadDictionaryFromText(kNpcs, "NpcConfig fixture");

    RegisterPrefabs();
    // The corpses land on a floor of 60 x 60 around the centre; the resurrection effect is a plain object.
    ASSERT_TRUE(testing::BakeFloor(30));
    engine::Prefabs::Register("VFX/Resurrection", [](GameObject&) {});
    // The model carries an Animator because the death tests read the state it plays.
    engine::Prefabs::Register("Models/Test", [](GameObject& root) { root.AddComponent<engine::Animator>(); });
    engine::Prefabs::Register("Tests/Effect", [](GameObject&) {});
    // Found by its tag; damage and healing numbers become children of this object, and that is
    // where NumbersShown counts them.
    GameObject::Create("HP_Parent")->set_tag("HP_Parent");
    GameObject* camera = GameObject::Create("Main Camera");
    camera->set_tag("MainCamera");
    camera->AddComponent<engine::Camera>();
    camera->transform()->set_position({0, 10, -10});
    // Kept in a field since tests create pools and take objects through it, while FindPool is
    // called on the class itself.
    pools = GameObject::Create("Scene Pools")->AddComponent<GameObjectPoolManager>();
  }
  // The configuration and the prefab registry outlive the scene, so both are put back here and not
  // left to the next test.
  void TearDown() override {
    GameManager::ResetForTests();
    RegisterPrefabs();  // the standard templates back for the other tests
    SceneTest::TearDown();
  }

  // A unit on a plain object with full health `hp`, a shield maximum of `hp` and an empty shield, on its
  // side's list.
  StatusInfo* MakeUnit(const std::string& tag, Vector3 position = {}, int64_t hp = 1000) {
    // The tag must be set before Setup runs, because Setup reads it to pick the side list. A unit
    // tagged "death" joins neither list.
    GameObject* obj = GameObject::Create("Unit");
    obj->set_tag(tag);
    obj->transform()->set_position(position);
    return Setup(*obj->AddComponent<StatusInfo>(), hp);
  }
  // The same on an object taken from the pool "Npc".
  StatusInfo* MakePooledUnit(const std::string& tag, int64_t hp = 1000) {
    // The pooled object may already carry a StatusInfo, from its template or an earlier use. That
    // one is taken over, and a component is added only where none exists, so the object does not
    // end up with two.
    GameObject* obj = pools->GetGameObject("Npc", Vector3(0, 0, 0), Quaternion::identity(), false);
    obj->set_tag(tag);
    auto* status = obj->GetComponent<StatusInfo>();
    return Setup(status ? *status : *obj->AddComponent<StatusInfo>(), hp);
  }
  // Sets the current values and their bases together. ChangeHP_ES_Max works from the bases, so a
  // unit without bonuses keeps its 1000 when the maxima are worked out again.
  StatusInfo* Setup(StatusInfo& unit, int64_t hp) {
    unit.HP = unit.maxHP = unit.maxHP_Base = unit.maxHP_Base_ChangeSize = hp;
    unit.maxES = unit.maxES_Base = hp;
    // An empty shield lets a hit reach health in full, so tests that are not about the shield can
    // read the damage straight from HP.
    unit.ES = 0;
    unit.size = unit.size_Base = 1;
    // Units count as already fighting; the test of the wake-up chain has to clear this flag first.
    unit.m_Fighting = true;
    GameManager& config = GameManager::config();
    if (unit.CompareTag("enemy")) config.enemyList.push_back(unit.gameObject());
    if (unit.CompareTag("friend")) config.friendList.push_back(unit.gameObject());
    return &unit;
  }
  // Damage numbers on screen: the live numbers under the health-bar parent.
  static int NumbersShown() {
    // Numbers that are switched off are skipped, as are children that carry no DamageText, so the
    // count covers only what is visible now.
    int shown = 0;
    for (engine::Transform* child : GameObject::FindWithTag("HP_Parent")->transform()->children())
      if (child->gameObject()->activeSelf() && child->gameObject()->GetComponent<DamageText>()) ++shown;
    return shown;
  }
  // The corpse of a unit (off the side lists) that died at `position`.
  GameObject* DropCorpseAt(Vector3 position) {
    // The "death" tag keeps the dead unit off both side lists, so a corpse explosion cannot take
    // it for a victim beside its own corpse.
    StatusInfo* unit = MakeUnit("death", position);
    // A chance of 1 drops the corpse without a random draw, so callers need no random script.
    unit->corpse = 1;
    unit->ID = 1;
    unit->m_currentNpcList = GameManager::config().npcList.Find("1");
    unit->DropCorpse();
    // New corpses are appended, so the one just dropped is at the back. This relies on a position
    // on the floor, since a corpse off the mesh does not stay in the list.
    const auto& corpses = GameManager::config().corpseList;
    return corpses.empty() ? nullptr : corpses.back().get();
  }

  // Null until SetUp has run; the component belongs to the scene, not to the fixture.
  GameObjectPoolManager* pools = nullptr;
};

// ---------------------------------------------------------------------------------------------------------
// The hit roll.

struct RollCase {
  const char* name;
  // Both values are supplied even where the hit is evaded. A parry draw of 1 keeps the parry out
  // of a case.
  std::vector<float> draws;  // hit roll, then parry roll
  float hitChance;
  bool cri;
  std::string damageTypes;
  std::string areaTypes;
  // Added to 1 to form the damage factor: 7 turns a hit of 100 into 800.
  float bossTime;
  // Changes the defender before the hit. It is a plain function pointer, so the lambdas in the
  // table cannot capture anything.
  void (*prepare)(StatusInfo&);
  // Checked twice, as the value GetDamage returns and as the health lost.
  int64_t expected;
};

// Each case sends a hit of 100 with a critical factor of 1.5 at a new unit. The parry cases fix
// the border: a draw of 0.2 against a chance of 0.2 still parries, 0.3 does not. A parryDerate of
// 0.9 is held to 0.75, which leaves 25 of the 100.
TEST_F(DamageIntakeTest, TheHitRollWeighsEvasionCriticalParryAndTheDamageTakenRules) {
  auto none = [](StatusInfo&) {};
  const RollCase cases[] = {
      {"evaded when the roll reaches hit - eva", {0.5f, 1}, 0.5f, false, "AD", "", 0, none, 0},
      {"a roll just below hit - eva lands", {0.49f, 1}, 0.5f, false, "AD", "", 0, none, 100},
      {"critical", {0, 1}, 1, true, "AD", "", 0, none, 150},
      {"parry below 0.75", {0, 0.2f}, 1, false, "AD", "", 0,
       [](StatusInfo& u) { u.parry = 0.2f; u.parryDerate = 0.5f; }, 50},
      {"a parry never removes more than 75 %", {0, 0.2f}, 1, false, "AD", "", 0,
       [](StatusInfo& u) { u.parry = 0.2f; u.parryDerate = 0.9f; }, 25},
      {"a parry roll above the chance misses", {0, 0.3f}, 1, false, "AD", "", 0,
       [](StatusInfo& u) { u.parry = 0.2f; u.parryDerate = 0.9f; }, 100},
      {"derate first, then physical", {0, 1}, 1, false, "AD", "", 0,
       [](StatusInfo& u) { u.derate = 0.5f; u.physicalDamageDerate = 0.5f; }, 25},
      {"physical frost", {0, 1}, 1, false, "AD_FrostDamage", "", 0,
       [](StatusInfo& u) { u.physicalDamageDerate = 0.5f; u.frostDamageDerate = 0.5f; }, 25},
      {"chaos", {0, 1}, 1, false, "ChaosDamage", "", 0,
       [](StatusInfo& u) {
         // The two multipliers alone would leave 100 x 0.5 x 0.8 = 40, and one addition of 0.1
         // would bring that to 44. The expected 48 is reached only when both additions count.
         u.spellDamageDerate_Mul = 0.5f; u.physicalDamageDerate_Mul = 0.8f;
         u.physicalDamageDerate_Add = 0.1f; u.spellDamageDerate_Add = 0.1f;
       },
       48},
      {"any other type takes the spell rule", {0, 1}, 1, false, "FireDamage", "", 0,
       [](StatusInfo& u) { u.spellDamageDerate = 0.5f; }, 50},
      {"area hits", {0, 1}, 1, false, "AP", "area", 0, [](StatusInfo& u) { u.area_derate_Mul = 0.5f; }, 50},
      {"boss time", {0, 1}, 1, false, "AP", "", 7, none, 800},
      {"invincible", {0, 1}, 1, false, "AP", "", 0, [](StatusInfo& u) { u.resurrection_InvincibleTimer = 1; }, 0},
      {"a landed hit deals at least 1", {0, 1}, 1, false, "AP", "", 0, [](StatusInfo& u) { u.derate = 0; }, 1},
  };
  for (const RollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The bonus is global and would carry over from the case before, so it is written for each
    // case, zero included.
    GameManager::config().boss_Time_Demage_Add = c.bossTime;
    // Health far above the largest expected hit of 800 keeps the unit alive, so no death or
    // resurrection disturbs the result.
    StatusInfo* target = MakeUnit("enemy", {}, 100000);
    c.prepare(*target);
    // Lives for one round of the loop, so each case starts with its own draws and not with what an
    // earlier case left unused.
    ScopedRandomScript script(c.draws);
    // Without an attacker there is nobody for thorns or leech to act on.
    EXPECT_EQ(target->GetDamage(nullptr, 100, c.hitChance, c.cri, 1.5f, c.damageTypes, c.areaTypes, false),
              c.expected);
    EXPECT_EQ(target->HP, 100000 - c.expected);
  }
}

TEST_F(DamageIntakeTest, FrostDamageTruncatesTheSpellShareBeforeTheFrostShare) {
  // The hit must be small and odd for the order to show: 7 x 0.5 = 3.5 drops to 3, then 3 x 0.9 =
  // 2.7 drops to 2. A hit of 100 has no fraction to lose at the first step and would hide the
  // difference.
  StatusInfo* target = MakeUnit("enemy");
  target->spellDamageDerate = 0.5f;
  target->frostDamageDerate = 0.9f;
  ScopedRandomScript script({0, 1});
  // trunc(0.9 x trunc(0.5 x 7)) = 2, where a single trunc(0.45 x 7) would give 3.
  EXPECT_EQ(target->GetDamage(nullptr, 7, 1, false, 0, "FrostDamage", "", false), 2);
}

// Every rule that could apply gets a value that would change the result visibly: 100 x 0.5 x 0.5 =
// 25 is right, a parry would halve that to 12, and the boss-time factor of 8 would raise it to
// 200.
TEST_F(DamageIntakeTest, SelfDamageSkipsParryAndTheBossTimeBonusButTakesDerate) {
  GameManager::config().boss_Time_Demage_Add = 7;
  StatusInfo* unit = MakeUnit("friend");
  unit->parry = 1;
  unit->derate = 0.5f;
  unit->spellDamageDerate = 0.5f;
  unit->parryDerate = 0.5f;
  ScopedRandomScript script({0, 0});  // a parry roll would be a certain parry
  // The call returns 0 although 25 health is lost, so the loss has to be read from HP.
  EXPECT_EQ(unit->SelfDamage(100), 0);
  EXPECT_EQ(unit->HP, 1000 - 25);  // no parry (12) and no boss-time bonus (200)
}

// The wake-up has two radii. The hit unit wakes its side within 10, which reaches x = 4 and x = 8;
// each woken unit then wakes its own neighbours within 5, so x = 8 reaches x = 12. From there x =
// 20 is too far, and the chain ends.
TEST_F(DamageIntakeTest, DamageWakesTheOwnSideInAChainOfNeighbours) {
  StatusInfo* hit = MakeUnit("enemy", {0, 0, 0});
  std::vector<StatusInfo*> enemies = {MakeUnit("enemy", {4, 0, 0}), MakeUnit("enemy", {8, 0, 0}),
                                      MakeUnit("enemy", {12, 0, 0}), MakeUnit("enemy", {20, 0, 0})};
  StatusInfo* friendNearby = MakeUnit("friend", {1, 0, 0});
  // MakeUnit leaves its units fighting, so without this reset the checks for woken units would
  // pass with no wake-up at all.
  for (StatusInfo* unit : {hit, enemies[0], enemies[1], enemies[2], enemies[3], friendNearby})
    unit->m_Fighting = false;
  ScopedRandomScript script({0, 1});
  hit->GetDamage(nullptr, 10, 1, false, 0, "AD", "", false);
  EXPECT_TRUE(hit->m_Fighting);
  EXPECT_TRUE(enemies[0]->m_Fighting);  // within 10 of the hit unit
  EXPECT_TRUE(enemies[1]->m_Fighting);
  EXPECT_TRUE(enemies[2]->m_Fighting);   // 12 away: only within 5 of a woken neighbour
  EXPECT_FALSE(enemies[3]->m_Fighting);  // 8 from the last one woken
  EXPECT_FALSE(friendNearby->m_Fighting);
}

TEST_F(DamageIntakeTest, APetWithAMasterShieldPassesTheDamageToItsLivingMaster) {
  StatusInfo* master = MakeUnit("friend", {10, 0, 0});
  StatusInfo* pet = MakeUnit("friend");
  // The shield needs the bonus and the link to the master, which is held twice: as the object and
  // as its StatusInfo.
  pet->masterShield = 1;
  pet->master = master->gameObject();
  pet->master_Status = master;
  {
    // The inner block ends this script before the second hit sets up its own. The pair gives a
    // landed hit without a parry on whoever takes the damage.
    ScopedRandomScript script({0, 1});
    pet->GetDamage(nullptr, 100, 1, false, 0, "AD", "", false);
  }
  EXPECT_EQ(pet->HP, 1000);
  EXPECT_EQ(master->HP, 900);
  ASSERT_EQ(NumbersShown(), 1);
  // The newest number is the last child. It is compared with the pet, as the master stands 10 away
  // and a number over him would fail the distance check.
  const engine::Transform* number = GameObject::FindWithTag("HP_Parent")->transform()->children().back();
  EXPECT_LT(Vector3::Distance(number->position(), pet->transform()->position()), 1.0f);  // over the pet

  // Only the tag changes; the master still has 900 health. The tag, not the health, therefore
  // decides whether he can take the damage.
  master->gameObject()->set_tag("death");
  ScopedRandomScript script({0, 1});
  pet->GetDamage(nullptr, 100, 1, false, 0, "AD", "", false);
  EXPECT_EQ(pet->HP, 900);
  EXPECT_EQ(master->HP, 900);
}

// ---------------------------------------------------------------------------------------------------------
// Energy shield.

struct ShieldHitCase {
  const char* name;
  // Shield before the hit; the maximum is 100 in each case.
  int64_t shield;
  // Divides what the shield pays: with 1, a share of 40 costs it 40 / (1 + 1) = 20.
  float consumeES_Add;
  // Any damage goes straight to health when this is 1, and the shield stays as it was.
  int32_t hpShield;
  int64_t hit;
  int64_t shieldAfter;
  int64_t healthAfter;
};

// The shield's share is half the hit. With consumeES 1, a hit of 80 gives it 40 to absorb at a
// cost of 20. A shield of 10 pays for only half of that, so 20 passes on and joins the 40 meant
// for health: 1000 - 60 = 940.
TEST_F(DamageIntakeTest, TheShieldTakesItsShareOfEachHitAndPassesOnWhatItCannotHold) {
  const ShieldHitCase cases[] = {
      // The 50-point share breaks the 30 shield: 20 go through, plus the other 50 of the hit.
      {"a 30 shield under a 100 hit", 30, 0, 0, 100, 0, 1000 - 20 - 50},
      {"a shield that holds", 100, 0, 0, 100, 50, 1000 - 50},
      {"consumeES 1 halves the shield's cost", 100, 1, 0, 80, 80, 1000 - 40},
      {"consumeES 1 on a shield too small", 10, 1, 0, 80, 0, 1000 - 20 - 40},
      {"hpShield bypasses the shield", 30, 0, 1, 100, 30, 900},
  };
  for (const ShieldHitCase& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo* unit = MakeUnit("enemy");
    unit->maxES = 100;
    unit->ES = c.shield;
    unit->consumeES_Add = c.consumeES_Add;
    unit->hpShield = c.hpShield;
    // Takes the amount as already rolled: no random script is needed and the full number reaches
    // the shield and health.
    unit->GetGetDamage(c.hit, nullptr, false);
    EXPECT_EQ(unit->ES, c.shieldAfter);
    EXPECT_EQ(unit->HP, c.healthAfter);
  }
}

// A negative amount passed to ChangeES is a gain. What exceeds the maximum becomes damage: 90 + 30
// is 20 over 100, half of it is 10, and the trigger factor of 3 makes 30 at the foe.
TEST_F(DamageIntakeTest, AShieldGainPastTheMaximumCastsTheOverflowSkillOncePerCaster) {
  StatusInfo* unit = MakeUnit("friend");
  // The cast makes its own hit roll with this chance, so 1 lets the blast land.
  unit->hit = 1;
  unit->triggerDamage = 3;  // the overflow is a trigger cast
  unit->maxES = 100;
  unit->ES = 90;
  unit->ES_Overflow = 1;
  unit->ES_OverflowDamage = 0.5f;
  StatusInfo* near = MakeUnit("enemy", {1, 0, 0});
  StatusInfo* far = MakeUnit("enemy", {5, 0, 0});
  // Nothing is left over from a gain, so the result is 0; only damage the shield could not hold is
  // returned.
  EXPECT_EQ(unit->ChangeES(-30, false), 0);
  EXPECT_EQ(unit->ES, 100);
  EXPECT_EQ(unit->ES_OverflowDamage_Damage, 10);
  // The blast around the unit (3 across) deals the overflow damage to the foe beside it.
  EXPECT_EQ(near->HP, 1000 - 30);
  EXPECT_EQ(far->HP, 1000);

  // With trigger elves each elf casts it with the unit's stats; the unit itself does not.
  for (int i = 0; i < 2; ++i) {
    // The elves stand 10 away from the unit, yet the foe beside the unit is hit, so the blast is
    // centred on the unit and not on the elf that casts it.
    StatusInfo* elf = MakeUnit("friend", {-10, 0, 0});
    elf->NPCtype = "triggerElf";
    elf->master_Status = unit;
    unit->triggerElfList.emplace_back(elf->gameObject());
  }
  unit->ChangeES(-30, false);
  // The shield is already full, so all 30 overflow: 30 x 0.5 = 15, times 3 is 45. Both elves cast
  // once, which makes 90; a cast by the unit as well would make 135.
  EXPECT_EQ(unit->ES_OverflowDamage_Damage, 15);
  EXPECT_EQ(near->HP, 1000 - 30 - 2 * 45);
  EXPECT_EQ(unit->ES, 100);

  // Without the overflow bonus the shield is only capped.
  unit->ES_Overflow = 0;
  // The foe stays at 880, the result of the 30 and the 90 before, so the gain is cut without a
  // blast.
  unit->ChangeES(-30, false);
  EXPECT_EQ(unit->ES, 100);
  EXPECT_EQ(near->HP, 1000 - 120);
}

TEST_F(DamageIntakeTest, ABurstShieldTurnsEveryGainIntoTheBurstSkillAndEmptiesTheShield) {
  StatusInfo* unit = MakeUnit("friend");
  unit->hit = 1;
  unit->maxES = 100;
  unit->ES = 40;
  unit->burstShield_Damage = 2;
  // Starts with two charges, so the test can tell one box from two: emptying the shield through
  // the burst must cost exactly one.
  unit->mysteryBoxes = 1;
  unit->mysteryBoxesCounter = 2;
  StatusInfo* foe = MakeUnit("enemy", {1, 0, 0});

  EXPECT_EQ(unit->ChangeES(-10, false), 0);
  EXPECT_EQ(unit->ES, 0);
  EXPECT_EQ(foe->HP, 1000 - 2 * 50);  // the burst reads the shield (40 + 10) before it empties
  EXPECT_EQ(unit->mysteryBoxesCounter, 1) << "the emptied shield opened a mystery box";

  // A hit on the shield is no gain: no burst.
  unit->ES = 40;
  // A positive amount is a loss, and the flag marks it as a hit. The shield of 40 holds all 10, so
  // 0 is left over and 30 remain.
  EXPECT_EQ(unit->ChangeES(10, true), 0);
  EXPECT_EQ(unit->ES, 30);
  EXPECT_EQ(foe->HP, 1000 - 100);
}

TEST_F(DamageIntakeTest, ABrokenShieldSpendsAMysteryBoxChargeWhileChargesLast) {
  StatusInfo* unit = MakeUnit("friend");
  // The box casts its skill through this component, so it has to exist before the shield breaks.
  unit->attack = unit->gameObject()->AddComponent<AttackControl>();
  // With a single skill in the list the choice of the box is certain.
  unit->mysteryBoxes_SkillsList = {19130};  // a blast around the unit of a tenth of its health
  unit->hit = 1;
  unit->maxES = 100;
  unit->mysteryBoxes = 1;
  unit->mysteryBoxesCounter = 1;
  StatusInfo* foe = MakeUnit("enemy", {1, 0, 0});
  unit->ES = 10;
  // The shield of 10 holds a third of the 30. The other 20 are returned for the caller to take
  // from health; ChangeES itself leaves HP alone.
  EXPECT_EQ(unit->ChangeES(30, true), 20);
  const int64_t afterBox = foe->HP;
  EXPECT_EQ(afterBox, 1000 - 100) << "the box's blast hit the foe";
  EXPECT_EQ(unit->mysteryBoxesCounter, 0);
  // Filled again so that it breaks a second time; an empty shield could not show that the missing
  // charge is what stops the box.
  unit->ES = 10;
  unit->ChangeES(30, true);
  EXPECT_EQ(foe->HP, afterBox) << "no charge left: no box";
}

// ---------------------------------------------------------------------------------------------------------
// Thorns and leech.

struct ThornsCase {
  const char* name;
  float bossTime;
  int64_t amount;
  // The attacker's own share of spell damage taken, applied after the cap: 400 x 0.5 = 200.
  float attackerSpellDerate;
  // Expected loss of the attacker, who starts with 100000 and outlives each case.
  int64_t attackerLoss;
};

// The cap is thorns_Max x maxHP = 0.05 x 1000 = 50, and with boss time 7 it grows to 50 x 8 = 400.
// Boss time raises the cap alone: a hit of 160 is still returned as 160, not as eight times that.
TEST_F(DamageIntakeTest, ThornsReflectAShareCappedByTheDefendersHealthTimesTheBossTimeFactor) {
  const ThornsCase cases[] = {
      {"below the cap", 0, 30, 1, 30},
      {"capped at thorns_Max x maxHP", 0, 10000, 1, 50},
      {"boss time 7: capped at 8 x the cap", 7, 80000, 1, 400},
      {"boss time 7 below the cap", 7, 160, 1, 160},
      {"the attacker's own spell rule applies", 7, 80000, 0.5f, 200},
  };
  for (const ThornsCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager::config().boss_Time_Demage_Add = c.bossTime;
    StatusInfo* defender = MakeUnit("enemy");
    // Raises only the current health. The maximum stays at 1000, and since the cap is taken from
    // the maximum, the expected numbers do not change.
    defender->HP = std::numeric_limits<int32_t>::max();  // survives every case
    defender->thorns_Mul = 1;
    defender->thorns_Max = 0.05f;
    StatusInfo* attacker = MakeUnit("friend", {}, 100000);
    attacker->spellDamageDerate = c.attackerSpellDerate;
    defender->GetGetDamage(c.amount, attacker, false);
    EXPECT_EQ(attacker->HP, 100000 - c.attackerLoss);
  }
}

// The last argument marks self-harm. The tag "death" on the attacker has the same effect on thorns
// and leech, but neither shields the defender: both hits of 20 land, which gives the 40 at the
// end.
TEST_F(DamageIntakeTest, NoThornsOrLeechForSelfHarmOrADeadAttacker) {
  StatusInfo* defender = MakeUnit("enemy");
  defender->thorns_Mul = 1;
  StatusInfo* attacker = MakeUnit("friend");
  attacker->leech = 1;
  // Half health leaves room for a heal as well as for a loss.
  attacker->HP = 500;
  defender->GetGetDamage(20, attacker, true);
  EXPECT_EQ(attacker->HP, 500);
  attacker->gameObject()->set_tag("death");
  defender->GetGetDamage(20, attacker, false);
  EXPECT_EQ(attacker->HP, 500);
  EXPECT_EQ(defender->HP, 1000 - 40);
}

// Leech is a share of the damage dealt, and the heal stops at the attacker's maximum. Cut to 32
// bits, 3'000'000'000 would become -1'294'967'296, and a negative heal is ignored, so the attacker
// would stay at 10.
TEST_F(DamageIntakeTest, LeechHealsTheAttackerEvenForAHitBeyondTheThirtyTwoBitRange) {
  StatusInfo* attacker = MakeUnit("friend");
  attacker->leech = 1;
  attacker->HP = 10;
  StatusInfo* defender = MakeUnit("enemy");
  // The largest value keeps the defender alive through a hit of three thousand million and the one
  // after it.
  defender->HP = std::numeric_limits<int64_t>::max();
  // A boss-time hit of 3 x 10^9: cut to 32 bits it would be a huge negative heal.
  defender->GetGetDamage(3'000'000'000, attacker, false);
  EXPECT_EQ(attacker->HP, 1000);

  attacker->HP = 500;
  attacker->leech = 0.5f;
  defender->GetGetDamage(100, attacker, false);
  EXPECT_EQ(attacker->HP, 550);
}

// ---------------------------------------------------------------------------------------------------------
// Healing and maxima.

TEST_F(DamageIntakeTest, HealingStopsAtTheMaximumNeverTakesHealthAndShowsNoNumberForNothing) {
  // Healing adds no more than the room left: from 900, 50 fits and gives 950, then 500 is cut to
  // the 50 still missing. The number count rises only when health really changed.
  StatusInfo* unit = MakeUnit("friend");
  unit->HP = 900;
  unit->Healing(50);
  EXPECT_EQ(unit->HP, 950);
  EXPECT_EQ(NumbersShown(), 1);
  unit->Healing(500);
  EXPECT_EQ(unit->HP, 1000);
  EXPECT_EQ(NumbersShown(), 2);
  unit->Healing(500);  // at full health: nothing to heal, no number
  // Lowered first, so that a wrong gain or loss from the calls below would both be visible.
  unit->HP = 700;
  // The smallest value has no positive counterpart in 64 bits, so turning its sign would overflow;
  // it must be refused like any other negative amount.
  unit->Healing(std::numeric_limits<int64_t>::min());
  unit->Healing(-5);
  EXPECT_EQ(unit->HP, 700);
  EXPECT_EQ(NumbersShown(), 2);
  // 700 plus this amount does not fit in 64 bits. The heal must be limited to the 300 missing
  // before it is added.
  unit->Healing(std::numeric_limits<int64_t>::max());
  EXPECT_EQ(unit->HP, 1000);
}

struct MaximaCase {
  const char* name;
  // Runs after the common starting values are set, so a case can also replace those, as the ones
  // with old maxima of 0 or below do.
  void (*prepare)(StatusInfo&);
  // The values expected after the recalculation.
  int64_t maxHP, HP, maxES, ES;
};

// Each case starts with both bars half full, 500 of 1000 and 50 of 100. The share is kept, so a
// maximum of 2000 gives 1000 health. The warrior bond raises health by default and the shield
// instead when warriorKizuna_ES is set, never both in these cases.
TEST_F(DamageIntakeTest, NewMaximaKeepTheSharesOfHealthAndShield) {
  const MaximaCase cases[] = {
      {"health doubled", [](StatusInfo& u) { u.maxHP_Add = 1; }, 2000, 1000, 100, 50},
      {"shield doubled", [](StatusInfo& u) { u.maxES_Mul = 2; }, 1000, 500, 200, 100},
      {"warrior bond on health", [](StatusInfo& u) { u.warriorKizuna_Mul = 1.5f; }, 1500, 750, 100, 50},
      {"warrior bond on the shield",
       [](StatusInfo& u) { u.warriorKizuna_Mul = 1.5f; u.warriorKizuna_ES = 1; }, 1000, 500, 150, 75},
      {"health at least 1", [](StatusInfo& u) { u.HP = 0; }, 1000, 1, 100, 50},
      // No old maximum: no share to keep, the current values stay within the new maxima.
      {"old maxima 0", [](StatusInfo& u) { u.maxHP = 0; u.maxES = 0; u.maxES_Base = 20; }, 1000, 500, 20, 20},
      {"old maxima negative", [](StatusInfo& u) { u.maxHP = -5; u.maxES = -5; u.HP = 3000; }, 1000, 1000, 100, 50},
  };
  for (const MaximaCase& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo* unit = MakeUnit("friend");
    unit->HP = 500;
    unit->maxES = unit->maxES_Base = 100;
    unit->ES = 50;
    c.prepare(*unit);
    // The shares depend on the old maxima, which this call also replaces. With an old maximum of 0
    // or less there is no division; the current value is only capped, as 50 shield under a new
    // maximum of 20 becomes 20.
    unit->ChangeHP_ES_Max();
    EXPECT_EQ(unit->maxHP, c.maxHP);
    EXPECT_EQ(unit->HP, c.HP);
    EXPECT_EQ(unit->maxES, c.maxES);
    EXPECT_EQ(unit->ES, c.ES);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Resurrection and the life timer.

TEST_F(DamageIntakeTest, OneAndAHalfResurrectionsGiveAFullOneThenOneAtHalfHealth) {
  StatusInfo* unit = MakeUnit("enemy");
  unit->resurrectionNum = 1.5f;
  unit->GetGetDamage(5000, nullptr, false);
  EXPECT_EQ(unit->HP, 1000);
  EXPECT_FLOAT_EQ(unit->resurrectionNum, 0.5f);
  EXPECT_TRUE(unit->CompareTag("enemy"));
  EXPECT_TRUE(Listed(GameManager::config().enemyList, unit->gameObject()));
  GameObjectPool* effects = GameObjectPoolManager::FindPool("Resurrection");
  ASSERT_NE(effects, nullptr);
  // The effect is parented to its pool, so one child means one effect was played.
  EXPECT_EQ(effects->trans()->childCount(), 1u);

  unit->GetGetDamage(5000, nullptr, false);
  EXPECT_EQ(unit->HP, 500);
  EXPECT_EQ(unit->resurrectionNum, 0);
  EXPECT_TRUE(unit->CompareTag("enemy"));

  unit->GetGetDamage(5000, nullptr, false);
  EXPECT_TRUE(unit->CompareTag("death"));
  EXPECT_FALSE(Listed(GameManager::config().enemyList, unit->gameObject()));
}

// The pool returns the effect on a timer, checked shortly before and after 3 seconds: at 2.9 it is
// still out, at 3.1 it is queued.
TEST_F(DamageIntakeTest, TheResurrectionEffectReturnsAfterThreeSecondsAtTheUnitsScale) {
  StatusInfo* unit = MakeUnit("enemy", {2, 0, 3});
  unit->transform()->set_localScale({2, 2, 2});
  unit->resurrectionNum = 1;
  unit->Death(true);
  GameObjectPool* effects = GameObjectPoolManager::FindPool("Resurrection");
  ASSERT_NE(effects, nullptr);
  GameObject* effect = effects->trans()->children().front()->gameObject();
  EXPECT_EQ(effect->transform()->position(), Vector3(2, 0, 3));
  EXPECT_EQ(effect->transform()->localScale(), Vector3(2, 2, 2));
  RunFor(2.9);
  EXPECT_FALSE(effects->IsQueued(effect));
  RunFor(0.2);
  EXPECT_TRUE(effects->IsQueued(effect));
}

TEST_F(DamageIntakeTest, AfterAResurrectionTheUnitIsInvincibleForItsInvincibleTime) {
  StatusInfo* unit = MakeUnit("enemy");
  unit->resurrectionNum = 1;
  unit->resurrection_InvincibleTime = 2;
  unit->Death(true);
  EXPECT_EQ(unit->resurrection_InvincibleTimer, 2);
  ScopedRandomScript script({0, 1});
  // No time has passed since the resurrection, so the timer still holds the full 2 and the hit of
  // 400 is turned into 0.
  EXPECT_EQ(unit->GetDamage(nullptr, 400, 1, false, 0, "AD", "", false), 0);
  EXPECT_EQ(unit->HP, 1000);
}

struct LifeCase {
  const char* name;
  float lifeTimer;
  float invincibleTime;
  // Passed to Death; false asks for a final death whatever the unit has left.
  bool resurrection;
  bool resurrects;
};

// A unit with a resurrection returns when life is left or an invincible time is set, and only if
// Death was asked for it. The last case has both conditions met and still dies because of the
// argument.
TEST_F(DamageIntakeTest, AUnitWhoseLifeRanOutResurrectsOnlyWithAnInvincibleTime) {
  const LifeCase cases[] = {
      {"life left", 5, 0, true, true},
      {"life ran out", 0, 0, true, false},
      {"life ran out, invincible time", -0.1f, 1, true, true},
      {"no resurrection asked", 5, 1, false, false},
  };
  for (const LifeCase& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo* unit = MakeUnit("enemy");
    unit->resurrectionNum = 1;
    unit->lifeTimer = c.lifeTimer;
    unit->resurrection_InvincibleTime = c.invincibleTime;
    unit->Death(c.resurrection);
    EXPECT_EQ(unit->CompareTag("enemy"), c.resurrects);
    // The resurrection is spent only when it is used; a unit that dies for good keeps its number.
    EXPECT_EQ(unit->resurrectionNum, c.resurrects ? 0 : 1);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Death.

TEST_F(DamageIntakeTest, DeathDetonatesFirstAndLogsAFailedDetonationWithoutStoppingTheDeath) {
  StatusInfo* unit = MakeUnit("enemy");
  unit->hit = 1;
  unit->passiveDamage = 2;  // the detonation is a passive cast
  // Multiplies the blast: 1000 maximum health x 0.5 x 2 = 1000 damage, a fifth of the foe's 5000.
  unit->detonateDamage = 0.5f;
  StatusInfo* foe = MakeUnit("friend", {1, 0, 0}, 5000);
  unit->Death(true);
  EXPECT_EQ(foe->HP, 5000 - 1000);  // maxHP x detonateDamage x the passive factor
  EXPECT_TRUE(unit->CompareTag("death"));
  // The flag is up only during the blast. It must also come down when the cast fails, which is
  // checked again below.
  EXPECT_FALSE(unit->detonating_Bool);

  // A detonation row without its damage ratio fails; the error is logged and the unit still dies.
  GameManager::config().skillsList = MyReadCSV::LoadDictionaryFromText(
      R"({"19100": {"damageType": "AP", "specialType": "detonate", "skillSize": "3000"}})", "broken fixture");
  // Must exist before the death it listens to, as it can report only what is logged while it
  // lives.
  engine::LogCapture log;
  StatusInfo* other = MakeUnit("enemy");
  other->hit = 1;
  other->detonateDamage = 1;
  other->Death(true);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "An error occurred while executing the InstantSkill: "));
  EXPECT_TRUE(other->CompareTag("death"));
  EXPECT_FALSE(other->detonating_Bool);
  EXPECT_EQ(foe->HP, 4000);

  // A unit already dead does nothing more.
  unit->Death(true);
  EXPECT_EQ(foe->HP, 4000);
}

TEST_F(DamageIntakeTest, DeathClearsTheSideListsSatellitesAndEffectsAndRunsTheRemovalTimeline) {
  // Taken from a pool because the end of the timeline is the unit's return to it.
  StatusInfo* unit = MakePooledUnit("enemy");
  GameObject* obj = unit->gameObject();
  obj->transform()->set_position({1, 0, 1});
  unit->NPCtype = "skeletons";
  unit->corpse = 1;
  unit->ID = 1;
  // MakeUnit's helpers fill only the two side lists; the skeleton list is a separate one that
  // death has to clear as well.
  GameManager::config().enemySkeletonsList.push_back(obj);
  // The model: a pooled child that faces +x.
  pools->CreatGameObjectPool("Models/Test", engine::Prefabs::Find("Models/Test"), 1000);
  GameObject* body = pools->GetGameObject("Models/Test", obj, false);
  // A quarter turn about the vertical axis points forward along +x. The unit itself keeps its
  // rotation, so the fall shows whose axis is used.
  body->transform()->set_rotation(Quaternion::Euler({0, 90, 0}));
  unit->model = body;
  unit->modelName = "Models/Test";
  unit->anim = body->GetComponent<engine::Animator>();
  unit->nav = obj->GetComponent<engine::NavMeshAgent>();
  // Two satellites, one of them a fire bullet, and two carried effects.
  GameObject* satellite = GameObject::Create("Satellite");
  GameObject* fireSatellite = GameObject::Create("Fire satellite");
  // The fire satellite is on both lists, so death has to drop it from each of them.
  unit->satelliteBulletList = {satellite, fireSatellite};
  unit->fireBullet = {fireSatellite};
  pools->CreatGameObjectPool("Tests/EffectA", engine::Prefabs::Find("Tests/Effect"), 10);
  pools->CreatGameObjectPool("Tests/EffectB", engine::Prefabs::Find("Tests/Effect"), 10);
  GameObject* effectA = pools->GetGameObject("Tests/EffectA", obj, false);
  GameObject* effectB = pools->GetGameObject("Tests/EffectB", obj, false);
  // The two lists run in parallel: the name at an index tells which pool takes back the effect at
  // the same index. effectA is also on the area list, although it goes back once.
  unit->skillVFXList = {effectA, effectB};
  unit->skillVFXNameList = {"Tests/EffectA", "Tests/EffectB"};
  unit->skillVFXList_Area = {effectA};

  const Vector3 modelBefore = body->transform()->position();
  unit->Death(false);

  EXPECT_TRUE(obj->CompareTag("death"));
  EXPECT_FALSE(Listed(GameManager::config().enemyList, obj));
  EXPECT_FALSE(Listed(GameManager::config().enemySkeletonsList, obj));
  EXPECT_TRUE(unit->satelliteBulletList.empty());
  EXPECT_TRUE(unit->fireBullet.empty());
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Tests/EffectA")->IsQueued(effectA));
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Tests/EffectB")->IsQueued(effectB));
  EXPECT_TRUE(unit->skillVFXList.empty());
  EXPECT_TRUE(unit->skillVFXNameList.empty());
  EXPECT_TRUE(unit->skillVFXList_Area.empty());
  // The model falls 1.5 back along its own forward axis (+x) and plays its death.
  const Vector3 fallen = body->transform()->position();
  EXPECT_NEAR(fallen.x, modelBefore.x - 1.5f, 1e-5f);
  EXPECT_NEAR(fallen.z, modelBefore.z, 1e-5f);
  EXPECT_EQ(body->GetComponent<engine::Animator>()->currentState(), "Death");
  EXPECT_FALSE(unit->nav->enabled());

  // The corpse appears with the bar's removal, 0.3 s after death.
  RunFor(0.25);
  EXPECT_TRUE(GameManager::config().corpseList.empty());
  RunFor(0.1);
  ASSERT_EQ(GameManager::config().corpseList.size(), 1u);
  // Where the unit died, on the floor (its agent stands on the mesh within a millimetre).
  EXPECT_LT(Vector3::Distance(GameManager::config().corpseList[0]->transform()->position(), Vector3(1, 0, 1)), 0.01f);

  // Model and unit go back to their pools after 5 s.
  RunFor(4.5);
  EXPECT_EQ(body->transform()->parent(), obj->transform());
  EXPECT_TRUE(obj->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Models/Test")->IsQueued(body));
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Npc")->IsQueued(obj));
  EXPECT_FALSE(obj->activeSelf());
  // A pooled unit is used again, so it must let go of a model that by then may belong to another
  // unit.
  EXPECT_FALSE(unit->model);
}

// For a totem only the model's part of the timeline differs: it is back in its pool after one
// step, while the unit object still waits its 5 seconds.
TEST_F(DamageIntakeTest, ATotemsModelLeavesAtOnceWithoutFalling) {
  StatusInfo* totem = MakePooledUnit("friend");
  totem->NPCtype = "spellTotem";
  pools->CreatGameObjectPool("Models/Test", engine::Prefabs::Find("Models/Test"), 1000);
  GameObject* body = pools->GetGameObject("Models/Test", totem->gameObject(), false);
  totem->model = body;
  totem->modelName = "Models/Test";
  totem->anim = body->GetComponent<engine::Animator>();
  const Vector3 before = body->transform()->position();
  totem->Death(false);
  EXPECT_EQ(body->transform()->position(), before);
  EXPECT_NE(body->GetComponent<engine::Animator>()->currentState(), "Death");
  Step();
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Models/Test")->IsQueued(body));
  EXPECT_TRUE(totem->gameObject()->activeSelf());
  RunFor(5);
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Npc")->IsQueued(totem->gameObject()));
}

// Groups and their members are walked from the back, and each pet removes its own pets before
// itself. Hence pet3 from the last group, pet2, then petOfPet ahead of pet1, and the master at the
// end.
TEST_F(DamageIntakeTest, RemovingAUnitWithItsPetsRemovesEveryPetOfEveryGroupFirst) {
  StatusInfo* master = MakeUnit("friend");
  StatusInfo* pet1 = MakeUnit("friend");
  StatusInfo* pet2 = MakeUnit("friend");
  StatusInfo* pet3 = MakeUnit("friend");
  StatusInfo* petOfPet = MakeUnit("friend");
  master->PetGroupList = {{pet1->gameObject(), pet2->gameObject()}, {pet3->gameObject()}};
  pet1->PetGroupList = {{petOfPet->gameObject()}};
  // Each death is seen as its agent is switched off, in order.
  std::vector<GameObject*> order;
  std::vector<TestAgent*> agents;
  for (StatusInfo* unit : {master, pet1, pet2, pet3, petOfPet}) {
    agents.push_back(unit->gameObject()->AddComponent<TestAgent>());
    agents.back()->switchedOff = &order;
    // Death switches off whatever the unit's nav field holds, so the recording agent has to be
    // placed there.
    unit->nav = agents.back();
  }
  master->resurrectionNum = 1;  // removal never resurrects
  master->RemoveSelfAndPet();
  // The agents stay in the scene after the test, but the list they write to does not.
  for (TestAgent* agent : agents) agent->switchedOff = nullptr;
  EXPECT_EQ(order, (std::vector<GameObject*>{pet3->gameObject(), pet2->gameObject(), petOfPet->gameObject(),
                                             pet1->gameObject(), master->gameObject()}));
  EXPECT_TRUE(GameManager::config().friendList.empty());
}

// ---------------------------------------------------------------------------------------------------------
// Corpses.

struct DropCase {
  const char* name;
  // The chance of leaving a corpse: 0 and 1 are decided without the random generator.
  float corpse;
  float draw;
  // Whether the case may use the scripted draw; a needless draw would shift the random sequence
  // for everything after it.
  bool drawn;
  bool drops;
};

// The draw has to be below the chance, so 0.4 against 0.5 drops a corpse and 0.5 against 0.5 does
// not.
TEST_F(DamageIntakeTest, ADeadUnitLeavesACorpseByItsCorpseChance) {
  const DropCase cases[] = {
      {"never", 0, 0, false, false},
      {"always, without a draw", 1, 0.99f, false, true},
      {"a draw below the chance", 0.5f, 0.4f, true, true},
      {"a draw at the chance", 0.5f, 0.5f, true, false},
  };
  for (const DropCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Corpses from earlier cases would spoil the counts below.
    GameManager::config().corpseList.clear();
    StatusInfo* unit = MakeUnit("enemy", {4, 0, 2});
    unit->corpse = c.corpse;
    ScopedRandomScript script({c.draw});
    unit->DropCorpse();
    // One draw is scripted, so 1 remaining means none was taken.
    EXPECT_EQ(engine::Random::ScriptRemaining(), c.drawn ? 0u : 1u);
    ASSERT_EQ(GameManager::config().corpseList.size(), c.drops ? 1u : 0u);
    if (!c.drops) continue;
    GameObject* body = GameManager::config().corpseList[0].get();
    EXPECT_TRUE(body->CompareTag("corpse"));
    EXPECT_LT(Vector3::Distance(body->transform()->position(), Vector3(4, 0, 2)), 0.01f) << "where it died";
  }
}

TEST_F(DamageIntakeTest, APlayersCorpseKeepsItsTalentsAndSkillsAndItsAgentRunsForAFifthOfASecond) {
  StatusInfo* hero = MakeUnit("friend");
  hero->corpse = 1;
  hero->ID = 5;
  // This row carries the type. The monster below also has a talent and a skill, and loses them
  // because its row is of another type.
  hero->m_currentNpcList = GameManager::config().npcList.Find("5");
  hero->talentList = {7, 8};
  hero->skillsList = {10010, 10020};
  hero->DropCorpse();
  StatusInfo* monster = MakeUnit("enemy");
  monster->corpse = 1;
  monster->ID = 1;
  monster->m_currentNpcList = GameManager::config().npcList.Find("1");
  monster->talentList = {7};
  monster->skillsList = {10010};
  monster->DropCorpse();

  // Corpses are kept in the order they fell, so the hero's comes first.
  ASSERT_EQ(GameManager::config().corpseList.size(), 2u);
  auto* heroCorpse = GameManager::config().corpseList[0]->GetComponent<Corpse>();
  auto* monsterCorpse = GameManager::config().corpseList[1]->GetComponent<Corpse>();
  EXPECT_EQ(heroCorpse->ID, 5);
  EXPECT_EQ(heroCorpse->talentList, (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(heroCorpse->skillsList, (std::vector<int32_t>{10010, 10020}));
  EXPECT_EQ(monsterCorpse->ID, 1);
  EXPECT_TRUE(monsterCorpse->talentList.empty());
  EXPECT_TRUE(monsterCorpse->skillsList.empty());

  // The agent is on at first and goes off by timer: still on at 0.15 seconds, off at 0.25.
  EXPECT_TRUE(heroCorpse->agent->enabled());
  RunFor(0.15);
  EXPECT_TRUE(heroCorpse->agent->enabled());
  RunFor(0.1);
  EXPECT_FALSE(heroCorpse->agent->enabled());
}

TEST_F(DamageIntakeTest, TheTwentyFirstCorpseRemovesTheOldest) {
  std::vector<GameObject*> dropped;
  // The positions run from x = 0 to 20, within the floor, so none of them is lost for lying off
  // the mesh.
  for (int i = 0; i < 21; ++i) dropped.push_back(DropCorpseAt({static_cast<float>(i), 0, 0}));
  const auto& corpses = GameManager::config().corpseList;
  // The limit is 20. The oldest is at the front and goes first, so the second one dropped becomes
  // the new front.
  ASSERT_EQ(corpses.size(), 20u);
  EXPECT_EQ(corpses.front().get(), dropped[1]);
  EXPECT_EQ(corpses.back().get(), dropped[20]);
  // The removed corpse loses its "corpse" tag and returns to its pool, so nothing that searches by
  // tag finds it.
  EXPECT_TRUE(dropped[0]->CompareTag("death"));
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Corpse")->IsQueued(dropped[0]));
  EXPECT_TRUE(dropped[1]->CompareTag("corpse"));
}

TEST_F(DamageIntakeTest, ACorpseOffTheNavigationMeshOrWithoutOneIsRemovedAtOnce) {
  const struct {
    const char* name;
    Vector3 at;
    bool mesh;
  } cases[] = {{"beyond the floor", {100, 0, 0}, true}, {"no mesh at all", {0, 0, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With the floor switched off, even the centre, a good place in other tests, has no mesh to
    // stand on.
    GameObject::Find("Navigation")->SetActive(c.mesh);
    StatusInfo* unit = MakeUnit("enemy", c.at);
    unit->corpse = 1;
    unit->DropCorpse();
    EXPECT_TRUE(GameManager::config().corpseList.empty());
    GameObjectPool* corpsePool = GameObjectPoolManager::FindPool("Corpse");
    // Still one in the second round: the corpse returned in the first is taken from the pool and
    // put back.
    ASSERT_EQ(corpsePool->queueCount(), 1u);
    GameObject* removed = corpsePool->trans()->children().front()->gameObject();
    EXPECT_TRUE(removed->CompareTag("death"));
  }
}

// ---------------------------------------------------------------------------------------------------------
// Finding corpses.

class FindCorpseTest : public DamageIntakeTest {
 protected:
  void SetUp() override {
    DamageIntakeTest::SetUp();
    seeker = MakeUnit("friend");
    seeker->range = 2;  // reach 2.4
  }
  const DictionaryRow* Row(int32_t id) { return GameManager::config().skillsList.Find(std::to_string(id)); }
  GameObject* Find(int32_t id, std::string_view kind, bool closest, GameObject* exclude = nullptr) {
    // Searches around the seeker's position and may leave one object out, null for none.
    return seeker->FindCorpse(id, Row(id), kind, closest, seeker->transform()->position(), exclude);
  }
  StatusInfo* seeker = nullptr;
};

// Without "closest" the list order decides: far is beyond 2.4, so edge, the next, is taken
// although near is closer. With it, near and nearToo are both 1 away, and the earlier one wins the
// tie.
TEST_F(FindCorpseTest, ACorpseIsTheFirstWithinReachOrTheNearest) {
  GameObject* far = DropCorpseAt({2.6f, 0, 0});    // beyond 2 x 1.2
  GameObject* edge = DropCorpseAt({2.3f, 0, 0});   // within the 1.2 factor only
  GameObject* near = DropCorpseAt({-1, 0, 0});
  GameObject* nearToo = DropCorpseAt({1, 0, 0});  // as near, later in the list
  EXPECT_EQ(Find(40000, "corpse", false), edge);
  EXPECT_EQ(Find(40000, "corpse", true), near);
  EXPECT_NE(Find(40000, "corpse", true), nearToo);
  EXPECT_EQ(Find(40001, "corpse", false), near);  // the row's own range: 1 x 1.2
  EXPECT_NE(Find(40000, "corpse", false), far);
  EXPECT_EQ(Find(40000, "unknown kind", false), nullptr);
}

TEST_F(FindCorpseTest, ATotemSearchesWithItsMastersRangeAndNoExtraReach) {
  StatusInfo* master = MakeUnit("friend");
  master->range = 2;
  seeker->NPCtype = "spellTotem";
  // Would cover both corpses if it were used. With the master's plain 2, the corpse at 2.3 is out,
  // though 2 x 1.2 would include it, and the one at 1.9 is in.
  seeker->range = 50;
  seeker->master = master->gameObject();
  seeker->master_Status = master;
  DropCorpseAt({2.3f, 0, 0});
  EXPECT_EQ(Find(40000, "corpse", false), nullptr);
  GameObject* inside = DropCorpseAt({1.9f, 0, 0});
  EXPECT_EQ(Find(40000, "corpse", false), inside);
}

TEST_F(FindCorpseTest, ACorpseExplosionNeedsAVictimWithinTheBlastOfTheCorpse) {
  // Blast radius: size 1 x area 1 x skillSize 2 x 0.5 = 1, plus half the victim's width (0.5). Every
  // corpse lies more than 1.5 from the seeker, who is on the friends' list too.
  GameObject* lonely = DropCorpseAt({0, 0, 2});
  GameObject* besideEnemy = DropCorpseAt({1.8f, 0, 0});
  GameObject* besideFriend = DropCorpseAt({-2, 0, 0});
  // 1.4 from the corpse at x = 1.8 and so within 1.5. The friend below is likewise 1.4 from the
  // corpse at x = -2.
  MakeUnit("enemy", {3.2f, 0, 0});
  MakeUnit("friend", {-3.4f, 0, 0});
  EXPECT_EQ(Find(40010, "corpseExplosion", false), besideEnemy);
  EXPECT_EQ(Find(40011, "corpseExplosion", false), besideFriend);  // effectTarget "friend": own side
  // Gives the lonely corpse a victim 1.4 away. Two corpses now qualify: list order picks the one 2
  // away, "closest" the one 1.8 away.
  MakeUnit("enemy", {0, 0, 3.4f});
  EXPECT_EQ(Find(40010, "corpseExplosion", false), lonely);      // first in the list
  EXPECT_EQ(Find(40010, "corpseExplosion", true), besideEnemy);  // nearest
}

// With the bonus, the skeleton list is searched before the corpses, so the skeleton at 1.2 wins
// over the corpse at 1. The corpse list is used when no skeleton qualifies.
TEST_F(FindCorpseTest, SkeletonsServeAsCorpsesForExplosionsFirst) {
  GameObject* corpse = DropCorpseAt({1, 0, 0});
  MakeUnit("enemy", {1.5f, 0, 0});  // a victim beside both bodies
  StatusInfo* skeleton = MakeUnit("friend", {1.2f, 0, 0});
  GameManager::config().friendSkeletonsList.push_back(skeleton->gameObject());
  EXPECT_EQ(Find(40010, "corpseExplosion", false), corpse);  // skeletons only with the bonus
  seeker->skeletonsCorpse_Add = 1;
  EXPECT_EQ(Find(40010, "corpseExplosion", false), skeleton->gameObject());
  EXPECT_EQ(Find(40000, "corpse", false), corpse);  // and only for explosions
  skeleton->transform()->set_position({9, 0, 0});  // out of reach: the corpse list after all
  EXPECT_EQ(Find(40010, "corpseExplosion", false), corpse);
}

// The draw picks a place among the candidates a, b and c: 0 x 3 is place 0, 0.5 x 3 = 1.5 is place
// 1, 0.99 x 3 = 2.97 is place 2. With a left out, two remain, and 0.99 x 2 = 1.98 gives place 1,
// which is c.
TEST_F(FindCorpseTest, ARandomCorpseIsDrawnAmongThoseWithinRangeLeavingOneOut) {
  GameObject* a = DropCorpseAt({1, 0, 0});
  GameObject* b = DropCorpseAt({1.5f, 0, 0});
  DropCorpseAt({2.2f, 0, 0});  // within 2 x 1.2 but not within the range itself
  GameObject* c = DropCorpseAt({0, 0, 1.8f});
  struct Draw {
    float value;
    GameObject* exclude;
    GameObject* expected;
  };
  const Draw draws[] = {{0, nullptr, a}, {0.5f, nullptr, b}, {0.99f, nullptr, c}, {0, a, b}, {0.99f, a, c}};
  for (const Draw& d : draws) {
    ScopedRandomScript script({d.value});
    EXPECT_EQ(Find(40000, "corpse_Random", false, d.exclude), d.expected) << d.value;
  }
  // With no candidates the search returns null, so callers have to expect that.
  GameManager::config().corpseList.clear();
  EXPECT_EQ(Find(40000, "corpse_Random", false), nullptr);
}

}  // namespace
}  // namespace game
