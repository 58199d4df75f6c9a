// The casts units make, seen through the running skills they start: every bullet and instant skill that appears
// among the running skills of a unit on the side lists, in the order first seen, each as it was then. It looks
// after every frame's late update (the skills a frame's casts start are still there then, even those that end
// at their first tick) and whenever asked, for casts made outside a frame. Make it after the test's runtime
// reset, which drops every frame hook.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/skills/bullet_skill.h"
#include "game/battle/skills/instant_skill.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"

namespace game::testing {

struct SeenCast {
  std::string kind;                          // "bullet" or "instant"
  const StatusInfo* caster = nullptr;        // record of the casting object
  int32_t slot = 0;                          // the cast's slot number
  int32_t id = 0;                            // skill id
  std::string mode;                          // "active", "trigger" or "passive"
  const engine::GameObject* target = nullptr;  // an instant's target; none for a bullet skill
  engine::Vector3 aim;                       // the point a bullet skill aims at; an instant's target position
  float factor = 0;                          // damage multiplier
};

class CastSightings {
 public:
  CastSightings()
      : hook_(engine::Runtime::Get().AddHook(engine::Runtime::HookPhase::AfterLateUpdate, [this] { Look(); })) {}
  ~CastSightings() { engine::Runtime::Get().RemoveHook(hook_); }
  CastSightings(const CastSightings&) = delete;
  CastSightings& operator=(const CastSightings&) = delete;

  // Forgets the casts seen so far; skills already seen are not seen again.
  void Clear() { casts_.clear(); }

  const std::vector<SeenCast>& Look() {
    GameManager& config = GameManager::config();
    for (const auto* side : {&config.friendList, &config.enemyList})
      for (const engine::Ref<engine::GameObject>& unit : *side)
        if (const AttackControl* attack = unit ? unit->GetComponent<AttackControl>() : nullptr)
          for (const std::shared_ptr<SkillBase>& skill : attack->m_Skills) Note(skill);
    return casts_;
  }

 private:
  void Note(const std::shared_ptr<SkillBase>& skill) {
    if (std::find(seen_.begin(), seen_.end(), skill) != seen_.end()) return;
    if (const auto* bullets = dynamic_cast<const BulletSkill*>(skill.get())) {
      casts_.push_back({"bullet", bullets->status.get(), bullets->nextSkillNum, bullets->ID, bullets->castingMode, nullptr,
                        bullets->targetPosition, bullets->damage_Mul});
    } else if (const auto* instant = dynamic_cast<const InstantSkill*>(skill.get())) {
      casts_.push_back({"instant", instant->status.get(), instant->nextSkillNum, instant->ID, instant->castingMode,
                        instant->target.get(), instant->targetPosition, instant->damage_Mul});
    } else {
      return;
    }
    seen_.push_back(skill);  // kept alive, so that no later skill takes its address
  }

  std::vector<std::shared_ptr<SkillBase>> seen_;
  std::vector<SeenCast> casts_;
  int hook_;
};

}  // namespace game::testing
