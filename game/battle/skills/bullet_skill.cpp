/*
 * Turns one cast into placed, fully configured projectiles from the "Bullet" pool. The constructor
 * gathers the numbers in three passes (skill row, caster stats, shoot modes) and each pass reads
 * what the one before stored, so their order is fixed. Groups and satellites are then created
 * immediately, while streams and rain wait for OnUpdate, which creates at most one projectile per
 * tick. Every projectile takes the same path: taken at the caster's pose, moved into place, given
 * its effects, then loaded with the cast's numbers. The skill's own fields act as scratch state
 * between these steps, notably currentAngle, horizontalShift, currentBulletNum, skillVFX and
 * satrlliteDistance.
 */
#include "game/battle/skills/bullet_skill.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/unit_look.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kThousandth = 0.001f;
constexpr float kFlashSeconds = 3;  // a cast flash returns to its pool after this
constexpr float kRainHeight = 8;    // rain projectiles start this high above the aim point

// A required number cell of the skill row in thousandths.
float Fraction(const DictionaryRow* row, std::string_view column) {
  const std::string& cell = MyReadCSV::FindInList(row, column);
  try {
    // A cell of "1500" becomes 1.5.
    return engine::numbers::ParseFloat(cell) * kThousandth;
  } catch (const engine::FormatError& error) {
    // Rethrown with the column name, because the parser sees only the cell text.
    throw engine::FormatError(std::string(error.what()) + " in skill column \"" + std::string(column) + "\"");
  }
}

// A shoot mode is on when the row's flag plus the caster's matching stat is above 0.
bool ModeOn(const DictionaryRow* row, std::string_view column, int32_t stat) {
  // The stat is added to the flag, so a negative one can switch off a mode the row asks for: 1 +
  // -1 gives 0, which is off.
  return MyReadCSV::FindInList_Int(row, column) + stat > 0;
}

// The side a projectile of a caster tagged `casterTag` hits; "friend" effect targets hit the caster's own side.
std::string TargetTag(const std::string& casterTag, const std::string& targetType) {
  // Sides are relative to the caster: for an "enemy" caster, a "friend" effect lands on units
  // tagged "enemy".
  const bool friendly = targetType == "friend";
  if (casterTag == "friend") return friendly ? "friend" : "enemy";
  if (casterTag == "enemy") return friendly ? "enemy" : "friend";
  return {};
}

}  // namespace

BulletSkill::BulletSkill(SkillListRef skills, GameObject& caster, int32_t id, const DictionaryRow* row,
                         int32_t slot, bool isSatellite, int32_t volleySkillNum, Vector3 aimPoint,
                         float offsetYaw, float spreadFactor, float damageMul, float m_traceBattlecry_Damage,
                         float m_areaBattlecry_Damage, int32_t skillIndex, float m_areaBattlecry_Area,
                         std::string_view mode)
    : status(caster.GetComponent<StatusInfo>()),
      m_Skills(std::move(skills)),
      spellCaster(&caster),
      targetPosition(aimPoint),
      ID(id),
      satellite(isSatellite),
      satelliteVolleySkillNum(volleySkillNum),
      currentSkillNum(skillIndex),
      target_offsetAngle(offsetYaw),
      allOffsetAngle_Mul(spreadFactor),
      damage_Mul(damageMul),
      nextSkillNum(slot),
      castingMode(mode) {
  m_currentSkillsList = row;
  if (!status) return;  // an object without a unit record casts nothing; the skill ends at its first tick
  m_status = &DrivingRecord(*status);
  timer = 0;

  // Both battle cry factors multiply into the damage once here; their other effects, area and
  // homing, travel through area_Range and trace below.
  damage_Mul = damage_Mul * m_traceBattlecry_Damage * m_areaBattlecry_Damage;
  area_Range = m_areaBattlecry_Area;
  // Set before SetShootMode, which can only turn trace on, so homing from a battle cry survives
  // even when row and stat do not ask for it.
  trace = m_traceBattlecry_Damage > 1;

  // GetSpellCasterData scales the raw row values in place, and SetShootMode then widens the scaled
  // angle and multiplies the bullet count that already includes the caster's bonus. Running a pass
  // twice or out of order would compound or lose these factors.
  GetSkillData(ID, m_currentSkillsList);
  GetSpellCasterData();
  SetShootMode();

  // Area projectiles: the caster's area size beyond 1 adds projectiles.
  const StatusInfo& ms = *m_status;
  if (ms.area_Bullet > 0) {
    // With area_Bullet 2, area_Add 0.5, area_Mul 1 and size 1 the area factor is 1.5, giving 2 *
    // 0.5 = 1 extra projectile. A factor below 1 gives a negative result, which is clamped so that
    // it never removes projectiles.
    const int32_t extra = std::max(
        0, engine::numbers::SaturatingToInt32(ms.area_Bullet * ((1 + ms.area_Add) * ms.area_Mul * ms.size - 1)));
    if (Rain()) {
      const float perRain = 1 + ms.overhead_bulletNum_Mul_Add;
      // SetShootMode has already multiplied the rain count, so it is divided back to the base
      // first and the extras get multiplied too. With a factor of 2, a count of 6 and 1 extra:
      // base 3, then 2 * (3 + 1) = 8.
      const int32_t base = engine::numbers::SaturatingToInt32(static_cast<float>(bulletNum) / perRain);
      bulletNum = engine::numbers::SaturatingToInt32(perRain * static_cast<float>(base + extra));
    } else if (continuousDamage || explode) {
      bulletNum += extra;
    }
  }

  Shoot();
}

