// The common buff: one or two named properties (amounts per layer, applied while the buff is listed) read from
// its row and scaled by the row's special rules when the buff is made; it also deals damage over time
// ("shadow_DOT", "bleed_DOT") and, when the holder shares its buffs, hands copies to the holder's pets.
//
// Everything of the making happens before the container decides whether the buff is listed: the deaths of
// "demonCome" and the shared copies take place even when the buff is then merged into an existing one.
#pragma once

#include <cstdint>
#include <memory>

#include "game/battle/buffs/property_buff.h"

namespace game {

class NormalBuff : public PropertyBuff {
 public:
  // Makes the buff of row `m_currentSkillsList` that `caster` gives the holder of `buffConfig`. `percent` above
  // 0 is an aura's strength (the buff then lasts 0.6 s); `damage_Mul` scales damage over time. Null when the
  // row's amounts could not be taken back again (logged with the row). A row without the numbers a buff needs
  // throws engine::FormatError.
  static std::shared_ptr<NormalBuff> Create(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                                            const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                                            float percent, float damage_Mul);

  float DOT_Timer = 0;  // s to the next damage tick

  void OnUpdata() override;

 private:
  NormalBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id, const DictionaryRow* m_currentSkillsList,
             int32_t nextSkillNum, float percent, float damage_Mul);

  // Scales the amounts by the row's specialType.
  void SpecialScaling();
  // The golem buff of attack type "golemBuff".
  void GolemBuff();
  // The damage each tick deals (before the layers), from the caster's stats now.
  void DamageOverTime(float damage_Mul);
  // Copies of this buff for the holder's pets, when the holder shares its buffs and the row is "share".
  void ShareWithPets();
  // Multiplies both amounts (the second only when it is named).
  void ScaleAmounts(float factor);
};

}  // namespace game
