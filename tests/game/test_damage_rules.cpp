// The damage rules of a hit: attack against defence, the multiplier list of a cast, what the target takes off,
// evasion, parry, the boss-time bonus, the floor of 1, the curse bonuses, damage over time, the damage numbers
// and the on-hit effects. Two unit records sit on plain objects with their fields set by hand; the random
// source is scripted so that thresholds are drawn exactly. What a hit hands to the intake is the number it
// shows (and, through the intake, the health the target loses).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/world/world_visual.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/scenes/prefabs.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Skill rows made by the tests; each lives in a one-row table of its own for the whole test run.
const DictionaryRow* Row(DictionaryTable::Cells cells) {
  // A deque leaves its existing elements where they are when one is added at the end, so a row
  // handed out earlier stays valid while later calls add tables. A vector could move the tables as
  // it grew and leave the earlier row pointers dangling. Each call adds a new table, so using the
  // key "row" again never clashes.
  static std::deque<DictionaryTable> tables;
  tables.emplace_back(std::vector<std::pair<std::string, DictionaryTable::Cells>>{{"row", std::move(cells)}});
  return tables.back().Find("row");
}

// The next float above `value`: the smallest draw that passes a threshold.
float Above(float value) { return std::nextafter(value, 2.0f); }

// Colours are compared for exact equality, so the channels are written as fractions of 255, not as
// rounded decimals.
constexpr Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f};
constexpr Color kGreen{0, 1, 0};

using Fields = std::function<void(StatusInfo&)>;
// Stands in for a setup that changes nothing. The loops call each case's setup without testing it,
// and calling an empty std::function would throw.
void Unchanged(StatusInfo&) {}

// Fixture with a battle scene, an attacker and a target. The tests write to the two records and
// then drive DamageConfig directly or through Hit(), reading the outcome from the return value,
// the target's HP and the numbers under hpParent.
class DamageRulesTest : public engine::testing::SceneTest {
 protected:
  // The base set-up runs first because the scene and both units are created on top of it. The
  // boss-time bonus sits in a configuration reached through a static accessor, not in the fixture,
  // so a value set by one test would carry over into the next unless it is put back to 0 here and
  // in TearDown().
  void SetUp() override {
    SceneTest::SetUp();
    const testing::BattleScene scene = testing::MakeBattleScene();
    hpParent = scene.hpParent;
    manager = scene.pools;
    attacker = NewUnit("Attacker", {0, 0, 0}, "friend");
    target = NewUnit("Target", {2, 0, 3}, "enemy");
    attacker->hit = 1;  // never evaded unless a case says otherwise
    GameManager::config().boss_Time_Demage_Add = 0;
  }
  void TearDown() override {
    GameManager::config().boss_Time_Demage_Add = 0;
    SceneTest::TearDown();
  }

  // A unit with the record's initial values, awake and with health to spare.
  static StatusInfo* NewUnit(const std::string& name, Vector3 position, const std::string& tag) {
    // Each call makes another unit and leaves the earlier ones in the scene. Tests that loop over
    // cases use this to get a record without the previous case's settings, then store the result
    // in `attacker` or `target`, which is where Hit() looks for its two sides.
    GameObject* go = GameObject::Create(name);
    go->set_tag(tag);
    go->transform()->set_position(position);
    go->AddComponent<BuffSkill>();
    auto* status = go->AddComponent<StatusInfo>();
    // The record reaches its buffs through this pointer, which is wired by hand here; the curse
    // and debuff tests read the target's buffs through it.
    status->buff = go->AddComponent<BuffConfig>();
    // HP and maxHP start equal, and far above the damage used in these tests, so a hit does not
    // bring a unit near death and the loss can be read as a plain difference.
    status->HP = status->maxHP = 1000000;
    status->m_Fighting = true;
    return status;
  }

  // A copy of what one number showed, so a test can keep it after the number's object changes.
  struct Shown {
    std::string text;
    Color colour;
    Vector3 position;
  };
  // The damage numbers on show, oldest first.
  std::vector<Shown> Numbers() const {
    // Goes through the children in order, so back() is the number of the latest hit; loops over
    // cases rely on that while older numbers are still on show. Inactive children and those
    // without a WorldVisual are left out.
    std::vector<Shown> shown;
    for (const engine::Transform* t : hpParent->transform()->children()) {
      const auto* visual = t->gameObject()->GetComponent<engine::WorldVisual>();
      if (t->gameObject()->activeSelf() && visual) shown.push_back({visual->label, visual->labelColor, t->position()});
    }
    return shown;
  }
  // The text of the one number a hit showed.
  std::string OnlyNumber() const {
    // EXPECT_EQ records a failure but does not stop the function, hence the check for an empty
    // list before back(). With several numbers on show the test fails and the newest text is
    // returned.
    const std::vector<Shown> shown = Numbers();
    EXPECT_EQ(shown.size(), 1u);
    return shown.empty() ? std::string() : shown.back().text;
  }

  // One hit of `row` with `list`, the evasion and parry draws scripted (evasion first).
  int64_t Hit(const DictionaryRow* row, int64_t baseDamage, const DamageMulList& list, float evasionDraw = 0,
              float parryDraw = 1, bool cri = false, int32_t slot = 999) {
    // By default the hit lands and is not parried: evasion needs a draw strictly above hit - eva,
    // so 0 stays below it for an ordinary attacker, while a parry happens at or below the chance,
    // so 1 avoids it unless the chance is 1. The script ends with this function, so a test that
    // has to script a third draw or count the unused ones calls DamageConfig::Damage itself.
    engine::ScopedRandomScript script({evasionDraw, parryDraw});
    return DamageConfig::Damage(*attacker, *target, row, baseDamage, list, slot, cri);
  }

  // Parent of the damage numbers; Numbers() reads its children.
  GameObject* hpParent = nullptr;
  GameObjectPoolManager* manager = nullptr;
  // Hit() reads this member at the time of the call, so pointing it at a new unit changes who
  // strikes. The same holds for `target`.
  StatusInfo* attacker = nullptr;
  StatusInfo* target = nullptr;
};

// A ratio of 1000 thousandths is a factor of 1, and "Other" brings in none of the type-specific
// multipliers or derates. The amount passed to Hit() therefore comes out unchanged unless the case
// itself alters something.
const DictionaryRow* PlainRow() { return Row({{"damageRatio", "1000"}, {"damageType", "Other"}}); }

// The result is the larger of atk - def and a quarter of atk, truncated toward zero. For 100
// against 90 the difference is 10 and the quarter 25, so 25 wins; for -8 against 0 the quarter,
// -2, is larger than -8. A result of 0 is allowed at this stage, since the floor of 1 belongs to
// the hit itself. The function needs no scene, so this is a plain TEST.
TEST(DamageRules, AttackAgainstDefenceNeverFallsBelowAQuarter) {
  struct Case {
    int32_t atk, def;
    int64_t expected;
  };
  const Case cases[] = {
      {100, 90, 25},  // the quarter floor
      {100, 50, 50},
      {100, 75, 25},  // exactly at the floor: atk - def
      {100, 76, 25},  // just below it: the quarter
      {10, 9, 2},     // 2.5 truncated
      {1, 1, 0},      // 0.25 truncated
      {1, 0, 1},
      {0, 0, 0},
      {-8, 0, -2},
      // The difference is taken in 64 bits, so extreme stats cannot wrap around.
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 4294967295},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.atk) + " against " + std::to_string(c.def));
    EXPECT_EQ(DamageConfig::AttackReductionDefense(c.atk, c.def), c.expected);
  }
}

