// Buff properties on a holder's record: every named property comes back after its removal, the stat
// recomputations and their floors, the values that are set and reset, the one-shot effects, the druid bond,
// the battle-cry cap, the by-name fallback onto the record's fields, and which amounts could not be taken back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_property.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/units/status_info.h"
#include "game/battle/units/status_info_fields.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "support/battle_scene.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;

// Amounts and lengths in the rows are in thousandths: "300" becomes 0.3, so a defence of 40 rises
// to 40 x 1.3 = 52, and "999000" matches the 999 that Buff() passes as a length. Row 29990 is the
// one the hand-driven buffs are built on; 20200 is there so that the frostKizunaID lookup finds a
// row.
constexpr const char* kBuffs = R"({
  "29990": {"attackType": "passive", "length": "999000", "maxLayer": "0", "buffSole": "0", "independent": "0"},
  "20200": {"attackType": "passive", "length": "1000", "maxLayer": "0", "buffSole": "0", "independent": "0"},
  "20115": {"attackType": "buff", "target": "self", "property1": "def_Add", "propertyNum1": "300", "length": "5000",
            "maxLayer": "0", "buffSole": "1", "independent": "0"},
  "20400": {"attackType": "buff", "target": "friend", "range": "5000", "property1": "atk_Add", "propertyNum1": "500",
            "length": "10000", "maxLayer": "0", "buffSole": "0", "independent": "1"},
  "20410": {"attackType": "buff", "target": "friend", "range": "5000", "specialType2": "frostStorm",
            "property1": "atk_Add", "propertyNum1": "500", "length": "10000", "maxLayer": "0", "buffSole": "0",
            "independent": "1"}
})";
// The fireBombID property looks up row 10030 here and keeps a pointer to it on the record.
constexpr const char* kSkills = R"({"10030": {"attackType": "instant", "target": "enemy"}})";

// A buff with nothing of its own: the properties are applied through it by hand.
class BareBuff : public BuffBase {
 public:
  using BuffBase::BuffBase;
};

// What a property may change on the record: every numeric field, the lists, the form and the rows.
struct Snapshot {
  // The keys are views that own no text, so the names behind AllFields() have to outlive each
  // snapshot. Values are widened to double, which lets integer and float fields share one map.
  std::map<std::string_view, double> numbers;
  std::vector<std::vector<int32_t>> idLists;
  std::vector<std::vector<float>> queues;
  std::string form;
  // The two rows are held as pointers and compared by address, so another row with equal cells
  // would count as a change.
  const DictionaryRow* fireBombRow = nullptr;
  const DictionaryRow* frostKizunaRow = nullptr;
};

// The lists and queues are copied, so what a property does to the record afterwards cannot alter a
// snapshot already taken.
Snapshot Take(const StatusInfo& s) {
  Snapshot shot;
  for (const FieldRef& field : AllFields()) shot.numbers[field.name] = ReadField(s, field);
  shot.idLists = {s.petSkillList, s.cannibalList, s.activeSkillBuffList, s.normalAttackBuffList, s.petMaxNumList};
  shot.queues = {s.traceBattlecry_Damage, s.areaBattlecry_Damage, s.areaBattlecry_Area};
  shot.form = s.modelName_Form;
  shot.fireBombRow = s.fireBombID_currentSkillsList;
  shot.frostKizunaRow = s.frostKizunaID_currentSkillsList;
  return shot;
}

// The tolerance is relative for large values and absolute for small ones: a field at 1000 may
// differ by 0.01, one at 0.5 by 0.00001. It absorbs the float rounding of adding an amount and
// taking it away again. Lists, queues, form and rows have to match exactly, order included.
void ExpectSame(const Snapshot& before, const Snapshot& after) {
  for (const auto& [name, value] : before.numbers)
    EXPECT_NEAR(after.numbers.at(name), value, 1e-5 * std::max(1.0, std::abs(value))) << "field " << name;
  EXPECT_EQ(after.idLists, before.idLists);
  EXPECT_EQ(after.queues, before.queues);
  EXPECT_EQ(after.form, before.form);
  EXPECT_EQ(after.fireBombRow, before.fireBombRow);
  EXPECT_EQ(after.frostKizunaRow, before.frostKizunaRow);
}