// CreateAnBullet and the helpers it calls dereference the caster and both records without further
// checks, relying on this test. A missing record therefore counts as dead.
bool BulletSkill::CasterDead() const {
  const GameObject* caster = spellCaster.get();
  return !caster || !status || !m_status || caster->CompareTag("death");
}

void BulletSkill::GetSkillData(int32_t id, const DictionaryRow* row) {
  SkillBase::GetSkillData(id, row);
  targetType = MyReadCSV::FindInList(row, "effectTarget");
  bulletNum = RequiredInt(row, "bulletNum");
  offsetAngle = Fraction(row, "offsetAngle");
  vector3Up = Fraction(row, "vector3Up");
  explode_vector3Up = Fraction(row, "explode_vector3Up");
  skillSize = Fraction(row, "skillSize");
  speed = Fraction(row, "speed");
  range = Fraction(row, "range");
  dealyDestroy = Fraction(row, "dealyDestroy");
  catapultNum = MyReadCSV::FindInList_Int(row, "catapultNum");
  fissionBulletNum = MyReadCSV::FindInList_Int(row, "fissionBulletNum");
  pierceNum = MyReadCSV::FindInList_Int(row, "pierceNum");
  specialType = MyReadCSV::FindInList(row, "specialType");
  specialType2 = MyReadCSV::FindInList(row, "specialType2");
  atkSpeedType = MyReadCSV::FindInList(row, "atkSpeedType");
  damageType = MyReadCSV::FindInList(row, "damageType");
  fireBullet = DamageConfig::JudgmentTriggerKizuna(*m_status, row, "fire");
}

void BulletSkill::GetSpellCasterData() {
  const StatusInfo& ms = *m_status;
  // A negative stat multiplier closes the fan to 0 instead of mirroring it.
  offsetAngle = allOffsetAngle_Mul * std::max(0.0f, offsetAngle * ms.offsetAngle_Mul);

  bulletNum += ms.bulletNum_Add;
  bulletForward = ms.size * 0.6f;
  skillSize = ms.size * skillSize;
  // area_Range still holds only the battle cry's value here. Moving this below the area_Range
  // update further down would apply area_Add and area_Mul twice.
  if (specialType == "cutBlade") skillSize *= (area_Range + ms.area_Add) * ms.area_Mul;

  speed *= ms.bulletSpeed_Mul;
  // Uses the speed already scaled by the caster and allows half as much time again as a straight
  // flight needs: range 20 at speed 10 gives 3 s, not 2.
  liveTime = range / speed * 1.5f;

  catapultSelf = ms.catapultSelf_Bool > 0;
  catapultNum += ms.catapultNum_Add;
  fissionBulletNum += ms.fissionBulletNum_Add;
  catapultDamage_Add = ms.catapultDamage_Add;
  catapultDamage_Add_Max = ms.catapultDamage_Add_Max;
  fissionDamage_Mul = ms.fissionDamage_Mul;
  pierceNum += ms.pierceNum_Add;

  criRandom = engine::Random::value();
  cri = criRandom <= ms.cri;

  area_Range = (area_Range + ms.area_Add) * ms.area_Mul;

  satellite_SkillSpeed = ms.satellite_SkillSpeed > 0 || atkSpeedType == "skill";
  satellite_AttackSpeed = ms.satellite_AttackSpeed > 0 || atkSpeedType == "attack";

  // Cooling shortens the tick interval hyperbolically: 0 gives 0.25 s, 1 gives 0.125 s.
  damageTimerCD = 0.25f / (1 + ms.triggerCooling);
}

