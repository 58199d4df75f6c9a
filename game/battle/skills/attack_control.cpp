/*
 * Turns a request to use a card into running effects. TheAttack resolves slot numbers to card ids,
 * UseSkill handles timers, animation and damage bonuses, CastForAttackType picks the kind of
 * effect, and the coroutines at the end create it after the animation's delay. Update ticks the
 * lasting skills in m_Skills and the repeated hits in m_AttackOnUpdate. For a spell totem
 * CasterRecord supplies the master's record, while timers and cooldowns stay the totem's own. The
 * three battlecry members carry bonuses from Battlecry to the CastForAttackType call that follows,
 * so these two must run in that order.
 */
#include "game/battle/skills/attack_control.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/row_cells.h"
#include "game/battle/sides.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/skills/bullet_skill.h"
#include "game/battle/skills/instant_skill.h"
#include "game/battle/skills/summon_skill.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/is_one_of.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using ObjectList = std::vector<engine::Ref<GameObject>>;

constexpr float kNeverCast = 999;          // the cooldown of a slot that only orbits as satellites
constexpr float kRepeatInterval = 0.25f;   // s between repeated hits at speed 1

// The row of card `id` by the id rule: SkillsConfig up to 19999, BuffConfig from 20000.
const DictionaryRow* CardRow(int32_t id) {
  return MyReadCSV::FindInDictionary(GameManager::config().CardTable(id), id);
}
const DictionaryRow* SkillsConfigRow(int32_t id) {
  return MyReadCSV::FindInDictionary(GameManager::config().skillsList, id);
}
const DictionaryRow* BuffConfigRow(int32_t id) {
  return MyReadCSV::FindInDictionary(GameManager::config().buffsList, id);
}

// Entry `slot` of `list`, or null when there is none.
template <class T>
T* At(std::vector<T>& list, int32_t slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < list.size() ? &list[static_cast<std::size_t>(slot)] : nullptr;
}

// Casts of these kinds take part in cast chains and fire the active-skill buffs.
bool CountsForChains(std::string_view attackType, std::string_view specialType2) {
  return attackType == "bullet" || attackType == "instant" || (attackType == "buff" && specialType2 == "shadow_DOT");
}

// The cast animation of an animation trigger; null for a trigger that plays nothing.
const char* CastState(std::string_view animTrigger) {
  if (animTrigger == "ATK") return "Attack";
  if (animTrigger == "MAG") return "Magic";
  if (animTrigger == "SING") return "Sing";
  return nullptr;
}

// Ticks every entry of a running list from the last to the first. An entry removes only itself while ticked
// and new entries go to the end, so the entries below the current index stay where they are; the entry's
// pointer is held for its tick so that it outlives its own removal.
template <class List>
void TickFromLast(List& list) {
  // An entry added during the pass lies above the index, so it is first ticked in the next Update.
  for (std::size_t i = list.size(); i-- > 0;) {
    // A tick can shorten the list by more than its own entry, for example when NewLife clears it,
    // so the index is checked again before it is used.
    if (i >= list.size()) continue;
    const auto entry = list[i];
    if (entry) entry->OnUpdate();
  }
}

}  // namespace

// ------------------------------------------------------------------------------------------- lifecycle

void AttackControl::Awake() {
  status = GetComponent<StatusInfo>();
  buffSkill = GetComponent<game::BuffSkill>();
}

void AttackControl::OnEnable() { anim = GetComponentInChildren<engine::Animator>(); }

void AttackControl::Start() {
  anim = GetComponentInChildren<engine::Animator>();
  engine::Animator* controller = anim.get();
  // Without a controller the row stays null. Every length then reads as 0, and casts take effect
  // without a delay.
  currentAnimTimeList =
      controller ? MyReadCSV::FindInDictionary(GameManager::config().animList, controller->controllerName) : nullptr;
}

void AttackControl::Update() {
  // Skills are ticked before repeats, so a skill that a repeated hit adds to m_Skills in this pass
  // gets its first tick in the next Update.
  TickFromLast(m_Skills);
  TickFromLast(m_AttackOnUpdate);
}

void AttackControl::AnimRebound() {
  // The record reads the lengths again for every controller it binds, so they never belong to another model.
  if (StatusInfo* own = status.get()) {
    anim = own->anim;
    currentAnimTimeList = own->currentAnimTimeList;
  }
}

// Emptying both lists stops the skills and repeated hits left over from the previous life from
// being ticked in the new one.
void AttackControl::NewLife() {
  AnimRebound();
  m_Skills.clear();
  m_AttackOnUpdate.clear();
}

// ------------------------------------------------------------------------------------------- records

bool AttackControl::IsTotem() const { return status && status->NPCtype == "spellTotem"; }

// Dereferences status without a check, so callers must have tested it first, as TheAttack and
// UseSkill do. A totem whose master is gone falls back to its own record.
StatusInfo& AttackControl::CasterRecord() const {
  StatusInfo& own = *status;
  StatusInfo* master = own.master_Status.get();
  return IsTotem() && master ? *master : own;
}

