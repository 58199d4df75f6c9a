// Calls from the unit record into battle work that is not written yet (bonds and pets, the attack
// component's casts and satellites, the movement component's target search). Each such call goes through one
// small virtual function here, grouped by the work that will answer it. The default bodies do not act: they
// record the request (which call, for which unit, with which arguments) in SeamLog, so that tests and the
// later work see exactly what the record asked for and when. A call that needs an answer gets std::nullopt
// from the default body ("not answered"), and its caller says at the call site what it does without one.
//
// The work that fills a seam replaces its default body with the real call. Tests install their own
// implementation for a scope with ScopedSeam (for instance to answer a pet cap or a target search).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/data/my_read_csv.h"

namespace game {

class StatusInfo;

// ---------------------------------------------------------------------------------------------------------
// Recording and installing seams (shared by every section below).

// One recorded request. Fields a call does not have keep their defaults.
struct SeamRequest {
  SeamRequest() = default;
  SeamRequest(std::string callName, engine::Ref<StatusInfo> asking, int32_t slotArgument = -1,
              std::vector<int32_t> idsArgument = {}, std::string textArgument = {},
              engine::Ref<engine::GameObject> targetArgument = nullptr, float factorArgument = 0)
      : call(std::move(callName)),
        unit(std::move(asking)),
        slot(slotArgument),
        ids(std::move(idsArgument)),
        text(std::move(textArgument)),
        target(std::move(targetArgument)),
        factor(factorArgument) {}

  std::string call;                        // e.g. "StatusInfo.GetPetMaxNumList"
  engine::Ref<StatusInfo> unit;            // the asking unit's record
  int32_t slot = -1;                       // slot argument
  std::vector<int32_t> ids;                // list argument (skill or talent ids)
  std::string text;                        // text argument (target kind, casting mode)
  engine::Ref<engine::GameObject> target;  // object argument
  float factor = 0;                        // number argument (damage multiplier)
};

// The most recent requests, oldest first. Bounded, so a long run that keeps asking does not grow it.
class SeamLog {
 public:
  static constexpr std::size_t kKept = 512;

  static void Record(SeamRequest request) {
    std::deque<SeamRequest>& kept = Storage();
    kept.push_back(std::move(request));
    if (kept.size() > kKept) kept.pop_front();
  }
  static const std::deque<SeamRequest>& requests() { return Storage(); }
  // The kept requests of one call, oldest first.
  static std::vector<SeamRequest> Of(std::string_view call) {
    std::vector<SeamRequest> found;
    for (const SeamRequest& request : Storage())
      if (request.call == call) found.push_back(request);
    return found;
  }
  static void Clear() { Storage().clear(); }

 private:
  static std::deque<SeamRequest>& Storage() {
    static std::deque<SeamRequest> kept;
    return kept;
  }
};

// Where the live implementation of seam interface `Seams` is kept.
template <class Seams>
struct SeamSlot {
  static inline Seams fallback;
  static inline Seams* current = &fallback;
};

// The live implementation of seam interface `Seams`: the default (recording) one unless a ScopedSeam has
// installed another.
template <class Seams>
Seams& Seam() {
  return *SeamSlot<Seams>::current;
}

// Installs `seams` as the live implementation for its lifetime; the previous one comes back afterwards.
template <class Seams>
class ScopedSeam {
 public:
  explicit ScopedSeam(Seams& seams) : previous_(SeamSlot<Seams>::current) { SeamSlot<Seams>::current = &seams; }
  ~ScopedSeam() { SeamSlot<Seams>::current = previous_; }
  ScopedSeam(const ScopedSeam&) = delete;
  ScopedSeam& operator=(const ScopedSeam&) = delete;