// The list opens with the row's own damage type, followed by one entry for each conversion the
// unit has from that type. A multiplier is the product of the ratio, the cast mode, the attack
// shape, the damage type, the critical factor, fate and gambler. An active basic attack of ratio
// 1500 with normalAttackDamage 2 gives 1.5 x 2 = 3, and skillDamage 4 stays out of it.
TEST_F(DamageRulesTest, TheMultiplierListWeighsModeKindTypeCritFateAndGambler) {
  struct Case {
    const char* name;
    DictionaryTable::Cells row;
    const char* mode;
    bool cri;
    Fields setup;
    // Random draws offered to the case. Together with drawsLeft it shows whether a draw was made
    // at all: fate 2 leaves its draw unused, while fate 3 uses it and maps 0 to 0.01 and 1 to 3.
    std::vector<float> script;
    DamageMulList expected;
    // A leftover draw matters as much as the multiplier, because an extra draw would shift every
    // later threshold of the same hit.
    size_t drawsLeft;
  };
  const Case cases[] = {
      {"active basic attack", {{"damageRatio", "1500"}, {"damageType", "AD"}, {"specialType", "attack"}}, "active",
       false, [](StatusInfo& s) { s.normalAttackDamage = 2; s.skillDamage = 4; }, {}, {{"AD", 3}}, 0},
      {"active skill", {{"damageRatio", "1500"}, {"damageType", "AP"}}, "active", false,
       [](StatusInfo& s) { s.normalAttackDamage = 2; s.skillDamage = 4; s.spellDamage = 0.5f; }, {}, {{"AP", 3}}, 0},
      {"passive, unknown type", {{"damageRatio", "1000"}, {"damageType", "Holy"}}, "passive", false,
       [](StatusInfo& s) { s.passiveDamage = 2; s.skillDamage = 4; }, {}, {{"Holy", 2}}, 0},
      {"trigger", {{"damageRatio", "1000"}, {"damageType", "AD"}}, "trigger", false,
       [](StatusInfo& s) { s.triggerDamage = 0.5f; }, {}, {{"AD", 0.5f}}, 0},
      {"any other mode", {{"damageRatio", "1000"}, {"damageType", "AD"}}, "", false,
       [](StatusInfo& s) { s.skillDamage = 4; s.passiveDamage = 4; s.triggerDamage = 4; }, {}, {{"AD", 1}}, 0},
      {"fire bomb keeps only its ratio and mode",
       {{"damageRatio", "1000"}, {"damageType", "FireDamage"}, {"specialType", "fireBomb"}}, "trigger", true,
       [](StatusInfo& s) {
         // Every factor that must be ignored gets a value that would show up in the result. Only 1
         // x triggerDamage 2 remains, the fate draw is not used although fate is above 2, and the
         // conversion to frost adds no second entry.
         s.triggerDamage = 2; s.damage = 8; s.fireDamage = 4; s.criDamage = 3; s.fate = 5; s.gambler = 1;
         s.fireDamage_FrostDamage = 1;
       },
       {0.5f}, {{"FireDamage", 2}}, 1},
      {"bullet", {{"damageRatio", "1000"}, {"damageType", "Other"}, {"attackType", "bullet"}}, "", false,
       [](StatusInfo& s) { s.bulletDamage = 2; s.areaDamage = 3; }, {}, {{"Other", 2}}, 0},
      {"exploding bullet",
       {{"damageRatio", "1000"}, {"damageType", "Other"}, {"attackType", "bullet"}, {"explode", "1"}}, "", false,
       [](StatusInfo& s) { s.bulletDamage = 2; s.areaDamage = 3; }, {}, {{"Other", 6}}, 0},
      {"continuous-damage bullet",
       {{"damageRatio", "1000"}, {"damageType", "Other"}, {"attackType", "bullet"}, {"continuousDamage", "1"}}, "",
       false, [](StatusInfo& s) { s.bulletDamage = 2; s.areaDamage = 3; }, {}, {{"Other", 6}}, 0},
      {"bullet of a unit with explode_Bool",
       {{"damageRatio", "1000"}, {"damageType", "Other"}, {"attackType", "bullet"}}, "", false,
       [](StatusInfo& s) { s.bulletDamage = 2; s.areaDamage = 3; s.explode_Bool = 1; }, {}, {{"Other", 6}}, 0},
      {"cut blade",
       {{"damageRatio", "1000"}, {"damageType", "Other"}, {"attackType", "bullet"}, {"specialType", "cutBlade"}}, "",
       false, [](StatusInfo& s) { s.bulletDamage = 2; s.areaDamage = 3; }, {}, {{"Other", 6}}, 0},
      {"area instant",
       {{"damageRatio", "1000"}, {"damageType", "Other"}, {"attackType", "instant"}, {"skillSize", "500"}}, "", false,
       [](StatusInfo& s) { s.bulletDamage = 2; s.areaDamage = 3; }, {}, {{"Other", 3}}, 0},
      {"single-target instant", {{"damageRatio", "1000"}, {"damageType", "Other"}, {"attackType", "instant"}}, "",
       false, [](StatusInfo& s) { s.areaDamage = 3; s.attack_Splash = 1; }, {}, {{"Other", 1}}, 0},
      {"splashing basic attack",
       {{"damageRatio", "1000"}, {"damageType", "Other"}, {"attackType", "instant"}, {"specialType", "attack"}},
       "active", false, [](StatusInfo& s) { s.areaDamage = 3; s.attack_Splash = 0.5f; }, {}, {{"Other", 3}}, 0},
      {"critical", {{"damageRatio", "1000"}, {"damageType", "Other"}}, "", true,
       [](StatusInfo& s) { s.criDamage = 1.5f; }, {}, {{"Other", 1.5f}}, 0},
      {"fate exactly 2 draws nothing", {{"damageRatio", "1000"}, {"damageType", "Other"}}, "", false,
       [](StatusInfo& s) { s.fate = 2; }, {0.0f}, {{"Other", 1}}, 1},
      {"fate 3, lowest draw", {{"damageRatio", "1000"}, {"damageType", "Other"}}, "", false,
       [](StatusInfo& s) { s.fate = 3; }, {0.0f}, {{"Other", 0.01f}}, 0},
      {"fate 3, highest draw", {{"damageRatio", "1000"}, {"damageType", "Other"}}, "", false,
       [](StatusInfo& s) { s.fate = 3; }, {1.0f}, {{"Other", 3}}, 0},
      {"gambler, not critical: nothing, conversions included", {{"damageRatio", "1000"}, {"damageType", "AD"}}, "",
       false, [](StatusInfo& s) { s.gambler = 1; s.AD_FireDamage = 0.5f; }, {}, {{"AD", 0}, {"FireDamage", 0}}, 0},
      {"gambler, critical", {{"damageRatio", "1000"}, {"damageType", "Other"}}, "", true,
       [](StatusInfo& s) { s.gambler = 1; s.criDamage = 2; }, {}, {{"Other", 2}}, 0},
      {"shadow damage: the chaos formula, bond tiers capped at 8", {{"damageRatio", "1000"}, {"damageType", "AD"}},
       "", false,
       [](StatusInfo& s) {
         // Ten bond tiers count as 8: 2 x (0.5 x 8 + 1) = 10, then x 1.5 x 2 = 30. Uncapped, the
         // bracket would be 6 and the result 36. The entry keeps the type "AD", which later
         // decides what the target takes off.
         s.AD_ShadowDamage = 1; s.chaosDamage = 2; s.chaosKizuna_Damage = 0.5f; s.kizunaNum = 10;
         s.physicalDamage = 1.5f; s.spellDamage = 2;
       },
       {}, {{"AD", 30}}, 0},
      {"chaos", {{"damageRatio", "1000"}, {"damageType", "ChaosDamage"}}, "", false,
       [](StatusInfo& s) {
         // Below the cap the tiers count as they are: 2 x (0.5 x 3 + 1) = 5, then x 1.5 physical x
         // 2 spell = 15.
         s.chaosDamage = 2; s.chaosKizuna_Damage = 0.5f; s.kizunaNum = 3; s.physicalDamage = 1.5f; s.spellDamage = 2;
       },
       {}, {{"ChaosDamage", 15}}, 0},
      {"element", {{"damageRatio", "1000"}, {"damageType", "ElementDamage"}}, "", false,
       [](StatusInfo& s) { s.spellDamage = 2; s.fireDamage = 1.5f; s.frostDamage = 0.5f; s.lightningDamage = 4; }, {},
       {{"ElementDamage", 6}}, 0},
      {"physical converts to fire and lightning, in order", {{"damageRatio", "1000"}, {"damageType", "AD"}}, "",
       false,
       [](StatusInfo& s) {
         // A converted entry is its share times the multipliers of the new type, spell damage
         // included: fire 0.5 x 2 x 2 = 2 and lightning 0.25 x 4 x 2 = 2. The physical entry keeps
         // its full 1, so a conversion adds damage and takes nothing from the source.
         s.AD_FireDamage = 0.5f; s.AD_LightningDamage = 0.25f; s.fireDamage = 2; s.lightningDamage = 4;
         s.spellDamage = 2;
       },
       {}, {{"AD", 1}, {"FireDamage", 2}, {"LightningDamage", 2}}, 0},
      {"fire converts to frost and lightning", {{"damageRatio", "1000"}, {"damageType", "FireDamage"}}, "", false,
       [](StatusInfo& s) {
         // Spell damage counts once in a converted entry, although both source and result are
         // spell types: frost is 0.5 x 3 x 2 = 3 and lightning 0.25 x 2 x 2 = 1.
         s.spellDamage = 2; s.fireDamage_FrostDamage = 0.5f; s.frostDamage = 3; s.fireDamage_LightningDamage = 0.25f;
         s.lightningDamage = 2;
       },
       {}, {{"FireDamage", 2}, {"FrostDamage", 3}, {"LightningDamage", 1}}, 0},
      {"frost converts to fire", {{"damageRatio", "1000"}, {"damageType", "FrostDamage"}}, "", false,
       [](StatusInfo& s) { s.frostDamage_FireDamage = 0.5f; s.fireDamage = 3; }, {},
       {{"FrostDamage", 1}, {"FireDamage", 1.5f}}, 0},
      {"lightning converts to frost", {{"damageRatio", "1000"}, {"damageType", "LightningDamage"}}, "", false,
       [](StatusInfo& s) { s.lightningDamage_FrostDamage = 1; s.frostDamage = 0.5f; }, {},
       {{"LightningDamage", 1}, {"FrostDamage", 0.5f}}, 0},
      // "/ 1000" as written: 1500 x 0.001 would give 1.5000001 in float.
      {"ratio in thousandths", {{"damageRatio", "1500"}, {"damageType", "Other"}}, "", false, Unchanged, {},
       {{"Other", 1.5f}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh record for each case, so the fields a setup leaves alone keep their initial values
    // and do not change the product.
    StatusInfo s;
    c.setup(s);
    // Has to stay in scope until the leftover draws are counted at the end of the loop body.
    engine::ScopedRandomScript script(c.script);
    const DamageMulList list = DamageConfig::SkillDamageMul(s, Row(c.row), c.mode, c.cri);
    // ASSERT and not EXPECT, because the loop below indexes both lists and would run past the
    // shorter one.
    ASSERT_EQ(list.size(), c.expected.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i].first, c.expected[i].first);
      EXPECT_EQ(list[i].second, c.expected[i].second);  // every expected value is exact in float
    }
    EXPECT_EQ(engine::Random::ScriptRemaining(), c.drawsLeft);
  }
}