// In "trigger" mode the elves cast in place of the unit, one cast per living elf. If the list has
// entries but none of them is alive, the result is empty and nothing is cast.
std::vector<GameObject*> AttackControl::Casters(std::string_view castingMode) const {
  std::vector<GameObject*> casters;
  if (castingMode == "trigger" && status && !status->triggerElfList.empty()) {
    for (const engine::Ref<GameObject>& elf : status->triggerElfList)
      if (GameObject* object = elf.get()) casters.push_back(object);
  } else {
    casters.push_back(gameObject());
  }
  return casters;
}

// ------------------------------------------------------------------------------------------- casting

void AttackControl::TheAttack(GameObject& target, int32_t nextSkillNum, std::string_view castingMode,
                              float damage_Mul) {
  StatusInfo* own = status.get();
  if (!own) return;

  // 1-2. The card: the slot's id (a totem's slot names its master's slot), or the number itself.
  int32_t id = nextSkillNum;
  // Numbers up to kLastSlotNumber are slots, larger ones are card ids. If slot 2 of a totem holds
  // 4, the card is whatever the master has in slot 4. A slot that either list lacks ends the
  // attack before any timer is touched.
  if (nextSkillNum <= kLastSlotNumber) {
    const int32_t* slotId = At(own->skillsList, nextSkillNum);
    if (!slotId) return;
    id = *slotId;
    if (IsTotem()) {
      StatusInfo* master = own->master_Status.get();
      const int32_t* masterId = master ? At(master->skillsList, id) : nullptr;
      if (!masterId) return;
      id = *masterId;
    }
  }
  const DictionaryRow* row = CardRow(id);

  // 3.
  const bool anim_bool = castingMode == "active";
  UseSkill(target, nextSkillNum, id, row, anim_bool, damage_Mul, castingMode);

  // 4. Repetitions follow the unit's own speed.
  const std::string& atkSpeedType = Cell(row, "atkSpeedType");
  // The interval shrinks with speed: an "attack" card at atkSpeed 2 repeats every 0.125 s, and an
  // "all" card at atkSpeed 2 and skillSpeed 1.25 every 0.1 s. A card without a speed type keeps
  // 0.25 s.
  float interval = kRepeatInterval;
  if (atkSpeedType == "skill")
    interval = kRepeatInterval / own->skillSpeed;
  else if (atkSpeedType == "attack")
    interval = kRepeatInterval / own->atkSpeed;
  else if (atkSpeedType == "all")
    interval = kRepeatInterval / own->atkSpeed / own->skillSpeed;

  // 5. Repeated hits.
  const StatusInfo& caster = CasterRecord();
  const std::string& specialType = Cell(row, "specialType");
  // These extra hits are added for moonfire and iceRing only. With bulletNum_Add 2, doubleHit 1
  // and combatKizuna_Bool 1, an iceRing is repeated 3 times. Other cards take doubleHit as it is
  // and have to pass the "combat" check instead.
  const int32_t bondHits = caster.combatKizuna_Bool >= 1 ? caster.doubleHit : 0;
  int32_t hitNum = 0;
  bool repeatAnimated = anim_bool;
  if (specialType == "moonfire") {
    for (const ObjectList& group : caster.PetGroupList) hitNum += static_cast<int32_t>(group.size());
    hitNum += bondHits;
    // Moonfire's repeats come from the number of pets, so they run without animation. They keep
    // the casting mode they were started with, which may still be "active".
    repeatAnimated = false;
  } else if (specialType == "iceRing" && caster.bulletNum_Add >= 1) {
    hitNum = caster.bulletNum_Add + bondHits;
  } else if (!IsTotem() && caster.doubleHit >= 1 && !IsOneOf(specialType, {"cyclone", "sing", "moonfire", "iceRing"}) &&
             DamageConfig::JudgmentTriggerKizuna(caster, row, "combat")) {
    hitNum = caster.doubleHit;
  } else {
    return;
  }
  // The first hit was already made by UseSkill above, so hitNum counts only the additional ones.
  // The mode is copied into a string because the job outlives the view passed to this call.
  m_AttackOnUpdate.push_back(std::make_shared<DoubleHit>(AttackJobListRef(*this, m_AttackOnUpdate), *gameObject(),
                                                         &target, nextSkillNum, id, row, hitNum, interval, damage_Mul,
                                                         repeatAnimated, std::string(castingMode)));
}

