/*
 * Computes a buff's final amounts once, while it is made, and deals its periodic damage
 * afterwards. The constructor reads the row and runs the scaling steps in a fixed order, each
 * working on the amounts the previous one left. Create then checks that the result can be undone
 * and only after that shares it with pets. The amounts are per layer and stay as computed, so
 * later changes of the caster's stats do not reach them; OnUpdata multiplies by the layers at each
 * tick.
 */
#include "game/battle/buffs/normal_buff.h"

#include <cmath>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_rows.h"
#include "game/battle/buffs/share_buff.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/units/status_info.h"

namespace game {
namespace {

constexpr float kAuraGrantLength = 0.6f;  // s a scaled aura grant lasts: the next grant renews it
constexpr int32_t kChaosBondCap = 8;      // bond tiers the chaos bonus counts at most

using ObjectList = StatusInfo::ObjectList;

// References whose object is gone are not counted.
int32_t LiveCount(const ObjectList& units) {
  int32_t count = 0;
  for (const engine::Ref<engine::GameObject>& unit : units)
    if (unit) ++count;
  return count;
}

int32_t PetCount(const std::vector<ObjectList>* groups) {
  int32_t count = 0;
  if (groups)
    for (const ObjectList& group : *groups) count += LiveCount(group);
  return count;
}

// The entries of a golem list (none without one).
float GolemCount(const MasterListRef<ObjectList>& golems) {
  const ObjectList* list = golems.get();
  return list ? static_cast<float>(list->size()) : 0;
}

// A share of a stat at most 1 of its maximum, 0 when the maximum is 0.
float ShareOf(int64_t value, int64_t maximum) {
  return maximum > 0 ? static_cast<float>(value) / static_cast<float>(maximum) : 0;
}

}  // namespace

std::shared_ptr<NormalBuff> NormalBuff::Create(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                                               const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                                               float percent, float damage_Mul) {
  std::shared_ptr<NormalBuff> buff(
      new NormalBuff(buffConfig, caster, id, m_currentSkillsList, nextSkillNum, percent, damage_Mul));
  // The check comes before the sharing, so a refused buff hands out no copies.
  if (!buff->Reversible()) return nullptr;
  buff->ShareWithPets();
  return buff;
}

NormalBuff::NormalBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                       const DictionaryRow* m_currentSkillsList_, int32_t nextSkillNum, float percent,
                       float damage_Mul)
    : PropertyBuff(buffConfig, caster, id, m_currentSkillsList_, nextSkillNum) {
  const DictionaryRow* row = m_currentSkillsList;
  propertyName1 = MyReadCSV::FindInList(row, "property1");
  // Cells hold thousandths: 250 gives 0.25. The first number is required whatever the property
  // name is, the second only when a second property is named.
  propertyNum1 = buff_rows::Number(id, row, "propertyNum1") * 0.001f;
  propertyName2 = MyReadCSV::FindInList(row, "property2");
  if (!propertyName2.empty()) propertyNum2 = buff_rows::Number(id, row, "propertyNum2") * 0.001f;

  // This step comes first because "loneWolf_Damage" replaces the amounts instead of multiplying
  // them and would wipe out any earlier factor.
  SpecialScaling();
  if (attackType == "golemBuff") GolemBuff();
  // A percent of 0 means the buff does not come from an aura and keeps its length and amounts. At
  // 0.5 an amount of 0.2 becomes 0.1.
  if (percent > 0) {
    m_Length = kAuraGrantLength;
    ScaleAmounts(percent);
  }
  DamageOverTime(damage_Mul);
  // Taken last, so that it holds the fully scaled first amount.
  m_ComparisionNum = propertyNum1;
}

void NormalBuff::ScaleAmounts(float factor) {
  propertyNum1 *= factor;
  if (!propertyName2.empty()) propertyNum2 *= factor;
}

// Some rules read the holder and others the giver, which differ when a unit buffs another one. A
// count of 0 turns the amounts to 0, but the buff is still made.
void NormalBuff::SpecialScaling() {
  StatusInfo& holder = *m_Status;
  const StatusInfo& giver = *caster_Status;
  if (specialType == "pet_Add") {
    ScaleAmounts(static_cast<float>(PetCount(giver.master_PetList.get())));
  } else if (specialType == "loneWolf_Damage") {
    propertyNum1 = holder.loneWolf_Damage_Add;
    if (!propertyName2.empty()) propertyNum2 = holder.loneWolf_Damage_Add;
  } else if (specialType == "berserkerBlood") {
    // Grows with missing health: at 30 of 100 HP and injured_atk 2 the factor is 2 * 0.7 = 1.4. At
    // full health it is 0, and the clamp keeps HP above the maximum from turning it negative.
    ScaleAmounts(giver.injured_atk * std::max(0.0f, 1 - ShareOf(giver.HP, giver.maxHP)));
  } else if (specialType == "improvedShield_atk") {
    // Grows with the shield that is left: 50 of 200 ES gives a quarter of improvedShield_atk.
    ScaleAmounts(giver.improvedShield_atk * std::max(0.0f, ShareOf(giver.ES, giver.maxES)));
  } else if (specialType == "demonCome") {
    // The pets are sacrificed, last group and last pet first; the first amount counts them.
    const std::vector<ObjectList> groups = holder.PetGroupList;
    // The pets are counted before any of them dies: three pets turn 0.1 into 0.3. The list is
    // copied because a death may change the holder's own list while the loop runs.
    propertyNum1 *= static_cast<float>(PetCount(&groups));
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
      for (auto pet = group->rbegin(); pet != group->rend(); ++pet)
        if (engine::GameObject* unit = pet->get())
          if (StatusInfo* record = unit->GetComponent<StatusInfo>()) record->Death(true);
  } else if (specialType == "golem_Add") {
    ScaleAmounts(GolemCount(holder.master_golemList));
  } else if (specialType == "golem_Mul") {
    const float golems = GolemCount(holder.master_golemList);
    // Compounds per golem: 1.1 with two golems gives 1.21. Without golems the amount becomes 1,
    // not 0.
    propertyNum1 = std::pow(propertyNum1, golems);
    if (!propertyName2.empty()) propertyNum2 = std::pow(propertyNum2, golems);
  } else if (specialType == "curseDamage") {
    if (const BuffConfig* container = m_buffConfig.get())
      ScaleAmounts(static_cast<float>(container->CurseFamilies()));
  } else if (specialType == "level_Add") {
    ScaleAmounts(static_cast<float>(holder.currentLevel));
  }
}

