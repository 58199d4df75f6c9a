// The unit's brain: every frame of a fight it decides whether the unit is awake, whether it has a skill ready,
// which object that skill aims at, and whether the unit walks towards it or casts. A sleeping unit looks for a
// foe five times a second and wakes when one comes near. Its object also carries MoveControl, AttackControl,
// StatusInfo, BuffConfig and the navigation agent (the unit template puts them all on).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/units/move_control.h"

namespace game {

class StatusInfo;

class AIControl : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // what the current skill aims at; dropped when the choice is renewed
  engine::Ref<StatusInfo> status;
  engine::Ref<MoveControl> move;
  engine::Ref<AttackControl> Attack;
  engine::Ref<engine::NavMeshAgent> nav;
  float timer = 0;            // s to the next wake scan (every 0.2 s)
  float skillReadyTimer = 0;  // s to the next renewal of the skill choice (every 0.1 s)

  void Start() override;
  // The decision step; nothing happens before the fight has started.
  void Update() override;
  // The wake scan of a sleeping unit: a foe within edge distance 7 wakes it and its side around it.
  void ReadyFighting();

 private:
  // Casts the chosen skill at the target, as the unit's own choice.
  void Cast(StatusInfo& self, engine::GameObject& aim);
};

}  // namespace game