float AttackControl::UseSkill(GameObject& target, int32_t nextSkillNum, int32_t ID, const DictionaryRow* currentSkillsList,
                              bool anim_bool, float damage_Mul, std::string_view castingMode) {
  // Returns the delay from the start of the animation to the effect, also for a cast that plays no
  // animation and acts at once. Without a status record it returns 0 and does nothing.
  StatusInfo* ownRecord = status.get();
  if (!ownRecord) return 0;
  StatusInfo& own = *ownRecord;
  StatusInfo& m_status = CasterRecord();
  const DictionaryRow* row = currentSkillsList;
  int32_t m_nextSkillNum = nextSkillNum;
  if (IsTotem()) {
    // A totem's slot holds the number of its master's slot. The effects are given that number,
    // because they are cast with the master's record, while the totem's own timer and cooldown go
    // on using nextSkillNum.
    if (const int32_t* masterSlot = At(own.skillsList, nextSkillNum)) m_nextSkillNum = *masterSlot;
    damage_Mul *= own.damage_Mul_spellTotem;
  }

  // 1.
  if (anim_bool) {
    // Looking at its own position would give the unit no direction, so it turns only towards
    // another object.
    if (&target != gameObject()) transform()->LookAt(target.transform()->position());
    // This has to come before the simultaneous casts further down: it sets own.atkTimer, which
    // RestartCooldown and the time shield use there as the shortest cooldown.
    SkillConfig(row, nextSkillNum, m_status);
  }

  // 2.
  const std::string& attackType = Cell(row, "attackType");
  const std::string& specialType = Cell(row, "specialType");
  const bool countsForChains = CountsForChains(attackType, Cell(row, "specialType2"));

  // 3. A chain of different card families in a row grows; a family already in it starts it again.
  if (anim_bool && specialType != "attack" && own.cycleCasting >= 1 && own.simultaneousCasting <= 0) {
    own.cycleCastingNumber = nextSkillNum;
    if (countsForChains) {
      std::vector<int32_t>& chain = own.cycleCastingList;
      if (std::any_of(chain.begin(), chain.end(),
                      [ID](int32_t entry) { return CardId::Family(entry) == CardId::Family(ID); }))
        chain.clear();
      // A repeated family has just emptied the chain, so its card becomes the first entry and gets
      // no bonus. With a cycleCasting_DamageMul of 1.2, the second different family in a row deals
      // 1.2 times the damage and the third 1.2 * 1.2 = 1.44 times.
      chain.push_back(ID);
      if (chain.size() >= 2)
        damage_Mul *= static_cast<float>(std::pow(static_cast<double>(own.cycleCasting_DamageMul),
                                                  static_cast<double>(chain.size() - 1)));
    }
  }

  // 4.
  const float slow = GetSlow(row, m_status);
  const float delay = SkillAnim(row, slow, anim_bool);
  const float effectDelay = anim_bool ? delay : 0;

  if (!anim_bool) {
    // 5. Acts at once.
    m_traceBattlecry_Damage = m_areaBattlecry_Damage = m_areaBattlecry_Area = 1;
    // The bonuses were set to 1 just above and Battlecry is not called, so a cast without
    // animation neither gets nor uses up a stored battlecry.
    CastForAttackType(attackType, false, m_status, ID, row, m_nextSkillNum, target, 0, damage_Mul, castingMode);
    // Triggered and passive casts end here and do not start the casting buffs. A cast without
    // animation that is still "active", such as the repeats TheAttack sets up for moonfire, goes
    // on to them.
    if (castingMode != "active") return delay;
  } else {
    // 6. Basic attacks and skills take turns in arming each other's enhancement.
    float pending = 1;
    // With enhanceSkill at 1.5, a basic attack arms 1.5 for skills. The next animated skill deals
    // 1.5 times its damage and sets the value back to 1, so several attacks in a row do not add
    // up.
    if (specialType == "attack") {
      pending = own.m_enhanceAttack;
      own.m_enhanceAttack = 1;
      if (own.enhanceSkill > 1) own.m_enhanceSkill = own.enhanceSkill;
    } else {
      pending = own.m_enhanceSkill;
      own.m_enhanceSkill = 1;
      if (own.enhanceAttack > 1) own.m_enhanceAttack = own.enhanceAttack;
    }
    // Must run before the cast on the next line, which reads the three bonus members set here.
    Battlecry(m_status, row, attackType);
    CastForAttackType(attackType, true, m_status, ID, row, m_nextSkillNum, target, delay, damage_Mul * pending,
                      castingMode);

    // 7. Simultaneous casting: the ready slots below fire with this cast; slot 0 never does.
    if (own.simultaneousCasting >= 1 && !IsTotem() && nextSkillNum - 1 >= 1) {
      // A cast from slot 3 tries slots 2 and 1. Slots that are missing or still cooling down are
      // skipped without ending the loop. These extra casts share the animation delay of the first
      // one but use a damage factor of 1, so they take over neither its chain bonus nor its
      // enhancement.
      for (int32_t k = nextSkillNum - 1; k >= 1; --k) {
        const float* cooldown = At(own.currentCDList, k);
        const int32_t* slotId = At(own.skillsList, k);
        if (!cooldown || !slotId || *cooldown > 0) continue;
        const int32_t id = *slotId;
        RestartCooldown(static_cast<std::size_t>(k));
        const DictionaryRow* slotRow = CardRow(id);
        // The order matters: the slot first gets its full cooldown, and a paid time shield then
        // shortens it to the length of the current attack.
        if (PayTimeShield(m_status, slotRow)) own.currentCDList[static_cast<std::size_t>(k)] = own.atkTimer;
        const std::string& slotType = Cell(slotRow, "attackType");
        // Overwrites the bonus members for this slot. The earlier cast is not affected, because
        // its coroutine already holds its own copies of the values.
        Battlecry(m_status, slotRow, slotType);
        CastForAttackType(slotType, true, m_status, id, slotRow, k, target, delay, 1, "active");
      }
    }
  }

  // 8.
  BuffsOnCasting(specialType, countsForChains, effectDelay);
  return delay;
}

