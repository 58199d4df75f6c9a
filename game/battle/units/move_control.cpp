/*
 * Resolves a skill slot to its data row, picks an object for that skill out of the side or corpse
 * lists, and sends the unit's agent and run animation on their way. The components are bound
 * first: OnEnable fetches the record and controller, and AnimRebound swaps the controller when the
 * model changes. TargetFinding then leaves the skill row in m_currentSkillsList, where the corpse
 * search reads it. PathFinding takes a point, not the found object, so the caller links the two.
 * Both share the animator's run flag: walking raises it and a search without result lowers it.
 */
#include "game/battle/units/move_control.h"

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/battle/sides.h"
#include "game/battle/units/corpse.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"

namespace game {

using engine::Animator;
using engine::GameObject;
using engine::Vector3;

namespace {

using ObjectList = std::vector<engine::Ref<GameObject>>;

constexpr std::string_view kTotem = "spellTotem";

// The cast states and the animation table's columns holding their lengths in ms.
struct CastState {
  std::string_view state;
  std::string_view column;
};
constexpr CastState kCastStates[] = {{"Attack", "ATK"}, {"Magic", "MAG"}, {"Sing", "SING"}};

// A number cell; a missing or empty one reads 0. Other text is a data error that abandons the search.
float CellNumber(const DictionaryRow* row, std::string_view column) {
  const std::string& text = MyReadCSV::FindInList(row, column);
  return text.empty() ? 0.0f : engine::numbers::ParseFloat(text);
}

// The nearest object of `list` other than `self` itself; equal distances keep the earlier entry.
GameObject* Nearest(const StatusInfo& self, const ObjectList& list) {
  const Vector3 here = self.transform()->position();
  GameObject* nearest = nullptr;
  float nearestDistance = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    GameObject* candidate = list[i].get();
    if (!candidate || candidate == self.gameObject()) continue;
    const float distance = Vector3::Distance(here, candidate->transform()->position());
    // The first candidate is accepted whatever its distance, so the starting 0 in nearestDistance
    // is never compared with a real distance.
    if (!nearest || distance < nearestDistance) {
      nearest = candidate;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// The skill of a search: its id and row. A totem's own slot 0 names the slot of its master's lists it casts.
struct SearchSkill {
  int32_t id = 0;
  const DictionaryRow* row = nullptr;
};

// For a totem, nextSkillNum only has to be non-negative; the slot itself comes from its own list.
// With skillsList[0] == 3, the result is entry 3 of the master's skillsList and
// skillsList_Dictionary. A totem without a master record or with an empty list gets the empty
// result: id 0 and a null row.
SearchSkill SkillOfSearch(const StatusInfo& self, int32_t nextSkillNum) {
  if (nextSkillNum < 0) return {};
  const StatusInfo* lists = &self;
  int32_t slot = nextSkillNum;
  if (self.NPCtype == kTotem) {
    lists = self.master_Status.get();
    slot = self.skillsList.empty() ? -1 : self.skillsList[0];
  }
  if (!lists || slot < 0) return {};
  const auto index = static_cast<std::size_t>(slot);
  // The id and the row sit in two separate vectors, so the slot must lie inside both before either
  // is indexed.
  if (index >= lists->skillsList.size() || index >= lists->skillsList_Dictionary.size()) return {};
  return {lists->skillsList[index], lists->skillsList_Dictionary[index]};
}

}  // namespace

// ------------------------------------------------------------------------------------------- lifecycle

void MoveControl::OnEnable() {
  Bind(GetComponentInChildren<Animator>());
  status = GetComponent<StatusInfo>();
  // A newly enabled unit counts as standing, so its next animated PathFinding fires the run
  // trigger again.
  m_Run = false;
}

void MoveControl::Start() { OnEnable(); }

// The record must hold its new controller before this is called, because that one is taken over as
// it is, even when null. The child search serves only while no record is bound.
void MoveControl::AnimRebound() {
  const StatusInfo* self = status.get();
  Bind(self ? self->anim.get() : GetComponentInChildren<Animator>());
}

// Call it after AnimRebound; before that, the trigger would go to the controller being replaced.
void MoveControl::RunAgain() {
  if (Animator* controller = anim.get(); controller && m_Run) controller->SetTrigger(Animator::kRunTrigger);
}

void MoveControl::Bind(Animator* controller) {
  anim = controller;
  if (!controller) return;
  const DictionaryRow* lengths =
      MyReadCSV::FindInDictionary(GameManager::config().animList, controller->controllerName);
  // The table holds milliseconds and the controller gets thousandths of them: an "ATK" cell of 800
  // sets the "Attack" state to 0.8.
  for (const CastState& cast : kCastStates)
    controller->SetStateLength(cast.state, CellNumber(lengths, cast.column) * 0.001f);
}

// ------------------------------------------------------------------------------------------- target search

GameObject* MoveControl::TargetFinding(int32_t nextSkillNum, std::string_view targetType) {
  StatusInfo* self = status.get();
  if (!self) return nullptr;
  const bool totem = self->NPCtype == kTotem;

  // 1. The skill of the search.
  const SearchSkill skill = SkillOfSearch(*self, nextSkillNum);
  // Stored before the target kind is looked at, so even a search that ends with an unknown kind
  // replaces the previous row, with null if the slot has no skill.
  m_currentSkillsList = skill.row;

  // 2. Where to look: the other side for foes (also for self-targeted skills, which still walk up to one).
  GameManager& config = GameManager::config();
  const ObjectList* list = nullptr;
  if (targetType == "enemy" || targetType == "self")
    list = &OtherSide(*self->gameObject());
  else if (targetType == "friend")
    list = &OwnSide(*self->gameObject());
  else if (targetType == "corpse")
    list = &config.corpseList;
  else
    return nullptr;

  // 3-7.
  const std::string& specialType = MyReadCSV::FindInList(m_currentSkillsList, "specialType");
  GameObject* found = nullptr;
  if (targetType == "corpse") {
    if (specialType == "resurgence_AI")
      found = StrongestCorpseNearby(*self);
    else
      found = self->FindCorpse(skill.id, m_currentSkillsList,
                               specialType == "corpseExplosion" ? "corpseExplosion" : "corpse", true,
                               transform()->position(), nullptr);
  } else if (totem && MyReadCSV::FindInList(m_currentSkillsList, "effectTarget") == "self") {
    // The list chosen above goes unused here, but the target kind still had to be a known one to
    // get this far.
    found = self->master.get();
  } else {
    // A unit stands in its own side's list, so Nearest has to skip it; a "friend" search by the
    // last unit of a side therefore finds nothing.
    found = Nearest(*self, *list);
  }

  // 8.
  if (!found)
    if (Animator* controller = anim.get()) controller->SetBool(Animator::kRunBool, false);
  return found;
}

GameObject* MoveControl::StrongestCorpseNearby(const StatusInfo& self) const {
  // A "range" cell of 5000 gives a reach of 10: 5000 x 0.001, doubled.
  const float reach = CellNumber(m_currentSkillsList, "range") * 0.001f * 2;
  const Vector3 here = self.transform()->position();
  const DictionaryTable& npcs = GameManager::config().npcList;
  const ObjectList& corpses = GameManager::config().corpseList;
  GameObject* strongest = nullptr;
  float strongestValue = 0;
  for (std::size_t i = 0; i < corpses.size(); ++i) {
    GameObject* corpse = corpses[i].get();
    if (!corpse || Vector3::Distance(here, corpse->transform()->position()) > reach) continue;
    const Corpse* remains = corpse->GetComponent<Corpse>();
    const DictionaryRow* unitRow = remains ? MyReadCSV::FindInDictionary(npcs, remains->ID) : nullptr;
    // With "damage" 1500 and "maxHP" 2000 the value is 3. It serves only for comparing corpses, so
    // the constant scaling does not affect the choice.
    const float value = CellNumber(unitRow, "damage") * 0.001f * 0.001f * CellNumber(unitRow, "maxHP");
    // The first corpse in reach is taken even with value 0, and on equal values the earlier one
    // stays.
    if (!strongest || value > strongestValue) {
      strongest = corpse;
      strongestValue = value;
    }
  }
  return strongest;
}

// ------------------------------------------------------------------------------------------- walking

void MoveControl::PathFinding(Vector3 targetPoint, float /*Speed*/, bool m_RunAnim) {
  if (m_RunAnim) {
    Animator* controller = anim.get();
    if (controller) controller->speed = 1;
    // The trigger fires once per run, however often the destination is renewed. m_Run is set even
    // without a controller, so RunAgain can start the run on one bound later.
    if (!m_Run) {
      if (controller) controller->SetTrigger(Animator::kRunTrigger);
      m_Run = true;
    }
    // Raised on each animated call, not just the first, because a failed TargetFinding may have
    // lowered it in the meantime.
    if (controller) controller->SetBool(Animator::kRunBool, true);
  }
  const StatusInfo* self = status.get();
  // The destination is set with or without the animation; if the record's nav is null or another
  // kind of component, the unit gets no destination.
  if (auto* agent = self ? dynamic_cast<engine::NavMeshAgent*>(self->nav.get()) : nullptr)
    agent->SetDestination(targetPoint);
}

}  // namespace game