// The ratio has no default: a row without the cell throws, where a silent 0 or 1 would let a
// faulty row deal damage.
TEST_F(DamageRulesTest, ARowWithoutARatioAbandonsTheHit) {
  EXPECT_THROW(DamageConfig::SkillDamageMul(*attacker, Row({{"damageType", "AD"}}), "active", false),
               engine::FormatError);
}

// A bond is triggered when one of the row's bond cells names it, or when the unit converts the
// row's damage type into the bond's element. The conversion has to start from the row's own type,
// so AD_FireDamage does nothing for an "AP" row. Combat has its own rule: basic attacks count, and
// other skills count only through the unit's flag. These rows carry no damageRatio, which this
// check does not need.
TEST_F(DamageRulesTest, BondTriggersFollowTheRowAndTheConversions) {
  struct Case {
    const char* name;
    DictionaryTable::Cells row;
    Fields setup;
    const char* kizuna;
    bool expected;
  };
  const Case cases[] = {
      {"third bond cell", {{"kizuna3", "frost"}}, Unchanged, "frost", true},
      {"another bond", {{"kizuna1", "fire"}}, Unchanged, "frost", false},
      {"a bond without code rules", {{"kizuna2", "druid"}}, Unchanged, "druid", true},
      {"physical converted to fire", {{"damageType", "AD"}}, [](StatusInfo& s) { s.AD_FireDamage = 0.1f; }, "fire",
       true},
      {"no conversion", {{"damageType", "AD"}}, Unchanged, "fire", false},
      {"conversion of another type", {{"damageType", "AP"}}, [](StatusInfo& s) { s.AD_FireDamage = 0.1f; }, "fire",
       false},
      {"frost converted to fire", {{"damageType", "FrostDamage"}},
       [](StatusInfo& s) { s.frostDamage_FireDamage = 0.1f; }, "fire", true},
      {"lightning converted to fire", {{"damageType", "LightningDamage"}},
       [](StatusInfo& s) { s.lightningDamage_FireDamage = 0.1f; }, "fire", true},
      {"fire converted to frost", {{"damageType", "FireDamage"}},
       [](StatusInfo& s) { s.fireDamage_FrostDamage = 0.1f; }, "frost", true},
      {"physical converted to frost", {{"damageType", "AD"}}, [](StatusInfo& s) { s.AD_FrostDamage = 0.1f; },
       "frost", true},
      {"frost converted to lightning", {{"damageType", "FrostDamage"}},
       [](StatusInfo& s) { s.frostDamage_LightningDamage = 0.1f; }, "lightning", true},
      {"physical converted to lightning", {{"damageType", "AD"}},
       [](StatusInfo& s) { s.AD_LightningDamage = 0.1f; }, "lightning", true},
      {"fire to lightning is no frost", {{"damageType", "FireDamage"}},
       [](StatusInfo& s) { s.fireDamage_LightningDamage = 0.1f; }, "frost", false},
      {"every basic attack is combat", {{"specialType", "attack"}}, Unchanged, "combat", true},
      {"combat by the unit's flag", {{"specialType", "cutBlade"}}, [](StatusInfo& s) { s.combatKizuna_Bool = 1; },
       "combat", true},
      {"no combat", {{"specialType", "cutBlade"}}, Unchanged, "combat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo s;
    c.setup(s);
    EXPECT_EQ(DamageConfig::JudgmentTriggerKizuna(s, Row(c.row), c.kizuna), c.expected);
  }
}

// The general derate and the list multiplier are applied first and the result truncated; then the
// derate of the type is applied and truncated again. "AD" uses the physical derate, "AP" the spell
// one, "ChaosDamage" both, "FrostDamage" and "ElementDamage" the frost one. Fire, lightning and
// unknown types use the general derate alone. Merging the steps into one product would change
// results by 1.
TEST_F(DamageRulesTest, WhatTheTargetTakesOffTruncatesAtEachStep) {
  struct Case {
    const char* type;
    int64_t baseDamage;
    float mul;
    Fields setup;
    int64_t expected;
  };
  const Case cases[] = {
      // trunc(10 x 0.55) = 5, then trunc(1.5 x 5) = 7: one truncation of 8.25 would give 8.
      {"AD", 10, 1, [](StatusInfo& s) { s.derate = 0.55f; s.physicalDamageDerate = 1.5f; }, 7},
      {"AD", 10, 0.55f, [](StatusInfo& s) { s.physicalDamageDerate = 1.5f; }, 7},
      {"AP", 7, 1, [](StatusInfo& s) { s.spellDamageDerate = 0.5f; s.physicalDamageDerate = 0; }, 3},
      {"ChaosDamage", 10, 1, [](StatusInfo& s) { s.physicalDamageDerate = 0.5f; s.spellDamageDerate = 0.5f; }, 2},
      {"FrostDamage", 9, 1, [](StatusInfo& s) { s.frostDamageDerate = 0.5f; s.spellDamageDerate = 0; }, 4},
      {"ElementDamage", 9, 1, [](StatusInfo& s) { s.frostDamageDerate = 0.5f; }, 4},
      {"FireDamage", 9, 1,
       [](StatusInfo& s) {
         // The other derates are set to 0 so that using any of them on fire would give 0. The
         // expected 4 is trunc(9 x 0.5), the general derate alone.
         s.derate = 0.5f; s.physicalDamageDerate = 0; s.spellDamageDerate = 0; s.frostDamageDerate = 0;
       },
       4},
      {"LightningDamage", 9, 1, [](StatusInfo& s) { s.spellDamageDerate = 0; s.frostDamageDerate = 0; }, 9},
      {"Holy", 9, 1, [](StatusInfo& s) { s.derate = 2; }, 18},
      // Toward zero, not down: trunc(-5.5) = -5, trunc(-7.5) = -7.
      {"AD", 10, 1, [](StatusInfo& s) { s.derate = -0.55f; s.physicalDamageDerate = 1.5f; }, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.expected));
    StatusInfo t;
    c.setup(t);
    EXPECT_EQ(DamageConfig::DamageDerate(t, c.baseDamage, c.type, c.mul), c.expected);
  }
}

