/*
 * Moves projectiles, times them, deals their damage and decides how they end. Bullet::Update calls
 * the move, timer and zone steps in that order, and trigger events, landings and expired flights
 * all meet in HitEffect. From there a projectile splits, pierces on, bounces, hides, turns back or
 * dies, tried in that order. Splits and satellite bounces continue as copies made by CopyBullet,
 * so a field that such a copy needs must be carried over there. The state lives in the Bullet
 * itself, and the "death" tag set by BulletDeath marks a projectile as finished.
 */
#include "game/battle/skills/bullet_config.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/units/corpse.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/battle/units/unit_look.h"
#include "game/data/game_manager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using ObjectList = Bullet::ObjectList;

constexpr std::string_view kPulsePool = "VFX/PulseNova";
constexpr float kEffectTime = 3;          // s a hit, explosion or pulse effect stays
constexpr float kReturnDistance = 2;      // a returning projectile ends this close to its caster
constexpr float kCorpseHeight = 0.15f;    // a projectile's corpse lies at its ground point
constexpr int32_t kCorpseUnitId = 1;      // NpcConfig row of the corpses projectiles leave
constexpr int32_t kUnlimitedPierce = 999;

float Dt() { return engine::Time::deltaTime(); }
bool Rain(const Bullet& b) { return b.overhead && !b.satellite; }
float HalfWidth(const GameObject& object) { return Bullet::Width(object) * 0.5f; }
Vector3 Position(const Bullet& b) { return b.transform()->position(); }
Vector3 Position(const GameObject& object) { return object.transform()->position(); }

// `point` moved to the projectile's height.
Vector3 AtOwnHeight(const Bullet& b, Vector3 point) { return {point.x, Position(b).y, point.z}; }
// Height drops out because the point is first lifted to the projectile's own y, so a projectile at
// height 5 straight above a unit is at distance 0.
float HorizontalDistance(const Bullet& b, Vector3 point) {
  return Vector3::Distance(Position(b), AtOwnHeight(b, point));
}

GameObject* LivingCaster(const Bullet& b) {
  GameObject* caster = b.spellCaster.get();
  return caster && !caster->CompareTag("death") ? caster : nullptr;
}

// Null for any tag other than the two sides, the empty one included; callers then find no units at
// all.
ObjectList* SideList(const Bullet& b) {
  GameManager& config = GameManager::config();
  if (b.targetTag == "friend") return &config.friendList;
  if (b.targetTag == "enemy") return &config.enemyList;
  return nullptr;
}

// The living units of the target side as the walk starts: damage dealt during the walk may kill a unit and
// take it off the side list, which must not shift the units after it.
std::vector<GameObject*> SideSnapshot(const Bullet& b) {
  std::vector<GameObject*> units;
  if (const ObjectList* side = SideList(b))
    for (const engine::Ref<GameObject>& unit : *side)
      if (unit) units.push_back(unit.get());
  return units;
}
bool Alive(const GameObject& unit) { return !unit.CompareTag("death"); }

bool Listed(const ObjectList& list, const GameObject* object) {
  return std::any_of(list.begin(), list.end(), [object](const engine::Ref<GameObject>& entry) { return entry == object; });
}

// The live fire-bond projectiles are counted on the caster record while the caster lives.
void JoinFireList(Bullet& b) {
  // The Listed check keeps one entry per projectile, so joining again, as a satellite does when it
  // reappears, cannot count it twice.
  StatusInfo* record = b.m_status.get();
  if (!b.fireBullet || !LivingCaster(b) || !record || Listed(record->fireBullet, b.gameObject())) return;
  record->fireBullet.emplace_back(b.gameObject());
}
void LeaveFireList(Bullet& b) {
  StatusInfo* record = b.m_status.get();
  if (!b.fireBullet || !LivingCaster(b) || !record) return;
  std::erase_if(record->fireBullet, [&b](const engine::Ref<GameObject>& entry) { return entry == b.gameObject(); });
}