void AttackControl::BuffsOnCasting(std::string_view specialType, bool countsForChains, float effectDelay) {
  const StatusInfo& own = *status;
  // A basic attack starts one list and a card that counts for chains the other; any other cast
  // starts neither.
  const std::vector<int32_t>* buffs = specialType == "attack" ? &own.normalAttackBuffList
                                      : countsForChains       ? &own.activeSkillBuffList
                                                              : nullptr;
  if (!buffs) return;
  const std::vector<int32_t> ids = *buffs;  // a buff that acts at once may change the lists
  for (int32_t id : ids) StartCoroutine(BuffSkill(effectDelay, gameObject(), id, 1));
}

// ------------------------------------------------------------------------------------------- timer and delay

void AttackControl::SkillConfig(const DictionaryRow* currentSkillsList, int32_t nextSkillNum, StatusInfo& m_status) {
  StatusInfo& own = *status;
  const DictionaryRow* row = currentSkillsList;

  // 1-2.
  own.skillReady = false;
  // The speeds come from m_status, so a totem attacks at its master's speed: atkSpeed 2 gives an
  // atkTimer of 0.5 s. A row without a speed type leaves the timer at its previous value.
  const std::string& atkSpeedType = Cell(row, "atkSpeedType");
  if (atkSpeedType == "skill")
    own.atkTimer = 1 / m_status.skillSpeed;
  else if (atkSpeedType == "attack")
    own.atkTimer = 1 / m_status.atkSpeed;
  else if (atkSpeedType == "all")
    own.atkTimer = 1 / m_status.atkSpeed / m_status.skillSpeed;

  // 3. A channelled skill holds the unit for its whole length.
  if (IsOneOf(Cell(row, "specialType"), {"cyclone", "sing"}))
    own.atkTimer = std::max(own.atkTimer, Thousandths(row, "length") * (1 + own.duration_Add) * own.duration_Mul);

  // 4. A summon that lives for one strike.
  if (own.NPCtype == "summonStrike") own.lifeTimer = std::min(own.lifeTimer, own.atkTimer);

  // 5.
  float* current = At(own.currentCDList, nextSkillNum);
  const float* full = At(own.maxCDList, nextSkillNum);
  // The cooldown is never shorter than the attack itself, which by now includes the length of a
  // channelled skill. With a full cooldown of 6 s and an atkTimer of 0.5 s the slot gets 6 s, or
  // 0.5 s if the time shield pays. Where the full cooldown is already below atkTimer, nothing is
  // paid, since there is nothing to gain.
  if (current && full) {
    *current = *full;
    if (*current < own.atkTimer)
      *current = own.atkTimer;
    else if (PayTimeShield(m_status, row))
      *current = own.atkTimer;
  }

  // 6.
  own.maxAtkTime = own.atkTimer;
}

// Pays a share of the maximum ES to shorten a cooldown and returns true only if the cost was
// taken. With timeShield 0.1 and maxES 500 the cost is 50: an ES of exactly 50 is enough, 49 pays
// nothing. Because it changes ES, it must be called at most once per cast.
bool AttackControl::PayTimeShield(StatusInfo& m_status, const DictionaryRow* row) {
  if (m_status.timeShield <= 0 || Cell(row, "specialType2") == "ES") return false;
  const float cost = m_status.timeShield * static_cast<float>(m_status.maxES);
  if (cost > static_cast<float>(m_status.ES)) return false;
  m_status.ChangeES(engine::numbers::SaturatingToInt64(cost), false);
  return true;
}

// For slots fired along with another cast. It applies the same lower limit as SkillConfig but
// leaves atkTimer alone, so the extra casts do not lengthen the attack. A slot missing from either
// list is ignored.
void AttackControl::RestartCooldown(std::size_t slot) {
  StatusInfo& own = *status;
  if (slot < own.currentCDList.size() && slot < own.maxCDList.size())
    own.currentCDList[slot] = std::max(own.maxCDList[slot], own.atkTimer);
}

// The ratio of the current speed to the base speed: below 1 the unit is slowed, and GetAnimSpeed
// may then play the animation slower than normal. An atkSpeed of 0.8 on a base of 1 gives 0.8.
// Rows without a speed type count as not slowed.
float AttackControl::GetSlow(const DictionaryRow* currentSkillsList, const StatusInfo& m_status) {
  const std::string& atkSpeedType = Cell(currentSkillsList, "atkSpeedType");
  if (atkSpeedType == "skill") return m_status.skillSpeed / m_status.skillSpeed_Base;
  if (atkSpeedType == "attack") return m_status.atkSpeed / m_status.atkSpeed_Base;
  if (atkSpeedType == "all") return m_status.atkSpeed * m_status.skillSpeed / m_status.atkSpeed_Base;
  return 1;
}