// Runs the full path of a hit in the order a caller has to follow: the multiplier list from the
// attacker and the row, the base from attack and defence, then the hit with both. Damage() does
// not subtract defence again, so the base handed to it must already be reduced.
TEST_F(DamageRulesTest, HundredAgainstNinetyDealsTwentyFive) {
  const DictionaryRow* basicAttack = Row({{"damageRatio", "1000"}, {"damageType", "AD"}, {"specialType", "attack"},
                                          {"attackType", "instant"}});
  struct Case {
    int32_t def;
    int64_t dealt;
  };
  for (Case c : {Case{90, 25}, Case{50, 50}}) {
    SCOPED_TRACE(c.def);
    attacker->atk = 100;
    target->def = c.def;
    // Reset for each case, because the check below compares with a fixed 1000 and the previous hit
    // has already cost health.
    target->HP = 1000;
    const DamageMulList list = DamageConfig::SkillDamageMul(*attacker, basicAttack, "active", false);
    const int64_t base = DamageConfig::AttackReductionDefense(attacker->atk, target->def);
    EXPECT_EQ(Hit(basicAttack, base, list), c.dealt);
    EXPECT_EQ(Numbers().back().text, std::to_string(c.dealt));
    EXPECT_EQ(target->HP, 1000 - c.dealt);  // handed to the intake: no shield, so all of it is health
  }
}

// With hit 1 and eva 0.5 the threshold is 0.5: a draw of exactly 0.5 still lands and the next
// float above it misses. The values are exact in binary, so the subtraction adds no rounding that
// could move the limit. A miss returns 0, costs no health and shows the evasion text in white.
TEST_F(DamageRulesTest, EvasionNeedsADrawStrictlyAboveHitMinusEva) {
  struct Case {
    float hit, eva, draw;
    bool evaded;
  };
  const Case cases[] = {
      {1, 0.5f, 0.5f, false},
      {1, 0.5f, Above(0.5f), true},
      {0.75f, 0.25f, 0.5f, false},
      {1, 0, 1, false},  // hit - eva of 1 or more never misses
      {0, 0, 0, false},
      {0, 0, Above(0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.hit) + " - " + std::to_string(c.eva) + ", draw " + std::to_string(c.draw));
    attacker->hit = c.hit;
    target->eva = c.eva;
    // The target is shared by all cases and keeps its losses, so each case measures from its own
    // starting health.
    const int64_t hpBefore = target->HP;
    const int64_t result = Hit(PlainRow(), 40, {{"Other", 1}}, c.draw);
    const Shown shown = Numbers().back();
    if (c.evaded) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(shown.text, DamageConfig::StaticTexts().evaText);
      EXPECT_EQ(shown.colour, Color::white());
      EXPECT_EQ(target->HP, hpBefore);
    } else {
      EXPECT_EQ(result, 40);
      EXPECT_EQ(shown.text, "40");
      EXPECT_EQ(target->HP, hpBefore - 40);
    }
  }
  // The miss cases compare the shown text with this configured text, so an empty one would let a
  // blank number pass them.
  EXPECT_FALSE(DamageConfig::StaticTexts().evaText.empty());
}

