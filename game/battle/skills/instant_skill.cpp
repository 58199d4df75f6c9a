/*
 * Turns a cast into a running instant skill and drives it until it ends. Creation fills the state
 * from the cast, the caster's records and the skill row, then releases once on the spot. Only a
 * lasting or bouncing skill joins the cast's skill list for later frames. Each update first checks
 * the caster, then lets InstantConfig run bounces and periodic releases on the same fields.
 */
#include "game/battle/skills/instant_skill.h"

#include <algorithm>
#include <utility>

#include "engine/core/numbers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/row_cells.h"
#include "game/battle/sides.h"
#include "game/battle/skills/instant_config.h"
#include "game/data/game_manager.h"

namespace game {

using engine::GameObject;

namespace {

constexpr float kFirstBounce = 0.25f;  // s from the creation to the first bounce

}  // namespace

std::shared_ptr<InstantSkill> InstantSkill::Create(const Cast& cast) {
  auto skill = std::make_shared<InstantSkill>();
  if (!skill->Begin(cast)) return nullptr;
  // Releasing comes before registering because it takes the flash, and a storm's first drift point
  // is checked for reach from that flash.
  InstantConfig::ReleaseSkill(*skill, skill->nextSkillNum, skill->castingMode);
  skill->Register(skill);
  return skill;
}

bool InstantSkill::Begin(const Cast& cast) {
  GameObject* caster = cast.spellCaster;
  StatusInfo* own = caster ? caster->GetComponent<StatusInfo>() : nullptr;
  // 1. A dead caster creates nothing.
  if (!own || caster->CompareTag("death")) return false;

  GameManager& config = GameManager::config();
  const DictionaryRow* row = cast.m_currentSkillsList;
  // 2. The attack control took the corpse out of the list when the cast began; the release consumes it.
  targetType = MyReadCSV::FindInList(row, "target");
  GameObject* given = cast.target;
  if (targetType == "corpse" && given && given->CompareTag("corpse")) config.corpseList.emplace_back(given);

  // 3.
  status = own;
  // Attack, crit and area stats are read from m_status, while the model, movement and navigation
  // come from status.
  m_status = &DrivingRecord(*own);
  nextSkillNum = cast.nextSkillNum;
  m_Skills = cast.m_Skills;
  spellCaster = caster;

  // 4. A target that died meanwhile: a corpse skill looks for another body, any other goes on without one.
  targetPosition = cast.targetPosition;
  if (given && given->CompareTag("death")) {
    target.reset();
    if (targetType == "corpse") {
      GameObject* corpse = own->FindCorpse(cast.ID, row, "corpse_Random", false, caster->transform()->position(), nullptr);
      if (!corpse) return false;
      target = corpse;
      targetPosition = corpse->transform()->position();
    }
  } else {
    target = given;
  }

  // 5.
  ID = cast.ID;
  m_currentSkillsList = row;
  catapultTarget.reset();
  // A bounce child passes through here with its parent's product: with a battle cry of 1.5 and no
  // bounce bonus, 1 becomes 1.5 for the parent and 2.25 for the child.
  damage_Mul = cast.damage_Mul * cast.m_areaBattlecry_Damage;
  catapultTargetList.clear();
  areaBattlecry_Damage = cast.m_areaBattlecry_Damage;
  areaBattlecry_Area = cast.m_areaBattlecry_Area;
  castingMode = cast.castingMode;

  // 6-7.
  GetSkillData(ID, row);
  // Needs the row's counts, to which it adds, and areaBattlecry_Area, which AreaFactor reads.
  GetSpellCasterData();
  catapultSkill_Bool = cast.m_catapultSkill_Bool;
  // Cleared after GetSkillData, which sets it from the row; otherwise each child would create
  // further children.
  if (catapultSkill_Bool) catapult = 0;
  catapultTimer = kFirstBounce;
  return true;
}

void InstantSkill::GetSkillData(int32_t id, const DictionaryRow* row) {
  SkillBase::GetSkillData(id, row);
  targetType = MyReadCSV::FindInList(row, "target");
  effectTargetType = MyReadCSV::FindInList(row, "effectTarget");
  // The base keeps the row's value, since GetDamage may raise skillSize from 0 to 3 for a splash
  // and still has to tell such a skill apart.
  skillSize = m_baseSkillSize = Thousandths(row, "skillSize");
  range = m_baseRange = Thousandths(row, "range");
  specialType = MyReadCSV::FindInList(row, "specialType");
  specialType2 = MyReadCSV::FindInList(row, "specialType2");
  atkSpeedType = MyReadCSV::FindInList(row, "atkSpeedType");
  catapult = MyReadCSV::FindInList_Int(row, "catapult");
  // This only opens the gate for bouncing; how many bounces follow is up to catapultNum, so a
  // count of 0 still gives none.
  if (DamageConfig::JudgmentTriggerKizuna(*m_status, row, "lightning")) catapult += 1;
  catapultNum = MyReadCSV::FindInList_Int(row, "catapultNum");
  if (specialType == "sing" || specialType == "sector") {
    skillAngle = Thousandths(row, "skillAngle");
    bulletNum = MyReadCSV::FindInList_Int(row, "bulletNum");
  }
  if (targetType == "self") targetPosition = spellCaster->transform()->position();

  // The sides by the caster's tag: hits go to the other side, or to the own one for "friend" effects; bounces
  // choose among the other side for "enemy" targets, else among the own side.
  const bool enemyCaster = spellCaster->CompareTag("enemy");
  UnitList& own = OwnSide(*spellCaster);
  UnitList& other = OtherSide(*spellCaster);
  const bool friendly = effectTargetType == "friend";
  effectTargetList = friendly ? &own : &other;
  // The tag a lone target must carry to be hit: an enemy's "friend" effect needs "enemy", its
  // hostile effect "friend".
  m_targetType = friendly == enemyCaster ? "enemy" : "friend";
  castTargetList = targetType == "enemy" ? &other : &own;
}

void InstantSkill::GetSpellCasterData() {
  const StatusInfo& ms = *m_status;
  catapultNum += ms.catapultNum_Add;
  if (specialType != "sing" && specialType != "sector") return;
  if (specialType2 == "bulletNum") bulletNum += ms.bulletNum_Add;
  // Area above 1 also adds beams or strips: area_Bullet 2 at a factor of 1.5 gives one more. A
  // factor below 1 takes none away.
  if (ms.area_Bullet > 0)
    bulletNum += std::max(0, engine::numbers::SaturatingToInt32(ms.area_Bullet * (AreaFactor() - 1)));
}

// Evaluated anew at every hit test, so changed stats resize a lasting skill, while bulletNum stays
// as created. An area_Add of 0.5 with area_Mul 1.2 and the rest at 1 gives 1.8.
float InstantSkill::AreaFactor() const {
  const StatusInfo& ms = *m_status;
  return (1 + ms.area_Add) * ms.area_Mul * areaBattlecry_Area * ms.size;
}

bool InstantSkill::CasterDead() const {
  const GameObject* caster = spellCaster.get();
  return !caster || !status || !m_status || caster->CompareTag("death");
}

void InstantSkill::Register(const std::shared_ptr<InstantSkill>& self) {
  const StatusInfo& ms = *m_status;
  const auto join = [&] {
    if (SkillList* list = m_Skills.get()) list->push_back(self);
  };
  const auto lasting = [&](float period) {
    join();
    length = Thousandths(m_currentSkillsList, "length") * (1 + ms.duration_Add) * ms.duration_Mul;
    // The timer starts full because creation has already released once. A cyclone with
    // atkSpeed_Add 1 and triggerCooling 0.25 waits 0.25 / 2 / 1.25 = 0.1 s at speedAll_Mul 1.
    lengthTimer = lengthTimer_CD = period / ms.speedAll_Mul / (1 + ms.triggerCooling);
  };
  // A storm (and a cyclone's bounce child) drifts around its target, or around the caster without one.
  const auto firstDrift = [&] {
    GameObject* anchor = target.get();
    if (!anchor || anchor->CompareTag("corpse")) anchor = spellCaster.get();
    InstantConfig::GetStormTargetPosition(*this, *anchor);
  };
  if (specialType == "cyclone") {
    lasting(0.25f / (1 + ms.atkSpeed_Add));
    if (catapultSkill_Bool) firstDrift();
  } else if (specialType == "storm") {
    lasting(0.5f / (1 + (atkSpeedType == "skill" ? ms.skillSpeed_Add : ms.atkSpeed_Add)));
    firstDrift();
  } else if (specialType == "sing") {
    lasting(0.25f / (1 + ms.skillSpeed_Add));
  } else if (catapult >= 1 && catapultNum >= 1) {
    // Same condition as in Catapult, which returns without ending the skill when no bounce is
    // left.
    join();
  }
}

void InstantSkill::OnUpdate() {
  if (CasterDead()) {
    // The effects the skill holds go back; a cyclone leaves the model where it is.
    GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
    if (pools && !flashVFXName.empty()) {
      if (specialType == "cyclone" || specialType == "storm") pools->RemoveGameObject(flashVFXName, flashVFX.get());
      if (specialType == "sing") InstantConfig::SingVFXRemove(*this);
    }
    EndSkill(m_Skills, *this);
    return;
  }
  // Bounces run before the length does, so a storm whose bounce falls due in its last frame still
  // creates the child.
  InstantConfig::Catapult(*this, nextSkillNum, castingMode);
  InstantConfig::Continue(*this, nextSkillNum, castingMode);
}

}  // namespace game
