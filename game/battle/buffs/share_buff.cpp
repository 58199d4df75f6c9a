/*
 * Builds a buff from property names and amounts that are already final, instead of reading them
 * from the row. The row still goes to the base constructor, and Create returns the buff only after
 * the Reversible check.
 */
#include "game/battle/buffs/share_buff.h"

namespace game {

std::shared_ptr<ShareBuff> ShareBuff::Create(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                                             const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                                             std::string_view propertyName1, float propertyNum1,
                                             std::string_view propertyName2, float propertyNum2) {
  std::shared_ptr<ShareBuff> buff(new ShareBuff(buffConfig, caster, id, m_currentSkillsList, nextSkillNum,
                                                propertyName1, propertyNum1, propertyName2, propertyNum2));
  if (!buff->Reversible()) return nullptr;
  return buff;
}

ShareBuff::ShareBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                     const DictionaryRow* m_currentSkillsList_, int32_t nextSkillNum, std::string_view propertyName1_,
                     float propertyNum1_, std::string_view propertyName2_, float propertyNum2_)
    : PropertyBuff(buffConfig, caster, id, m_currentSkillsList_, nextSkillNum) {
  // The names and amounts are assigned here, before Create calls Reversible, which tests exactly
  // these values.
  propertyName1 = propertyName1_;
  propertyNum1 = propertyNum1_;
  propertyName2 = propertyName2_;
  // Without a second name its amount stays 0.
  if (!propertyName2.empty()) propertyNum2 = propertyNum2_;
  // Set from the final first amount, as NormalBuff does.
  m_ComparisionNum = propertyNum1;
}

}  // namespace game