// A parry happens when the draw is at or below the chance, and the hit then keeps the larger of 1
// - parryDerate and 0.25. With parryDerate 0.9 that is 0.25, so 100 becomes 25. The comparison
// includes equality, which is why a draw of 0 parries even at chance 0. A parry leaves the colour
// alone: only a critical hit turns the number yellow.
TEST_F(DamageRulesTest, AParryRemovesAtMostThreeQuarters) {
  struct Case {
    const char* name;
    float parry, parryDerate, draw;
    bool cri;
    int64_t dealt;
    Color colour;
  };
  const Case cases[] = {
      {"draw at the parry chance", 0.5f, 0.5f, 0.5f, false, 50, Color::white()},
      {"draw just above it", 0.5f, 0.5f, Above(0.5f), false, 100, Color::white()},
      {"a draw of 0 parries even at chance 0", 0, 0.5f, 0, false, 50, Color::white()},
      {"parryDerate 0.9 keeps a quarter, not a tenth", 1, 0.9f, 1, false, 25, Color::white()},
      {"parryDerate exactly 0.75", 1, 0.75f, 1, false, 25, Color::white()},
      {"parryDerate 0.7 keeps 0.3 in float", 1, 0.7f, 1, false, 30, Color::white()},
      {"critical parry keeps the yellow", 1, 0.5f, 1, true, 50, kYellow},
      {"critical", 0, 0.5f, 1, true, 100, kYellow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->parry = c.parry;
    target->parryDerate = c.parryDerate;
    // Health is not restored between cases, so the loss is taken from the value just before the
    // hit.
    const int64_t hpBefore = target->HP;
    // A parry cuts what the caller gets back as well.
    EXPECT_EQ(Hit(PlainRow(), 100, {{"Other", 1}}, 0, c.draw, c.cri), c.dealt);
    EXPECT_EQ(Numbers().back().text, std::to_string(c.dealt));
    EXPECT_EQ(Numbers().back().colour, c.colour);
    EXPECT_EQ(target->HP, hpBefore - c.dealt);
  }
}

// The hit yields two amounts. The dealt one goes through the target's derate, the boss-time bonus
// and the floor of 1; the returned one is the raw damage, before the derate and the bonus. With
// derate 0 a base of 100 therefore deals 1 but returns 100. The raw amount has a floor of 1 as
// well, as the multiplier of 0 shows. A fire bomb skips both the derate and the bonus, so 40 stays
// 40 at derate 0.5 and boss time 7.
TEST_F(DamageRulesTest, BossTimeFloorAndNestedTruncationOfAHit) {
  struct Case {
    const char* name;
    DictionaryTable::Cells row;
    int64_t baseDamage;
    DamageMulList list;
    Fields targetSetup;
    float bossTime;
    int64_t dealt;     // handed to the intake
    int64_t returned;  // raw damage for the caller
  };
  const DictionaryTable::Cells plain = {{"damageRatio", "1000"}, {"damageType", "Other"}};
  const DictionaryTable::Cells fireBomb = {{"damageRatio", "1000"}, {"damageType", "FireDamage"},
                                           {"specialType", "fireBomb"}};
  const Case cases[] = {
      {"no bonus", plain, 10, {{"Other", 1}}, Unchanged, 0, 10, 10},
      {"boss time 0.5", plain, 10, {{"Other", 1}}, Unchanged, 0.5f, 15, 10},
      {"boss time 7", plain, 10, {{"Other", 1}}, Unchanged, 7, 80, 10},
      // Each entry truncates on its own: 5 + 5 = 10, x 1.5 = 15; one truncation of 16.5 would give 16.
      {"entries truncate apart", plain, 10, {{"Other", 0.55f}, {"FireDamage", 0.55f}}, Unchanged, 0.5f, 15, 10},
      {"a fire bomb deals its listed damage in full", fireBomb, 40, {{"FireDamage", 1}},
       [](StatusInfo& t) { t.derate = 0.5f; }, 7, 40, 40},
      {"nothing taken still deals 1", plain, 100, {{"Other", 1}}, [](StatusInfo& t) { t.derate = 0; }, 0, 1, 100},
      {"a negative derate still deals 1", plain, 100, {{"Other", 1}}, [](StatusInfo& t) { t.derate = -1; }, 0, 1,
       100},
      {"a gambler's miss deals 1 and returns 1", plain, 100, {{"AD", 0}}, Unchanged, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new target for each case, because the setups change derates that would otherwise stay in
    // force for the cases after them.
    target = NewUnit("Target", {2, 0, 3}, "enemy");
    target->HP = 1000;
    c.targetSetup(*target);
    GameManager::config().boss_Time_Demage_Add = c.bossTime;
    EXPECT_EQ(Hit(Row(c.row), c.baseDamage, c.list), c.returned);
    EXPECT_EQ(Numbers().back().text, std::to_string(c.dealt));
    EXPECT_EQ(target->HP, 1000 - c.dealt);
  }
}

// The weighing gives 6 under the type "AD", and the hit then goes by that type: raw damage 10 x 6
// = 60, and the target takes off only its physical derate.
TEST_F(DamageRulesTest, ShadowDamageIsWeighedAsChaosButTakenAsPhysical) {
  const DictionaryRow* shot = Row({{"damageRatio", "1000"}, {"damageType", "AD"}});
  attacker->AD_ShadowDamage = 1;
  attacker->chaosDamage = 2;
  attacker->chaosKizuna_Damage = 0.25f;
  attacker->kizunaNum = 12;  // counts as 8: 2 x (0.25 x 8 + 1) = 6
  target->physicalDamageDerate = 0.5f;
  target->spellDamageDerate = 0.25f;  // the chaos rule would take this off too
  const DamageMulList list = DamageConfig::SkillDamageMul(*attacker, shot, "", false);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].first, "AD");
  EXPECT_FLOAT_EQ(list[0].second, 6);
  // The returned amount is the raw 60; the number on show, checked next, is what remains after the
  // target's derate.
  EXPECT_EQ(Hit(shot, 10, list), 60);
  EXPECT_EQ(OnlyNumber(), "30");  // trunc(0.5 x 60), not trunc(0.5 x 60 x 0.25)
}

// A buff row with `cells` and the cells every buff needs; one buff per application.
const DictionaryRow* BuffRow(DictionaryTable::Cells cells) {
  // The cells arrive by value, so the common ones are appended to this function's own copy, which
  // is then moved into a new table.
  cells.insert(cells.end(), {{"length", "999000"}, {"maxLayer", "0"}, {"buffSole", "0"}, {"independent", "1"}});
  return Row(std::move(cells));
}