void NormalBuff::GolemBuff() {
  const StatusInfo& giver = *caster_Status;
  // With m_golemBuff_atk the row's properties are turned into "atk_Add" and strengthened before
  // the golem count applies. With m_golem_Buff_Add 0.5 and two golems, the amounts grow by 1.5 * 2
  // = 3.
  if (giver.m_golemBuff_atk > 0) {
    propertyName1 = "atk_Add";
    if (!propertyName2.empty()) propertyName2 = "atk_Add";
    ScaleAmounts(1 + giver.m_golem_Buff_Add);
  }
  ScaleAmounts(GolemCount(giver.master_golemList));
}

void NormalBuff::DamageOverTime(float damage_Mul) {
  const StatusInfo& giver = *caster_Status;
  const auto atk = static_cast<float>(giver.atk);
  if (propertyName1 == "shadow_DOT") {
    // Eleven bonds count as 8, so a chaosKizuna_Damage of 0.05 gives a factor of 1 + 0.05 * 8 =
    // 1.4.
    const auto bonds = static_cast<float>(std::min(giver.kizunaNum, kChaosBondCap));
    propertyNum1 *= giver.chaosDamage * giver.spellDamage * giver.physicalDamage * giver.damage * atk *
                    (1 + giver.chaosKizuna_Damage * bonds) * damage_Mul;
    // The roll happens once, while the buff is made, so its ticks all use the same result.
    if (giver.fate > 2) propertyNum1 *= engine::Random::Range(0.01f, giver.fate);
  } else if (propertyName1 == "bleed_DOT") {
    // Bleeding takes no chaos or spell factor, no bond bonus and no roll.
    propertyNum1 *= giver.damage * atk * giver.physicalDamage * damage_Mul;
  }
}

void NormalBuff::ShareWithPets() {
  const StatusInfo& holder = *m_Status;
  engine::GameObject* caster = m_Caster.get();
  // shareBuff is read from the holder, while the copies keep the original caster.
  if (holder.shareBuff < 1 || specialType2 != "share" || !caster) return;
  const std::vector<ObjectList> groups = holder.PetGroupList;
  for (const ObjectList& group : groups)
    for (const engine::Ref<engine::GameObject>& pet : group) {
      BuffConfig* container = pet ? pet->GetComponent<BuffConfig>() : nullptr;
      if (!container) continue;
      // The names and amounts are passed as they stand after scaling, so a pet's copy does not
      // depend on the pet's own stats.
      container->AddBuff(ShareBuff::Create(*container, *caster, m_Id, m_currentSkillsList, kNotFromSlot, propertyName1,
                                           propertyNum1, propertyName2, propertyNum2));
    }
}

void NormalBuff::OnUpdata() {
  BuffBase::OnUpdata();  // may end the buff; its damage step still runs this frame
  const bool shadow = propertyName1 == "shadow_DOT";
  if (!shadow && propertyName1 != "bleed_DOT") return;
  // The timer starts at 0, so the first update already deals damage. The update that brings it to
  // 0 or below only returns; the damage follows on the next one.
  if (DOT_Timer > 0) {
    DOT_Timer -= engine::Time::deltaTime();
    return;
  }
  StatusInfo* giver = caster_Status.get();
  if (StatusInfo* holder = m_Status.get()) {
    // The amount becomes an integer before the layers multiply it, so each layer adds the same
    // whole number.
    const int64_t perLayer = engine::numbers::SaturatingToInt64(propertyNum1);
    DamageConfig::DebuffDamage(giver, *holder, m_BuffLayer * perLayer, shadow ? "ChaosDamage" : "AD");
  }
  // A triggerCooling of 1 halves the shadow interval to 0.5 s. Bleeding, and shadow damage whose
  // giver is gone, tick once a second.
  DOT_Timer = shadow ? 1 / (1 + (giver ? giver->triggerCooling : 0)) : 1;
}

}  // namespace game
