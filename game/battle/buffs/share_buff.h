// The copy of a NormalBuff's properties that a pet gets from its master when the master shares its buffs: the
// same names and final amounts, the length, layer cap and flags of the shared row, the same caster. No scaling
// and no damage over time of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/battle/buffs/property_buff.h"

namespace game {

class ShareBuff : public PropertyBuff {
 public:
  // Null when the amounts could not be taken back again (logged with the row).
  static std::shared_ptr<ShareBuff> Create(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                                           const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                                           std::string_view propertyName1, float propertyNum1,
                                           std::string_view propertyName2, float propertyNum2);

 private:
  ShareBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id, const DictionaryRow* m_currentSkillsList,
            int32_t nextSkillNum, std::string_view propertyName1, float propertyNum1, std::string_view propertyName2,
            float propertyNum2);
};

}  // namespace game
