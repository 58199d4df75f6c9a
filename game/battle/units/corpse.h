// A corpse left by a dead unit (pooled object "Corpse", tag "corpse"), for corpse skills. The live corpses are
// the configuration object's corpseList, oldest first, at most 20. Implemented in corpse.cpp with the damage
// intake and death work.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/data/my_read_csv.h"

namespace engine {
class NavMeshAgent;
}  // namespace engine

namespace game {

class Corpse : public engine::Component {
 public:
  int32_t ID = 0;                    // NpcConfig row of the dead unit (1 for corpses made by projectiles)
  std::vector<int32_t> talentList;   // kept only for a dead "player"
  std::vector<int32_t> skillsList;   // kept only for a dead "player"
  engine::Ref<engine::NavMeshAgent> agent;  // on while the corpse settles on the navigation mesh

  // Sets the corpse up at its place, or removes it at once when its agent does not stand on the navigation
  // mesh there (outside the mesh, or no mesh at all).
  void Initialize(int32_t npcId, const DictionaryRow* m_currentNpcList, const std::vector<int32_t>& talents,
                  const std::vector<int32_t>& skills);
  // A corpse skill used `body` up: it leaves the live corpses and goes back to its pool.
  static void UseUp(engine::GameObject& body);
  // Disables the agent after `time` s.
  engine::Routine AgentOff(float time);
};

}  // namespace game