// Gelid trial multiplies by 1 plus the layers of the ordinary curses plus the largest shadow_DOT
// count; shadow counts are not added together. With the mixed list that is 10 x 9 = 90, where
// summing 3 and 5 would give 120. A basic attack instead gets 1 + normalAttackDamage_Curse_Add
// once the target carries a curse layer: 10 x 1.5 = 15. Other skills gain nothing.
TEST_F(DamageRulesTest, CurseLayersRaiseGelidTrialAndCursedBasicAttacks) {
  struct Curse {
    const char* specialType2;
    int32_t layers;
  };
  struct Case {
    const char* name;
    const char* specialType;
    float curseAdd;
    std::vector<Curse> curses;
    int64_t expected;
  };
  const std::vector<Curse> mixed = {{"", 2}, {"shadow_DOT", 3}, {"shadow_DOT", 5}, {"bleed", 1}};
  const Case cases[] = {
      // 1 + 2 + 1 plain layers, plus the largest shadow count 5.
      {"gelid trial", "gelidTrial", 0, mixed, 90},
      {"gelid trial on an uncursed target", "gelidTrial", 0, {}, 10},
      {"cursed basic attack", "attack", 0.5f, {{"", 1}}, 15},
      {"a shadow curse counts for the basic attack", "attack", 0.5f, {{"shadow_DOT", 1}}, 15},
      {"curses without layers", "attack", 0.5f, {{"", 0}}, 10},
      {"no curse bonus on the attacker", "attack", 0, mixed, 10},
      {"another skill", "cutBlade", 0.5f, mixed, 10},
  };
  BuffConfig& buffs = *target->buff;
  // The target's curses, next to a buff of 7 layers that is no curse and never counts.
  const auto curse = [&](const std::vector<Curse>& curses) {
    // Emptied first, so the layers of the previous case do not add to this one.
    buffs.ClearBuffList();
    const auto add = [&](const char* specialType, const char* specialType2, int32_t layers) {
      auto buff = std::make_shared<BuffBase>(buffs, *attacker->gameObject(), 20500,
                                             BuffRow({{"specialType", specialType}, {"specialType2", specialType2}}), 999);
      // The layer count is written directly, which also allows the case of a curse with 0 layers;
      // it is present in the list but gives no bonus.
      buff->m_BuffLayer = layers;
      buffs.AddBuff(buff);
    };
    add("frost", "", 7);
    for (const Curse& c : curses) add("curse", c.specialType2, c.layers);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    curse(c.curses);
    attacker->normalAttackDamage_Curse_Add = c.curseAdd;
    const DictionaryRow* row = Row({{"damageRatio", "1000"}, {"damageType", "Other"}, {"specialType", c.specialType}});
    // Asked directly, without a hit, so the loop shows no damage numbers and the hit after it can
    // use OnlyNumber().
    EXPECT_EQ(DamageConfig::SpecifiedDamageDerate(*attacker, *target, row, 10), c.expected);
  }
  // Through a hit: the bonus comes before the boss-time bonus, 90 x 1.5.
  curse(mixed);
  // The attacker still has the curse bonus of 0.5 from the last case. The result of 135 shows that
  // gelid trial does not take that bonus as well.
  GameManager::config().boss_Time_Demage_Add = 0.5f;
  Hit(Row({{"damageRatio", "1000"}, {"damageType", "Other"}, {"specialType", "gelidTrial"}}), 10, {{"Other", 1}});
  EXPECT_EQ(OnlyNumber(), "135");
}

