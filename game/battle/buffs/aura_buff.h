// A buff that, every interval of a fight, gives NormalBuffs to the units around its caster: the caster itself,
// its master, pets (all in range, or one random pet in range for "pet_Sole"), or a side. Once per layer. A bond
// aura ("kizuna") takes the holder's own tier buff of a bond away and hands it out instead. Grants with a
// strength ("percent") last 0.6 s, so they hold while the unit stays in range and fade soon after it leaves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/battle/buffs/buff_base.h"
#include "game/battle/units/status_info.h"

namespace game {

class AuraBuff : public BuffBase {
 public:
  using ObjectList = StatusInfo::ObjectList;

  AuraBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id, const DictionaryRow* m_currentSkillsList,
           int32_t nextSkillNum);

  float timer = 0;  // s to the next grant
  int32_t buffID_1 = 0;  // 0: none
  int32_t buffID_2 = 0;
  const DictionaryRow* buffID_1_currentSkillsList = nullptr;
  const DictionaryRow* buffID_2_currentSkillsList = nullptr;
  float range = 0;  // grant radius, recomputed at each grant
  float range_Base = 0;
  std::string targetType;
  engine::Ref<engine::GameObject> target;       // the one unit granted to
  ObjectList* targetList = nullptr;              // a side list of the configuration object
  MasterListRef<std::vector<ObjectList>> targetGroupList;  // a unit's pet groups
  engine::Ref<BuffConfig> targetBuffConfig;      // the container of the last unit granted to
  float percent = 0;  // strength of the granted buffs; 0: not scaled
  std::string skillVFXName;
  float intervalTime = 0.5f;

  // Nothing is applied to the holder itself.
  void OnAdd() override {}
  void OnUpdata() override;
  void OnEnd() override {}

  // The granted buffs and the strength, from the row.
  void SetBuffID();
  void SetIntervalTime();

 private:
  // The grant radius from the caster's size and area now.
  void SetRange();
  // Who the aura grants to, by its target type.
  void SetTargets();
  // The aura's effect on the caster.
  void ShowSkillVFX();
  // One round of grants (one per layer and interval).
  void GrantOnce();
  void Grant(engine::GameObject& unit, float strength);
};

}  // namespace game
