// Damage intake, energy shield, healing, resurrection, death with its timeline, and the corpse finder.
//
// Arithmetic: a float factor times a 64-bit amount is computed in float (the amount converted first) and
// truncated back toward zero through the saturating helper, as every other integer field of the record.
// Health changes saturate too: amounts may be saturated 64-bit values, and a dead unit can still be hit.
#include <algorithm>
#include <exception>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/battle/fight/fight_stats.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/row_cells.h"
#include "game/battle/sides.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/skills/instant_skill.h"
#include "game/battle/skills/summon_skill.h"
#include "game/battle/units/corpse.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;
using ObjectList = StatusInfo::ObjectList;

// Skills the record casts by itself (SkillsConfig rows).
constexpr int32_t kDetonateSkill = 19100;
constexpr int32_t kOverflowSkill = 19110;
constexpr int32_t kBurstSkill = 19120;
constexpr std::string_view kDetonateError = "An error occurred while executing the InstantSkill: ";

float F(int64_t value) { return static_cast<float>(value); }
int64_t Trunc(float value) { return engine::numbers::SaturatingToInt64(value); }

int64_t SaturatingSub(int64_t a, int64_t b) {
  int64_t result = 0;
  if (__builtin_sub_overflow(a, b, &result))
    return b > 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  return result;
}

bool IsEnemy(const StatusInfo& unit) { return unit.CompareTag("enemy"); }
ObjectList& OwnSkeletons(const StatusInfo& unit) {
  GameManager& config = GameManager::config();
  return IsEnemy(unit) ? config.enemySkeletonsList : config.friendSkeletonsList;
}
void EraseObject(ObjectList& list, const GameObject* obj) {
  std::erase_if(list, [obj](const engine::Ref<GameObject>& entry) { return entry.get() == obj; });
}

const DictionaryRow* SkillRow(int32_t id) {
  return MyReadCSV::FindInDictionary(GameManager::config().skillsList, id);
}
// Instant skill `id` cast by `caster` at itself from outside the slots, joining `unit`'s running skills (none
// for a unit without an attack component) at `unit`'s position.
void CastOwnSkill(StatusInfo& unit, GameObject& caster, int32_t id, std::string_view castingMode, float damageMul) {
  InstantSkill::Cast cast;
  if (auto* attack = unit.GetComponent<AttackControl>()) cast.m_Skills = SkillListRef(*attack, attack->m_Skills);
  cast.spellCaster = &caster;
  cast.target = &caster;
  cast.ID = id;
  cast.m_currentSkillsList = SkillRow(id);
  cast.nextSkillNum = 999;
  cast.castingMode = castingMode;
  cast.targetPosition = unit.transform()->position();
  cast.damage_Mul = damageMul;
  InstantSkill::Create(cast);
}

// A shield skill is cast by the unit itself, or once by each of its trigger elves in list order.
void CastShieldSkill(StatusInfo& unit, int32_t id, std::string_view castingMode, float damageMul) {
  if (unit.triggerElfList.empty()) {
    CastOwnSkill(unit, *unit.gameObject(), id, castingMode, damageMul);
    return;
  }
  const ObjectList elves = unit.triggerElfList;  // a cast may change the list
  for (const engine::Ref<GameObject>& elf : elves)
    if (GameObject* caster = elf.get()) CastOwnSkill(unit, *caster, id, castingMode, damageMul);
}

// The share `value` / `oldMax` of the new maximum, in double: the ratio of two 64-bit amounts, where float
// would round a full bar of 10^8 health above its new maximum. With no old maximum (0 or less) there is no
// share to keep: the value stays, within the new maximum.
int64_t KeepShare(int64_t value, int64_t oldMax, int64_t newMax) {
  if (oldMax <= 0) return std::min(value, newMax);
  const double share = static_cast<double>(value) / static_cast<double>(oldMax);
  return engine::numbers::SaturatingToInt64(share * static_cast<double>(newMax));
}