// A self-returning effect of pool `name`, scaled to `scale`, in the colour of the projectile's damage type.
void TimedEffect(const Bullet& b, const std::string& name, Vector3 position, Quaternion rotation, Vector3 scale) {
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!pools) return;
  if (GameObject* effect = pools->GetSuicideGameObject(name, position, rotation, kEffectTime)) {
    effect->transform()->set_localScale(scale);
    TintByDamageType(effect, MyReadCSV::FindInList(b.m_currentSkillsList, "damageType"));
  }
}

// The corpse a "corpse" projectile leaves at every hit event.
void DropCorpse(const Bullet& b) {
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!pools) return;
  const Vector3 at = Position(b);
  GameObject* body = pools->GetGameObject("Corpse", {at.x, kCorpseHeight, at.z}, Quaternion::identity());
  if (!body) return;
  // A body without a Corpse component goes straight back to its pool below instead of staying in
  // the scene uninitialised.
  if (auto* corpse = body->GetComponent<Corpse>()) {
    corpse->Initialize(kCorpseUnitId, MyReadCSV::FindInDictionary(GameManager::config().npcList, kCorpseUnitId),
                       {}, {});
    return;
  }
  pools->RemoveGameObject("Corpse", body);
}

// World space matters here: a projectile that is pitched up or down would otherwise turn about its
// own tilted axis and leave its flight plane.
void TurnAboutVertical(Transform& trans, float degrees) { trans.Rotate(Vector3::up(), degrees, Transform::Space::World); }

