// The field table of the unit status record: the one place where a field name given as text (a buff row's
// property name) reaches a field of StatusInfo. Names are compared exactly, upper and lower case included
// ("atk_Add" is a field, "Atk_Add" is not). Only the numeric fields are listed; texts, lists, objects and
// flags are never reachable by name.
//
// Conversions of the by-name writes: an int field takes a value rounded to the nearest integer, halves to
// the even neighbour (engine::numbers::RoundHalfToEven), saturating at the field's range; a float field takes
// the value. This rounding belongs to writes by name only: code that stores a float result into an int field
// truncates toward zero with engine::numbers::SaturatingToInt32 (SaturatingToInt64 for the 64-bit fields).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "game/battle/units/status_info.h"

namespace game {

// The fields a buff row may change by naming them (every int32_t and float field except sliderSize), as
// X(type, name), in declaration order.
#define GAME_STATUS_INFO_BUFF_FIELDS(X) \
  X(int32_t, ID) \
  X(float, lifeTimer) \
  X(int32_t, repel) \
  X(float, repelDistance) \
  X(float, repelTimer) \
  X(float, healthTimer) \
  X(int32_t, currentLevel) \
  X(float, maxHP_Add) \
  X(float, maxHP_Mul) \
  X(float, maxES_Add) \
  X(float, maxES_Mul) \
  X(float, ES_Derate) \
  X(float, consumeES_Add) \
  X(int32_t, hpShield) \
  X(float, healthRegeneration) \
  X(float, healthRegeneration_Percent) \
  X(float, healthRegeneration_ES) \
  X(float, healthRegeneration_ES_Percent) \
  X(float, burstShield_Damage) \
  X(int32_t, atk_Base) \
  X(int32_t, atk) \
  X(float, atk_Add) \
  X(float, atk_Mul) \
  X(int32_t, def_Base) \
  X(int32_t, def) \
  X(float, def_Add) \
  X(float, def_Mul) \
  X(float, hit) \
  X(float, eva) \
  X(float, cri) \
  X(float, criDamage) \
  X(float, parry) \
  X(float, criParry) \
  X(float, parryDerate) \
  X(float, damage_Base_Summon) \
  X(float, damage) \
  X(float, damage_Add) \
  X(float, damage_Mul) \
  X(float, damage_Mul_spellTotem) \
  X(float, bulletDamage) \
  X(float, bulletDamage_Add) \
  X(float, bulletDamage_Mul) \
  X(float, ballisticDamage) \
  X(float, ballisticDamage_Add) \
  X(float, ballisticDamage_Mul) \
  X(float, skillDamage) \
  X(float, skillDamage_Add) \
  X(float, skillDamage_Mul) \
  X(float, triggerDamage) \
  X(float, triggerDamage_Add) \
  X(float, triggerDamage_Mul) \
  X(float, passiveDamage) \
  X(float, passiveDamage_Add) \
  X(float, passiveDamage_Mul) \
  X(float, normalAttackDamage) \
  X(float, normalAttackDamage_Add) \
  X(float, normalAttackDamage_Mul) \
  X(float, physicalDamage) \
  X(float, physicalDamage_Add) \
  X(float, physicalDamage_Mul) \
  X(float, spellDamage) \
  X(float, spellDamage_Add) \
  X(float, spellDamage_Mul) \
  X(float, fireDamage) \
  X(float, fireDamage_Add) \
  X(float, fireDamage_Mul) \
  X(float, frostDamage) \
  X(float, frostDamage_Add) \
  X(float, frostDamage_Mul) \
  X(float, lightningDamage) \
  X(float, lightningDamage_Add) \
  X(float, lightningDamage_Mul) \
  X(float, chaosDamage) \
  X(float, chaosDamage_Add) \
  X(float, chaosDamage_Mul) \
  X(float, areaDamage) \
  X(float, areaDamage_Add) \
  X(float, areaDamage_Mul) \
  X(float, normalAttackDamage_Curse_Add) \
  X(float, chaosKizuna_Damage) \
  X(float, AD_FireDamage) \
  X(float, AD_FrostDamage) \
  X(float, AD_LightningDamage) \
  X(float, fireDamage_FrostDamage) \
  X(float, fireDamage_LightningDamage) \
  X(float, frostDamage_FireDamage) \
  X(float, frostDamage_LightningDamage) \
  X(float, lightningDamage_FireDamage) \
  X(float, lightningDamage_FrostDamage) \
  X(float, AD_ShadowDamage) \
  X(float, fate) \
  X(float, gambler) \
  X(float, area_Add) \
  X(float, area_Mul) \
  X(float, derate) \
  X(float, derate_Add) \
  X(float, derate_Mul) \
  X(float, physicalDamageDerate) \
  X(float, physicalDamageDerate_Add) \
  X(float, physicalDamageDerate_Mul) \
  X(float, spellDamageDerate) \
  X(float, spellDamageDerate_Add) \
  X(float, spellDamageDerate_Mul) \
  X(float, frostDamageDerate) \
  X(float, frostDamageDerate_Add) \
  X(float, frostDamageDerate_Mul) \
  X(float, area_derate_Mul) \
  X(float, size_Base) \
  X(float, size) \
  X(int32_t, size_ES) \
  X(float, resurrectionNum) \
  X(float, resurrection_InvincibleTime) \
  X(float, resurrection_InvincibleTimer) \
  X(float, range_Base) \
  X(float, range) \
  X(float, moveSpeed_Base) \
  X(float, moveSpeed) \
  X(float, atkSpeed_Base) \
  X(float, atkSpeed) \
  X(float, atkSpeed_Add) \
  X(float, skillSpeed_Base) \
  X(float, skillSpeed) \
  X(float, skillSpeed_Add) \
  X(float, speedAll_Mul) \
  X(int32_t, curseAura) \
  X(float, loneWolf_Damage_Add) \
  X(float, injured_atk) \
  X(float, improvedShield_atk) \
  X(float, cursedPower_atk) \
  X(float, cursedPower_skill) \
  X(float, duration_Add) \
  X(float, duration_Mul) \
  X(float, buffLayer) \
  X(int32_t, frostBuffLayer) \
  X(float, healAdd) \
  X(float, healAdd_Add) \
  X(float, healAdd_Mul) \
  X(float, coolDown) \
  X(float, coolDown_Add) \
  X(float, triggerCooling) \
  X(float, timeShield) \
  X(int32_t, fireShield) \
  X(float, hpToShield) \
  X(int32_t, ES_Overflow) \
  X(float, ES_OverflowDamage) \
  X(int32_t, doubleHit) \
  X(float, leech) \
  X(int32_t, fireBombID) \
  X(float, fireBomb_Num) \
  X(float, fireBomb_Num_Max) \
  X(float, fireBomb_Damage_Add) \
  X(int32_t, frostKizunaID) \
  X(int32_t, frostKizuna_All) \
  X(float, thorns_Mul) \
  X(float, thorns_Max) \
  X(float, attack_Splash) \
  X(float, attackSkill_Splash) \
  X(int32_t, bulletNum_Add) \
  X(float, overhead_bulletNum_Mul_Add) \
  X(float, bulletSpeed_Mul) \
  X(float, offsetAngle_Mul) \
  X(int32_t, pierceNum_Add) \
  X(int32_t, catapult_Bool) \
  X(int32_t, catapultNum_Add) \
  X(int32_t, catapultSelf_Bool) \
  X(float, catapultDamage_Add) \
  X(float, catapultDamage_Add_Max) \
  X(float, catapult_Null) \
  X(int32_t, fission_Bool) \
  X(int32_t, fissionBulletNum_Add) \
  X(int32_t, fissionPriority_Bool) \
  X(float, fissionDamage_Mul) \
  X(int32_t, continuous_Bool) \
  X(int32_t, volley_Bool) \
  X(int32_t, volley_Sing_Bool) \
  X(int32_t, trace_Bool) \
  X(int32_t, trace_Sing_Bool) \
  X(int32_t, boomerang_Bool) \
  X(int32_t, continuousDamage_Bool) \
  X(int32_t, overhead_Bool) \
  X(int32_t, overhead_Sing_Bool) \
  X(int32_t, satellite_Bool) \
  X(int32_t, satellite_Sing_Bool) \
  X(int32_t, satellite_SkillSpeed) \
  X(int32_t, satellite_AttackSpeed) \
  X(int32_t, explode_Bool) \
  X(float, explode_NoDestroy) \
  X(float, area_Bullet) \
  X(float, corpse) \
  X(float, petCorpse) \
  X(int32_t, petNum_Add) \
  X(float, petMaxNum_Mul) \
  X(float, pet_MaxHP_Add) \
  X(float, pet_MaxHP_Mul) \
  X(float, pet_atk_Add) \
  X(float, pet_atk_Mul) \
  X(float, pet_damage_Add) \
  X(float, pet_derate_Add) \
  X(float, pet_lifeTime_Add) \
  X(float, pet_skillDamage_Add) \
  X(int32_t, skeletonsMage) \
  X(float, skeletonsCorpse_Add) \
  X(float, pet_area_derate_Mul) \
  X(int32_t, pet_masterShield) \
  X(int32_t, masterShield) \
  X(float, pet_detonateDamage) \
  X(float, detonateDamage) \
  X(float, merge_atk_Add) \
  X(float, merge_maxHP_Add) \
  X(float, golem_Buff_Add) \
  X(float, m_golem_Buff_Add) \
  X(float, m_golem_Buff) \
  X(int32_t, golem_Property_ID) \
  X(float, golem_Property_Add) \
  X(float, m_golem_Property_Add) \
  X(float, golemBuff_atk) \
  X(float, m_golemBuff_atk) \
  X(int32_t, golemBuff_Self) \
  X(float, skillHeight) \
  X(int32_t, refreshOwnCard) \
  X(int32_t, goldMax) \
  X(int32_t, shareKizuna) \
  X(int32_t, shareBuff) \
  X(int32_t, druidKizuna) \
  X(float, warriorKizuna_Mul) \
  X(int32_t, warriorKizuna_ES) \
  X(int32_t, replace_Attack_ID) \
  X(float, enhanceAttack) \
  X(float, m_enhanceAttack) \
  X(float, enhanceSkill) \
  X(float, m_enhanceSkill) \
  X(int32_t, silence) \
  X(int32_t, cycleCasting) \
  X(int32_t, cycleCastingNumber) \
  X(float, cycleCasting_DamageMul) \
  X(int32_t, simultaneousCasting) \
  X(int32_t, kizunaNum) \
  X(int32_t, nextSkillNum) \
  X(float, skillRange) \
  X(float, atkTimer) \
  X(float, maxAtkTime) \
  X(float, satelliteRange) \
  X(int32_t, combatKizuna_Bool) \
  X(float, doubleHitDamage_Add) \
  X(float, doubleHitDamage_Add_Max) \
  X(int32_t, bullet_Combo) \
  X(float, bullet_Combo_Damage_Add) \
  X(float, triggerCastingMinTimer) \
  X(float, mysteryBoxes) \
  X(float, mysteryBoxesCounter) \
  X(float, sliderHeight) \

// The other numeric fields: in the table, but never changed by a buff row's name.
#define GAME_STATUS_INFO_OTHER_NUMERIC_FIELDS(X) \
  X(int64_t, HP) \
  X(int64_t, maxHP_Base_ChangeSize) \
  X(int64_t, maxHP_Base) \
  X(int64_t, maxHP) \
  X(int64_t, ES) \
  X(int64_t, maxES_Base) \
  X(int64_t, maxES) \
  X(int64_t, ES_OverflowDamage_Damage) \
  X(float, sliderSize) \

enum class FieldType : uint8_t { Int32, Int64, Float };

struct FieldRef {
  using Member = std::variant<int32_t StatusInfo::*, int64_t StatusInfo::*, float StatusInfo::*>;

  std::string_view name;
  Member member;
  bool byBuffName = false;  // a buff row's property name may change it

  FieldType type() const { return static_cast<FieldType>(member.index()); }
};

// Every numeric field, buff fields first, each list in declaration order.
std::span<const FieldRef> AllFields();
// The field of exactly that name, or nothing.
std::optional<FieldRef> FindField(std::string_view name);
// The same, limited to the fields a buff row may change.
std::optional<FieldRef> FindBuffField(std::string_view name);

double ReadField(const StatusInfo& status, const FieldRef& field);
// Sets the field to `value`: int fields rounded (halves to even) and saturated, float fields converted.
void WriteField(StatusInfo& status, const FieldRef& field, double value);
// Adds `amount` the way a buff row changes a field it names: an int field += the amount rounded (halves to
// even), so 2.5 adds 2 and 3.5 adds 4, the sum saturated; a float field += the amount. A removal adds the
// negated amount.
void AddToField(StatusInfo& status, const FieldRef& field, float amount);

}  // namespace game
