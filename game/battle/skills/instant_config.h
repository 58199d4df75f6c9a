// The rules of instant and area skills, as operations on the skill (InstantSkill holds the state; this class
// has none). A release rolls its crit, takes the cast's multipliers, shows its effects and tests its shape:
// - one target when the row has no size (unless a splash stat gives basic attacks or skills an area of 3);
// - a circle of diameter skillSize x A around the aim point (around the flash for storms and cyclones);
// - "sector": bulletNum strips of length skillSize x A and width A, skillAngle degrees apart, from the caster;
// - "sing": every beam segment a box of length 1.4 x skillSize x A and width A along its facing.
// A unit is hit once per strip or segment that covers it. The fan of beams or strips is squeezed so that it
// never spans more than 360 degrees.
//
// Distances are three-dimensional; a unit's half width is half its world scale along x and widens every reach.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

class InstantSkill;

class InstantConfig {
 public:
  // One release: crit roll, multipliers, effects, hits, and the corpse it consumes.
  static void ReleaseSkill(InstantSkill& instant, int32_t nextSkillNum, std::string_view castingMode);
  // The effects of a release (a lasting skill takes its flash once).
  static void SkillVFX(InstantSkill& instant);
  // The hit tests by shape; GiveDamage per hit.
  static void GetDamage(InstantSkill& instant, int32_t nextSkillNum, std::string_view castingMode);
  // The damage of one hit on `target` by the skill's damage kind, then the hit effect.
  static void GiveDamage(InstantSkill& instant, int32_t nextSkillNum, engine::GameObject& target, float splash,
                         std::string_view castingMode);
  // The bounce timer and the bounce of every frame.
  static void Catapult(InstantSkill& instant, int32_t nextSkillNum, std::string_view castingMode);
  // Chooses catapultTarget near targetPosition (a corpse for corpse skills), leaving out the last one.
  static void CatapultTarget(InstantSkill& instant);
  // The running down and periodic releases of the lasting kinds.
  static void Continue(InstantSkill& instant, int32_t nextSkillNum, std::string_view castingMode);
  // Per-frame movement of the three lasting shapes.
  static void CycloneMove(InstantSkill& instant);
  static void StormMove(InstantSkill& instant);
  static void SingMove(InstantSkill& instant);
  // Picks the storm's next drift point on the rim of its circle around `m_target` (the caster when the target
  // is out of reach).
  static void GetStormTargetPosition(InstantSkill& instant, engine::GameObject& m_target);
  // Gives every beam segment back to its pool.
  static void SingVFXRemove(InstantSkill& instant);

  // The angles of a fan of `n` beams or strips `skillAngle` degrees apart, squeezed to fit 360 degrees; strips
  // of an even fan start half a step further left.
  static float FanStep(float skillAngle, int32_t n);
  static float FirstFanAngle(float skillAngle, int32_t n, bool evenShifted);
  // Turns `object` toward `point` (height left out) by at most `speed` degrees per second.
  static void RotateTowardTargetWithSpeed(engine::Vector3 point, engine::GameObject& object, float speed);
};

}  // namespace game
