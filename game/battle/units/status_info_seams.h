// Calls of the unit record's construction and per-frame work (status_info.cpp) into battle work that is not
// written yet: the pet upkeep and the attack and movement components' hold on the animation controller. They
// follow unit_seams.h: one small virtual function per call, whose default body only records the request in
// SeamLog; the work that answers it replaces the body, and tests install their own with ScopedSeam.
#pragma once

#include "game/battle/units/unit_seams.h"

namespace game {

// The unit's pets, golems and trigger elves.
class UnitPetSeams {
 public:
  virtual ~UnitPetSeams() = default;
  // Drops dead pets, golems and trigger elves from the unit's lists; each fight frame (StatusInfo.RefreshPetList).
  virtual void RefreshPetList(StatusInfo& unit) { SeamLog::Record({"StatusInfo.RefreshPetList", &unit}); }
};

// The unit's attack component.
class UnitAttackSeams {
 public:
  virtual ~UnitAttackSeams() = default;
  // A new life of the unit: the attack component takes the unit's animation controller (AttackControl.anim)
  // and starts with new empty lists of running skills and attack jobs (m_Skills, m_AttackOnUpdate).
  virtual void NewLife(StatusInfo& unit) { SeamLog::Record({"AttackControl.NewLife", &unit}); }
  // The unit's model changed: the attack component takes the new animation controller (AttackControl.anim).
  // The animation lengths of the new controller are already on the record (StatusInfo.currentAnimTimeList).
  virtual void AnimRebound(StatusInfo& unit) { SeamLog::Record({"AttackControl.anim", &unit}); }
};

// The unit's movement component.
class UnitMoveSeams {
 public:
  virtual ~UnitMoveSeams() = default;
  // The movement component takes the unit's animation controller (MoveControl.anim).
  virtual void AnimRebound(StatusInfo& unit) { SeamLog::Record({"MoveControl.anim", &unit}); }
  // After a model change: the new controller fires the trigger "Run_1" if the movement component reports the
  // unit running (MoveControl.m_Run); the movement work knows whether it does.
  virtual void RunAgain(StatusInfo& unit) { SeamLog::Record({"MoveControl.RunAgain", &unit}); }
};

}  // namespace game
