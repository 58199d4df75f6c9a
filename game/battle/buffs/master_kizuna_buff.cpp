/*
 * Looks up which tier of a bond the master holds and rebuilds that tier on the pet, all from the
 * constructor. The result is an ordinary NormalBuff in the pet's container, separate from this
 * marker.
 */
#include "game/battle/buffs/master_kizuna_buff.h"

#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_rows.h"
#include "game/battle/buffs/normal_buff.h"
#include "game/battle/units/status_info.h"

namespace game {

MasterKizunaBuff::MasterKizunaBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                                   const DictionaryRow* m_currentSkillsList_, int32_t nextSkillNum)
    : BuffBase(buffConfig, caster, id, m_currentSkillsList_, nextSkillNum) {
  // A unit without a master has no tier to copy.
  if (engine::GameObject* master = caster_Status->master.get()) master_BuffConfig = master->GetComponent<BuffConfig>();
  // FindKizunaSkill reads master_BuffConfig, so the lookup has to follow the assignment above.
  kizuna1 = MyReadCSV::FindInList(m_currentSkillsList, "property1");
  kizuna1_ID = FindKizunaSkill(kizuna1);
  SetMyKizuna(kizuna1, kizuna1_ID);
}

int32_t MasterKizunaBuff::FindKizunaSkill(const std::string& kizunaName) const {
  const BuffConfig* masterBuffs = master_BuffConfig.get();
  const BuffBase* held = masterBuffs ? masterBuffs->FindBondTier(kizunaName) : nullptr;
  return held ? held->m_Id : 0;
}

void MasterKizunaBuff::SetMyKizuna(const std::string& kizunaName, int32_t kizunaID) {
  BuffConfig* holder = m_buffConfig.get();
  engine::GameObject* caster = m_Caster.get();
  // With no tier to copy, the pet keeps its own tier buffs.
  if (kizunaID == 0 || !holder || !caster) return;
  // The old tiers go before the new one comes, so the pet does not hold two tiers of the bond and
  // the new buff cannot meet its own earlier copy.
  for (int32_t tier : buff_rows::BondTierBuffs(kizunaName))
    if (BuffBase* own = holder->FindBuff(tier)) holder->RemoveBuff(*own);
  holder->AddBuff(NormalBuff::Create(*holder, *caster, kizunaID, buff_rows::BuffRow(kizunaID), kNotFromSlot, 0, 1));
}

}  // namespace game