void BulletSkill::SetShootMode() {
  const StatusInfo& ms = *m_status;
  const DictionaryRow* row = m_currentSkillsList;
  // A homing fan spreads wider; a trace battle cry homes without widening.
  if (ModeOn(row, "trace", ms.trace_Bool)) {
    trace = true;
    // Applies to the angle already scaled by the caster's stats, and to volley spacing and rain
    // scatter as well, since both derive from offsetAngle.
    offsetAngle *= 1.5f;
  }
  continuous = ModeOn(row, "continuous", ms.continuous_Bool);
  volley = ModeOn(row, "volley", ms.volley_Bool);
  // Physical projectiles never rain.
  overhead = damageType != "AD" && ModeOn(row, "overhead", ms.overhead_Bool);
  if (overhead) {
    // Rain that is not from satellites always falls as a stream. Satellites get the flag too, but
    // Shoot lays them out before it ever looks at it.
    continuous = true;
    if (!satellite)
      bulletNum =
          engine::numbers::SaturatingToInt32(static_cast<float>(bulletNum) * (1 + ms.overhead_bulletNum_Mul_Add));
  }
  continuousDamage = ModeOn(row, "continuousDamage", ms.continuousDamage_Bool);
  catapult =
      ModeOn(row, "catapult", ms.catapult_Bool) || DamageConfig::JudgmentTriggerKizuna(*status, row, "lightning");
  fission = ModeOn(row, "fission", ms.fission_Bool);
  boomerang = ModeOn(row, "boomerang", ms.boomerang_Bool);
  explode = ModeOn(row, "explode", ms.explode_Bool);
}

void BulletSkill::Shoot() {
  if (!satellite) {
    // BulletOffsetConfig writes only one of these two, and SetBulletPosition applies both for a
    // grounded shot, so the unused one must be 0.
    currentAngle = 0;
    horizontalShift = 0;
    if (continuous) {
      // A stream spreads its projectiles over the attack time; the ticks fire them.
      currentBulletNum = 0;
      // An attack time of 1 s with 5 projectiles gives one every 0.2 s.
      intervalTime = status->atkTimer / static_cast<float>(bulletNum);
      return;
    }
    for (int32_t i = 0; i < bulletNum; ++i) {
      BulletOffsetConfig(i);
      CreateAnBullet(0, i == 0);  // one sound for the whole group
    }
    return;
  }
  if (SatelliteVolleyLayout()) {
    // The shared circle does not advance satelliteRange, unlike the separate rings below.
    for (int32_t k = 0; k < bulletNum; ++k) CreateAnBullet(k, false);
    return;
  }
  // Each satellite skill forms its own ring, outside the rings of the skills laid out before it.
  status->satelliteRange += skillSize * 0.5f;
  // The range grows by half a projectile before and after the ring, so neighbouring rings touch
  // without overlapping. From range 2 with skillSize 1, the satellites orbit at 2.5 and the next
  // ring starts from 3.
  for (int32_t k = 0; k < bulletNum; ++k) CreateAnBullet(k, false);
  status->satelliteRange += skillSize * 0.5f;
}

void BulletSkill::OnUpdate() {
  if (!CasterDead() && continuous && currentBulletNum < bulletNum) {
    // The timer starts at 0, so the first projectile leaves on the first tick. The tick that runs
    // the timer out still returns and the next one fires, so short intervals are bounded by the
    // tick rate.
    if (timer > 0) {
      timer -= engine::Time::deltaTime();
      return;
    }
    timer = intervalTime;
    BulletOffsetConfig(currentBulletNum);
    CreateAnBullet(0, true);
    // Counted after creation, because SetBulletPosition reads this field to drop the first rain
    // projectile exactly on the aim point. It also advances when the pool gave nothing, so a
    // stream always finishes.
    currentBulletNum += 1;
    return;
  }
  EndSkill(m_Skills, *this);
}

// With offsetAngle 10, three projectiles and no aim offset, a fan gets yaws of -10, 0 and 10
// degrees. A volley with offsetAngle 30 gets shifts of -1, 0 and 1.
void BulletSkill::BulletOffsetConfig(int32_t index) {
  const float i = static_cast<float>(index);
  const float n = static_cast<float>(bulletNum);
  const float s = offsetAngle;
  // Both centre the group on the aim line.
  if (volley)
    horizontalShift = target_offsetAngle / 30 + s / 30 * i - s / 30 * (n - 1) * 0.5f;
  else
    currentAngle = target_offsetAngle + s * i - s * (n - 1) * 0.5f;
}