float AttackControl::GetAnimSpeed(const DictionaryRow* currentSkillsList, float slow, float animTime) const {
  const StatusInfo& own = *status;
  // The time one cast may take at the unit's speed; a skill-speed skill always has 1 s.
  const std::string& atkSpeedType = Cell(currentSkillsList, "atkSpeedType");
  float interval = 0;
  if (atkSpeedType == "skill")
    interval = 1;
  else if (atkSpeedType == "attack")
    interval = 1 / own.atkSpeed;
  else if (atkSpeedType == "all")
    interval = 1 / own.atkSpeed / own.skillSpeed;

  float speed = 0;
  // A unit that is not slowed never plays below normal speed. A 1.2 s animation with an interval
  // of 0.5 s plays at 2.4, while a 0.4 s one would need only 0.8 and stays at 1. A slowed unit
  // plays at its slow factor as long as the stretched animation still fits the interval.
  if (slow < 1)
    speed = animTime / slow > interval ? animTime / slow / interval : slow;
  else
    speed = std::max(1.0f, animTime / interval);
  // A row without a speed type has no interval: the quotient would play the animation infinitely fast (or at an
  // undefined speed for a missing length) and stall the controller. Such a cast plays at normal speed.
  return std::isfinite(speed) ? speed : 1.0f;
}

float AttackControl::SkillAnim(const DictionaryRow* currentSkillsList, float slow, bool anim_bool) {
  const std::string& animTrigger = Cell(currentSkillsList, "animTrigger");
  // The trigger name is also the column of the animation's length. A missing length reads as 0,
  // which makes the returned delay 0 as well.
  const float animTime = Thousandths(currentAnimTimeList, animTrigger);
  const float speed = GetAnimSpeed(currentSkillsList, slow, animTime);
  if (engine::Animator* controller = anim.get(); controller && anim_bool) {
    controller->speed = speed;
    if (const char* state = CastState(animTrigger)) controller->Play(state);
    controller->SetBool("Run", false);
  }
  if (Cell(currentSkillsList, "specialType") == "cyclone") return 0;
  // The effect comes after a fixed part of the animation, three quarters for "SING" and one fifth
  // otherwise, divided by the playing speed. A 1 s "ATK" animation at speed 2 gives 0.2 / 2 = 0.1
  // s.
  return animTime * (animTrigger == "SING" ? 0.75f : 0.2f) / speed;
}

// ------------------------------------------------------------------------------------------- bonuses

void AttackControl::Battlecry(StatusInfo& m_status, const DictionaryRow* currentSkillsList,
                              std::string_view attackType) {
  const DictionaryRow* row = currentSkillsList;
  // Starting from 1 keeps the bonus of an earlier cast from carrying over to this one.
  m_traceBattlecry_Damage = m_areaBattlecry_Damage = m_areaBattlecry_Area = 1;

  // Stored bonuses are spent one per cast, oldest first: a front entry of 0.5 makes the factor 1.5
  // and is then removed. A bullet that also covers an area can spend a trace bonus and an area
  // bonus in the same cast.
  if (!m_status.traceBattlecry_Damage.empty() && attackType == "bullet") {
    m_traceBattlecry_Damage += m_status.traceBattlecry_Damage.front();
    m_status.traceBattlecry_Damage.erase(m_status.traceBattlecry_Damage.begin());
  }

  if (m_status.areaBattlecry_Damage.empty()) return;
  const std::string& specialType = Cell(row, "specialType");
  const auto set = [&](std::string_view column) { return MyReadCSV::FindInList_Int(row, column) > 0; };
  const bool areaBullet =
      attackType == "bullet" && (set("explode") || set("continuousDamage") || specialType == "cutBlade");
  const bool areaInstant =
      attackType == "instant" && (set("skillSize") || (specialType == "attack" && m_status.attack_Splash > 0));
  // A cast without an area leaves the stored area bonuses in place for a later one.
  if (!areaBullet && !areaInstant) return;
  m_areaBattlecry_Damage += m_status.areaBattlecry_Damage.front();
  m_status.areaBattlecry_Damage.erase(m_status.areaBattlecry_Damage.begin());
  // The two lists are filled in pairs; a list left short gives no area bonus.
  if (!m_status.areaBattlecry_Area.empty()) {
    m_areaBattlecry_Area += m_status.areaBattlecry_Area.front();
    m_status.areaBattlecry_Area.erase(m_status.areaBattlecry_Area.begin());
  }
}

// ------------------------------------------------------------------------------------------- dispatch

void AttackControl::CastForAttackType(std::string_view attackType, bool anim_bool, StatusInfo& m_status, int32_t ID,
                                      const DictionaryRow* currentSkillsList, int32_t m_nextSkillNum,
                                      GameObject& target, float m_delayTime, float damage_Mul,
                                      std::string_view castingMode) {
  const DictionaryRow* row = currentSkillsList;
  // The position is taken now, so the delayed coroutines still have a place to aim at if the
  // target is gone when they go on.
  const Vector3 targetPosition = target.transform()->position();
  if (attackType == "bullet") {
    // Combos are only for animated casts from slot 1 upwards. A combo needs a card in the slot
    // below, so slot 0 could not have one.
    if (anim_bool && m_nextSkillNum >= 1 && m_status.bullet_Combo >= 1)
      BulletSkillCombo(ID, m_nextSkillNum, target, m_delayTime, m_status, damage_Mul, m_traceBattlecry_Damage,
                       m_areaBattlecry_Damage, m_areaBattlecry_Area, castingMode);
    else
      StartCoroutine(BulletSkill(ID, row, m_nextSkillNum, std::string(castingMode), m_delayTime, targetPosition, 0, 1,
                                 damage_Mul, m_traceBattlecry_Damage, m_areaBattlecry_Damage, m_areaBattlecry_Area));
  } else if (attackType == "buff") {
    StartCoroutine(BuffSkill(m_delayTime, &target, ID, damage_Mul));
  } else if (attackType == "instant") {
    // The corpse is taken off its list before the delay starts; otherwise another cast could
    // choose the same corpse while this one is still waiting.
    ReserveCorpse(row, target);
    StartCoroutine(InstantSkill(m_delayTime, &target, targetPosition, ID, row, m_nextSkillNum, damage_Mul,
                                m_areaBattlecry_Damage, m_areaBattlecry_Area, std::string(castingMode)));
  } else if (attackType == "summon") {
    ReserveCorpse(row, target);
    StartCoroutine(
        SummonSkill(m_delayTime, &target, targetPosition, row, m_nextSkillNum, damage_Mul, std::string(castingMode)));
  }
}

