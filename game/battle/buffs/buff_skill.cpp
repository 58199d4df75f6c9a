/*
 * Turns casts, bonds and passive chains into buff objects and hands them to a BuffConfig
 * container. UseSkill plays the effects, then picks the receivers: the target, the casting unit
 * itself, or several units through UseMultiTargetSkill. Both casting paths end in UseNormalBuff,
 * which looks up the receiver's own container. The passive path instead adds to the container its
 * caller passes in, and PassiveLink chooses the buff class from the row's attack type.
 */
#include "game/battle/buffs/buff_skill.h"

#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "game/battle/buffs/aura_buff.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_rows.h"
#include "game/battle/buffs/master_kizuna_buff.h"
#include "game/battle/buffs/normal_buff.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/row_cells.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using ObjectList = StatusInfo::ObjectList;

constexpr float kFlashSeconds = 3;
constexpr float kSkillVFXSeconds = 4;

// The x scale in world space stands for a unit's whole width, both for effect sizes and for reach.
float WidthOf(const GameObject& unit) { return unit.transform()->lossyScale().x; }

// A self-returning effect from pool `name` (made when missing), scaled `scale` on every axis.
void ShowEffect(const std::string& name, Vector3 position, engine::Quaternion rotation, float seconds, float scale) {
  GameObjectPoolManager* pools = GameObjectPoolManager::WithEffectPool(name);
  if (!pools) return;
  if (GameObject* effect = pools->GetSuicideGameObject(name, position, rotation, seconds))
    effect->transform()->set_localScale({scale, scale, scale});
}

}  // namespace

void BuffSkill::UseKizunaSkill(BuffConfig& buffConfig, const std::vector<int32_t>& kizunaBuffList) {
  for (int32_t id : kizunaBuffList)
    buffConfig.AddBuff(NormalBuff::Create(buffConfig, *gameObject(), id, buff_rows::BuffRow(id), BuffBase::kNotFromSlot, 0, 1));
}

void BuffSkill::UsePassiveBuff(StatusInfo& status, BuffConfig& buffConfig, const std::vector<int32_t>& skillsList) {
  for (std::size_t i = 0; i < skillsList.size(); ++i) {
    const auto slot = static_cast<int32_t>(i);
    if (!status.Unendowed(skillsList, slot)) continue;
    buff_rows::WalkPassiveChain(skillsList[i], [&](int32_t a, const DictionaryRow* row) {
      // Links that are not buffs make nothing here, but the walk still goes through them, so a
      // buff behind a skill link is reached.
      if (CardId::IsBuff(a)) PassiveLink(buffConfig, a, row, slot);
    });
  }
}

// A row of another attack type adds nothing. Only the "passive" case fixes percent at 0 and the
// damage factor at 1; the other two classes take just the row and the slot.
void BuffSkill::PassiveLink(BuffConfig& buffConfig, int32_t id, const DictionaryRow* row, int32_t slot) {
  const std::string& attackType = Cell(row, "attackType");
  GameObject& self = *gameObject();
  if (attackType == "passive")
    buffConfig.AddBuff(NormalBuff::Create(buffConfig, self, id, row, slot, 0, 1));
  else if (attackType == "aura")
    buffConfig.AddBuff(std::make_shared<AuraBuff>(buffConfig, self, id, row, slot));
  else if (attackType == "masterKizuna")
    buffConfig.AddBuff(std::make_shared<MasterKizunaBuff>(buffConfig, self, id, row, slot));
}

