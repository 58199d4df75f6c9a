/*
 * Runs a unit's decisions each frame as a chain of early returns: wake, wait out the attack timer,
 * choose a skill, find its target, then cast or walk. The choice is shared through StatusInfo,
 * whose skillReady, nextSkillNum, targetType and skillRange are read here after FindNextSkill.
 * Losing the target clears skillReady, so the next pass chooses again.
 */
#include "game/battle/units/ai_control.h"

#include "engine/core/time.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kWakeScanPeriod = 0.2f;
constexpr float kChoicePeriod = 0.1f;
constexpr float kWakeDistance = 7;  // edge to edge
constexpr float kWakeRange = 10;    // how far the first woken unit wakes its side

float HalfWidth(const GameObject& object) { return object.transform()->lossyScale().x * 0.5f; }

}  // namespace

void AIControl::Start() {
  move = GetComponent<MoveControl>();
  Attack = GetComponent<AttackControl>();
  status = GetComponent<StatusInfo>();
  nav = GetComponent<engine::NavMeshAgent>();
  skillReadyTimer = kChoicePeriod;
}

// The timer starts at 0, so the first call scans at once. Half of both widths comes off the centre
// distance: centres 8.5 apart with widths 2 and 1 give an edge distance of 7, which still wakes
// the unit.
void AIControl::ReadyFighting() {
  StatusInfo* self = status.get();
  MoveControl* mover = move.get();
  if (!self || !mover) return;
  if (timer > 0) {
    timer -= engine::Time::deltaTime();
    return;
  }
  timer = kWakeScanPeriod;
  target = mover->TargetFinding(-1, "enemy");
  const GameObject* foe = target.get();
  if (!foe) return;
  const float edge = Vector3::Distance(transform()->position(), foe->transform()->position()) - HalfWidth(*foe) -
                     HalfWidth(*gameObject());
  if (edge <= kWakeDistance) {
    self->m_Fighting = true;
    self->WeAreFighting(kWakeRange);
  }
}

void AIControl::Update() {
  // 1.
  if (!GameManager::config().startFighting) return;
  StatusInfo* self = status.get();
  MoveControl* mover = move.get();
  if (!self || !mover) return;  // a unit missing its parts does nothing

  // 2.
  if (!self->m_Fighting) ReadyFighting();
  // Read again because ReadyFighting may just have woken the unit, which then acts in this same
  // frame.
  if (!self->m_Fighting || CompareTag("death")) return;

  // 3.
  const bool totem = self->NPCtype == "spellTotem";
  if (totem) {
    const GameObject* master = self->master.get();
    if (!master) return;
    if (master->CompareTag("death")) {
      // With the reference dropped, the null check above keeps the totem idle from now on, unless
      // it is given a new master.
      self->master = nullptr;
      return;
    }
  }

  // 4. The only place where the attack timer runs down.
  const float dt = engine::Time::deltaTime();
  // The frame that brings the timer to 0 or below still returns, so the next decision falls one
  // frame later, with a fresh target.
  if (self->atkTimer > 0) {
    target = nullptr;
    self->atkTimer -= dt;
    return;
  }

  // 5-6. Skill and target are chosen anew ten times a second.
  skillReadyTimer -= dt;
  if (skillReadyTimer <= 0) {
    skillReadyTimer = kChoicePeriod;
    self->FindNextSkill();
    target = nullptr;
  }
  // An unready skill is looked for every frame, without waiting for the 0.1 s renewal.
  if (!self->skillReady) {
    self->FindNextSkill();
    if (!self->skillReady) return;
  }

  // 7-8.
  if (!target) target = mover->TargetFinding(self->nextSkillNum, self->targetType);
  GameObject* aim = target.get();
  if (!aim) {
    self->skillReady = false;
    return;
  }
  // The target is kept between renewals, so it can have died since it was found.
  if (aim->CompareTag("death")) {
    target = nullptr;
    self->skillReady = false;
    return;
  }

  // 9. A totem casts at any distance and never moves.
  if (totem) {
    Cast(*self, *aim);
    return;
  }

  // 10-11.
  engine::Transform& own = *transform();
  const Vector3 at = aim->transform()->position();
  const float distance = Vector3::Distance(own.position(), at);
  // Reach runs from the unit's centre to the target's edge: range 5 against a target of width 2
  // casts at up to 6 between centres.
  if (distance <= self->skillRange + HalfWidth(*aim)) {
    const float width = own.lossyScale().x;
    if (distance < width) {
      // Too close: step back along the facing until the centres are one own width apart.
      own.LookAt(Vector3(at.x, own.position().y, at.z));
      // The factor is negative here: distance 0.6 and width 1 give -0.4, a step of 0.4 backwards.
      own.Translate(Vector3::forward() * (distance - width));
    }
    Cast(*self, *aim);
    if (engine::NavMeshAgent* agent = nav.get()) agent->isStopped = true;
    mover->m_Run = false;
  } else {
    mover->PathFinding(at, self->moveSpeed, true);
    // Undoes the stop made when the unit last cast within range; otherwise it would stay halted.
    if (engine::NavMeshAgent* agent = nav.get()) agent->isStopped = false;
  }
}

void AIControl::Cast(StatusInfo& self, GameObject& aim) {
  if (AttackControl* attack = self.attack.get()) attack->TheAttack(aim, self.nextSkillNum, "active", 1);
}

}  // namespace game