void AttackControl::BulletSkillCombo(int32_t ID, int32_t nextSkillNum, GameObject& target, float delayTime,
                                     StatusInfo& m_status, float damage_Mul, float m_traceBattlecry_Damage_,
                                     float m_areaBattlecry_Damage_, float m_areaBattlecry_Area_,
                                     std::string_view castingMode) {
  struct Shot {
    int32_t id;
    int32_t slot;
  };
  // The card being cast always fires, even if no combo card lies below it and the list stays at
  // this one shot.
  std::vector<Shot> shots = {{ID, nextSkillNum}};
  const auto comboCard = [&m_status](int32_t slot) {
    const int32_t* id = At(m_status.skillsList, slot);
    return id && Cell(BuffConfigRow(*id), "specialType") == "bullet_Combo" ? id : nullptr;
  };

  // The ready bullet skills below the combo card join; a further combo card is stepped over, and a grade-2
  // first card also chains straight through the next slot.
  if (const int32_t* firstCombo = comboCard(nextSkillNum - 1)) {
    const bool throughEverySlot = CardId::Grade(*firstCombo) == 2;
    const bool totem = IsTotem();
    // For a cast from slot 6 with a combo card in slot 5, the search starts at slot 4. If slot 4
    // joins and slot 3 holds another combo card, it goes on at slot 2. Without one it stops,
    // unless the first combo card is of grade 2, in which case it goes on at slot 3.
    for (int32_t k = nextSkillNum - 2; k >= 1;) {
      const int32_t* id = At(m_status.skillsList, k);
      if (!id) break;
      // A totem neither checks nor restarts cooldowns here, because the slots searched are its
      // master's. For any other unit m_status is its own record, so the cooldown checked and the
      // one restarted belong together.
      if (!totem) {
        const float* cooldown = At(m_status.currentCDList, k);
        if (!cooldown || *cooldown > 0) break;
      }
      // The first slot that is not a ready bullet skill ends the chain; slots further down are not
      // tried.
      if (Cell(SkillsConfigRow(*id), "attackType") != "bullet") break;
      shots.push_back({*id, k});
      if (!totem) RestartCooldown(static_cast<std::size_t>(k));
      if (comboCard(k - 1))
        k -= 2;
      else if (throughEverySlot)
        k -= 1;
      else
        break;
    }
  }

  // All aim where the target stands now; each later one a delay further on.
  const Vector3 targetPosition = target.transform()->position();
  // With a delay of 0.1 s the shots leave after 0.1, 0.2 and 0.3 s. Only the first one carries the
  // battlecry bonuses; the later ones get the combo's damage bonus instead.
  for (std::size_t i = 0; i < shots.size(); ++i) {
    const Shot& shot = shots[i];
    const bool first = i == 0;
    StartCoroutine(BulletSkill(shot.id, CardRow(shot.id), shot.slot, std::string(castingMode),
                               first ? delayTime : static_cast<float>(i + 1) * delayTime, targetPosition, 0, 1,
                               first ? damage_Mul : (1 + m_status.bullet_Combo_Damage_Add) * damage_Mul,
                               first ? m_traceBattlecry_Damage_ : 1, first ? m_areaBattlecry_Damage_ : 1,
                               first ? m_areaBattlecry_Area_ : 1));
  }
}

// Removes the target from the list that its tag points to, so that it cannot be picked twice.
// Cards that do not target corpses, other tags and targets that are no longer listed change
// nothing.
void AttackControl::ReserveCorpse(const DictionaryRow* currentSkillsList, GameObject& target) {
  if (Cell(currentSkillsList, "target") != "corpse") return;
  GameManager& config = GameManager::config();
  ObjectList* list = target.CompareTag("corpse")  ? &config.corpseList
                     : target.CompareTag("enemy")  ? &config.enemySkeletonsList
                     : target.CompareTag("friend") ? &config.friendSkeletonsList
                                                   : nullptr;
  if (!list) return;
  const auto it = std::find_if(list->begin(), list->end(),
                               [&target](const engine::Ref<GameObject>& entry) { return entry.get() == &target; });
  if (it != list->end()) list->erase(it);
}

// ------------------------------------------------------------------------------------------- targets