// Death, step 3: a master's cannibal skills summon from its dying pet.
void CannibalSummons(StatusInfo& pet) {
  GameObject* masterObject = pet.master.get();
  if (pet.NPCtype == "cannibal" || !masterObject || masterObject->CompareTag("death")) return;
  StatusInfo* masterStatus = pet.master_Status ? pet.master_Status.get() : masterObject->GetComponent<StatusInfo>();
  if (!masterStatus) return;
  const std::vector<int32_t> ids = masterStatus->cannibalList;  // a summon may rebuild the master's lists
  for (int32_t id : ids) {
    // A summon row that cannot be read is a data error of that summon only: the death goes on.
    try {
      SummonSkill(*masterStatus->gameObject(), pet.gameObject(), pet.transform()->position(), SkillRow(id), id, 1);
    } catch (const engine::FormatError& error) {
      engine::Debug::LogError("A summon from a dying pet failed: " + std::string(error.what()));
    }
  }
}

// Death, step 6: the satellites go with the unit.
void RemoveSatellites(StatusInfo& unit) {
  while (!unit.satelliteBulletList.empty()) {
    GameObject* satellite = unit.satelliteBulletList.front().get();
    if (satellite) {
      EraseObject(unit.fireBullet, satellite);
      if (Bullet* bullet = satellite->GetComponent<Bullet>()) bullet->Remove(0);
    }
    unit.satelliteBulletList.erase(unit.satelliteBulletList.begin());
  }
}

