// A marker on a pet that copies its master's tier buff of one bond onto the pet: the pet's own tier buffs of
// that bond are taken out and the master's current tier is given instead. All its work is done while it is
// made; listed, it applies nothing.
#pragma once

#include <cstdint>
#include <string>

#include "game/battle/buffs/buff_base.h"

namespace game {

class MasterKizunaBuff : public BuffBase {
 public:
  MasterKizunaBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                   const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum);

  engine::Ref<BuffConfig> master_BuffConfig;  // the container of the caster's master
  std::string kizuna1;                         // the bond's name
  std::string kizuna2;                         // never set
  int32_t kizuna1_ID = 0;                      // the copied tier buff; 0: none
  int32_t kizuna2_ID = 0;

  // The first tier buff of bond `kizunaName` (in tier order) that the master holds; 0 when none.
  int32_t FindKizunaSkill(const std::string& kizunaName) const;
  // Replaces the holder's own tier buffs of bond `kizunaName` by tier buff `kizunaID` (nothing for 0).
  void SetMyKizuna(const std::string& kizunaName, int32_t kizunaID);
};

}  // namespace game
