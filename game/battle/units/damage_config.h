// The damage rules of the battle: attack against defence, the per-type multipliers of a cast, the damage
// roll with evasion, parry and damage-taken multipliers, damage over time, damage numbers and the on-hit
// effects. Declared as a component, but only its static operations and texts are used. Implemented in
// damage_config.cpp.
//
// Damage amounts are 64-bit; a float product stored in an integer is truncated toward zero
// (engine::numbers::SaturatingToInt64). Damage and DebuffDamage deal at least 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "game/data/my_read_csv.h"

namespace game {

class StatusInfo;

// Damage type -> multiplier, in insertion order: the cast's own type first, then the conversions. Types are
// "AD", "AP", "FireDamage", "FrostDamage", "LightningDamage", "ElementDamage", "ChaosDamage" or any other
// text (a type without special rules).
using DamageMulList = std::vector<std::pair<std::string, float>>;

// The multiplier of `type`, or null when the list has no such entry.
inline const float* FindDamageMul(const DamageMulList& list, std::string_view type) {
  for (const auto& [entryType, mul] : list)
    if (entryType == type) return &mul;
  return nullptr;
}

class DamageConfig : public engine::Component {
 public:
  // The display-language texts of the damage numbers, read once when first asked for.
  struct Texts {
    std::string evaText;  // shown for an evaded hit
    std::string parryText;
    std::string criText;
    std::string criparryText;
  };
  static const Texts& StaticTexts();

  // atk - def, but never below atk x 0.25 (truncated).
  static int64_t AttackReductionDefense(int32_t atk, int32_t def);

  // The multiplier list of a cast of `m_currentSkillsList` in `castingMode` ("active", "passive", "trigger").
  static DamageMulList SkillDamageMul(const StatusInfo& m_status, const DictionaryRow* m_currentSkillsList,
                                      std::string_view castingMode, bool cri);
  static float SkillTypeDamageMul(const StatusInfo& m_status, const DictionaryRow* m_currentSkillsList);
  static float DamageTypeMul(const StatusInfo& m_status, std::string_view m_damageType);
  static DamageMulList CollateralDamageMul(const StatusInfo& m_status, std::string_view m_damageType,
                                           float damageMul);
  static float SpecifiedSkillDamageMul(const StatusInfo& m_status, const DictionaryRow* m_currentSkillsList);

  // The damage roll of one hit; the result is the raw damage (at least 1) for the caller's follow-ups.
  // `nextSkillNum` is the attacker's slot, 999 for a cast outside the slots.
  static int64_t Damage(StatusInfo& attackerStatus, StatusInfo& targetStatus,
                        const DictionaryRow* m_currentSkillsList, int64_t baseDamage,
                        const DamageMulList& damageMulList, int32_t nextSkillNum, bool cri);
  static int64_t DamageDerate(const StatusInfo& targetStatus, int64_t baseDamage, std::string_view damagetype,
                              float damageMul);
  static int64_t SpecifiedDamageDerate(const StatusInfo& attackerStatus, const StatusInfo& targetStatus,
                                       const DictionaryRow* m_currentSkillsList, int64_t damage);
  // Damage over time: no evasion, parry or curse bonus. `attackerStatus` may be null (the caster is gone).
  static void DebuffDamage(StatusInfo* attackerStatus, StatusInfo& targetStatus, int64_t baseDamage,
                           std::string_view damagetype);
  // Applies an amount to the target, as StatusInfo::GetGetDamage does; `attacker` may be null.
  static void GetDamage(StatusInfo* attacker, StatusInfo& targetStatus, int64_t damage, bool selfHarm);
  // The damage number over the target; a negative amount is a heal. An evaded hit ("eva") shows `evaText`;
  // without it, the damage rules' own text (StaticTexts).
  static void DamageText(StatusInfo& targetStatus, int64_t amount, std::string_view type);
  static void DamageText(StatusInfo& targetStatus, int64_t amount, std::string_view type, const std::string& evaText);
  static void HitEffect(StatusInfo& attackerStatus, StatusInfo& targetStatus,
                        const DictionaryRow* m_currentSkillsList, float damage, int32_t nextSkillNum, bool cri);
  // A hit of slot `nextSkillNum` may spend a charge of the trigger card before it and queue a fire.
  static void TriggerCasting(StatusInfo& attackerStatus, int32_t nextSkillNum, bool cri);
  // Whether the cast counts for the bond trigger `kizuna` ("fire", "frost", "lightning", "combat", ...).
  static bool JudgmentTriggerKizuna(const StatusInfo& attackerStatus, const DictionaryRow* m_currentSkillsList,
                                    std::string_view kizuna);
};

}  // namespace game
