/*
 * Turns a pooled object into a corpse that skills can use and keeps the shared corpseList in step
 * with it. Initialize adds at the back; a corpse leaves through UseUp, or from the front when the
 * list is over its limit.
 */
#include "game/battle/units/corpse.h"

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/data/game_manager.h"

namespace game {

namespace {

// The live corpses kept for corpse skills; a newer one pushes the oldest out.
constexpr std::size_t kMaxCorpses = 20;

// Leaves corpseList alone, so callers must erase the entry of a listed body themselves.
void Discard(engine::GameObject& body) {
  body.set_tag("death");
  if (GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get()) pools->RemoveGameObject("Corpse", &body);
}

}  // namespace

void Corpse::Initialize(int32_t npcId, const DictionaryRow* m_currentNpcList, const std::vector<int32_t>& talents,
                        const std::vector<int32_t>& skills) {
  engine::NavMeshAgent* navAgent = agent.get();
  if (navAgent) navAgent->set_enabled(true);  // joins the mesh under it, if there is one
  // Cleared before the mesh test, so a reused object never keeps the talents and skills of an
  // earlier unit.
  talentList.clear();
  skillsList.clear();
  if (!navAgent || !navAgent->isOnNavMesh()) {
    // Not in corpseList yet, so there is no entry to erase.
    Discard(*gameObject());
    return;
  }
  ID = npcId;
  if (MyReadCSV::FindInList(m_currentNpcList, "type") == "player") {
    talentList = talents;
    skillsList = skills;
  }
  gameObject()->set_tag("corpse");
  std::vector<engine::Ref<engine::GameObject>>& corpses = GameManager::config().corpseList;
  corpses.push_back(gameObject());
  StartCoroutine(AgentOff(0.2f));
  // Each call adds one corpse, so one removal is enough: the 21st pushes out the first. An entry
  // whose object is gone is erased too.
  if (corpses.size() > kMaxCorpses) {
    if (engine::GameObject* oldest = corpses.front().get()) Discard(*oldest);
    corpses.erase(corpses.begin());
  }
}

void Corpse::UseUp(engine::GameObject& body) {
  // Matches by object identity; a body that is not listed is still discarded below.
  std::erase_if(GameManager::config().corpseList,
                [&body](const engine::Ref<engine::GameObject>& entry) { return entry.get() == &body; });
  Discard(body);
}

engine::Routine Corpse::AgentOff(float time) {
  co_await engine::WaitForSeconds(time);
  // Looked up after the wait, since the agent may have gone in the meantime.
  if (engine::NavMeshAgent* navAgent = agent.get()) navAgent->set_enabled(false);
}

}  // namespace game