void BulletSkill::CreateAnBullet(int32_t currentSatelliteNum, bool sound_bool) {
  if (CasterDead()) return;
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  if (!pools) return;
  const Transform* casterTransform = spellCaster->transform();
  // Starts at the caster's pose because SetBulletPosition applies its moves and turns relative to
  // it.
  GameObject* bullet = pools->GetGameObject("Bullet", casterTransform->position(), casterTransform->rotation());
  if (!bullet) return;
  if (satellite) status->satelliteBulletList.emplace_back(bullet);

  SetBulletPosition(*bullet, currentSatelliteNum);

  // Stored in the field before SetBulletInfo runs, which hands this effect to the projectile.
  skillVFX = pools->GetGameObject(skillVFXName, bullet, sound_bool && !satellite);
  TintByDamageType(bullet, damageType);
  TintByDamageType(skillVFX.get(), damageType);
  if (!satellite && !flashVFXName.empty())
    TintByDamageType(pools->GetSuicideGameObject(flashVFXName, bullet->transform()->position(),
                                                 bullet->transform()->rotation(), kFlashSeconds, sound_bool),
                     damageType);

  SetBulletInfo(*bullet);
  // Must follow SetBulletInfo, which clears overhead for satellites: fire-bond satellites are thus
  // listed, while rain is not.
  if (fireBullet && !overhead) m_status->fireBullet.emplace_back(bullet);
}

void BulletSkill::SetBulletPosition(GameObject& bullet, int32_t currentSatelliteNum) {
  Transform& t = *bullet.transform();
  if (Rain()) {
    t.set_position(targetPosition);
    if (volley) {
      t.Translate({horizontalShift, kRainHeight, 0});
    } else if (continuous && currentBulletNum > 0) {
      // Later drops of a stream scatter around the aim point in random directions.
      t.Rotate({0, static_cast<float>(engine::Random::Range(0, 360)), 0});
      // The scatter reaches at most a fifth of offsetAngle: 10 allows up to 2 units.
      t.Translate({0, kRainHeight, engine::Random::Range(0.0f, offsetAngle / 5)});
      // The random yaw only chose the scatter direction, so the caster's heading is restored
      // before the pitch.
      t.set_rotation(spellCaster->transform()->rotation());
    } else {
      t.Translate({0, kRainHeight, 0});
    }
    t.Rotate({90, 0, 0});  // pitched straight down
    // Replaces the straight-down pitch, so scattered or shifted drops converge on the aim point.
    if (trace) t.LookAt(targetPosition);
    return;
  }
  if (!satellite) {
    t.Translate({horizontalShift, vector3Up, 0});
    if (trace && volley) {
      const Vector3 position = t.position();
      // Aims at the point at the projectile's own height, which keeps the flight level.
      t.LookAt({targetPosition.x, position.y, targetPosition.z});
    } else {
      t.Rotate({0, currentAngle, 0});
    }
    // Comes after the turn, so each projectile of a fan starts ahead along its own heading.
    t.Translate({0, 0, bulletForward});
    return;
  }
  float radius = status->satelliteRange;
  if (SatelliteVolleyLayout()) {
    // The skills share the circle; the projectiles of one skill line up outwards.
    t.Rotate({0, 360.0f / static_cast<float>(satelliteVolleySkillNum) * static_cast<float>(currentSkillNum), 0});
    // With satelliteRange 3 and skillSize 1, projectiles 0 and 1 sit at radii 2.5 and 3.5.
    radius = status->satelliteRange - skillSize * 0.5f + skillSize * static_cast<float>(currentSatelliteNum);
  } else {
    t.Rotate({0, 360.0f / static_cast<float>(bulletNum) * static_cast<float>(currentSatelliteNum), 0});
  }
  t.Translate({0, vector3Up, radius});
  t.Rotate({0, 90, 0});  // tangent to its orbit
  // The straight distance to the caster including height, not just the ring radius: radius 3 at
  // height 4 gives 5.
  satrlliteDistance = std::sqrt(radius * radius + vector3Up * vector3Up);
}