 private:
  Seams* previous_;
};

// ---------------------------------------------------------------------------------------------------------
// Skill slots and trigger casting (status_info_skills.cpp, status_info_config.cpp): the rebuild of the slot
// lists, the choice of the next slot and the firing of trigger-cast slots.

// The unit's pets, bonds and the special skill lists of its slots.
class SkillSlotPetSeams {
 public:
  virtual ~SkillSlotPetSeams() = default;
  // Whether slot `slot` is the unit's own (false: an endow card has given it to the pets) (StatusInfo.Unendowed).
  virtual std::optional<bool> Unendowed(StatusInfo& unit, int32_t slot) {
    Record("StatusInfo.Unendowed", unit, slot);
    return std::nullopt;
  }
  // The buff ids of the bond tiers the unit has reached, in bond order (StatusInfo.GetKizunaBuffList).
  virtual std::optional<std::vector<int32_t>> GetKizunaBuffList(StatusInfo& unit) {
    Record("StatusInfo.GetKizunaBuffList", unit);
    return std::nullopt;
  }
  // The pet cap of every slot, 0 for none (StatusInfo.GetPetMaxNumList).
  virtual std::optional<std::vector<int32_t>> GetPetMaxNumList(StatusInfo& unit) {
    Record("StatusInfo.GetPetMaxNumList", unit);
    return std::nullopt;
  }
  // Curse and curse-aura cards become passive curses; their slots are taken out of the choice.
  virtual void GetCurseAura(StatusInfo& unit) { Record("StatusInfo.GetCurseAura", unit); }
  // Curse cards applied by hits (cursed power); their slots are taken out of the choice.
  virtual void GetCursedPowerSkillsList(StatusInfo& unit) { Record("StatusInfo.GetCursedPowerSkillsList", unit); }
  // Summons below an auto-summon card become auras; their slots are taken out of the choice.
  virtual void GetAutoSummon(StatusInfo& unit) { Record("StatusInfo.GetAutoSummon", unit); }
  // The mystery box pool of the unit.
  virtual void GetMysteryBoxes(StatusInfo& unit) { Record("StatusInfo.GetMysteryBoxes", unit); }

 protected:
  static void Record(std::string_view call, StatusInfo& unit, int32_t slot = -1);
};

// The unit's attack component.
class SkillSlotAttackSeams {
 public:
  virtual ~SkillSlotAttackSeams() = default;
  // Rebuilds the unit's satellite bullets; sets the satellite slots' current cooldowns to 999
  // (AttackControl.SatelliteBullet).
  virtual void SatelliteBullet(StatusInfo& unit) { Record({"AttackControl.SatelliteBullet", &unit}); }
  // Casts slot `slot` at `target` (AttackControl.TheAttack).
  virtual void TheAttack(StatusInfo& unit, engine::GameObject& target, int32_t slot, std::string_view castingMode,
                         float damageMul) {
    Record({"AttackControl.TheAttack", &unit, slot, {}, std::string(castingMode), &target, damageMul});
  }

 protected:
  static void Record(SeamRequest request) { SeamLog::Record(std::move(request)); }
};

// The unit's movement component.
class SkillSlotMoveSeams {
 public:
  virtual ~SkillSlotMoveSeams() = default;
  // The unit's target for slot `slot` and target kind `targetType`; null when there is none
  // (MoveControl.TargetFinding).
  virtual std::optional<engine::GameObject*> TargetFinding(StatusInfo& unit, int32_t slot,
                                                           std::string_view targetType) {
    SeamLog::Record({"MoveControl.TargetFinding", &unit, slot, {}, std::string(targetType)});
    return std::nullopt;
  }
};

inline void SkillSlotPetSeams::Record(std::string_view call, StatusInfo& unit, int32_t slot) {
  SeamLog::Record({std::string(call), &unit, slot});
}

// ---------------------------------------------------------------------------------------------------------
// Damage intake, energy shield and death (status_info_damage.cpp, corpse.cpp): the summons and mystery boxes
// the unit record casts by itself, the dead unit's satellites and the corpse's place on the navigation mesh.

// Casts the unit record starts itself.
class DamageSkillSeams {
 public:
  virtual ~DamageSkillSeams() = default;
  // The unit's attack component casts one random skill of its mystery-box list (AttackControl.MysteryBoxes).
  virtual void MysteryBoxes(StatusInfo& unit) {
    SeamLog::Record({"AttackControl.MysteryBoxes", &unit, -1, {}, {}, nullptr, 0});
  }
  // Starts the removal of projectile `bullet` after `time` s as a timed sequence of `owner`
  // (Bullet.RemoveBullet).
  virtual void RemoveBullet(StatusInfo& owner, engine::GameObject& bullet, float time) {
    SeamLog::Record({"Bullet.RemoveBullet", &owner, -1, {}, {}, &bullet, time});
  }
};

// The navigation mesh as a corpse sees it.
class CorpseNavSeams {
 public:
  virtual ~CorpseNavSeams() = default;
  // Whether the corpse's agent, just enabled at `corpse`'s place, stands on the navigation mesh
  // (NavMeshAgent.isOnNavMesh).
  virtual std::optional<bool> IsOnNavMesh(engine::GameObject& corpse) {
    SeamLog::Record({"NavMeshAgent.isOnNavMesh", nullptr, -1, {}, {}, &corpse, 0});
    return std::nullopt;
  }
};

}  // namespace game