// Death, step 7: effects carried by the unit go back to their pools; area effects stay with their owners.
void ReturnSkillEffects(StatusInfo& unit) {
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  for (std::size_t i = unit.skillVFXList.size(); i-- > 0;) {
    if (pools && i < unit.skillVFXNameList.size())
      pools->RemoveGameObject(unit.skillVFXNameList[i], unit.skillVFXList[i].get());
    unit.skillVFXList.erase(unit.skillVFXList.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < unit.skillVFXNameList.size())
      unit.skillVFXNameList.erase(unit.skillVFXNameList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  unit.skillVFXList_Area.clear();
}

// Death, step 8: the model falls back and plays its death.
void FallBack(StatusInfo& unit) {
  if (GameObject* body = unit.model.get()) {
    engine::Transform* t = body->transform();
    t->set_position(t->position() - t->forward() * 1.5f);
  }
  if (auto* animator = dynamic_cast<engine::Animator*>(unit.anim.get())) animator->Play("Death");
}

// The first object of `list` within `reach` of `centre` that `qualifies`, or with `closest` the nearest such
// object (the earlier one on equal distance).
template <class Qualifies>
GameObject* FirstOrNearest(const ObjectList& list, Vector3 centre, float reach, bool closest, Qualifies qualifies) {
  GameObject* best = nullptr;
  float bestDistance = 0;
  for (const engine::Ref<GameObject>& entry : list) {
    GameObject* obj = entry.get();
    if (!obj) continue;
    const float distance = Vector3::Distance(obj->transform()->position(), centre);
    if (distance > reach || !qualifies(*obj)) continue;
    if (!closest) return obj;
    if (!best || distance < bestDistance) {
      best = obj;
      bestDistance = distance;
    }
  }
  return best;
}

struct CorpseQuery {
  const StatusInfo& unit;
  const DictionaryRow* row;
  std::string_view findType;
  bool closest;
  Vector3 centre;
  const GameObject* catapultExclude;
  float searchRange;  // without the reach factor
  float reach;
};

// A corpse explosion needs a victim close enough to the body.
bool HasVictims(const CorpseQuery& query, const GameObject& body) {
  const StatusInfo& unit = query.unit;
  const GameObject& caster = *unit.gameObject();
  const ObjectList& victims = Cell(query.row, "effectTarget") == "friend" ? OwnSide(caster) : OtherSide(caster);
  const float skillSize = static_cast<float>(MyReadCSV::FindInList_Int(query.row, "skillSize"));
  const float radius = unit.size * unit.area_Mul * (skillSize / 1000) * (1 + unit.area_Add) * 0.5f;
  const Vector3 place = body.transform()->position();
  for (const engine::Ref<GameObject>& entry : victims) {
    const GameObject* victim = entry.get();
    if (!victim) continue;
    const engine::Transform* t = victim->transform();
    if (Vector3::Distance(t->position(), place) <= radius + t->lossyScale().x * 0.5f) return true;
  }
  return false;
}

GameObject* RandomWithinRange(const CorpseQuery& query, const ObjectList& list) {
  std::vector<GameObject*> candidates;
  for (const engine::Ref<GameObject>& entry : list) {
    GameObject* obj = entry.get();
    if (obj && obj != query.catapultExclude &&
        Vector3::Distance(obj->transform()->position(), query.centre) <= query.searchRange)
      candidates.push_back(obj);
  }
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

GameObject* FindCorpseIn(const CorpseQuery& query, const ObjectList& list) {
  if (query.findType == "corpse")
    return FirstOrNearest(list, query.centre, query.reach, query.closest, [](const GameObject&) { return true; });
  if (query.findType == "corpseExplosion")
    return FirstOrNearest(list, query.centre, query.reach, query.closest,
                          [&query](const GameObject& body) { return HasVictims(query, body); });
  if (query.findType == "corpse_Random") return RandomWithinRange(query, list);
  return nullptr;
}

}  // namespace

int64_t StatusInfo::GetDamage(StatusInfo* attacker, int64_t hitDamage, float hitChance, bool cri_Bool, float criMul,
                              std::string_view damageTypes, std::string_view areaTypes, bool selfHarm) {
  if (!m_Fighting) {
    m_Fighting = true;
    WeAreFighting(10);
  }
  std::string label;
  int64_t amount = 0;
  const bool evaded = engine::Random::value() >= hitChance - eva;
  if (evaded) {
    label = "eva";
  } else {
    amount = hitDamage;
    if (cri_Bool) {
      label = "cri";
      amount = Trunc(F(amount) * criMul);
    }
    if (!selfHarm && engine::Random::value() <= parry) {
      label += "parry";
      amount = Trunc(F(amount) * (parryDerate < 0.75f ? 1 - parryDerate : 0.25f));
    }
  }

  const int64_t derated = Trunc(derate * F(amount));
  if (damageTypes == "ChaosDamage")
    amount = Trunc(spellDamageDerate_Mul * physicalDamageDerate_Mul *
                   (1 + physicalDamageDerate_Add + spellDamageDerate_Add) * F(derated));
  else if (damageTypes == "AD")
    amount = Trunc(physicalDamageDerate * F(derated));
  else if (damageTypes == "AD_FrostDamage")
    amount = Trunc(physicalDamageDerate * F(derated) * frostDamageDerate);
  else if (damageTypes == "FrostDamage")
    amount = Trunc(frostDamageDerate * F(Trunc(spellDamageDerate * F(derated))));
  else
    amount = Trunc(spellDamageDerate * F(derated));
  if (areaTypes == "area") amount = Trunc(F(amount) * area_derate_Mul);
  if (!selfHarm) amount = Trunc(F(amount) * (1 + GameManager::config().boss_Time_Demage_Add));

  if (resurrection_InvincibleTimer > 0)
    amount = 0;
  else if (amount == 0 && !evaded)
    amount = 1;
  DamageText(amount, label);

  // A pet with a master shield shows the number over itself; its living master takes the damage.
  StatusInfo* receiver = this;
  if (masterShield > 0 && master && !master->CompareTag("death") && master_Status) receiver = master_Status.get();
  receiver->GetGetDamage(amount, attacker, selfHarm);
  return amount;
}

int32_t StatusInfo::SelfDamage(int64_t hitDamage) {
  GetDamage(nullptr, hitDamage, 999, false, 0, {}, {}, true);
  return 0;
}

void StatusInfo::GetGetDamage(int64_t hitDamage, StatusInfo* attacker, bool selfHarm) {
  FightStats::Record(attacker, *this, hitDamage);
  if (!selfHarm && attacker && !attacker->CompareTag("death")) {
    if (thorns_Mul > 0) {
      const float bossTime = 1 + GameManager::config().boss_Time_Demage_Add;
      const int64_t reflected =
          Trunc(bossTime * F(std::min(Trunc(thorns_Mul * F(hitDamage) / bossTime), Trunc(thorns_Max * F(maxHP)))));
      attacker->SelfDamage(reflected);
    }
    // In 64 bits: a boss-time hit can pass the 32-bit range, which would turn the heal negative.
    if (attacker->leech > 0) attacker->Healing(Trunc(attacker->leech * F(hitDamage)));
  }
  if (hpShield <= 0 && ES > 0) {
    const int64_t oldHP = HP;
    const int64_t rest = ChangeES(Trunc(ES_Derate * F(hitDamage)), true);
    HP = SaturatingSub(SaturatingSub(oldHP, rest), Trunc((1 - ES_Derate) * F(hitDamage)));
  } else {
    HP = SaturatingSub(HP, hitDamage);
  }
  // Also after a shield hit: the shield change wrote the bar before the health fell.
  GetSlider();
  if (HP <= 0) Death(true);
}

int64_t StatusInfo::ChangeES(int64_t hitDamage, bool consumeES) {
  if (hitDamage > 0 && consumeES) {
    const float consume = 1 + consumeES_Add;
    const int64_t left = SaturatingSub(Trunc(consume * F(ES)), hitDamage);
    ES = left > 0 ? Trunc(F(left) / consume) : left;
  } else {
    ES = SaturatingSub(ES, hitDamage);
  }
  if (ES > maxES) {
    if (ES_Overflow > 0) {
      ES_OverflowDamage_Damage = Trunc(ES_OverflowDamage * F(SaturatingSub(ES, maxES)));
      CastShieldSkill(*this, kOverflowSkill, "trigger", 1);
    }
    ES = maxES;
  }
  bool empty = ES <= 0;
  if (hitDamage < 0 && burstShield_Damage > 0) {
    CastShieldSkill(*this, kBurstSkill, "trigger", burstShield_Damage);  // it reads the shield before it empties
    ES = 0;
    empty = true;
  }
  int64_t rest = 0;
  if (empty) {
    rest = SaturatingSub(0, ES);
    ES = 0;
    if (mysteryBoxes > 0 && mysteryBoxesCounter >= 1) {
      if (AttackControl* attackPart = attack.get()) attackPart->MysteryBoxes();
      mysteryBoxesCounter -= 1;
    }
  }
  if (size_ES > 0) ChangeSize();
  GetSlider();
  return rest;
}

void StatusInfo::ChangeHP_ES_Max() {
  const float healthMax = (1 + maxHP_Add) * maxHP_Mul * F(maxHP_Base);
  const float shieldMax = (1 + maxES_Add) * maxES_Mul * F(maxES_Base);
  const int64_t oldMaxHP = maxHP;
  const int64_t oldMaxES = maxES;
  if (warriorKizuna_ES <= 0) {
    maxHP = Trunc(warriorKizuna_Mul * healthMax);
    maxES = Trunc(shieldMax);
  } else {
    maxHP = Trunc(healthMax);
    maxES = Trunc(warriorKizuna_Mul * shieldMax);
  }
  ES = std::min(KeepShare(ES, oldMaxES, maxES), maxES);
  HP = std::max<int64_t>(KeepShare(HP, oldMaxHP, maxHP), 1);
  ChangeSize();
  GetSlider();
}

void StatusInfo::Healing(int64_t healingNum, float, float) {
  // Never by a negative amount: a heal cannot take health away.
  const int64_t heal = std::max<int64_t>(0, std::min(healingNum, SaturatingSub(maxHP, HP)));
  HP = std::min(HP + heal, maxHP);
  if (heal != 0) DamageText(-heal, "");
  GetSlider();
}

// The unit's own evasion text, read when it woke (in the display language of that moment).
void StatusInfo::DamageText(int64_t amount, std::string_view type) {
  DamageConfig::DamageText(*this, amount, type, evaText);
}

void StatusInfo::WeAreFighting(float wakeRange) {
  const Vector3 here = transform()->position();
  const ObjectList& side = OwnSide(*gameObject());
  for (std::size_t i = 0; i < side.size(); ++i) {
    GameObject* other = side[i].get();
    if (!other || other == gameObject()) continue;
    if (Vector3::Distance(other->transform()->position(), here) >= wakeRange) continue;
    auto* otherStatus = other->GetComponent<StatusInfo>();
    if (otherStatus && !otherStatus->m_Fighting) {
      otherStatus->m_Fighting = true;
      otherStatus->WeAreFighting(5);
    }
  }
}

void StatusInfo::Resurrection() {
  if (resurrectionNum >= 1) {
    HP = maxHP;
    resurrectionNum -= 1;
  } else {
    HP = Trunc(resurrectionNum * F(maxHP));
    resurrectionNum = 0;
  }
  GetSlider();
  if (GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get()) {
    pools->CreatGameObjectPool("Resurrection", engine::Prefabs::Find("VFX/Resurrection"),
                               GameObjectPoolManager::kDefaultCapacity);
    const engine::Transform* t = transform();
    if (GameObject* effect = pools->GetSuicideGameObject("Resurrection", t->position(), t->rotation(), 3))
      effect->transform()->set_localScale(t->lossyScale());
  }
  if (resurrection_InvincibleTime > 0) {
    resurrection_InvincibleTimer = resurrection_InvincibleTime;
    GetSliderColour({});
  }
}

void StatusInfo::Death(bool resurrection) {
  if (CompareTag("death") || detonating_Bool) return;
  if (resurrection) {
    if (detonateDamage > 0) {
      detonating_Bool = true;  // the blast may hit this unit again
      try {
        CastOwnSkill(*this, *gameObject(), kDetonateSkill, "passive", 1);
      } catch (const std::exception& error) {
        engine::Debug::LogError(std::string(kDetonateError) + error.what());
      }
      detonating_Bool = false;
    }
    if (resurrectionNum > 0 && (lifeTimer > 0 || resurrection_InvincibleTime > 0)) {
      Resurrection();
      return;
    }
  }
  CannibalSummons(*this);
  EraseObject(OwnSide(*gameObject()), gameObject());
  if (NPCtype == "skeletons") EraseObject(OwnSkeletons(*this), gameObject());
  gameObject()->set_tag("death");
  RemoveSatellites(*this);
  ReturnSkillEffects(*this);
  const bool totem = NPCtype == "spellTotem";
  if (!totem) FallBack(*this);
  if (engine::Component* agent = nav.get()) agent->set_enabled(false);
  StartCoroutine(RemoveSlider(0.3f));
  StartCoroutine(RemoveModelc(totem ? 0.0f : 5.0f));
  StartCoroutine(RemoveNpc(5));
}

void StatusInfo::RemoveSelfAndPet() {
  // A unit met again below itself (pet groups that loop back) is already on its way out.
  if (removingPets_) return;
  removingPets_ = true;
  const std::vector<ObjectList> groups = PetGroupList;  // each removal may refresh the lists
  for (auto group = groups.rbegin(); group != groups.rend(); ++group)
    for (auto pet = group->rbegin(); pet != group->rend(); ++pet)
      if (GameObject* petObject = pet->get())
        if (auto* petStatus = petObject->GetComponent<StatusInfo>()) petStatus->RemoveSelfAndPet();
  removingPets_ = false;
  Death(false);
}

engine::Routine StatusInfo::RemoveModelc(float time) {
  co_await engine::WaitForSeconds(time);
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (pools && GameObjectPoolManager::FindPool(modelName)) {
    pools->RemoveGameObject(modelName, model.get());
    model = nullptr;  // the pool may hand it to another unit now
  }
}

engine::Routine StatusInfo::RemoveNpc(float time) {
  co_await engine::WaitForSeconds(time);
  if (GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get())
    pools->RemoveGameObject("Npc", gameObject());
}

void StatusInfo::DropCorpse() {
  if (!(corpse >= 1 || (corpse > 0 && engine::Random::value() < corpse))) return;
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!pools) return;
  GameObject* body = pools->GetGameObject("Corpse", transform()->position(), engine::Quaternion::identity());
  if (!body) return;
  if (auto* dropped = body->GetComponent<Corpse>()) {
    dropped->Initialize(ID, m_currentNpcList, talentList, skillsList);
    return;
  }
  engine::Debug::LogError("The corpse template carries no Corpse component");
  pools->RemoveGameObject("Corpse", body);
}

GameObject* StatusInfo::FindCorpse(int32_t, const DictionaryRow* m_currentSkillsList, std::string_view findType,
                                   bool closest, Vector3 centre, GameObject* catapultExclude) {
  const bool totem = NPCtype == "spellTotem";
  float searchRange = static_cast<float>(MyReadCSV::FindInList_Int(m_currentSkillsList, "range")) / 1000;
  if (searchRange == 0) searchRange = totem && master_Status ? master_Status->range : range;
  const CorpseQuery query{*this,  m_currentSkillsList, findType,    closest,
                          centre, catapultExclude,     searchRange, searchRange * (totem ? 1.0f : 1.2f)};
  if (skeletonsCorpse_Add > 0 && Cell(m_currentSkillsList, "specialType") == "corpseExplosion")
    if (GameObject* skeleton = FindCorpseIn(query, OwnSkeletons(*this))) return skeleton;
  return FindCorpseIn(query, GameManager::config().corpseList);
}

}  // namespace game
