#include "game/battle/units/corpse.h"

#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"  // the seams' recording bodies need the complete record
#include "game/battle/units/unit_seams.h"
#include "game/data/game_manager.h"

namespace game {

namespace {

// The live corpses kept for corpse skills; a newer one pushes the oldest out.
constexpr std::size_t kMaxCorpses = 20;

void Discard(engine::GameObject& body) {
  body.set_tag("death");
  if (GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get()) pools->RemoveGameObject("Corpse", &body);
}

// The corpse's own agent answers whether it landed on the mesh; with no mesh in the scene there is no answer.
class CorpseNavAnswers final : public CorpseNavSeams {
 public:
  std::optional<bool> IsOnNavMesh(engine::GameObject& corpse) override {
    CorpseNavSeams::IsOnNavMesh(corpse);  // the request stays in the log
    auto* navAgent = corpse.GetComponent<engine::NavMeshAgent>();
    if (!navAgent || !engine::NavMeshSurface::current()) return std::nullopt;
    return navAgent->isOnNavMesh();
  }
};

CorpseNavAnswers navAnswers;
[[maybe_unused]] const bool kAnswering = (SeamSlot<CorpseNavSeams>::current = &navAnswers, true);

}  // namespace

void Corpse::Initialize(int32_t npcId, const DictionaryRow* m_currentNpcList, const std::vector<int32_t>& talents,
                        const std::vector<int32_t>& skills) {
  if (engine::Component* navAgent = agent.get()) navAgent->set_enabled(true);
  talentList.clear();
  skillsList.clear();
  // Without a baked navigation mesh the whole floor counts as walkable.
  if (!Seam<CorpseNavSeams>().IsOnNavMesh(*gameObject()).value_or(true)) {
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
  if (corpses.size() > kMaxCorpses) {
    if (engine::GameObject* oldest = corpses.front().get()) Discard(*oldest);
    corpses.erase(corpses.begin());
  }
}

engine::Routine Corpse::AgentOff(float time) {
  co_await engine::WaitForSeconds(time);
  if (engine::Component* navAgent = agent.get()) navAgent->set_enabled(false);
}

}  // namespace game