// A stored charge of at least 1 is used up by a hit that counts as fire and deals damage. A hit of
// 20 with fireBomb_Damage_Add 0.5 brings a bomb of 1.5 x 20 = 30, so the target loses 50 in all.
// In the case with two charges one is left and only one bomb's damage is taken, so the bomb does
// not use up a further charge.
TEST_F(DamageRulesTest, AFireBombFollowsADamagingFireHitWhileAChargeIsStored) {
  // The bomb bursts on the target at once and deals its fixed damage: (1 + fireBomb_Damage_Add) x the hit.
  const DictionaryRow* bomb = Row({{"attackType", "instant"}, {"specialType", "fireBomb"}, {"damageRatio", "1000"},
                                   {"damageType", "FireDamage"}, {"skillSize", "1000"}, {"target", "enemy"},
                                   {"effectTarget", "enemy"}});
  struct Case {
    const char* name;
    DictionaryTable::Cells row;
    Fields setup;
    float evasionDraw;
    bool cast;
    float chargesLeft;
  };
  const auto evading = [](StatusInfo& s) { s.hit = 0.5f; };
  // The list lives in the shared configuration, so it is emptied at the end of the test to keep
  // this target from staying listed for later tests.
  GameManager::config().enemyList = {target->gameObject()};  // where the bomb looks for its victims
  const Case cases[] = {
      {"fire hit", {{"damageRatio", "1000"}, {"damageType", "FireDamage"}, {"kizuna1", "fire"}}, Unchanged, 0, true, 0},
      {"converted fire", {{"damageRatio", "1000"}, {"damageType", "AD"}},
       [](StatusInfo& s) { s.AD_FireDamage = 0.5f; s.fireBomb_Num = 2; }, 0, true, 1},
      {"less than one charge", {{"damageRatio", "1000"}, {"kizuna1", "fire"}},
       [](StatusInfo& s) { s.fireBomb_Num = 0.999f; }, 0, false, 0.999f},
      {"not a fire hit", {{"damageRatio", "1000"}, {"kizuna1", "frost"}}, Unchanged, 0, false, 1},
      {"no fire bomb", {{"damageRatio", "1000"}, {"kizuna1", "fire"}}, [](StatusInfo& s) { s.fireBombID = 0; }, 0,
       false, 1},
      {"an evaded hit deals nothing to set it off", {{"damageRatio", "1000"}, {"kizuna1", "fire"}}, evading, 1, false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to full health, because the loss is measured from maxHP.
    target->HP = target->maxHP;
    // Charges are used up and setups change the conversions, so every case starts with a new
    // attacker. It gets an AttackControl here because NewUnit() adds none.
    attacker = NewUnit("Attacker", {0, 0, 0}, "friend");
    attacker->gameObject()->AddComponent<AttackControl>();
    attacker->hit = 1;
    attacker->size = 1;
    attacker->fireBombID = 19050;
    attacker->fireBombID_currentSkillsList = bomb;
    attacker->fireBomb_Num = 1;
    attacker->fireBomb_Damage_Add = 0.5f;
    // Runs after the defaults above, so a case can override any of them, such as the bomb ID or
    // the number of charges.
    c.setup(*attacker);
    Hit(Row(c.row), 20, {{"Other", 1}}, c.evasionDraw);
    EXPECT_FLOAT_EQ(attacker->fireBomb_Num, c.chargesLeft);
    // Only the evaded case has a draw above 0, so the draw also tells whether the hit itself cost
    // health.
    const int64_t hit = c.evasionDraw > 0 ? 0 : 20;
    EXPECT_EQ(target->maxHP - target->HP, hit + (c.cast ? 30 : 0));
  }
  GameManager::config().enemyList.clear();
}

// The debuff depends on the attacker having a frost bond ID and on the target's tag not being
// "death". It does not depend on damage: it is applied on a miss and on an invincible target too.
TEST_F(DamageRulesTest, TheFrostBondDebuffsLivingTargetsEvenOnMisses) {
  const DictionaryRow* frostRow = Row({{"damageRatio", "1000"}, {"damageType", "FrostDamage"}, {"kizuna2", "frost"}});
  attacker->frostKizunaID_currentSkillsList = BuffRow({{"property1", "derate_Add"}, {"propertyNum1", "100"}});
  struct Case {
    const char* name;
    int32_t frostKizunaID;
    const char* targetTag;
    float evasionDraw;
    float invincible;
    bool applied;
  };
  const Case cases[] = {
      {"hit", 20400, "enemy", 0, 0, true},
      {"evaded", 20400, "enemy", 1, 0, true},
      {"invincible", 20400, "enemy", 0, 1, true},
      {"dead target", 20400, "death", 0, 0, false},
      {"no frost bond", 0, "enemy", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target is shared, so a debuff from the case before would make the "not applied" cases
    // fail and the count of 1 wrong.
    target->buff->RemoveBuffList();
    // With hit 0.5 one setting serves both outcomes: a draw of 0 lands and a draw of 1 misses.
    attacker->hit = 0.5f;
    attacker->frostKizunaID = c.frostKizunaID;
    target->gameObject()->set_tag(c.targetTag);
    target->resurrection_InvincibleTimer = c.invincible;
    Hit(frostRow, 20, {{"FrostDamage", 1}}, c.evasionDraw);
    const std::vector<std::shared_ptr<BuffBase>>& buffs = target->buff->m_Buffs;
    if (!c.applied) {
      EXPECT_TRUE(buffs.empty());
      continue;
    }
    ASSERT_EQ(buffs.size(), 1u);
    EXPECT_EQ(buffs[0]->m_Id, 20400);
    EXPECT_EQ(buffs[0]->m_Caster.get(), attacker->gameObject());
  }
}

// Basic attacks use cursedPower_atk and other skills cursedPower_skill; a draw at or below the
// chance applies the curses. One draw decides for the whole list, as the single third value of the
// script is enough to apply both cards. With a chance of 0, a dead target or an empty list no draw
// is made, so a draw of 0 cannot slip through a chance of 0.
TEST_F(DamageRulesTest, CursedPowerAppliesEveryCurseCardWithItsChance) {
  // Without a pool manager no number is shown, so the draws are evasion, parry and the cursed-power chance.
  engine::Object::Destroy(manager->gameObject());
  // The step lets the destruction take effect before any hit is made.
  Step();
  // If the pool were still there, placing the damage number would use up the third scripted draw
  // and the chance would be decided by another value.
  ASSERT_EQ(GameObjectPoolManager::poolManager.get(), nullptr);

  const DictionaryRow* curseA = BuffRow({{"specialType", "curse"}, {"propertyNum1", "0"}});
  // Same cells as curseA but a row of its own under another ID; the two are expected to count as
  // separate curse families.
  const DictionaryRow* curseB = BuffRow({{"specialType", "curse"}, {"propertyNum1", "0"}});
  const DictionaryTable::Cells basicAttack = {{"damageRatio", "1000"}, {"specialType", "attack"}};
  const DictionaryTable::Cells skill = {{"damageRatio", "1000"}, {"specialType", "cutBlade"}};
  struct Case {
    const char* name;
    DictionaryTable::Cells row;
    float atkChance, skillChance, draw;
    const char* targetTag;
    bool applied;
    size_t drawsLeft;
  };
  const Case cases[] = {
      {"basic attack at its chance", basicAttack, 0.25f, 0, 0.25f, "enemy", true, 0},
      {"basic attack just above it", basicAttack, 0.25f, 1, Above(0.25f), "enemy", false, 0},
      {"basic attack without a chance draws nothing", basicAttack, 0, 1, 0, "enemy", false, 1},
      {"skill at its chance", skill, 1, 0.5f, 0.5f, "enemy", true, 0},
      {"skill just above it", skill, 1, 0.5f, Above(0.5f), "enemy", false, 0},
      {"dead target", skill, 1, 1, 0, "death", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target->buff->RemoveBuffList();
    // The chance that should be ignored is set to the opposite outcome in several cases, so
    // reading the wrong field changes the result.
    attacker->cursedPower_atk = c.atkChance;
    attacker->cursedPower_skill = c.skillChance;
    attacker->cursedPower_SkillsList = {20510, 20520};
    // Runs parallel to the ID list above: the entry at an index is the row for the ID at the same
    // index.
    attacker->cursedPower_DictionaryList = {curseA, curseB};
    target->gameObject()->set_tag(c.targetTag);
    // Damage() is called directly here, since Hit() scripts only two draws and drops its script
    // before the leftovers could be counted.
    engine::ScopedRandomScript script({0, 1, c.draw});
    DamageConfig::Damage(*attacker, *target, Row(c.row), 20, {{"Other", 1}}, 999, false);
    EXPECT_EQ(engine::Random::ScriptRemaining(), c.drawsLeft);
    const std::vector<std::shared_ptr<BuffBase>>& buffs = target->buff->m_Buffs;
    if (!c.applied) {
      EXPECT_TRUE(buffs.empty());
      continue;
    }
    ASSERT_EQ(buffs.size(), 2u);
    EXPECT_EQ(buffs[0]->m_Id, 20510);
    EXPECT_EQ(buffs[1]->m_Id, 20520);
    EXPECT_EQ(target->buff->CurseFamilies(), 2);
  }
  // An empty list of curse cards never draws.
  attacker->cursedPower_SkillsList.clear();
  // The last case left the target tagged "death", which alone would prevent the draw.
  target->gameObject()->set_tag("enemy");
  engine::ScopedRandomScript script({0, 1, 0});
  DamageConfig::Damage(*attacker, *target, Row(basicAttack), 20, {{"Other", 1}}, 999, false);
  EXPECT_EQ(engine::Random::ScriptRemaining(), 1u);
}

// A hit reports its slot to the trigger cards whether or not it lands, so the card in slot 1
// queues one cast after a hit or a miss from slot 2. Slot 999 stands outside the list and queues
// nothing.
TEST_F(DamageRulesTest, HitsFromASlotFeedTriggerCastingEvenWhenMissed) {
  struct Case {
    const char* name;
    int32_t slot;
    float evasionDraw;
    int32_t queued;
  };
  const Case cases[] = {
      {"slot 2 hit", 2, 0, 1},
      {"slot 2 missed", 2, 1, 1},
      {"a cast outside the slots", 999, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot 1 holds a trigger card with one charge that fires on every hit of the skill after it.
    attacker = NewUnit("Attacker", {0, 0, 0}, "friend");
    attacker->hit = 0.5f;
    // The four lists run parallel, one entry per slot, and are set to the same length. Probability
    // 1 makes the card at index 1 certain to fire, so the result does not depend on a draw.
    attacker->triggerCastingList = {"", "hitCast", ""};
    attacker->triggerCastingList_Prob = {0, 1, 0};
    attacker->triggerCastingList_ChargedNum = {0, 1, 0};
    attacker->triggerCastingList_Num = {0, 0, 0};
    Hit(PlainRow(), 10, {{"Other", 1}}, c.evasionDraw, 1, false, c.slot);
    EXPECT_EQ(attacker->triggerCastingList_Num[1], c.queued);
  }
}

// Invincibility comes before the rest of the hit: the result and the number are a plain 0, not the
// floor of 1, the evasion text or a parried amount.
TEST_F(DamageRulesTest, AnInvincibleTargetShowsZeroAndTakesNothing) {
  target->resurrection_InvincibleTimer = 0.5f;
  target->HP = 500;
  engine::ScopedRandomScript script({1.0f, 0.0f});  // would evade and parry: neither is drawn
  EXPECT_EQ(DamageConfig::Damage(*attacker, *target, PlainRow(), 100, {{"Other", 1}}, 999, false), 0);
  const Shown shown = Numbers().back();
  EXPECT_EQ(shown.text, "0");
  EXPECT_EQ(shown.colour, Color::white());
  EXPECT_EQ(target->HP, 500);
}

// Direct hits and damage over time reach the target by different functions, so the flag is cleared
// again between them and both are shown to set it.
TEST_F(DamageRulesTest, AHitWakesASleepingTarget) {
  target->m_Fighting = false;
  Hit(PlainRow(), 10, {{"Other", 1}});
  EXPECT_TRUE(target->m_Fighting);
  target->m_Fighting = false;
  DamageConfig::DebuffDamage(attacker, *target, 10, "AD");
  EXPECT_TRUE(target->m_Fighting);
}

// A tick applies the target's derates, then the boss-time bonus and the floor of 1, with no
// evasion or parry. Invincibility still wins over the floor and the bonus: at boss time 7 the tick
// shows 0 and costs nothing. The caster is passed as a pointer and may be null, so a tick keeps
// working without one.
TEST_F(DamageRulesTest, DamageOverTimeTakesDerateAndBossTimeButNeverMisses) {
  struct Case {
    const char* name;
    const char* type;
    int64_t baseDamage;
    Fields targetSetup;
    float bossTime;
    bool withCaster;
    const char* shown;
    int64_t lost;
  };
  const Case cases[] = {
      {"chaos tick", "ChaosDamage", 100, [](StatusInfo& t) { t.physicalDamageDerate = 0.5f; }, 0, true, "50", 50},
      {"boss time", "AD", 10, Unchanged, 0.5f, true, "15", 15},
      // trunc(10 x 0.55) = 5, then x 1.5 = 7: one truncation of 8.25 would give 8.
      {"nested truncation", "AD", 10, [](StatusInfo& t) { t.derate = 0.55f; }, 0.5f, true, "7", 7},
      {"at least 1", "AD", 10, [](StatusInfo& t) { t.derate = 0; }, 0, true, "1", 1},
      {"a missing caster", "AD", 10, Unchanged, 0, false, "10", 10},
      {"parry and evasion do not apply", "AD", 10, [](StatusInfo& t) { t.eva = 1; t.parry = 1; }, 0, true, "10", 10},
      {"invincible", "AD", 10, [](StatusInfo& t) { t.resurrection_InvincibleTimer = 1; }, 7, true, "0", 0},
  };
  // With hit 0 against eva 1 the threshold would be -1, which every draw exceeds, so a tick that
  // could be evaded would miss for certain.
  attacker->hit = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setups leave derates or an invincibility timer behind, hence a new target each time.
    target = NewUnit("Target", {2, 0, 3}, "enemy");
    target->HP = 1000;
    c.targetSetup(*target);
    GameManager::config().boss_Time_Demage_Add = c.bossTime;
    DamageConfig::DebuffDamage(c.withCaster ? attacker : nullptr, *target, c.baseDamage, c.type);
    const Shown shown = Numbers().back();
    EXPECT_EQ(shown.text, c.shown);
    EXPECT_EQ(shown.colour, Color::white());
    EXPECT_EQ(target->HP, 1000 - c.lost);
  }
}

// The sign is looked at before the kind: a negative amount is a heal and stays green even when
// marked "cri". "cri" and "criparry" give yellow, "eva" replaces the amount by the evasion text,
// and other kinds are white. The smallest int64_t has a magnitude of 2^63, one more than the type
// can hold, so the sign cannot be removed by negating the value in 64 bits.
TEST_F(DamageRulesTest, DamageNumbersShowTheAmountInTheColourOfItsKind) {
  struct Case {
    int64_t amount;
    const char* type;
    std::string text;
    Color colour;
  };
  const Case cases[] = {
      {25, "", "25", Color::white()},
      {25, "cri", "25", kYellow},
      {25, "criparry", "25", kYellow},
      {25, "parry", "25", Color::white()},
      {25, "anything else", "25", Color::white()},
      {0, "eva", DamageConfig::StaticTexts().evaText, Color::white()},
      {-40, "", "40", kGreen},  // a heal keeps its green and loses its sign
      {-40, "cri", "40", kGreen},
      {std::numeric_limits<int64_t>::min(), "", "9223372036854775808", kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " " + c.type);
    DamageConfig::DamageText(*target, c.amount, c.type);
    const Shown shown = Numbers().back();
    EXPECT_EQ(shown.text, c.text);
    EXPECT_EQ(shown.colour, c.colour);
  }
}

// The left and back draws are shifted to -0.5..0.5 and count against x and z; the up draw is
// halved to 0..0.5. For the target at (2, 0, 3), draws of 0 put the number at (2.5, 0, 3.5) and
// draws of 1 at (1.5, 0.5, 2.5).
TEST_F(DamageRulesTest, ANumberStandsNearTheTargetMovedLeftBackAndUp) {
  struct Case {
    float left, back, up;  // the three draws
    Vector3 offset;
  };
  const Case cases[] = {
      {0, 0, 0, {0.5f, 0, 0.5f}},      // left -0.5 is right, back -0.5 is forward
      {1, 1, 1, {-0.5f, 0.5f, -0.5f}},
      {0.5f, 0.5f, 0.5f, {0, 0.25f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.back) + " " + std::to_string(c.up));
    // A new number draws its direction on each of its two activations before it is placed.
    engine::ScopedRandomScript script({0, 0, c.left, c.back, c.up});
    const size_t before = Numbers().size();
    // Every number here is new: the earlier ones are still on show.
    DamageConfig::DamageText(*target, 5, "");
    ASSERT_EQ(Numbers().size(), before + 1);
    // None left means that exactly these five draws were wanted. The check also guards the count
    // on which the placement values depend.
    EXPECT_EQ(engine::Random::ScriptRemaining(), 0u);
    EXPECT_EQ(Numbers().back().position, target->transform()->position() + c.offset);
  }
}

}  // namespace
}  // namespace game