void BuffSkill::UseSkill(GameObject* target, int32_t ID, float damage_Mul) {
  if (CompareTag("death")) return;
  const DictionaryRow* row = buff_rows::BuffRow(ID);
  // Rows of another attack type go straight to the target, with no effects, no reach and no need
  // for a StatusInfo on this unit.
  if (Cell(row, "attackType") != "buff") {
    if (target) UseNormalBuff(*target, ID, row, damage_Mul);
    return;
  }
  StatusInfo* own = GetComponent<StatusInfo>();
  // A totem casts with its master's stats.
  StatusInfo* info = own && own->NPCtype == "spellTotem" ? own->master_Status.get() : own;
  if (!info) return;
  // The cell holds thousandths: 3000 gives 3. An empty cell gives 0, which the effect scale below
  // treats as "no size of its own".
  const float s = buff_rows::NumberOr0(ID, row, "skillSize") * 0.001f;
  const engine::Transform& at = *transform();
  const float width = WidthOf(*gameObject());

  // The flash plays at the caster even when the target is gone; the skill effect below needs a
  // target.
  ShowEffect(Cell(row, "flashVFX"), at.position() + Vector3::up() * width, at.rotation(), kFlashSeconds, width);
  if (target) {
    // With s = 2, area_Add 0.5, area_Mul 1 and size 1 the effect is scaled to 3. The area bonuses
    // shape only this effect: the plain s is what UseMultiTargetSkill gets for its reach.
    const float scale = s == 0 ? info->size : s * (1 + info->area_Add) * info->area_Mul * info->size;
    ShowEffect(Cell(row, "skillVFX"), target->transform()->position() + Vector3::up() * 0.2f, at.rotation(),
               kSkillVFXSeconds, scale);
  }

  const int32_t count = buff_rows::IntegerOr0(row, "effectTargetNum");
  // An empty cell, 0 and 1 all mean a single receiver.
  if (count >= 2) {
    if (target) UseMultiTargetSkill(*target, ID, row, damage_Mul, *info, s, count);
    return;
  }
  // Replacing the target after the effects keeps them at the unit that was aimed at. It also lets
  // a self buff land when that unit is gone. For a totem "self" is the master, since info is the
  // master's record.
  if (Cell(row, "target") == "self") target = info->gameObject();
  if (target) UseNormalBuff(*target, ID, row, damage_Mul);
}

void BuffSkill::UseMultiTargetSkill(GameObject& target, int32_t ID, const DictionaryRow* row, float damage_Mul,
                                    StatusInfo& info, float skillSize, int32_t count) {
  const Vector3 centre = target.transform()->position();
  // Half the skill size, measured in caster widths. With skillSize 4 and both units 1 wide, a unit
  // is in reach below a distance of 2 + 0.5 = 2.5; at exactly 2.5 it is out.
  const float reachOfCaster = skillSize * 0.5f * WidthOf(*gameObject());
  const auto inReach = [&](const GameObject& unit) {
    return Vector3::Distance(unit.transform()->position(), centre) < reachOfCaster + WidthOf(unit) * 0.5f;
  };
  int32_t given = 0;
  // Gives the buff to `unit` when it is in reach; whether the count is full.
  const auto giveInReach = [&](GameObject& unit) {
    if (!inReach(unit)) return false;
    UseNormalBuff(unit, ID, row, damage_Mul);
    return ++given >= count;
  };

  const std::string& e = Cell(row, "effectTarget");
  if (e == "pet" || e == "our") {
    if (e == "our") {
      // The unit behind info gets the buff without a reach test and uses up one place, so a count
      // of 3 leaves two for pets.
      UseNormalBuff(*info.gameObject(), ID, row, damage_Mul);
      given = 1;
    }
    const std::vector<ObjectList> groups = info.PetGroupList;  // a buff may change the groups
    // Groups and pets are taken from the back, so when more pets are in reach than the count
    // allows, the later ones get the buff.
    for (auto group = groups.rbegin(); group != groups.rend(); ++group)
      for (auto pet = group->rbegin(); pet != group->rend(); ++pet)
        if (GameObject* unit = pet->get(); unit && giveInReach(*unit)) return;
    return;
  }

  GameManager& config = GameManager::config();
  const bool ownSide = e == "friend" || e == "otherFriend";
  const ObjectList* side = nullptr;
  // Sides are relative to this unit's tag. Any effectTarget other than the two friend values
  // selects the opposing list.
  if (CompareTag("friend")) side = ownSide ? &config.friendList : &config.enemyList;
  if (CompareTag("enemy")) side = ownSide ? &config.enemyList : &config.friendList;
  if (!side) return;  // a unit of neither side has no one to buff
  // The loop runs over a copy, because making a NormalBuff can cause deaths, and a change to the
  // side's list would break the iterators.
  const ObjectList units = *side;
  for (auto entry = units.rbegin(); entry != units.rend(); ++entry) {
    GameObject* unit = entry->get();
    // "friend" may include the caster itself; "otherFriend" leaves it out.
    if (!unit || (e == "otherFriend" && unit == gameObject())) continue;
    if (giveInReach(*unit)) return;
  }
}

void BuffSkill::UseNormalBuff(GameObject& target, int32_t ID, const DictionaryRow* m_currentSkillsList,
                              float damage_Mul) {
  BuffConfig* container = target.GetComponent<BuffConfig>();
  if (!container) return;  // a unit without a container cannot take buffs
  // The caster is this unit, even when UseSkill read a totem master's record, so the buff's
  // amounts are scaled from this unit's own stats.
  container->AddBuff(
      NormalBuff::Create(*container, *gameObject(), ID, m_currentSkillsList, BuffBase::kNotFromSlot, 0, damage_Mul));
}

}  // namespace game