GameObject* AttackControl::FindTarget(const DictionaryRow* m_currentSkillsList, float range) const {
  const StatusInfo* ownRecord = status.get();
  if (!ownRecord) return nullptr;
  const StatusInfo& own = *ownRecord;
  const DictionaryRow* row = m_currentSkillsList;
  const std::string& kind = Cell(row, "target");
  const ObjectList* candidates = nullptr;
  // A "self" card also looks for an opponent here, so it finds a target only while one is within
  // reach.
  if (kind == "self" || kind == "enemy")
    candidates = &OtherSide(*gameObject());
  else if (kind == "friend")
    candidates = &OwnSide(*gameObject());
  else if (kind == "corpse")
    candidates = &GameManager::config().corpseList;
  if (!candidates) return nullptr;

  // The card's own range goes first, and only when it is 0 is one derived. For "sizeRange" that is
  // half the scaled size: a skillSize of 4000 with area_Add 0.5, and area_Mul and size both 1,
  // gives 4 * 1.5 * 0.5 = 3. Otherwise the unit's range is multiplied by the `range` argument.
  float reach = Thousandths(row, "range");
  if (reach == 0) {
    if (Cell(row, "specialType2") == "sizeRange")
      reach = Thousandths(row, "skillSize") * (1 + own.area_Add) * own.area_Mul * own.size * 0.5f;
    else
      reach = own.range * range;
  }
  if (Cell(row, "specialType") == "moonfire") reach *= 1.5f;
  return RandomUnitWithin(*candidates, transform()->position(), reach);
}

void AttackControl::MysteryBoxes() {
  StatusInfo* ownRecord = status.get();
  if (!ownRecord || ownRecord->mysteryBoxes_SkillsList.empty()) return;
  StatusInfo& own = *ownRecord;
  const std::vector<int32_t>& boxes = own.mysteryBoxes_SkillsList;
  const int32_t id = boxes[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(boxes.size())))];
  const DictionaryRow* row = CardRow(id);
  const std::string& kind = Cell(row, "target");
  const Vector3 centre = transform()->position();

  GameObject* target = nullptr;
  // Unlike in FindTarget, "self" here means the unit itself, so such a box needs no opponent
  // nearby.
  if (kind == "self") {
    target = gameObject();
  } else if (kind == "corpse") {
    target = own.FindCorpse(id, row, "corpse_Random", false, centre, nullptr);
  } else if (kind == "friend" || kind == "enemy") {
    float reach = Thousandths(row, "range");
    if (reach == 0) reach = own.range;
    target = RandomUnitWithin(kind == "friend" ? OwnSide(*gameObject()) : OtherSide(*gameObject()), centre, reach);
  }
  // The "trigger" mode lets the box go off without animation, cooldown or casting buffs. If the
  // unit has elves, they cast it. Without a target the drawn box is simply lost for this call.
  if (target) TheAttack(*target, id, "trigger", 1);
}

// ------------------------------------------------------------------------------------------- satellites

void AttackControl::RemoveSatellites() {
  StatusInfo& own = *status;
  // Each pass drops the front entry whether or not its bullet still exists, so dead handles are
  // cleared too and the loop comes to an end.
  while (!own.satelliteBulletList.empty()) {
    GameObject* object = own.satelliteBulletList.front().get();
    if (Bullet* bullet = object ? object->GetComponent<Bullet>() : nullptr) {
      // Such a bullet is listed in own.fireBullet as well and has to leave that list before it is
      // removed, or a stale entry would stay behind.
      if (bullet->fireBullet) {
        const auto fire = std::find_if(own.fireBullet.begin(), own.fireBullet.end(),
                                       [object](const engine::Ref<GameObject>& entry) { return entry.get() == object; });
        if (fire != own.fireBullet.end()) own.fireBullet.erase(fire);
      }
      bullet->Remove(0);
    }
    own.satelliteBulletList.erase(own.satelliteBulletList.begin());
  }
}

// Rebuilds the orbiting bullets from the current slots. The old ones are removed first, so calling
// this again replaces them and does not add a second set.
void AttackControl::SatelliteBullet() {
  StatusInfo* ownRecord = status.get();
  if (!ownRecord) return;
  StatusInfo& own = *ownRecord;

  // 1-2.
  RemoveSatellites();
  own.satelliteRange = own.size * 1.5f;

  // 3. Every own bullet slot that orbits; the combat bond adds copies with the bounce bonus.
  struct Satellite {
    int32_t id;
    int32_t slot;
    float damage_Mul;
  };
  std::vector<Satellite> satellites;
  for (auto i = static_cast<int32_t>(own.skillsList.size()) - 1; i >= 0; --i) {
    if (!own.Unendowed(own.skillsList, i)) continue;
    const DictionaryRow* const* slotRow = At(own.skillsList_Dictionary, i);
    const DictionaryRow* row = slotRow ? *slotRow : nullptr;
    if (Cell(row, "attackType") != "bullet" || Cell(row, "specialType") == "attack") continue;
    // Either the unit's stat makes all its bullet skills orbit or the card's own cell does so for
    // that card alone.
    if (own.satellite_Bool <= 0 && MyReadCSV::FindInList_Int(row, "satellite") <= 0) continue;
    const int32_t id = own.skillsList[static_cast<std::size_t>(i)];
    satellites.push_back({id, i, 1});
    // A cooldown this long keeps the slot from being ready, so the skill is not cast in the normal
    // way while it orbits.
    if (float* cooldown = At(own.currentCDList, i)) *cooldown = kNeverCast;
    // The copies grow stronger up to a limit: with doubleHit 2, catapultDamage_Add 0.3 and
    // catapultDamage_Add_Max 0.5 the factors are 1 for the original, then 1.3 and 1.5, since 1.6
    // is cut off.
    if (DamageConfig::JudgmentTriggerKizuna(own, SkillsConfigRow(id), "combat"))
      for (int32_t k = 1; k <= own.doubleHit; ++k)
        satellites.push_back(
            {id, i, std::min(1 + static_cast<float>(k) * own.catapultDamage_Add, 1 + own.catapultDamage_Add_Max)});
  }

  // 4. With the volley stat the skills share one circle; they fire at once and are not kept.
  const bool shareCircle = own.volley_Bool >= 1;
  const auto count = static_cast<int32_t>(satellites.size());
  // With three satellites on a shared circle, each is given the count 3 and its own place 0, 1 or
  // 2. Without sharing, both values are 0 for every satellite.
  for (int32_t j = 0; j < count; ++j) {
    const Satellite& satellite = satellites[static_cast<std::size_t>(j)];
    game::BulletSkill(SkillListRef(*this, m_Skills), *gameObject(), satellite.id, SkillsConfigRow(satellite.id),
                      satellite.slot, true, shareCircle ? count : 0, transform()->position(), 0, 1,
                      satellite.damage_Mul, 1, 1, shareCircle ? j : 0, 1, "passive");
  }
}