// A stat over its base, as the orbit speed follows it; a unit without a base keeps the speed.
float SpeedRatio(float value, float base) { return base != 0 ? value / base : 1.0f; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Flight and timers.

void BulletConfig::BulletMove(Bullet& b, int32_t nextSkillNum, bool cri, std::string_view castingMode) {
  // The projectile first advances along its current heading and is steered afterwards, so a new
  // direction from homing, return or bounce takes effect in the next frame's step. Satellites take
  // a separate path and return early.
  Transform& trans = *b.transform();
  GameObject* caster = b.spellCaster.get();

  if (b.satellite) {
    if (!caster) return;
    const Vector3 centre = Position(*caster);
    // The position is rebuilt from the stored direction before turning, which lets the orbit
    // follow a walking caster and keeps the radius from drifting through rounding.
    trans.set_position(centre + b.satelliteDir.normalized() * b.satrlliteDistance);
    // Starts again from the base speed each frame, since the ratios below would otherwise
    // compound. With both flags set they multiply: base 120, skill ratio 1.5 and attack ratio 2
    // give 360 degrees/s.
    b.m_speedAngle = b.speedAngle;
    if (const StatusInfo* record = b.m_status.get()) {
      if (b.satellite_SkillSpeed) b.m_speedAngle *= SpeedRatio(record->skillSpeed, record->skillSpeed_Base);
      if (b.satellite_AttackSpeed) b.m_speedAngle *= SpeedRatio(record->atkSpeed, record->atkSpeed_Base);
    }
    trans.RotateAround(centre, Vector3::up(), b.m_speedAngle * Dt());
    b.satelliteDir = trans.position() - centre;
    return;
  }

  if (Rain(b)) {
    trans.set_position(trans.position() + trans.forward() * (b.speed * 2 * Dt()));
    // An exploding or zone rain stops at its flight height, other rain falls on to 0.1. Using "at
    // or below" catches a fast projectile that skips past the height in one frame; its y is then
    // set to vector3Up.
    const float landing = b.explode || b.continuousDamage ? b.vector3Up : 0.1f;
    Vector3 at = trans.position();
    if (at.y <= landing) {
      at.y = b.vector3Up;
      trans.set_position(at);
      // A zero timer makes the zone tick right on landing. The overhead flag has to stay set until
      // HitEffect has run, because that is how HitEffect knows to collect the units underneath.
      b.damageTimer = 0;
      if (b.continuousDamage) ContinuousDamageEffect(b, nextSkillNum, cri, castingMode);
      HitEffect(b, nullptr, nextSkillNum, cri, castingMode);
      b.overhead = false;  // it lies on the ground from now on
    }
  } else {
    trans.set_position(trans.position() + trans.forward() * (b.speed * Dt()));
    if (b.trace && b.traceTimer > 0) {
      b.traceTimer -= Dt();
      TurnAboutVertical(trans, b.angleSpeed * Dt());
    }
  }

  if (b.boomerangState && caster) {
    // The caster's position is taken afresh each frame, so the return path bends after a moving
    // caster. Aiming at the projectile's own height keeps the flight level.
    const Vector3 home = AtOwnHeight(b, Position(*caster));
    trans.LookAt(home);
    if (Vector3::Distance(trans.position(), home) <= kReturnDistance) BulletDeath(b);
  }

  if (b.catapultState) {
    if (GameObject* target = b.catapultTarget.get()) {
      // Both widths count, so large units stop the steering earlier: a projectile of width 1 and a
      // target of width 2 give 0.75 + 1.4 = 2.15.
      b.c_MinDistance = Bullet::Width(*b.gameObject()) * 0.75f + Bullet::Width(*target) * 0.7f;
      b.c_Distance = HorizontalDistance(b, Position(*target));
      // Close in, it flies straight on into the target.
      if (b.c_Distance > b.c_MinDistance) trans.LookAt(AtOwnHeight(b, Position(*target)));
    }
  }
}

// Runs after BulletMove in the frame. A hidden satellite gets its effect, its full pierce number
// and its place in the fire list back here, undoing what ConcealBullet and the hits took.
void BulletConfig::BulletTimer(Bullet& b, int32_t nextSkillNum, bool cri, std::string_view castingMode) {
  if (b.conceal_Bullet) {
    b.conceal_Bullet_Timer -= Dt();
    if (b.conceal_Bullet_Timer <= 0) {
      if (GameObject* effect = b.skillVFX.get()) effect->SetActive(true);
      b.conceal_Bullet = false;
      b.pierceNum = b.basePierceNum;
      JoinFireList(b);
    }
  }
  if (b.satellite) return;  // satellites have no lifetime
  // The end of the flight is handled like a hit without a target.
  if (b.liveTime <= 0)
    HitEffect(b, nullptr, nextSkillNum, cri, castingMode);
  else
    b.liveTime -= Dt();
}

// Called each frame by Bullet::Update for a zone and once more by BulletMove on landing. Until the
// fight starts the timer does not even run down, so no ticks pile up. A tick restarts the full
// period, and a long frame gives one tick at most.
void BulletConfig::ContinuousDamageEffect(Bullet& b, int32_t nextSkillNum, bool cri, std::string_view castingMode) {
  if (!GameManager::config().startFighting) return;
  b.damageTimer -= Dt();
  if (b.damageTimer > 0) return;
  b.damageTimer = b.damageTimerCD;
  if (GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get()) {
    const std::string pool(kPulsePool);
    // Made from the effect template on first use; without a template the pulse is simply not shown.
    if (!GameObjectPoolManager::FindPool(pool))
      if (const engine::Prefab* prefab = engine::Prefabs::Find(pool))
        pools->CreatGameObjectPool(pool, prefab, GameObjectPoolManager::kDefaultCapacity);
    TimedEffect(b, pool, Position(b), Quaternion::identity(), Vector3::one() * (b.bulletSize * b.area_Range * 1.5f));
  }
  // A range of 0 selects the zone mode of AreaDamage, where the reach comes from the projectile's
  // width and area factor.
  AreaDamage(b, 0, b.damage_Mul, nextSkillNum, cri, castingMode);
}

// ---------------------------------------------------------------------------------------------------------
// Hits.

void BulletConfig::HitEffect(Bullet& b, engine::Collider* collider, int32_t nextSkillNum, bool cri,
                             std::string_view castingMode) {
  // Handles both a contact and the end of a flight; remaining lifetime tells them apart. The
  // damage comes first, then the first rule that applies decides what becomes of the projectile.
  // The collider is null for landings and expired flights.
  if (b.specialType == "corpse") DropCorpse(b);
  // Collected before the damage, because the split and the search for a bounce target below also
  // read this list.
  if (Rain(b)) OverheadHitList(b);

  if (b.liveTime > 0) {
    // A rejected contact leaves everything untouched: no damage, no pierce used, no split or
    // bounce.
    if (Exclude_Judge(b, collider)) return;
    // Zones deal no damage here, as ContinuousDamageEffect does that; a unit walking out of one
    // only uses up pierce number or brings on the steps below.
    if (!b.continuousDamage) {
      if (b.explode) {
        Explode(b, 1, nextSkillNum, cri, castingMode);
      } else if (Rain(b)) {
        // The walk uses a copy and resolves each weak handle just before its hit, so neither a
        // change to the member list nor a unit destroyed by an earlier hit can upset it.
        const ObjectList under = b.overheadHitList;
        for (const engine::Ref<GameObject>& unit : under)
          if (GameObject* target = unit.get()) DamageEffect(b, *target, true, b.damage_Mul, nextSkillNum, cri, castingMode);
      } else if (collider) {
        DamageEffect(b, *collider->gameObject(), true, b.damage_Mul, nextSkillNum, cri, castingMode);
      }
    }
  } else if (b.explode) {
    // An expired flight deals damage only by exploding; a plain projectile that runs out of time
    // hurts nobody.
    Explode(b, 1, nextSkillNum, cri, castingMode);
  }

  // Splitting comes before piercing and bouncing, so a projectile that splits uses up neither of
  // those numbers.
  if (b.fission) {
    FissionEffect(b, collider);
    return;
  }

  // A pierce number of 2 lets two contacts pass (2 to 1, 1 to 0) and the third reaches the rules
  // below. Numbers from 999 up are never reduced. Landing rain and expired flights skip this step.
  if (b.pierceNum >= 1 && b.liveTime > 0 && !Rain(b)) {
    if (b.pierceNum < kUnlimitedPierce) b.pierceNum -= 1;
    return;  // it flies on
  }

  // Spent: it bounces on, hides (a satellite), ends, or turns back (a boomerang).
  if (b.catapultNum >= 1) {
    // After a contact the bounce is certain. After an expired flight catapult_Null is its chance:
    // 0.3 bounces when the random value is at most 0.3, and 1 or more needs no draw. If Catapult
    // finds no target, control falls through to hiding, ending or turning back.
    const StatusInfo* record = b.m_status.get();
    const float catapultNull = record ? record->catapult_Null : 0;
    if ((b.liveTime > 0 || catapultNull >= 1 || catapultNull >= engine::Random::value()) && Catapult(b, collider))
      return;
  }
  if (b.satellite) {
    ConcealBullet(b);
    return;
  }
  if (!b.boomerang) {
    BulletDeath(b);
    return;
  }
  // The cleared list lets the way back hit units already struck on the way out. With the boomerang
  // flag off, reaching this point again ends the projectile instead of turning it once more.
  b.fissionExcludedTargetList.clear();
  b.trace = false;
  b.boomerangState = true;
  b.catapultState = false;
  b.boomerang = false;
  // Three times the outward flight time, which leaves room for a caster that has moved away: range
  // 10 at speed 5 gives 6 s.
  b.liveTime = b.range / b.speed * 3;
}

// True means the contact is ignored. The order matters: a hidden projectile ignores everything,
// and one with a bounce target accepts that unit alone, without the tag test. This is what lets a
// bounce toward the caster register even though its tag may be that of the other side.
bool BulletConfig::Exclude_Judge(Bullet& b, engine::Collider* collider) {
  if (b.conceal_Bullet) return true;
  if (GameObject* target = b.catapultTarget.get()) return !collider || collider->gameObject() != target;
  if (!collider) return false;
  return !collider->CompareTag(b.targetTag) || Listed(b.fissionExcludedTargetList, collider->gameObject());
}

void BulletConfig::DamageEffect(Bullet& b, GameObject& target, bool hitVFX_Bool, float damage_Mul,
                                int32_t nextSkillNum, bool cri, std::string_view castingMode) {
  // The caster takes no damage from its own projectile, so a bounce off it only serves to carry
  // the chain onward.
  if (&target == b.spellCaster.get()) return;
  StatusInfo* attacker = b.m_status.get();
  StatusInfo* victim = target.GetComponent<StatusInfo>();
  if (!attacker || !victim) return;
  const int64_t base = DamageConfig::AttackReductionDefense(attacker->atk, victim->def);
  bool critical = cri;
  // Declared outside the branch because the pointer below may refer to it until Damage has been
  // called.
  DamageMulList rolled;
  const DamageMulList* multipliers = &b.damageMulList;
  if (b.satellite) {
    // A satellite rolls every hit anew.
    critical = engine::Random::value() <= attacker->cri;
    rolled = DamageConfig::SkillDamageMul(*attacker, b.m_currentSkillsList, castingMode, critical);
    multipliers = &rolled;
  }
  // With a base of 200, a factor of 1.5 and a bounce bonus of 0.2 this is 200 x 1.5 x 1.2 = 360.
  // The product is a float, and a plain cast of one beyond the int64 range would be undefined,
  // hence the helper.
  const int64_t damage =
      engine::numbers::SaturatingToInt64(static_cast<float>(base) * damage_Mul * (1 + b.catapultDamage));
  DamageConfig::Damage(*attacker, *victim, b.m_currentSkillsList, damage, *multipliers, nextSkillNum, critical);
  if (hitVFX_Bool && !b.hitVFXName.empty())
    TimedEffect(b, b.hitVFXName, Position(target) + Vector3::up(), b.transform()->rotation(),
                target.transform()->localScale());
}

void BulletConfig::AreaDamage(Bullet& b, float range, float damage_Mul, int32_t nextSkillNum, bool cri,
                              std::string_view castingMode) {
  // Zone mode also decides on effects: its ticks show a hit effect on each unit, while an
  // explosion shows just its own. The zone reach for area factor 1, own width 2 and unit width 1
  // is 1.5 + 0.5 = 2.
  const bool zone = range == 0;
  const float ownHalfWidth = HalfWidth(*b.gameObject());
  for (GameObject* unit : SideSnapshot(b)) {
    if (!Alive(*unit)) continue;  // killed earlier in this walk
    const float reach = zone ? b.area_Range * ownHalfWidth * 1.5f + HalfWidth(*unit) : range;
    if (HorizontalDistance(b, Position(*unit)) <= reach)
      DamageEffect(b, *unit, zone, damage_Mul, nextSkillNum, cri, castingMode);
  }
}

// Rebuilt from scratch at each call, so it reflects where the units stand at that moment. Rain has
// no trigger contacts to rely on, which is why distance decides.
void BulletConfig::OverheadHitList(Bullet& b) {
  b.overheadHitList.clear();
  const float ownHalfWidth = HalfWidth(*b.gameObject());
  for (GameObject* unit : SideSnapshot(b))
    if (HorizontalDistance(b, Position(*unit)) <= ownHalfWidth * 1.5f + HalfWidth(*unit))
      b.overheadHitList.emplace_back(unit);
}

void BulletConfig::Explode(Bullet& b, float pyroblastDamage_Mul, int32_t nextSkillNum, bool cri,
                           std::string_view castingMode) {
  // A hidden satellite neither shows nor deals an explosion.
  if (b.conceal_Bullet) return;
  // The size is the width of the effect, and half of it is the damage radius: bullet size 1 and
  // area factor 1 give 4.5 and 2.25. The explosion height moves only the effect, as the distance
  // test is flat.
  const float size = b.bulletSize * b.area_Range * 4.5f;
  if (!b.explodeVFXName.empty()) {
    Vector3 at = Position(b);
    at.y = b.explode_vector3Up;
    TimedEffect(b, b.explodeVFXName, at, Quaternion::identity(), Vector3::one() * size);
  }
  AreaDamage(b, size * 0.5f, b.damage_Mul * pyroblastDamage_Mul, nextSkillNum, cri, castingMode);
}

// ---------------------------------------------------------------------------------------------------------
// Bouncing.

bool BulletConfig::Catapult(Bullet& b, engine::Collider* collider) {
  if (!b.satellite) return SetCatapult(b, collider);
  // A satellite keeps orbiting, hidden; the bounce goes on as a copy of it.
  ConcealBullet(b);
  // The bounce is then spent on the copy, so the satellite keeps its own bounce number and can
  // send out another after it reappears. The copy is visible even though its source has just been
  // hidden.
  GameObject* copyObject = CopyBullet(b);
  if (!copyObject) return false;
  Bullet& copy = *copyObject->GetComponent<Bullet>();
  copy.overhead = false;  // a satellite never falls, and neither does its bounce
  if (SetCatapult(copy, collider)) return true;
  BulletDeath(copy);  // without a target the copy would fly on by itself
  return false;
}

// A bounce is used up even when no target is found. On success the projectile is aimed at the
// target and given a new lifetime; on failure the caller decides how it ends.
bool BulletConfig::SetCatapult(Bullet& b, engine::Collider* collider) {
  b.catapultNum -= 1;
  // With no pierces left, the contact with the bounce target leads directly to the next bounce or
  // to the end.
  b.pierceNum = 0;
  b.trace = false;
  b.catapultTarget = FindCatapulitTarget(b, collider);
  b.fissionExcludedTargetList.clear();
  b.catapultDamage_Num += 1;
  // The bonus grows per bounce up to its cap: a step of 0.2 and a cap of 0.5 give 0.2, 0.4, then
  // 0.5.
  b.catapultDamage = std::min(b.catapultDamage_Add * static_cast<float>(b.catapultDamage_Num), b.catapultDamage_Add_Max);
  GameObject* target = b.catapultTarget.get();
  if (!target) return false;
  b.catapultState = true;
  b.transform()->LookAt(AtOwnHeight(b, Position(*target)));
  // Enough for one and a half times the range, since the target may move away during the flight:
  // range 10 at speed 5 gives 3 s.
  b.liveTime = b.range * 1.5f / b.speed;
  return true;
}

GameObject* BulletConfig::FindCatapulitTarget(Bullet& b, engine::Collider* collider) {
  const ObjectList* side = SideList(b);
  if (!side || side->empty()) return nullptr;
  GameObject* justHit = collider ? collider->gameObject() : nullptr;
  std::vector<GameObject*> candidates;
  for (const engine::Ref<GameObject>& entry : *side) {
    GameObject* unit = entry.get();
    if (!unit || !Alive(*unit)) continue;
    // Landing rain passes over all the units it came down on, other projectiles only the one just
    // hit. A unit struck two bounces ago can therefore be chosen again.
    if (Rain(b) ? Listed(b.overheadHitList, unit) : unit == justHit) continue;
    if (HorizontalDistance(b, Position(*unit)) <= b.range + HalfWidth(*unit)) candidates.push_back(unit);
  }
  if (!candidates.empty())
    return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  GameObject* caster = b.spellCaster.get();
  // The caster is a last resort, taken only when no unit of the target side is in range. It also
  // needs a living unit just hit that is not the caster, so the chain never bounces from the
  // caster to itself.
  if (b.catapultSelf && caster && justHit && Alive(*justHit) && justHit != caster) return caster;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Splitting.

void BulletConfig::FissionEffect(Bullet& b, engine::Collider* collider) {
  // The units just hit are noted before any copy is made, because the pieces inherit the list.
  // They start right at the struck unit and would otherwise hit it again.
  if (Rain(b)) {
    for (const engine::Ref<GameObject>& unit : b.overheadHitList) b.fissionExcludedTargetList.push_back(unit);
  } else if (collider) {
    b.fissionExcludedTargetList.emplace_back(collider->gameObject());
  }

  if (!b.satellite) {
    // Cleared before copying, so the pieces do not split in turn.
    b.fission = false;
    if (Rain(b)) {
      // The pieces of a landed rain fan out away from the caster.
      if (GameObject* caster = b.spellCaster.get()) b.transform()->LookAt(AtOwnHeight(b, Position(*caster)));
      // Facing the caster at equal height also levels the downward pitch of the fall; half a turn
      // then points the projectile away from the caster.
      TurnAboutVertical(*b.transform(), 180);
      b.overhead = false;
    }
    FissionBullet(b);
    BulletDeath(b);  // the pieces replace it
    return;
  }
  // A satellite splits at every hit and keeps orbiting.
  ConcealBullet(b);
  b.fission = false;
  FissionBullet(b);
  // Restored only after the pieces exist, so the satellite can split again while they cannot.
  b.fission = true;
  b.fissionExcludedTargetList.clear();
}

// Prepares the projectile as a pattern and copies it once per piece, so changes made to it here
// carry over to the pieces. With no pieces to make, the caller still ends or hides the original.
void BulletConfig::FissionBullet(Bullet& b) {
  b.trace = false;
  b.overhead = false;
  const int32_t pieces = b.fissionBulletNum;
  if (pieces <= 0) return;
  // Three quarters of the range: range 10 at speed 5 gives 1.5 s, or 7.5 units of flight.
  b.liveTime = b.range / b.speed * 1.5f * 0.5f;  // the pieces inherit it
  // Each copy starts with the original's rotation, so the angles count from its heading and do not
  // add up from piece to piece. A failed copy just leaves a gap.
  const auto piece = [&b](float degrees) {
    if (GameObject* copy = CopyBullet(b)) TurnAboutVertical(*copy->transform(), degrees);
  };
  if (pieces == 2) {
    piece(45);
    piece(-45);
  } else if (pieces == 1) {
    piece(0);
  } else {
    // Odd counts send one piece straight ahead, even counts straddle the heading: 3 pieces fly at
    // 0, 120 and 240 degrees, 4 at 45, 135, 225 and 315. The step is a whole number of degrees, so
    // 7 pieces use 51 and leave a slightly wider last gap.
    const int32_t step = 360 / pieces;
    for (int32_t i = 0; i < pieces; ++i)
      piece(pieces % 2 == 1 ? static_cast<float>(step * i) : (static_cast<float>(i) + 0.5f) * static_cast<float>(step));
  }
}

// Returns null when no pool or no usable object is at hand. A returned object has a Bullet
// component, which Catapult relies on.
GameObject* BulletConfig::CopyBullet(Bullet& b) {
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!pools) return nullptr;
  Transform& trans = *b.transform();
  GameObject* object = pools->GetGameObject("Bullet", trans.position(), trans.rotation());
  if (!object) return nullptr;
  Bullet* copy = object->GetComponent<Bullet>();
  if (!copy) {
    pools->RemoveGameObject("Bullet", object);
    return nullptr;
  }
  // The copy gets an effect instance of its own, because RemoveBullet hands each projectile's
  // effect back to the pool separately.
  copy->skillVFX = b.skillVFXName.empty() ? nullptr : pools->GetGameObject(b.skillVFXName, object, false);
  object->transform()->set_localScale(Vector3::one() * b.bulletSize);
  // RemoveBullet leaves the "death" tag on a finished object, so a reused one needs a live tag.
  // Copies must therefore be taken before the source is ended, as FissionEffect does.
  object->set_tag(b.tag());

  copy->m_currentSkillsList = b.m_currentSkillsList;
  copy->damageMulList = b.damageMulList;
  copy->specialType = b.specialType;
  copy->fireBullet = b.fireBullet;
  copy->area_Range = b.area_Range;
  copy->damage_Mul = b.damage_Mul;
  copy->cri = b.cri;
  copy->liveTime = b.liveTime;
  copy->spellCaster = b.spellCaster;
  copy->status = b.status;
  copy->m_status = b.m_status;
  copy->range = b.range;
  copy->nextSkillNum = b.nextSkillNum;
  copy->pierceNum = std::max(b.pierceNum, 0);
  copy->speed = b.speed;
  copy->trace = b.trace;
  copy->catapult = b.catapult;
  copy->catapultNum = b.catapultNum;
  copy->catapultDamage_Add = b.catapultDamage_Add;
  copy->catapultDamage_Add_Max = b.catapultDamage_Add_Max;
  copy->catapultSelf = b.catapultSelf;
  copy->catapultDamage_Num = b.catapultDamage_Num;
  copy->catapultDamage = b.catapultDamage;
  copy->catapultTarget = b.catapultTarget;
  copy->catapultState = b.catapultState;
  copy->fission = b.fission;
  // Not left to an earlier life of the pooled object: a copy that splits needs its piece count.
  copy->fissionBulletNum = b.fissionBulletNum;
  copy->fissionDamage_Mul = b.fissionDamage_Mul;
  copy->castingMode = b.castingMode;
  copy->boomerang = b.boomerang;
  copy->boomerangState = b.boomerangState;
  copy->continuousDamage = b.continuousDamage;
  copy->overhead = b.overhead;
  copy->explode = b.explode;
  copy->vector3Up = b.vector3Up;
  copy->explode_vector3Up = b.explode_vector3Up;
  copy->targetTag = b.targetTag;
  copy->skillVFXName = b.skillVFXName;
  copy->hitVFXName = b.hitVFXName;
  copy->explodeVFXName = b.explodeVFXName;
  copy->dealyDestroy = b.dealyDestroy;
  // Must match the scale set above, because RemoveBullet divides by it to restore the template's
  // scale.
  copy->bulletSize = b.bulletSize;
  copy->damageTimer = b.damageTimer;
  copy->damageTimerCD = b.damageTimerCD;
  copy->fissionExcludedTargetList = b.fissionExcludedTargetList;
  // A copy flies on its own even when its source orbits, and starts out visible.
  copy->satellite = false;
  copy->satellite_SkillSpeed = false;
  copy->satellite_AttackSpeed = false;
  copy->conceal_Bullet = false;
  // Comes last because it reads the fire flag, the caster and the record filled in above.
  JoinFireList(*copy);
  return object;
}

// ---------------------------------------------------------------------------------------------------------
// Hiding and the end.

void BulletConfig::ConcealBullet(Bullet& b) {
  b.conceal_Bullet = true;
  if (GameObject* effect = b.skillVFX.get()) effect->SetActive(false);
  // Only satellites are hidden, and BulletMove keeps their current orbit speed up to date: at 90
  // degrees/s they stay hidden for 2 s.
  b.conceal_Bullet_Timer = 180 / b.m_speedAngle;  // half an orbit
  LeaveFireList(b);
}

// The tag doubles as a guard: several rules may end the same projectile within one frame, but only
// the first call gets through, so a single return to the pool is started.
void BulletConfig::BulletDeath(Bullet& b) {
  if (b.CompareTag("death")) return;
  b.gameObject()->set_tag("death");
  LeaveFireList(b);
  b.Remove(b.dealyDestroy);
}

}  // namespace game