void BulletSkill::SetBulletInfo(GameObject& bullet) {
  Transform& t = *bullet.transform();
  t.set_localScale({skillSize, skillSize, skillSize});
  Bullet* b = bullet.GetComponent<Bullet>();
  if (!b) return;
  const GameObject& caster = *spellCaster;

  b->bulletSize = skillSize;
  b->skillVFX = skillVFX;
  b->skillVFXName = skillVFXName;
  b->hitVFXName = hitVFXName;
  b->explodeVFXName = explodeVFXName;

  bullet.set_tag(caster.tag() + "Bullet");
  b->targetTag = TargetTag(caster.tag(), targetType);

  b->m_currentSkillsList = m_currentSkillsList;
  b->damageMulList = DamageConfig::SkillDamageMul(*m_status, m_currentSkillsList, castingMode, cri);
  b->spellCaster = spellCaster;
  b->status = status;
  b->m_status = m_status;
  b->specialType = specialType;
  b->fireBullet = fireBullet;
  b->speed = speed;
  b->range = range;
  b->liveTime = liveTime;
  b->continuousDamage = continuousDamage;
  b->dealyDestroy = dealyDestroy;
  b->catapult = catapult;
  b->damage_Mul = damage_Mul;
  b->damageTimerCD = damageTimerCD;
  // The count is zeroed when bouncing is off, so a caster's bonus bounces cannot leak through.
  b->catapultNum = catapult ? catapultNum : 0;
  // Pooled projectiles are reused, so running totals and the exclusion list are reset for the new
  // flight.
  b->catapultDamage_Num = 0;
  b->catapultDamage = 0;
  b->catapultSelf = catapultSelf;
  b->catapultDamage_Add = catapultDamage_Add;
  b->catapultDamage_Add_Max = catapultDamage_Add_Max;
  b->fission = fission;
  b->fissionBulletNum = fissionBulletNum;
  b->fissionExcludedTargetList.clear();
  b->explode = explode;
  b->boomerang = boomerang;
  b->pierceNum = pierceNum;
  // Keeps the starting count beside the working one.
  b->basePierceNum = pierceNum;
  b->satellite = satellite;
  b->fissionDamage_Mul = fissionDamage_Mul;

  // Proportional to speed alone, whatever the orbit radius: speed 10 gives 120.
  b->speedAngle = speed * 360 / 30;
  b->m_speedAngle = b->speedAngle;
  b->satellite_SkillSpeed = satellite_SkillSpeed;
  b->satellite_AttackSpeed = satellite_AttackSpeed;
  // Needs the final position, so placement must come first.
  b->satelliteDir = t.position() - caster.transform()->position();
  b->satrlliteDistance = satrlliteDistance;

  b->trace = trace;
  if (trace) SetTrackInfo(bullet, *b);

  // Only the first projectile of a satellite skill rains.
  b->overhead = overhead;
  if (satellite) overhead = false;

  b->conceal_Bullet = false;
  b->vector3Up = vector3Up;
  b->explode_vector3Up = explode_vector3Up;
  b->cri = cri;
  b->nextSkillNum = nextSkillNum;
  b->castingMode = castingMode;
  b->area_Range = area_Range;
}

void BulletSkill::SetTrackInfo(GameObject& bullet, Bullet& bulletConfig) {
  const Transform& t = *bullet.transform();
  const Vector3 aim{targetPosition.x, vector3Up, targetPosition.z};
  const Vector3 toAim = aim - t.position();
  const float d = toAim.magnitude();
  const float f = Vector3::Angle(t.forward(), toAim.normalized());
  // The time to fly the circular arc that leaves along the current heading and ends on the aim point.
  constexpr float kPi = engine::mathf::PI;
  // For a chord d left at angle f, the arc is d * f / sin f with f in radians, and cos(|f - 90|)
  // equals sin f. At f 90, d 10 and speed 10 that is a half circle of 15.7 units, or 1.57 s. The
  // heading turns through 2f on the way, hence the rate below: 180 / 1.57, about 115 degrees per
  // second.
  bulletConfig.traceTimer = (f * 2 * kPi / 360) / std::cos(std::fabs(f - 90) * kPi / 180) * d / speed;
  // Already on the aim line: nothing to turn (and no 0 / 0 turn rate).
  bulletConfig.angleSpeed = bulletConfig.traceTimer > 0 ? 2 * f / bulletConfig.traceTimer : 0;
  // The angle f carries no sign, so the turning side is taken from the fan yaw.
  if (currentAngle > 0) bulletConfig.angleSpeed = -bulletConfig.angleSpeed;  // fanned right, it turns left
}

}  // namespace game