// ------------------------------------------------------------------------------------------- delayed casts

engine::Routine AttackControl::BuffSkill(float time, engine::Ref<GameObject> target, int32_t ID, float damage_Mul) {
  if (time > 0) co_await engine::WaitForSeconds(time);
  // The unit may have died during the wait, and a dead unit's pending casts are dropped. The other
  // delayed casts make the same check.
  if (CompareTag("death")) co_return;
  if (game::BuffSkill* buffs = buffSkill.get()) buffs->UseSkill(target.get(), ID, damage_Mul);
}

// The mode is a string by value because the coroutine can outlive the caller's view of it. The row
// is only a pointer, so it must stay valid for the whole wait.
engine::Routine AttackControl::BulletSkill(int32_t ID, const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                                           std::string castingMode, float time, Vector3 targetPosition,
                                           float target_offsetAngle, float allOffsetAngle_Mul, float damage_Mul,
                                           float m_traceBattlecry_Damage_, float m_areaBattlecry_Damage_,
                                           float m_areaBattlecry_Area_) {
  if (time > 0) co_await engine::WaitForSeconds(time);
  if (CompareTag("death")) co_return;
  for (GameObject* caster : Casters(castingMode)) {
    auto skill = std::make_shared<game::BulletSkill>(
        SkillListRef(*this, m_Skills), *caster, ID, m_currentSkillsList, nextSkillNum, false, 0, targetPosition,
        target_offsetAngle, allOffsetAngle_Mul, damage_Mul, m_traceBattlecry_Damage_, m_areaBattlecry_Damage_, 0,
        m_areaBattlecry_Area_, castingMode);
    // The skill is kept by this unit even when an elf casts it, so this unit's Update ticks it.
    m_Skills.push_back(std::move(skill));
  }
}

engine::Routine AttackControl::InstantSkill(float time, engine::Ref<GameObject> target, Vector3 targetPosition,
                                            int32_t ID, const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                                            float damage_Mul, float m_areaBattlecry_Damage_,
                                            float m_areaBattlecry_Area_, std::string castingMode) {
  if (time > 0) co_await engine::WaitForSeconds(time);
  if (CompareTag("death")) co_return;
  // Each skill acts at once; a lasting one registers itself in this unit's running skills.
  for (GameObject* caster : Casters(castingMode)) {
    game::InstantSkill::Cast cast;
    cast.m_Skills = SkillListRef(*this, m_Skills);
    cast.spellCaster = caster;
    // The handle may have lost its object during the wait, in which case the target is null and
    // only targetPosition still tells where the cast was aimed.
    cast.target = target.get();
    cast.ID = ID;
    cast.m_currentSkillsList = m_currentSkillsList;
    cast.nextSkillNum = nextSkillNum;
    cast.castingMode = castingMode;
    cast.targetPosition = targetPosition;
    cast.damage_Mul = damage_Mul;
    cast.m_areaBattlecry_Damage = m_areaBattlecry_Damage_;
    cast.m_areaBattlecry_Area = m_areaBattlecry_Area_;
    game::InstantSkill::Create(cast);
  }
}

engine::Routine AttackControl::SummonSkill(float time, engine::Ref<GameObject> target, Vector3 targetPosition,
                                           const DictionaryRow* m_currentSkillsList, int32_t nextSkillNum,
                                           float damage_Mul, std::string castingMode) {
  if (time > 0) co_await engine::WaitForSeconds(time);
  if (CompareTag("death")) co_return;
  // Each summon does all its work at once; nothing keeps it.
  for (GameObject* caster : Casters(castingMode))
    game::SummonSkill(*caster, target.get(), targetPosition, m_currentSkillsList, nextSkillNum, damage_Mul);
}

}  // namespace game