// The result of FindField is dereferenced unchecked, so the name has to be a field of the record.
// Property names can differ from field names: "PhysicalDamage_Add" is the property,
// "physicalDamage_Add" the field.
double Number(const StatusInfo& s, std::string_view name) { return ReadField(s, *FindField(name)); }

class BuffPropertiesTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The reset comes before the two tables are set, so that a test starts from these fixtures and
    // not from what an earlier test left in the shared config.
    GameManager::ResetForTests();
    GameManager& config = GameManager::config();
    config.buffsList = MyReadCSV::LoadDictionaryFromText(kBuffs, "BuffConfig fixture");
    config.skillsList = MyReadCSV::LoadDictionaryFromText(kSkills, "SkillsConfig fixture");
    testing::MakeBattleScene();
    holder = MakeUnit("Holder");
  }
  void TearDown() override {
    testing::ClearBattleLists();
    GameManager::ResetForTests();
    SceneTest::TearDown();
  }

  // A unit with round numbers: attack 100, defence 40, health and shield maxima 1000 (full health, no shield),
  // speeds 1, 1 and 2 (attack, skill, move), evasion 0.5, golem factors 0.25.
  static StatusInfo* MakeUnit(const std::string& name) {
    GameObject* obj = GameObject::Create(name);
    obj->set_tag("friend");
    auto* s = obj->AddComponent<StatusInfo>();
    s->buff = obj->AddComponent<BuffConfig>();
    s->atk_Base = s->atk = 100;
    s->def_Base = s->def = 40;
    s->HP = s->maxHP = s->maxHP_Base = s->maxHP_Base_ChangeSize = 1000;
    s->maxES = s->maxES_Base = 1000;
    s->ES = 0;
    s->size = s->size_Base = 1;
    s->atkSpeed_Base = s->atkSpeed = 1;
    s->skillSpeed_Base = s->skillSpeed = 1;
    s->moveSpeed_Base = s->moveSpeed = 2;
    // Evasion is combined as a chance, not summed: adding 0.2 to 0.5 gives 1 - (1 - 0.5) x (1 -
    // 0.2) = 0.6, where a plain sum would give 0.7. Starting from 0 the two rules could not be
    // told apart.
    s->eva = 0.5f;
    s->m_golem_Property_Add = 0.25f;
    s->m_golem_Buff_Add = 0.25f;
    return s;
  }

  // A unit that casts: its buff skill, then its attack control (which finds the buff skill when it wakes).
  static StatusInfo* MakeCaster(const std::string& name) {
    StatusInfo* s = MakeUnit(name);
    s->gameObject()->AddComponent<BuffSkill>();
    s->attack = s->gameObject()->AddComponent<AttackControl>();
    return s;
  }

  // A buff on the holder given by `caster` (the holder itself by default).
  BareBuff Buff(StatusInfo* caster = nullptr) {
    // The row is a pointer into the config's table, so that table has to stay in place while the
    // buff is in use. The caster matters for the properties that read its record, such as its
    // healing bonus or its warrior bond.
    const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().buffsList, 29990);
    return BareBuff(*holder->buff.get(), *(caster ? caster : holder)->gameObject(), 29990, row, 999);
  }

  StatusInfo* holder = nullptr;
};

