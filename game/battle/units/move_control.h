// The unit's movement component: it finds the object a skill aims at (the nearest foe or friend, a corpse, or
// a totem's master) and walks the unit towards a point through its navigation agent with the run animation.
// The unit AI (ai_control.h) decides when; the skill choice and whirling area skills search through it too.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/data/my_read_csv.h"

namespace game {

class StatusInfo;

class MoveControl : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;  // the animation controller among the unit's child objects
  engine::Ref<StatusInfo> status;      // the unit's own record
  bool m_Run = false;                  // "Run_1" was fired and the run not ended since
  const DictionaryRow* m_currentSkillsList = nullptr;  // the skill row of the last search; null without one

  void OnEnable() override;
  void Start() override;
  bool takesUpdates() const override { return false; }  // it acts only when called

  // The object skill slot `nextSkillNum` (-1: no skill) aims at for target kind `targetType` ("enemy", "self",
  // "friend" or "corpse"), or null. A totem searches with the slot of its master that it casts.
  engine::GameObject* TargetFinding(int32_t nextSkillNum, std::string_view targetType);
  // Heads for `targetPoint`, with the run animation when `m_RunAnim`. `Speed` is not used: the agent walks at
  // the unit's moveSpeed, which the record puts on it with the stats.
  void PathFinding(engine::Vector3 targetPoint, float Speed, bool m_RunAnim);

  // The record has bound a new controller (a new life, a model form): take it...
  void AnimRebound();
  // ...and, if the unit is running, start the run on it again.
  void RunAgain();

 private:
  // anim = `controller`, whose cast states get their lengths from the animation table.
  void Bind(engine::Animator* controller);
  // The corpse within twice the skill's reach whose unit was strongest (damage x health).
  engine::GameObject* StrongestCorpseNearby(const StatusInfo& self) const;
};

}  // namespace game
