/*
 * Turns a property name and an amount into changes of the holder's record. PropertyAdd and
 * PropertyRemove both go through Apply, which finds the name's rule in a table built on first use
 * and runs its steps in order, with a flag telling each step whether to apply or take back. Steps
 * that change input fields stand before the steps that recompute values from them. Nothing
 * remembers what was applied, so a removal needs the same name and amount as its addition.
 * IsReversibleAmount reads the same table without changing a record.
 */
#include "game/battle/buffs/buff_property.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/numbers.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_rows.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/units/status_info.h"
#include "game/battle/units/status_info_fields.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"

namespace game {
namespace {

using FloatField = float StatusInfo::*;
using IntField = int32_t StatusInfo::*;
using IdListField = std::vector<int32_t> StatusInfo::*;
using QueueField = std::vector<float> StatusInfo::*;
using RecordStep = void (StatusInfo::*)();

// Amounts come as floats, and a plain cast of one outside the integer range is undefined in C++,
// so the conversions here go through the saturating helpers.
int32_t Trunc(float value) { return engine::numbers::SaturatingToInt32(value); }
int64_t Trunc64(float value) { return engine::numbers::SaturatingToInt64(value); }

// One application of a property: its amount, on the holder, for the buff; `undo` for the removal.
struct Change {
  // Steps need the buff as well as the holder: it leads to the caster's record and holds the slot
  // index for casts.
  BuffBase& buff;
  StatusInfo& holder;
  float n;
  bool undo;
};

// One part of a property's rule. A step that divides on removal names the amount it cannot take back.
struct Step {
  std::function<void(const Change&)> run;
  // Empty when every amount can be taken back; an empty optional compares unequal to any number.
  std::optional<float> noInverseAt;
};

using Rule = std::vector<Step>;

// ----------------------------------------------------------------------------------------- reversible steps

// field + n (or + n x another field); removal - the same.
Step Add(FloatField field, FloatField times = nullptr) {
  // With `times`, the scaling field is read afresh on each run: n = 2 and a field of 0.25 add 0.5,
  // and the removal subtracts 0.5 as long as that field still holds 0.25.
  return {[field, times](const Change& c) {
            const float amount = times ? c.holder.*times * c.n : c.n;
            if (c.undo)
              c.holder.*field -= amount;
            else
              c.holder.*field += amount;
          },
          std::nullopt};
}

// field x n; removal / n.
Step Mul(FloatField field) {
  // Multipliers from several buffs combine in any order: 1 x 1.5 x 2 is 3, and dividing by 1.5
  // first leaves 2. The exception is 0, which wipes out the earlier value, hence the 0 named
  // below.
  return {[field](const Change& c) {
            if (c.undo)
              c.holder.*field /= c.n;
            else
              c.holder.*field *= c.n;
          },
          0.0f};
}

// int field + trunc(n); removal - trunc(n).
Step Count(IntField field) {
  return {[field](const Change& c) {
            // Both the field and the amount fit a double exactly, so the sum cannot overflow
            // before it is brought back to int range. An amount of 2.9 counts as 2 in both
            // directions.
            const double amount = static_cast<double>(Trunc(c.n));
            c.holder.*field = engine::numbers::SaturatingToInt32(c.holder.*field + (c.undo ? -amount : amount));
          },
          std::nullopt};
}

// int field + 1 whatever the amount; removal - 1.
Step Tick(IntField field) {
  // A counter rather than a flag, so when two buffs overlap, the end of one leaves the field at 1
  // instead of clearing it.
  return {[field](const Change& c) { c.holder.*field += c.undo ? -1 : 1; }, std::nullopt};
}

// The field and n are independent chances: 1 - (1 - x)(1 - n); removal 1 - (1 - x) / (1 - n).
Step Chance(FloatField field) {
  // A chance of 0.2 joined by n = 0.5 becomes 1 - 0.8 x 0.5 = 0.6; the removal gives 1 - 0.4 / 0.5
  // = 0.2 again. At n = 1 the removal would divide by zero, so 1 is the amount named below.
  return {[field](const Change& c) {
            float& x = c.holder.*field;
            x = c.undo ? 1 - (1 - x) / (1 - c.n) : 1 - (1 - x) * (1 - c.n);
          },
          1.0f};
}

// trunc(n) appended; removal takes out the first entry equal to it, if any.
Step IdList(IdListField list) {
  return {[list](const Change& c) {
            std::vector<int32_t>& ids = c.holder.*list;
            const int32_t id = Trunc(c.n);
            if (!c.undo) {
              ids.push_back(id);
            } else if (auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) {
              // Just one entry goes, so an id that two buffs appended stays in the list until both
              // are taken back.
              ids.erase(it);
            }
          },
          std::nullopt};
}

// The form model shown while the buff runs; removal clears it, whichever form was shown.
Step Form(std::string_view modelPath) {
  // The step keeps only a view of the path, so the text must outlive the rule table; the callers
  // pass string literals, which do.
  return {[modelPath](const Change& c) {
            if (c.undo)
              c.holder.modelName_Form.clear();
            else
              c.holder.modelName_Form = modelPath;
          },
          std::nullopt};
}

// A recomputation of the record, on add and on removal alike.
Step Then(RecordStep step) {
  // Belongs after the steps that change its inputs. A removal runs the steps in the same order, so
  // the recomputation then sees the fields already taken back.
  return {[step](const Change& c) { (c.holder.*step)(); }, std::nullopt};
}

// ----------------------------------------------------------------------------------------- stat families

// value = (1 + add) x mul.
struct Family {
  // The two names are the property names buffs use; the three pointers are the record's fields. A
  // neutral family has add 0 and mul 1, which gives a value of 1.
  std::string_view addName;
  std::string_view mulName;
  FloatField add;
  FloatField mul;
  FloatField value;
};

// Built from the two parts each time, never adjusted in place: add 0.5 and mul 2 give (1 + 0.5) x
// 2 = 3. Anything written straight into the value field is lost at the next recomputation.
void Recompute(StatusInfo& s, const Family& family) { s.*family.value = (1 + s.*family.add) * s.*family.mul; }

// The step keeps a reference to the family, so it must be an entry of the static table below, not
// a temporary.
Step Then(const Family& family) {
  return {[&family](const Change& c) { Recompute(c.holder, family); }, std::nullopt};
}

// Property names with an upper-case first letter change the fields that begin in lower case.
constexpr Family kFamilies[] = {
    {"damage_Add", "damage_Mul", &StatusInfo::damage_Add, &StatusInfo::damage_Mul, &StatusInfo::damage},
    {"derate_Add", "derate_Mul", &StatusInfo::derate_Add, &StatusInfo::derate_Mul, &StatusInfo::derate},
    {"bulletDamage_Add", "bulletDamage_Mul", &StatusInfo::bulletDamage_Add, &StatusInfo::bulletDamage_Mul,
     &StatusInfo::bulletDamage},
    {"ballisticDamage_Add", "ballisticDamage_Mul", &StatusInfo::ballisticDamage_Add,
     &StatusInfo::ballisticDamage_Mul, &StatusInfo::ballisticDamage},
    {"skillDamage_Add", "skillDamage_Mul", &StatusInfo::skillDamage_Add, &StatusInfo::skillDamage_Mul,
     &StatusInfo::skillDamage},
    {"triggerDamage_Add", "triggerDamage_Mul", &StatusInfo::triggerDamage_Add, &StatusInfo::triggerDamage_Mul,
     &StatusInfo::triggerDamage},
    {"passiveDamage_Add", "passiveDamage_Mul", &StatusInfo::passiveDamage_Add, &StatusInfo::passiveDamage_Mul,
     &StatusInfo::passiveDamage},
    {"normalAttackDamage_Add", "normalAttackDamage_Mul", &StatusInfo::normalAttackDamage_Add,
     &StatusInfo::normalAttackDamage_Mul, &StatusInfo::normalAttackDamage},
    {"areaDamage_Add", "areaDamage_Mul", &StatusInfo::areaDamage_Add, &StatusInfo::areaDamage_Mul,
     &StatusInfo::areaDamage},
    {"PhysicalDamage_Add", "PhysicalDamage_Mul", &StatusInfo::physicalDamage_Add, &StatusInfo::physicalDamage_Mul,
     &StatusInfo::physicalDamage},
    {"SpellDamage_Add", "SpellDamage_Mul", &StatusInfo::spellDamage_Add, &StatusInfo::spellDamage_Mul,
     &StatusInfo::spellDamage},
    {"FireDamage_Add", "FireDamage_Mul", &StatusInfo::fireDamage_Add, &StatusInfo::fireDamage_Mul,
     &StatusInfo::fireDamage},
    {"FrostDamage_Add", "FrostDamage_Mul", &StatusInfo::frostDamage_Add, &StatusInfo::frostDamage_Mul,
     &StatusInfo::frostDamage},
    {"LightningDamage_Add", "LightningDamage_Mul", &StatusInfo::lightningDamage_Add,
     &StatusInfo::lightningDamage_Mul, &StatusInfo::lightningDamage},
    {"ChaosDamage_Add", "ChaosDamage_Mul", &StatusInfo::chaosDamage_Add, &StatusInfo::chaosDamage_Mul,
     &StatusInfo::chaosDamage},
    {"PhysicalDamageDerate_Add", "PhysicalDamageDerate_Mul", &StatusInfo::physicalDamageDerate_Add,
     &StatusInfo::physicalDamageDerate_Mul, &StatusInfo::physicalDamageDerate},
    {"SpellDamageDerate_Add", "SpellDamageDerate_Mul", &StatusInfo::spellDamageDerate_Add,
     &StatusInfo::spellDamageDerate_Mul, &StatusInfo::spellDamageDerate},
    {"frostDamageDerate_Add", "frostDamageDerate_Mul", &StatusInfo::frostDamageDerate_Add,
     &StatusInfo::frostDamageDerate_Mul, &StatusInfo::frostDamageDerate},
    {"healAdd_Add", "healAdd_Mul", &StatusInfo::healAdd_Add, &StatusInfo::healAdd_Mul, &StatusInfo::healAdd},
};

// Looks a family up by its value field, for rules and effects that change a family under another
// name. The field must be the value of a listed family, as the search result is used without a
// check; damage, derate and skillDamage, the ones asked for here, are listed.
const Family& FamilyOf(FloatField value) {
  return *std::find_if(std::begin(kFamilies), std::end(kFamilies),
                       [value](const Family& family) { return family.value == value; });
}

// ----------------------------------------------------------------------------------------- other steps

// Runs only when the property is added; its removal does nothing.
Step OnAddOnly(void (*effect)(const Change&)) {
  // The effect is a plain function pointer, so only free functions and lambdas without captures
  // can be passed.
  return {[effect](const Change& c) {
            if (!c.undo) effect(c);
          },
          std::nullopt};
}

// A battle-cry queue takes n while it holds at most 9 entries, so it never grows past 10; the attack control
// takes the entries off at casts.
Step Queue(QueueField queue) {
  return {[queue](const Change& c) {
            std::vector<float>& entries = c.holder.*queue;
            // A removal leaves the queue alone: entries do not record which buff put them there,
            // and a cast may already have used them. An amount that meets a full queue is dropped.
            if (!c.undo && entries.size() <= 9) entries.push_back(c.n);
          },
          std::nullopt};
}

// The larger of the field and n; removal resets the field (no stacking: the first removal resets it).
Step Larger(FloatField field, float reset) {
  // With a reset of 0.5, amounts 0.7 and then 0.6 leave the field at 0.7, and the first removal
  // puts it back to 0.5.
  return {[field, reset](const Change& c) { c.holder.*field = c.undo ? reset : std::max(c.holder.*field, c.n); },
          std::nullopt};
}

// The row a property amount names, as the tables key it: the amount's text in the general number format with
// up to seven significant digits. Row keys are whole numbers of at most seven digits without a sign, so only
// such an amount names one; ids up to 19999 are skills, from 20000 buffs.
const DictionaryRow* RowNamedBy(float n) {
  const int32_t id = Trunc(n);
  // The first test rejects fractions (20115.5 truncates to 20115 and differs) and NaN, which
  // equals nothing. The sign test also catches negative zero, which compares equal to 0.
  if (static_cast<float>(id) != n || std::abs(n) >= 1e7f || std::signbit(n)) return nullptr;
  // The id picks the table as well as the row, so one property can name a skill or a buff.
  return MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id);
}

// The caster's attack control casts skill trunc(n) at a random target in its reach, as a passive cast: once,
// or once per bullet for a frost storm.
void CastSkill(const Change& c) {
  StatusInfo* caster = c.buff.caster_Status.get();
  AttackControl* attack = caster ? caster->attack.get() : nullptr;
  // A buff can outlast its caster's record or have a caster without an attack control; the cast is
  // then left out.
  if (!attack) return;
  const DictionaryRow* row = RowNamedBy(c.n);
  // Chosen once before the loop, so the casts of a frost storm all go at the same target.
  engine::GameObject* target = attack->FindTarget(row, 1);
  if (!target) return;
  // A frost storm with bulletNum_Add 2 casts 3 times; any other skill casts once, whatever the
  // bullet bonus.
  const int32_t casts = MyReadCSV::FindInList(row, "specialType2") == "frostStorm" ? 1 + caster->bulletNum_Add : 1;
  for (int32_t i = 0; i < casts; ++i)
    attack->UseSkill(*target, c.buff.m_nextSkillNum, Trunc(c.n), row, false, 1, "passive");
}

// The warrior bond on the shield: the caster's buff skill also gives the holder the warrior's resolve, which
// runs out by its own length (taking the property back leaves it).
void WarriorResolve(const Change& c) {
  constexpr int32_t kWarriorResolve = 20115;
  StatusInfo* caster = c.buff.caster_Status.get();
  // The bond is read from the caster, not from the holder who receives the shield bonus. If any
  // link up to the buff skill is missing, only the resolve is left out, because the multiplier was
  // applied by an earlier step of the rule.
  if (!caster || caster->warriorKizuna_ES < 1) return;
  AttackControl* attack = caster->attack.get();
  BuffSkill* buffSkill = attack ? attack->buffSkill.get() : nullptr;
  if (!buffSkill) return;
  buffSkill->UseNormalBuff(*c.holder.gameObject(), kWarriorResolve,
                           buff_rows::BuffRow(kWarriorResolve), 1);
}

// The caster's heal strength (1 without a caster record).
float CasterHeal(const Change& c) {
  const StatusInfo* caster = c.buff.caster_Status.get();
  // 1 is neutral for a multiplier, so a heal keeps its plain amount when the caster is gone.
  return caster ? caster->healAdd : 1;
}

// The druid bond: the first such buff gives the holder its pet bonuses, the last one to end takes them back.
void PetBonuses(StatusInfo& s, bool undo) {
  // The sign turns the additive bonuses around; the multipliers need a division instead, so they
  // have branches of their own. The bonuses are the holder's pet_ fields as they stand at the
  // call.
  const float sign = undo ? -1.0f : 1.0f;
  if (undo) {
    s.atk_Mul /= s.pet_atk_Mul;
    s.maxHP_Mul /= s.pet_MaxHP_Mul;
  } else {
    s.atk_Mul *= s.pet_atk_Mul;
    s.maxHP_Mul *= s.pet_MaxHP_Mul;
  }
  // Attack and the health limits follow from the multipliers changed just above, so they are
  // recomputed only now.
  s.RecomputeAtk();
  s.ChangeHP_ES_Max();
  s.damage_Add += sign * s.pet_damage_Add;
  s.derate_Add += sign * s.pet_derate_Add;
  s.skillDamage_Add += sign * s.pet_skillDamage_Add;
  // These three values derive from the add parts changed just above; detonateDamage has no parts
  // and is changed directly.
  Recompute(s, FamilyOf(&StatusInfo::damage));
  Recompute(s, FamilyOf(&StatusInfo::derate));
  Recompute(s, FamilyOf(&StatusInfo::skillDamage));
  s.detonateDamage += sign * s.pet_detonateDamage;
}

// Counts the running druid buffs and ignores the property's amount.
void DruidKizuna(const Change& c) {
  StatusInfo& s = c.holder;
  if (!c.undo) {
    // The test sees the count before the step: going from 0 to 1 gives the bonuses, from 1 to 2
    // gives nothing more.
    if (s.druidKizuna++ == 0) PetBonuses(s, false);
  } else {
    // Going from 2 to 1 keeps the bonuses; going from 1 to 0 takes them back.
    if (s.druidKizuna-- == 1) PetBonuses(s, true);
  }
}

// ----------------------------------------------------------------------------------------- the table

using Rules = std::unordered_map<std::string_view, Rule>;

void AddFamilies(Rules& rules) {
  for (const Family& family : kFamilies) {
    // Each family yields two rules that change different parts but end in the same recomputation,
    // so add and mul buffs can come and go in any order.
    rules[family.addName] = {Add(family.add), Then(family)};
    rules[family.mulName] = {Mul(family.mul), Then(family)};
  }
  // Second names for existing add parts: loneWolf_Damage 0.2 and damage_Add 0.3 together make
  // damage_Add 0.5. The same goes for curseDamage, which raises derate_Add.
  rules["loneWolf_Damage"] = {Add(&StatusInfo::damage_Add), Then(FamilyOf(&StatusInfo::damage))};
  rules["curseDamage"] = {Add(&StatusInfo::derate_Add), Then(FamilyOf(&StatusInfo::derate))};
}

void AddAttackDefenceSpeeds(Rules& rules) {
  rules["atk_Add"] = {Add(&StatusInfo::atk_Add), Then(&StatusInfo::RecomputeAtk)};
  rules["atk_Mul"] = {Mul(&StatusInfo::atk_Mul), Then(&StatusInfo::RecomputeAtk)};
  // The amount is scaled by the holder's m_golem_Property_Add before it joins atk_Add, where it
  // sums with ordinary attack bonuses.
  rules["golem_Property"] = {Add(&StatusInfo::atk_Add, &StatusInfo::m_golem_Property_Add),
                             Then(&StatusInfo::RecomputeAtk)};
  rules["def_Add"] = {Add(&StatusInfo::def_Add), Then(&StatusInfo::RecomputeDef)};
  rules["def_Mul"] = {Mul(&StatusInfo::def_Mul), Then(&StatusInfo::RecomputeDef)};
  rules["atkSpeed_Add"] = {Add(&StatusInfo::atkSpeed_Add), Then(&StatusInfo::RecomputeAtkSpeed)};
  rules["skillSpeed_Add"] = {Add(&StatusInfo::skillSpeed_Add), Then(&StatusInfo::RecomputeSkillSpeed)};
  // One multiplier feeds the skill, move and attack speeds, so all three are recomputed after it
  // changes.
  rules["speedAll_Mul"] = {Mul(&StatusInfo::speedAll_Mul), Then(&StatusInfo::RecomputeSkillSpeed),
                           Then(&StatusInfo::RecomputeMoveSpeed), Then(&StatusInfo::RecomputeAtkSpeed)};
}

void AddSingleFields(Rules& rules) {
  // Multipliers with nothing to recompute here, so one step is the whole rule. The first pair is
  // spelled out to give the list its element type; the braced entries take it over.
  for (auto [name, field] : {std::pair{"hpToShield", &StatusInfo::hpToShield},
                             {"bulletSpeed_Mul", &StatusInfo::bulletSpeed_Mul},
                             {"offsetAngle_Mul", &StatusInfo::offsetAngle_Mul},
                             {"pet_atk_Mul", &StatusInfo::pet_atk_Mul},
                             {"pet_MaxHP_Mul", &StatusInfo::pet_MaxHP_Mul},
                             {"pet_area_derate_Mul", &StatusInfo::pet_area_derate_Mul},
                             {"fissionDamage_Mul", &StatusInfo::fissionDamage_Mul},
                             {"duration_Mul", &StatusInfo::duration_Mul},
                             {"buffLayer", &StatusInfo::buffLayer}})
    rules[name] = {Mul(field)};
  rules["maxHP_Mul"] = {Mul(&StatusInfo::maxHP_Mul), Then(&StatusInfo::ChangeHP_ES_Max)};
  rules["maxES_Mul"] = {Mul(&StatusInfo::maxES_Mul), Then(&StatusInfo::ChangeHP_ES_Max)};
  // The resolve comes last, once the shield limit has been recomputed with the new multiplier.
  rules["warriorKizuna_Mul"] = {Mul(&StatusInfo::warriorKizuna_Mul), Then(&StatusInfo::ChangeHP_ES_Max),
                                OnAddOnly(WarriorResolve)};
  // Written out by hand because GetPetMaxNumList returns the new list instead of storing it, while
  // Then takes only steps without a result.
  rules["petNum_Mul"] = {Mul(&StatusInfo::petMaxNum_Mul),
                         {[](const Change& c) { c.holder.petMaxNumList = c.holder.GetPetMaxNumList(); }, std::nullopt}};
  rules["area_Mul"] = {Mul(&StatusInfo::area_Mul), Then(&StatusInfo::RescaleAreaVFX)};
  rules["area_Add"] = {Add(&StatusInfo::area_Add), Then(&StatusInfo::RescaleAreaVFX)};
  rules["maxHP_Add"] = {Add(&StatusInfo::maxHP_Add), Then(&StatusInfo::ChangeHP_ES_Max)};
  // Added, despite the Mul in its name: the removal subtracts, so an amount of 0 can be taken back
  // here.
  rules["cycleCasting_DamageMul"] = {Add(&StatusInfo::cycleCasting_DamageMul)};
  rules["normalAttackDamage_Curse_Add"] = {Add(&StatusInfo::normalAttackDamage_Curse_Add)};
  rules["golem_Buff"] = {Add(&StatusInfo::m_golem_Buff, &StatusInfo::m_golem_Buff_Add)};
  // Whole-number count: a change of it moves the health and shield limits, so they are recomputed.
  rules["warriorKizuna_ES"] = {Count(&StatusInfo::warriorKizuna_ES), Then(&StatusInfo::ChangeHP_ES_Max)};
  rules["size_ES"] = {Count(&StatusInfo::size_ES), Then(&StatusInfo::ChangeSize)};
}

void AddChancesAndForms(Rules& rules) {
  // These rise towards 1 without passing it for amounts from 0 to 1: two amounts of 0.5 give 0.75,
  // not 1.
  rules["eva"] = {Chance(&StatusInfo::eva)};
  rules["parry"] = {Chance(&StatusInfo::parry)};
  rules["explode_NoDestroy"] = {Chance(&StatusInfo::explode_NoDestroy)};

  // One amount serves two stats: 0.3 raises both atk_Add and maxHP_Add by 0.3. Both recomputations
  // wait until the fields are changed.
  rules["bearForm_Add"] = {Form("Models/Bear"),         Add(&StatusInfo::atk_Add),
                           Add(&StatusInfo::maxHP_Add), Tick(&StatusInfo::silence),
                           Then(&StatusInfo::RecomputeAtk), Then(&StatusInfo::ChangeHP_ES_Max)};
  // The amount is an id here, not a strength: it joins the holder's normal attack buffs while the
  // form lasts.
  rules["werewolfForm"] = {Form("Models/Monster/Werewolf_Grey"), Tick(&StatusInfo::silence),
                           IdList(&StatusInfo::normalAttackBuffList)};
  rules["demonCome_maxHP_Add"] = {Form("Models/DemonCome"), Add(&StatusInfo::maxHP_Add),
                                  Then(&StatusInfo::ChangeHP_ES_Max)};
  // In this rule and the next the amount is truncated to a count, so 0.9 shows the form but adds
  // 0.
  rules["simultaneousCasting"] = {Form("Models/DragonForm"), Count(&StatusInfo::simultaneousCasting)};
  rules["cycleCasting"] = {Form("Models/Player/TreeMan"), Count(&StatusInfo::cycleCasting)};
}

// Set, larger and smaller values: the removal resets, whatever other buffs of the property still run.
void AddSetValues(Rules& rules) {
  rules["ES_Derate"] = {Larger(&StatusInfo::ES_Derate, 0.5f)};
  // The smallest amount wins, and 0 means no shield: from 0, an amount of 3 gives 3, then 2 gives
  // 2, and 5 leaves it at 2. Without the test for 0, no positive amount could ever get in.
  rules["timeShield"] = {{[](const Change& c) {
                            float& shield = c.holder.timeShield;
                            if (c.undo)
                              shield = 0;
                            else if (c.n < shield || shield == 0)
                              shield = c.n;
                          },
                          std::nullopt}};
  rules["replace_Attack_ID"] = {{[](const Change& c) {
                                   int32_t& id = c.holder.replace_Attack_ID;
                                   // Of several replacement ids the numerically largest stays, so
                                   // 0 can stand for no replacement.
                                   id = c.undo ? 0 : std::max(id, Trunc(c.n));
                                 },
                                 std::nullopt}};
  // The latest id wins, unlike replace_Attack_ID, which keeps the largest.
  rules["golem_Property_ID"] = {
      {[](const Change& c) { c.holder.golem_Property_ID = c.undo ? 0 : Trunc(c.n); }, std::nullopt}};
  rules["fireBombID"] = {{[](const Change& c) {
                            StatusInfo& s = c.holder;
                            // The id is set first because the lookup below reads it back. Id and
                            // row change together, so the record never pairs a new id with the row
                            // of an old one.
                            s.fireBombID = c.undo ? 0 : Trunc(c.n);
                            s.fireBombID_currentSkillsList =
                                c.undo ? nullptr
                                       : MyReadCSV::FindInDictionary(GameManager::config().skillsList, s.fireBombID);
                          },
                          std::nullopt}};
  rules["frostKizunaID"] = {{[](const Change& c) {
                               StatusInfo& s = c.holder;
                               s.frostKizunaID = c.undo ? 0 : Trunc(c.n);
                               // Same pairing as for the fire bomb, but this id names a buff, so
                               // its row comes from the buff rows.
                               s.frostKizunaID_currentSkillsList =
                                   c.undo ? nullptr : buff_rows::BuffRow(s.frostKizunaID);
                             },
                             std::nullopt}};
}

void AddListsAndOneShots(Rules& rules) {
  // The amount is an id in these three rules, and the same id may be listed more than once.
  rules["petSkill"] = {IdList(&StatusInfo::petSkillList)};
  rules["cannibal"] = {IdList(&StatusInfo::cannibalList)};
  rules["activeSkillBuffList"] = {IdList(&StatusInfo::activeSkillBuffList)};

  rules["traceBattlecry_Damage"] = {Queue(&StatusInfo::traceBattlecry_Damage)};
  rules["areaBattlecry_Damage"] = {Queue(&StatusInfo::areaBattlecry_Damage)};
  rules["areaBattlecry_Area"] = {Queue(&StatusInfo::areaBattlecry_Area)};

  // The heal strength is applied before truncation: 10 with a strength of 1.25 heals 12. Health
  // gained this way stays when the buff ends.
  rules["HP"] = {OnAddOnly([](const Change& c) { c.holder.Healing(Trunc(c.n * CasterHeal(c))); })};
  rules["HP_percent"] = {OnAddOnly([](const Change& c) {
    // A share of the holder's maximum: n = 0.25, a heal strength of 1.5 and maxHP 1000 heal 375.
    // The 64-bit conversion leaves room for large health totals.
    c.holder.Healing(Trunc64(CasterHeal(c) * c.n * static_cast<float>(c.holder.maxHP)));
  })};
  rules["autotomy"] = {
      OnAddOnly([](const Change& c) { c.holder.SelfDamage(Trunc64(c.n * static_cast<float>(c.holder.maxHP))); })};
  // A negative change of the shield is a gain.
  rules["ES_Percent"] = {OnAddOnly(
      [](const Change& c) { c.holder.ChangeES(-Trunc64(c.n * static_cast<float>(c.holder.maxES)), false); })};
  rules["useSkill"] = {OnAddOnly(CastSkill)};
  // Not wrapped in OnAddOnly, because the removal has to count down as well.
  rules["druidKizuna"] = {{DruidKizuna, std::nullopt}};
}

const Rules& AllRules() {
  // Built once, on the first call, and shared by all buffs afterwards. Rules are stored by
  // assignment, so a name registered twice would keep only its later rule. The keys are views of
  // string literals, which last as long as the table.
  static const Rules rules = [] {
    Rules built;
    AddFamilies(built);
    AddAttackDefenceSpeeds(built);
    AddSingleFields(built);
    AddChancesAndForms(built);
    AddSetValues(built);
    AddListsAndOneShots(built);
    return built;
  }();
  return rules;
}

void Apply(BuffBase& buff, std::string_view propertyName, float propertyNum, bool undo) {
  StatusInfo* holder = buff.m_Status.get();
  // Without a holder record there is nothing to change, on add or on removal.
  if (!holder) return;
  const Rules& rules = AllRules();
  // Rules come before plain fields: atk_Mul is a field too, but changing it directly would skip
  // the attack recomputation.
  if (auto rule = rules.find(propertyName); rule != rules.end()) {
    const Change change{buff, *holder, propertyNum, undo};
    for (const Step& step : rule->second) step.run(change);
    return;
  }
  // A plain field is only ever added to, so the removal is the same call with the sign turned: 3
  // goes in as 3 and comes out as -3.
  if (std::optional<FieldRef> field = FindBuffField(propertyName))
    AddToField(*holder, *field, undo ? -propertyNum : propertyNum);
}

}  // namespace

bool IsReversibleAmount(std::string_view propertyName, float amount) {
  const Rules& rules = AllRules();
  auto rule = rules.find(propertyName);
  if (rule == rules.end()) return true;
  // A single step without an inverse is enough to refuse the amount, even if the rest of the rule
  // could be undone. The comparison is exact: 0 is refused for atk_Mul, while 0.001 is accepted.
  return std::none_of(rule->second.begin(), rule->second.end(),
                      [amount](const Step& step) { return step.noInverseAt == amount; });
}

void BuffBase::PropertyAdd(std::string_view propertyName, float propertyNum) {
  Apply(*this, propertyName, propertyNum, false);
}

// The caller passes the amount that was added; if it changed in between, the difference would stay
// on the holder.
void BuffBase::PropertyRemove(std::string_view propertyName, float propertyNum) {
  Apply(*this, propertyName, propertyNum, true);
}

}  // namespace game