TEST_F(BuffPropertiesTest, EveryNamedPropertyComesBackAfterItsRemoval) {
  struct Case {
    std::string_view name;
    float amount;
    std::vector<std::pair<std::string_view, double>> afterAdd;  // fields and their values while applied
    std::string_view form = {};                                 // the form model while applied
  };
  // Stats follow base x (1 + sum of additions) x factors, so 0.5 on attack 100 gives 150 and a
  // factor of 2 gives 200. Amounts with a fraction show that whole-number fields truncate towards
  // zero: 1.9 becomes 1, 2.7 becomes 2 and -2.5 becomes -2. golem_Property is scaled by the
  // record's golem factor first, 2 x 0.25 = 0.5. warriorKizuna_Mul leaves the shield maximum at
  // 1000 because its caster, here the holder, lacks the shield bond.
  const Case cases[] = {
      {"damage_Add", 0.5f, {{"damage", 1.5}}},
      {"loneWolf_Damage", 0.5f, {{"damage_Add", 0.5}, {"damage", 1.5}}},
      {"damage_Mul", 2, {{"damage", 2}}},
      {"derate_Add", 0.5f, {{"derate", 1.5}}},
      {"curseDamage", 0.5f, {{"derate_Add", 0.5}, {"derate", 1.5}}},
      {"derate_Mul", 2, {{"derate", 2}}},
      {"bulletDamage_Add", 0.5f, {{"bulletDamage", 1.5}}},
      {"bulletDamage_Mul", 2, {{"bulletDamage", 2}}},
      {"ballisticDamage_Add", 0.5f, {{"ballisticDamage", 1.5}}},
      {"ballisticDamage_Mul", 2, {{"ballisticDamage", 2}}},
      {"skillDamage_Add", 0.5f, {{"skillDamage", 1.5}}},
      {"skillDamage_Mul", 2, {{"skillDamage", 2}}},
      {"triggerDamage_Add", 0.5f, {{"triggerDamage", 1.5}}},
      {"triggerDamage_Mul", 2, {{"triggerDamage", 2}}},
      {"passiveDamage_Add", 0.5f, {{"passiveDamage", 1.5}}},
      {"passiveDamage_Mul", 2, {{"passiveDamage", 2}}},
      {"normalAttackDamage_Add", 0.5f, {{"normalAttackDamage", 1.5}}},
      {"normalAttackDamage_Mul", 2, {{"normalAttackDamage", 2}}},
      {"areaDamage_Add", 0.5f, {{"areaDamage", 1.5}}},
      {"areaDamage_Mul", 2, {{"areaDamage", 2}}},
      {"PhysicalDamage_Add", 0.5f, {{"physicalDamage_Add", 0.5}, {"physicalDamage", 1.5}}},
      {"PhysicalDamage_Mul", 2, {{"physicalDamage_Mul", 2}, {"physicalDamage", 2}}},
      {"SpellDamage_Add", 0.5f, {{"spellDamage", 1.5}}},
      {"SpellDamage_Mul", 2, {{"spellDamage", 2}}},
      {"FireDamage_Add", 0.5f, {{"fireDamage", 1.5}}},
      {"FireDamage_Mul", 2, {{"fireDamage", 2}}},
      {"FrostDamage_Add", 0.5f, {{"frostDamage", 1.5}}},
      {"FrostDamage_Mul", 2, {{"frostDamage", 2}}},
      {"LightningDamage_Add", 0.5f, {{"lightningDamage", 1.5}}},
      {"LightningDamage_Mul", 2, {{"lightningDamage", 2}}},
      {"ChaosDamage_Add", 0.5f, {{"chaosDamage", 1.5}}},
      {"ChaosDamage_Mul", 2, {{"chaosDamage", 2}}},
      {"PhysicalDamageDerate_Add", 0.5f, {{"physicalDamageDerate", 1.5}}},
      {"PhysicalDamageDerate_Mul", 2, {{"physicalDamageDerate", 2}}},
      {"SpellDamageDerate_Add", 0.5f, {{"spellDamageDerate", 1.5}}},
      {"SpellDamageDerate_Mul", 2, {{"spellDamageDerate", 2}}},
      {"frostDamageDerate_Add", 0.5f, {{"frostDamageDerate", 1.5}}},
      {"frostDamageDerate_Mul", 2, {{"frostDamageDerate", 2}}},
      {"healAdd_Add", 0.5f, {{"healAdd", 1.5}}},
      {"healAdd_Mul", 2, {{"healAdd", 2}}},
      {"atk_Add", 0.5f, {{"atk", 150}}},
      {"atk_Mul", 2, {{"atk", 200}}},
      {"golem_Property", 2, {{"atk_Add", 0.5}, {"atk", 150}}},
      {"def_Add", 0.5f, {{"def", 60}}},
      {"def_Mul", 2, {{"def", 80}}},
      {"atkSpeed_Add", 0.5f, {{"atkSpeed", 1.5}}},
      {"skillSpeed_Add", 0.5f, {{"skillSpeed", 1.5}}},
      {"speedAll_Mul", 2, {{"atkSpeed", 2}, {"skillSpeed", 2}, {"moveSpeed", 4}}},
      {"hpToShield", 0.5f, {{"hpToShield", 0.5}}},
      {"bulletSpeed_Mul", 2, {{"bulletSpeed_Mul", 2}}},
      {"offsetAngle_Mul", 2, {{"offsetAngle_Mul", 2}}},
      {"pet_atk_Mul", 2, {{"pet_atk_Mul", 2}}},
      {"pet_MaxHP_Mul", 2, {{"pet_MaxHP_Mul", 2}}},
      {"pet_area_derate_Mul", 2, {{"pet_area_derate_Mul", 2}}},
      {"fissionDamage_Mul", 2, {{"fissionDamage_Mul", 2}}},
      {"duration_Mul", 2, {{"duration_Mul", 2}}},
      {"buffLayer", 2, {{"buffLayer", 2}}},
      {"maxHP_Mul", 2, {{"maxHP", 2000}, {"HP", 2000}}},
      {"maxES_Mul", 2, {{"maxES", 2000}}},
      {"warriorKizuna_Mul", 2, {{"maxHP", 2000}, {"maxES", 1000}}},
      {"petNum_Mul", 2, {{"petMaxNum_Mul", 2}}},
      {"area_Mul", 2, {{"area_Mul", 2}}},
      {"area_Add", 0.5f, {{"area_Add", 0.5}}},
      {"maxHP_Add", 0.5f, {{"maxHP", 1500}}},
      {"cycleCasting_DamageMul", 0.5f, {{"cycleCasting_DamageMul", 1.5}}},
      {"normalAttackDamage_Curse_Add", 0.5f, {{"normalAttackDamage_Curse_Add", 0.5}}},
      {"golem_Buff", 2, {{"m_golem_Buff", 1.5}}},
      {"warriorKizuna_ES", 1.9f, {{"warriorKizuna_ES", 1}}},
      {"size_ES", 1.9f, {{"size_ES", 1}}},
      {"eva", 0.2f, {{"eva", 0.6}}},
      {"parry", 0.2f, {{"parry", 0.2}}},
      {"explode_NoDestroy", 0.2f, {{"explode_NoDestroy", 0.2}}},
      {"bearForm_Add", 0.5f, {{"atk", 150}, {"maxHP", 1500}, {"silence", 1}}, "Models/Bear"},
      {"werewolfForm", 20300, {{"silence", 1}}, "Models/Monster/Werewolf_Grey"},
      {"demonCome_maxHP_Add", 0.5f, {{"maxHP", 1500}}, "Models/DemonCome"},
      {"simultaneousCasting", 2.7f, {{"simultaneousCasting", 2}}, "Models/DragonForm"},
      {"cycleCasting", 2.7f, {{"cycleCasting", 2}}, "Models/Player/TreeMan"},
      {"ES_Derate", 0.8f, {{"ES_Derate", 0.8}}},
      {"timeShield", 3, {{"timeShield", 3}}},
      {"replace_Attack_ID", 10010.5f, {{"replace_Attack_ID", 10010}}},
      {"golem_Property_ID", 10020, {{"golem_Property_ID", 10020}}},
      {"fireBombID", 10030, {{"fireBombID", 10030}}},
      {"frostKizunaID", 20200, {{"frostKizunaID", 20200}}},
      {"petSkill", 10040, {}},
      {"cannibal", 10050, {}},
      {"activeSkillBuffList", 20060, {}},
      {"druidKizuna", 1, {{"druidKizuna", 1}}},
      // Fields reached by their exact names.
      {"cri", 0.25f, {{"cri", 0.25}}},
      {"hit", -0.5f, {{"hit", -0.5}}},
      {"goldMax", 2.5f, {{"goldMax", 2}}},
      {"refreshOwnCard", 3.5f, {{"refreshOwnCard", 5}}},
      {"frostBuffLayer", -2.5f, {{"frostBuffLayer", -2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    BareBuff buff = Buff();
    // The cases share one holder, so the snapshot is taken anew for each one, after the buff is
    // made. A difference found below therefore belongs to this case's add and remove and not to an
    // earlier case.
    const Snapshot before = Take(*holder);
    buff.PropertyAdd(c.name, c.amount);
    for (const auto& [field, value] : c.afterAdd) EXPECT_NEAR(Number(*holder, field), value, 1e-4) << field;
    if (!c.form.empty()) {
      EXPECT_EQ(holder->modelName_Form, c.form);
    }
    // The removal gets the same amount as the add, since it works the change back from that
    // amount: a sum is subtracted, a factor divided out.
    buff.PropertyRemove(c.name, c.amount);
    ExpectSame(before, Take(*holder));
  }
}

TEST_F(BuffPropertiesTest, ListsAndRowsFollowTheirProperties) {
  BareBuff buff = Buff();
  buff.PropertyAdd("petSkill", 10040);
  buff.PropertyAdd("petSkill", 10041);
  // Ids travel as floats and are cut to whole numbers, so 20300.9 lists 20300. A float holds whole
  // numbers exactly up to 16777216, well above the ids used here.
  buff.PropertyAdd("werewolfForm", 20300.9f);
  buff.PropertyAdd("fireBombID", 10030);
  buff.PropertyAdd("frostKizunaID", 20200);
  const GameManager& config = GameManager::config();
  EXPECT_EQ(holder->petSkillList, (std::vector<int32_t>{10040, 10041}));
  EXPECT_EQ(holder->normalAttackBuffList, (std::vector<int32_t>{20300}));
  EXPECT_EQ(holder->fireBombID_currentSkillsList, MyReadCSV::FindInDictionary(config.skillsList, 10030));
  EXPECT_EQ(holder->frostKizunaID_currentSkillsList, MyReadCSV::FindInDictionary(config.buffsList, 20200));
  // If the lookup failed on both sides, the comparison above would hold between two null pointers;
  // this makes sure that a row was really found.
  ASSERT_NE(holder->frostKizunaID_currentSkillsList, nullptr);

  // Removing an id that is not listed leaves the list alone; a listed one goes once.
  buff.PropertyRemove("petSkill", 10099);
  buff.PropertyRemove("petSkill", 10040);
  EXPECT_EQ(holder->petSkillList, (std::vector<int32_t>{10041}));
}

TEST_F(BuffPropertiesTest, DamageMultiplierScalesTheWholeFamily) {
  // The sum and the value derived from it are set together, because applying a property recomputes
  // the value from its parts: (1 + 0.5) x 1.2 = 1.8, and 1.5 again once the factor is gone.
  holder->damage_Add = 0.5f;
  holder->damage = 1.5f;
  BareBuff buff = Buff();
  buff.PropertyAdd("damage_Mul", 1.2f);
  EXPECT_NEAR(holder->damage, 1.8f, 1e-6);
  buff.PropertyRemove("damage_Mul", 1.2f);
  EXPECT_NEAR(holder->damage, 1.5f, 1e-6);
}

// With -5 the raw results are 100 x (1 - 5) = -400 and 40 x (1 - 5) = -160, and only the attack is
// held at 0. The floor applies to the derived value while the sum keeps the full -5. Storing a
// clipped sum instead would make the removal overshoot 100.
TEST_F(BuffPropertiesTest, AttackStopsAtZeroWhileDefenceGoesNegative) {
  BareBuff buff = Buff();
  buff.PropertyAdd("atk_Add", -5);
  buff.PropertyAdd("def_Add", -5);
  EXPECT_EQ(holder->atk, 0);
  EXPECT_EQ(holder->def, -160);
  buff.PropertyRemove("atk_Add", -5);
  buff.PropertyRemove("def_Add", -5);
  EXPECT_EQ(holder->atk, 100);
  EXPECT_EQ(holder->def, 40);
}

// The raw attack speed would be 1 x (1 - 0.9) = 0.1 and the raw move speed 2 x 0.1 = 0.2; both are
// lifted to half their base, 0.5 and 1. As with the attack floor, the sums and factors stay
// unclipped, so the removals lead back to the base speeds.
TEST_F(BuffPropertiesTest, SpeedsNeverDropBelowHalfTheirBase) {
  BareBuff buff = Buff();
  buff.PropertyAdd("atkSpeed_Add", -0.9f);
  EXPECT_FLOAT_EQ(holder->atkSpeed, 0.5f);
  buff.PropertyAdd("speedAll_Mul", 0.1f);
  EXPECT_FLOAT_EQ(holder->moveSpeed, 1);
  EXPECT_FLOAT_EQ(holder->skillSpeed, 0.5f);
  buff.PropertyRemove("speedAll_Mul", 0.1f);
  buff.PropertyRemove("atkSpeed_Add", -0.9f);
  EXPECT_FLOAT_EQ(holder->atkSpeed, 1);
  EXPECT_FLOAT_EQ(holder->moveSpeed, 2);
}

TEST_F(BuffPropertiesTest, AreaEffectsTakeTheNewAreaScale) {
  GameObject* effect = GameObject::Create("Area effect");
  // Effects already in this list are rescaled whenever the area changes: (1 + 0.5) x 2 = 3, then
  // 1.5 after the factor is removed.
  holder->skillVFXList_Area.push_back(effect);
  BareBuff buff = Buff();
  buff.PropertyAdd("area_Add", 0.5f);
  buff.PropertyAdd("area_Mul", 2);
  EXPECT_FLOAT_EQ(effect->transform()->localScale().x, 3);
  buff.PropertyRemove("area_Mul", 2);
  EXPECT_FLOAT_EQ(effect->transform()->localScale().x, 1.5f);
}

// These properties overwrite a single field and keep no record of who set it. A removal therefore
// writes the field's default back, whatever other buffs still claim, and does not restore the
// amount of a buff that is still running.
TEST_F(BuffPropertiesTest, EndOfAnySetValueBuffResetsTheField) {
  BareBuff first = Buff();
  BareBuff second = Buff();
  first.PropertyAdd("ES_Derate", 0.6f);
  second.PropertyAdd("ES_Derate", 0.8f);
  EXPECT_FLOAT_EQ(holder->ES_Derate, 0.8f);
  first.PropertyRemove("ES_Derate", 0.6f);
  EXPECT_FLOAT_EQ(holder->ES_Derate, 0.5f);  // while the second still runs

  // A timeShield of 0 means that none is set, so the first 3 is taken as it is; after that the
  // smaller amount wins, and 5 does not replace 3.
  first.PropertyAdd("timeShield", 3);
  second.PropertyAdd("timeShield", 5);
  EXPECT_FLOAT_EQ(holder->timeShield, 3);  // the smaller one
  second.PropertyRemove("timeShield", 5);
  EXPECT_FLOAT_EQ(holder->timeShield, 0);

  first.PropertyAdd("replace_Attack_ID", 10020);
  second.PropertyAdd("replace_Attack_ID", 10010);
  EXPECT_EQ(holder->replace_Attack_ID, 10020);  // the larger one
}

// druidKizuna counts the running bond buffs. The pet bonuses are put on the record when the count
// leaves 0 and taken off when it returns to 0. Applied once per buff, attack would reach 100 x 2 x
// 2 = 400 instead of 200.
TEST_F(BuffPropertiesTest, DruidBondGivesThePetBonusesOnce) {
  holder->pet_atk_Mul = 2;
  holder->pet_MaxHP_Mul = 1.5f;
  holder->pet_damage_Add = 0.5f;
  holder->pet_derate_Add = -0.25f;
  holder->pet_skillDamage_Add = 0.5f;
  holder->pet_detonateDamage = 3;
  BareBuff first = Buff();
  BareBuff second = Buff();
  first.PropertyAdd("druidKizuna", 1);
  second.PropertyAdd("druidKizuna", 7);  // the amount is not used
  EXPECT_EQ(holder->druidKizuna, 2);
  EXPECT_EQ(holder->atk, 200);
  EXPECT_EQ(holder->maxHP, 1500);
  EXPECT_FLOAT_EQ(holder->damage, 1.5f);
  EXPECT_FLOAT_EQ(holder->derate, 0.75f);
  EXPECT_FLOAT_EQ(holder->skillDamage, 1.5f);
  EXPECT_FLOAT_EQ(holder->detonateDamage, 3);

  first.PropertyRemove("druidKizuna", 1);
  EXPECT_EQ(holder->atk, 200);  // the second bond buff still runs
  second.PropertyRemove("druidKizuna", 7);
  EXPECT_EQ(holder->druidKizuna, 0);
  EXPECT_EQ(holder->atk, 100);
  EXPECT_EQ(holder->maxHP, 1000);
  EXPECT_FLOAT_EQ(holder->damage, 1);
  EXPECT_FLOAT_EQ(holder->derate, 1);
  EXPECT_FLOAT_EQ(holder->detonateDamage, 0);
}

TEST_F(BuffPropertiesTest, BattleCryQueuesHoldAtMostTen) {
  // The pointers lead to the holder's own vectors, so each size read below is the live one after
  // the adds.
  const std::pair<std::string_view, const std::vector<float>*> queues[] = {
      {"traceBattlecry_Damage", &holder->traceBattlecry_Damage},
      {"areaBattlecry_Damage", &holder->areaBattlecry_Damage},
      {"areaBattlecry_Area", &holder->areaBattlecry_Area},
  };
  BareBuff buff = Buff();
  for (const auto& [name, queue] : queues) {
    SCOPED_TRACE(std::string(name));
    // Eleven amounts are offered and the eleventh is dropped. Had the oldest been pushed out
    // instead, index 3 would hold 5 and the back 11.
    for (int i = 1; i <= 11; ++i) buff.PropertyAdd(name, static_cast<float>(i));
    ASSERT_EQ(queue->size(), 10u);
    EXPECT_FLOAT_EQ((*queue)[3], 4);
    EXPECT_FLOAT_EQ(queue->back(), 10);
    buff.PropertyRemove(name, 1);  // the attack control takes them off, not the removal
    EXPECT_EQ(queue->size(), 10u);
  }
}

TEST_F(BuffPropertiesTest, OneShotEffectsActOnAddOnly) {
  StatusInfo* healer = MakeUnit("Healer");
  healer->healAdd = 2;
  BareBuff buff = Buff(healer);
  holder->HP = 500;
  // The healer's bonus is multiplied in before the cut: 100.7 x 2 = 201.4 heals 201. Cutting first
  // would heal 200 and leave the holder at 700.
  buff.PropertyAdd("HP", 100.7f);  // trunc(100.7 x 2)
  EXPECT_EQ(holder->HP, 701);
  buff.PropertyRemove("HP", 100.7f);
  EXPECT_EQ(holder->HP, 701);
  buff.PropertyAdd("HP", 1000);  // never beyond the maximum
  EXPECT_EQ(holder->HP, 1000);

  holder->HP = 500;
  buff.PropertyAdd("HP_percent", 0.1f);  // 2 x 0.1 x maxHP
  EXPECT_EQ(holder->HP, 700);
  // The cost is a share of the maximum, 0.25 x 1000 = 250, not of the current 700, and the
  // caster's healing bonus does not enter into it. The shield gain below ignores that bonus too:
  // 0.3 x 1000 = 300.
  buff.PropertyAdd("autotomy", 0.25f);
  EXPECT_EQ(holder->HP, 450);
  buff.PropertyAdd("ES_Percent", 0.3f);
  EXPECT_EQ(holder->ES, 300);
  buff.PropertyRemove("ES_Percent", 0.3f);
  EXPECT_EQ(holder->ES, 300);
}

TEST_F(BuffPropertiesTest, UnknownNamesAndUnreachableFieldsChangeNothing) {
  BareBuff buff = Buff();
  const Snapshot before = Take(*holder);
  // Case counts; 64-bit fields, the bar size and texts are not reachable by name; the damage-over-time names
  // only drive ticks.
  for (std::string_view name : {"Atk_Add", "maxHP", "ES", "sliderSize", "evaText", "shadow_DOT", "nonsense"}) {
    buff.PropertyAdd(name, 5);
    // The removal uses a different amount on purpose: a name that did reach a summed field would
    // leave a remainder of 5 - 3 = 2 for the comparison to catch.
    buff.PropertyRemove(name, 3);
  }
  ExpectSame(before, Take(*holder));
}

TEST_F(BuffPropertiesTest, AmountsThatCouldNotBeTakenBackAreTold) {
  // A factor of 0 cannot be divided out again, and a chance of 1 swallows the one it joins: 1 - (1
  // - p) x 0 is 1 for every p. Sums can be undone at any amount, set values are simply reset, and
  // an unknown name changes nothing, so those count as reversible even at 0.
  const struct {
    std::string_view name;
    float amount;
    bool reversible;
  } cases[] = {
      {"damage_Mul", 0, false},  {"PhysicalDamage_Mul", 0, false}, {"atk_Mul", 0, false},
      {"speedAll_Mul", 0, false}, {"petNum_Mul", 0, false},        {"buffLayer", 0, false},
      {"eva", 1, false},          {"parry", 1, false},             {"explode_NoDestroy", 1, false},
      {"damage_Mul", 0.5f, true}, {"eva", 0.5f, true},             {"eva", 0, true},
      {"damage_Add", 0, true},    {"atk_Add", -1, true},           {"cri", 1, true},
      {"goldMax", 0, true},       {"nonsense", 0, true},           {"ES_Derate", 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsReversibleAmount(c.name, c.amount), c.reversible) << c.name << " " << c.amount;
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(BuffPropertiesTest, WarriorBondOnTheShieldAddsTheResolveThatOutlastsTheProperty) {
  StatusInfo* warrior = MakeCaster("Warrior");
  BareBuff plain = Buff(warrior);
  plain.PropertyAdd("warriorKizuna_Mul", 1.5f);  // the caster's bond is not on the shield
  EXPECT_EQ(holder->buff->FindBuff(20115), nullptr);

  // The bond flag is read from the caster's record, not the holder's. With it set, the same
  // property also puts buff 20115 on the holder, raising defence to 40 x 1.3 = 52.
  warrior->warriorKizuna_ES = 1;
  BareBuff onShield = Buff(warrior);
  onShield.PropertyAdd("warriorKizuna_Mul", 1.5f);
  ASSERT_NE(holder->buff->FindBuff(20115), nullptr);
  EXPECT_EQ(holder->def, 52);
  // The removal takes back the multiplier alone. Buff 20115 is a listed buff with its own length,
  // and as no frame runs in this test it is still there.
  onShield.PropertyRemove("warriorKizuna_Mul", 1.5f);
  EXPECT_NE(holder->buff->FindBuff(20115), nullptr);
  EXPECT_EQ(holder->def, 52);
}

TEST_F(BuffPropertiesTest, UseSkillMakesTheCasterCastAtATargetInReach) {
  StatusInfo* caster = MakeCaster("Caster");
  caster->range = 1;
  BareBuff buff = Buff(caster);
  buff.PropertyAdd("useSkill", 20400);  // nobody in reach: nothing happens
  EXPECT_EQ(holder->atk, 100);

  StatusInfo* ally = MakeUnit("Ally");
  ally->transform()->set_position({1, 0, 0});
  // MakeUnit sets the tag but lists nobody, so a unit can be found as a friend only after this
  // line. That is why the first cast above had no target.
  GameManager::config().friendList.push_back(ally->gameObject());
  buff.PropertyAdd("useSkill", 20400);
  EXPECT_EQ(ally->atk, 150);
  buff.PropertyRemove("useSkill", 20400);  // a cast is not taken back
  EXPECT_EQ(ally->atk, 150);

  // One bullet plus two extra makes three casts. The row is independent, so each cast adds its own
  // 0.5 to the 0.5 already there: 100 x (1 + 4 x 0.5) = 300.
  caster->bulletNum_Add = 2;  // a frost storm is cast once per bullet
  buff.PropertyAdd("useSkill", 20410);
  EXPECT_EQ(ally->atk, 300);
  buff.PropertyAdd("useSkill", 20400.5f);  // an amount that names no row casts nothing
  EXPECT_EQ(ally->atk, 300);
}

}  // namespace
}  // namespace game
