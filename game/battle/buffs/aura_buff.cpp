/*
 * Turns one skill row into a repeating grant of other buffs. The constructor settles once what is
 * granted, how often and to whom; each update then counts a timer down, and when it runs out
 * refreshes the radius and does one round of grants per layer. A round picks its units from
 * whichever of target, targetGroupList or targetList was filled, and each unit's own BuffConfig
 * receives the new NormalBuffs. Recipients are thus a fixed rule, while distances and list
 * contents are read afresh every round.
 */
#include "game/battle/buffs/aura_buff.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_rows.h"
#include "game/battle/buffs/normal_buff.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/row_cells.h"
#include "game/data/game_manager.h"

namespace game {
namespace {

constexpr float kOnce = 999;  // an interval of this many seconds or more grants only once

float Distance(const engine::GameObject& a, const engine::GameObject& b) {
  return engine::Vector3::Distance(a.transform()->position(), b.transform()->position());
}

}  // namespace

// The base constructor must run first: it fills specialType and throws unless both units have a
// StatusInfo, which lets the helpers below dereference caster_Status. A timer of 0 makes the first
// update grant at once.
AuraBuff::AuraBuff(BuffConfig& buffConfig, engine::GameObject& caster, int32_t id,
                   const DictionaryRow* m_currentSkillsList_, int32_t nextSkillNum)
    : BuffBase(buffConfig, caster, id, m_currentSkillsList_, nextSkillNum) {
  timer = 0;
  intervalTime = 0.5f;
  SetBuffID();
  SetIntervalTime();
  // The cell is in thousandths, so 4000 gives 4. It has to be set before SetRange, which
  // multiplies it.
  range_Base = buff_rows::NumberOr0(id, m_currentSkillsList, "skillSize") * 0.001f;
  SetRange();
  SetTargets();
  ShowSkillVFX();
}

void AuraBuff::SetBuffID() {
  const DictionaryRow* row = m_currentSkillsList;
  percent = 0;
  if (specialType == "kizuna") {
    // A bond aura hands out the holder's own tier buff of the bond, which the holder gives up.
    percent = buff_rows::Number(m_Id, row, "propertyNum1") * 0.001f;
    // If the holder has no tier of the bond, the ids stay 0 and OnUpdata grants nothing.
    buffID_1 = buffID_2 = 0;
    BuffConfig* holder = m_buffConfig.get();
    if (BuffBase* held = holder ? holder->FindBondTier(Cell(row, "property1")) : nullptr) {
      // Copy the id and look up its row before RemoveBuff, since held is not to be relied on
      // afterwards.
      buffID_1 = held->m_Id;
      buffID_1_currentSkillsList = buff_rows::BuffRow(buffID_1);
      holder->RemoveBuff(*held);
    }
    return;
  }
  if (specialType == "percent") percent = buff_rows::Number(m_Id, row, "propertyNum1") * 0.001f;
  buffID_1 = buff_rows::IntegerOr0(row, "property1");
  if (buffID_1 >= 1) buffID_1_currentSkillsList = buff_rows::BuffRow(buffID_1);
  buffID_2 = buff_rows::IntegerOr0(row, "property2");
  if (buffID_2 >= 1) buffID_2_currentSkillsList = buff_rows::BuffRow(buffID_2);
}

void AuraBuff::SetIntervalTime() {
  const DictionaryRow* row = m_currentSkillsList;
  // An empty cell means 0.5 s; 2000 means 2 s. With "intervalCD" and a coolDown of 0.25 that
  // becomes 2 / 1.25 = 1.6 s. The constructor reads coolDown once, so a later change to it does
  // not alter a running aura.
  intervalTime = Cell(row, "interval").empty() ? 0.5f : buff_rows::Number(m_Id, row, "interval") * 0.001f;
  if (specialType == "intervalCD") intervalTime /= 1 + caster_Status->coolDown;
}

void AuraBuff::SetRange() {
  // The final 0.5 turns a full width into a radius: base 4, size 1, area_Add 0.5 and area_Mul 1
  // give 4 * 1.5 * 0.5 = 3. If the caster's record is gone, the last radius stays.
  if (const StatusInfo* giver = caster_Status.get())
    range = range_Base * giver->size * (1 + giver->area_Add) * giver->area_Mul * 0.5f;
}

// Fills at most one of the three target fields. An unknown type, or a master type without a
// master, leaves them empty and GrantOnce then does nothing. Sides are relative to the caster: for
// one not tagged "friend", "friend" means enemyList. The lists are pointed to, not copied, so
// units that join later are reached.
void AuraBuff::SetTargets() {
  StatusInfo& giver = *caster_Status;
  StatusInfo* master = giver.master_Status.get();
  GameManager& config = GameManager::config();
  const bool friendly = giver.CompareTag("friend");
  targetType = Cell(m_currentSkillsList, "effectTarget");
  if (targetType == "self") {
    target = m_Caster;
  } else if (targetType == "master") {
    // A golem whose master buffs itself keeps the aura on the golem. Without a master there is no one.
    if (master) target = master->golemBuff_Self >= 1 ? m_Caster.get() : master->gameObject();
  } else if (targetType == "master_Pet") {
    if (master) targetGroupList = MasterListRef<std::vector<ObjectList>>(*master, &StatusInfo::PetGroupList);
  } else if (targetType == "pet_Sole") {
    targetGroupList = MasterListRef<std::vector<ObjectList>>(giver, &StatusInfo::PetGroupList);
  } else if (targetType == "friend") {
    targetList = friendly ? &config.friendList : &config.enemyList;
  } else if (targetType == "enemy") {
    targetList = friendly ? &config.enemyList : &config.friendList;
  }
}

void AuraBuff::ShowSkillVFX() {
  skillVFXName = Cell(m_currentSkillsList, "skillVFX");
  GameObjectPoolManager* pools = GameObjectPoolManager::WithEffectPool(skillVFXName);
  if (!pools) return;
  StatusInfo& giver = *caster_Status;
  engine::GameObject* effect =
      pools->GetGameObject(skillVFXName, giver.transform()->position(), engine::Quaternion::identity());
  if (!effect) return;
  float scale = giver.size;
  const bool area = specialType2 == "area";
  // Only "area" effects grow with the caster's area bonuses, and those are also entered in
  // skillVFXList_Area; the others follow its size alone.
  if (area) scale *= (1 + giver.area_Add) * giver.area_Mul;
  effect->transform()->set_localScale({scale, scale, scale});
  giver.skillVFXNameList.push_back(skillVFXName);
  giver.skillVFXList.emplace_back(effect);
  if (area) giver.skillVFXList_Area.emplace_back(effect);
}

void AuraBuff::OnUpdata() {
  BuffBase::OnUpdata();
  // The first id gates the whole aura: a row with only a second buff grants nothing.
  if (buffID_1 == 0) return;
  // An interval of 1000 s is granted at the first update, then the timer sits at 1000, is never
  // reduced, and the next line returns every time.
  if (timer > 0 && timer < kOnce) timer -= engine::Time::deltaTime();
  if (timer > 0) return;
  // The timer is reset, not topped up, so overshoot is dropped: 0.5 s with 0.2 s frames grants
  // every 0.6 s. Resetting before the lone wolf test makes a failed test wait a full interval.
  timer = intervalTime;
  SetRange();
  for (int32_t layer = 0; layer < m_BuffLayer; ++layer) {
    // A lone wolf's aura holds only while its caster stands alone on its side.
    if (specialType == "loneWolf") {
      const StatusInfo* giver = caster_Status.get();
      const GameManager& config = GameManager::config();
      const ObjectList& side = giver && giver->CompareTag("enemy") ? config.enemyList : config.friendList;
      // The caster is expected in its own side list, hence 1 and not 0. The test is repeated for
      // each layer because a grant may change the list.
      if (side.size() > 1) return;
    }
    GrantOnce();
  }
}

void AuraBuff::GrantOnce() {
  engine::GameObject* caster = m_Caster.get();
  if (!caster) return;
  // A single target is granted to at any distance; range applies only to the group and side lists.
  if (engine::GameObject* one = target.get()) {
    Grant(*one, percent);
  } else if (const std::vector<ObjectList>* groups = targetGroupList.get()) {
    ObjectList inRange;
    for (const ObjectList& group : *groups)
      for (const engine::Ref<engine::GameObject>& pet : group)
        if (pet && Distance(*pet, *caster) <= range) inRange.push_back(pet);
    if (targetType == "pet_Sole") {
      // Must come before the draw, which needs at least one pet to index.
      if (inRange.empty()) return;
      inRange = {inRange[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(inRange.size())))]};
    }
    for (const engine::Ref<engine::GameObject>& pet : inRange)
      if (pet) Grant(*pet, percent);
  } else if (targetList) {
    const ObjectList units = *targetList;  // a grant may change the side list
    const StatusInfo& giver = *caster_Status;
    for (const engine::Ref<engine::GameObject>& entry : units) {
      engine::GameObject* unit = entry.get();
      // The copy can hold units that an earlier grant in this loop has removed, so each reference
      // is tested again.
      if (!unit || Distance(*unit, *caster) > range) continue;
      // The strength is for the caster's own pets (and the druid itself); everyone else gets the full buff.
      float strength = percent;
      const StatusInfo* record = unit->GetComponent<StatusInfo>();
      // With percent 0.3, a pet whose master is the caster gets 0.3 and other units get 1, as do
      // those without a record. A percent of 0 skips this and passes 0, meaning unscaled.
      if (percent > 0 && (!record || record->master.get() != caster)) strength = 1;
      if (unit == caster && giver.druidKizuna >= 1) strength = percent;
      Grant(*unit, strength);
    }
  }
}

// Units without a BuffConfig are skipped silently. The buffs name the aura's caster as their
// giver, not the unit that receives them.
void AuraBuff::Grant(engine::GameObject& unit, float strength) {
  engine::GameObject* caster = m_Caster.get();
  BuffConfig* container = unit.GetComponent<BuffConfig>();
  if (!caster || !container) return;
  targetBuffConfig = container;
  container->AddBuff(
      NormalBuff::Create(*container, *caster, buffID_1, buffID_1_currentSkillsList, m_nextSkillNum, strength, 1));
  if (buffID_2 >= 1)
    container->AddBuff(
        NormalBuff::Create(*container, *caster, buffID_2, buffID_2_currentSkillsList, m_nextSkillNum, strength, 1));
}

}  // namespace game
