// The unit's buff skill: where buffs are made from table rows. The skill rebuild gives the unit its bond buffs
// (UseKizunaSkill) and follows the "passive" chains of its talents and cards (UsePassiveBuff); a cast of a buff
// skill puts buffs on one or several units (UseSkill); the damage rules and some properties put one buff on one
// unit (UseNormalBuff). The buffs this component makes have its unit as their caster.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/data/my_read_csv.h"

namespace game {

class BuffConfig;
class StatusInfo;

class BuffSkill : public engine::Component {
 public:
  // One NormalBuff per bond buff id, in order, on `buffConfig`.
  void UseKizunaSkill(BuffConfig& buffConfig, const std::vector<int32_t>& kizunaBuffList);
  // For every slot of `skillsList` that `status` keeps for itself, the buffs of the slot's "passive" chain: its
  // BuffConfig rows of attack type "passive", "aura" and "masterKizuna". A chain that comes back to a row it
  // has passed stops there (logged).
  void UsePassiveBuff(StatusInfo& status, BuffConfig& buffConfig, const std::vector<int32_t>& skillsList);
  // A cast of buff skill `ID` at `target` (null: gone since the cast). Nothing when this unit is dead.
  void UseSkill(engine::GameObject* target, int32_t ID, float damage_Mul);
  // One NormalBuff of `ID` with row `m_currentSkillsList` on `target`; `damage_Mul` scales damage over time.
  void UseNormalBuff(engine::GameObject& target, int32_t ID, const DictionaryRow* m_currentSkillsList,
                     float damage_Mul);

 private:
  // The buff the chain link `id` with row `row` makes on `buffConfig` from slot `slot`, if any.
  void PassiveLink(BuffConfig& buffConfig, int32_t id, const DictionaryRow* row, int32_t slot);
  // Step 6 of UseSkill: the buff goes to up to `count` units in reach of `target`.
  void UseMultiTargetSkill(engine::GameObject& target, int32_t ID, const DictionaryRow* row, float damage_Mul,
                           StatusInfo& info, float skillSize, int32_t count);
};

}  // namespace game
