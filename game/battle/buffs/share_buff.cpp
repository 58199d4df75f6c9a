#include "game/battle/buffs/share_buff.h"

namespace game {

std::shared_ptr<ShareBuff> ShareBuff::Create(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                                             const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                                             std::string_view propertyName1, float propertyNum1,
                                             std::string_view propertyName2, float propertyNum2) {
  std::shared_ptr<ShareBuff> buff(new ShareBuff(buffConfig, caster, id, m_currentSkillsList, nextSkillNum,
                                                propertyName1, propertyNum1, propertyName2, propertyNum2));
  if (!buff->Reversible(buff->propertyName1, buff->propertyNum1, buff->propertyName2, buff->propertyNum2))
    return nullptr;
  return buff;
}

ShareBuff::ShareBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                     const DictionaryRow* m_currentSkillsList_, int32_t nextSkillNum, std::string_view propertyName1_,
                     float propertyNum1_, std::string_view propertyName2_, float propertyNum2_)
    : BuffBase(buffConfig, caster, id, m_currentSkillsList_, nextSkillNum),
      propertyName1(propertyName1_),
      propertyNum1(propertyNum1_),
      propertyName2(propertyName2_),
      propertyNum2(propertyName2.empty() ? 0 : propertyNum2_) {
  m_ComparisionNum = propertyNum1;
}

void ShareBuff::OnAdd() {
  BuffBase::OnAdd();
  AddProperties(propertyName1, propertyNum1, propertyName2, propertyNum2);
}

void ShareBuff::OnRemove(bool removeVFX) {
  BuffBase::OnRemove(removeVFX);
  RemoveProperties(propertyName1, propertyNum1, propertyName2, propertyNum2);
}

}  // namespace game
