#include "game/battle/skills/summon_skill.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_surface.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/row_cells.h"
#include "game/battle/units/corpse.h"
#include "game/data/game_manager.h"

namespace game {

using engine::GameObject;
using engine::Vector3;
using ObjectList = StatusInfo::ObjectList;

namespace {

constexpr float kFirstActionDelay = 0.2f;  // s a new unit waits before it acts
constexpr float kVFXSeconds = 3;
constexpr float kVFXHeight = 0.2f;
constexpr float kMeshReach = 5;  // how far from its spot a new unit may be moved onto the navigation mesh

bool Holds(const ObjectList& list, const GameObject& object) {
  return std::any_of(list.begin(), list.end(), [&object](const engine::Ref<GameObject>& entry) {
    return entry.get() == &object;
  });
}

void Erase(ObjectList& list, const GameObject& object) {
  const auto it = std::find_if(list.begin(), list.end(),
                               [&object](const engine::Ref<GameObject>& entry) { return entry.get() == &object; });
  if (it != list.end()) list.erase(it);
}

// The skeleton list of a skeleton unit's side; null for any other object.
ObjectList* SkeletonList(const GameObject& body) {
  const StatusInfo* unit = body.GetComponent<StatusInfo>();
  if (!unit || unit->NPCtype != "skeletons") return nullptr;
  GameManager& config = GameManager::config();
  if (body.CompareTag("enemy")) return &config.enemySkeletonsList;
  if (body.CompareTag("friend")) return &config.friendSkeletonsList;
  return nullptr;
}

// A body the cast reserved goes back to its list, so that other casts can take it again.
void GiveBack(GameObject& body) {
  ObjectList* list = body.CompareTag("corpse") ? &GameManager::config().corpseList : SkeletonList(body);
  if (list && !Holds(*list, body)) list->emplace_back(&body);
}

// `at` moved onto the navigation mesh when the scene has one with a point near enough.
Vector3 OnMesh(Vector3 at) { return engine::NavMesh::SamplePosition(at, kMeshReach).value_or(at); }

// Merging: the pet (or the caster itself) grows by the caster record's merge bonuses.
void Grow(StatusInfo& unit, const StatusInfo& bonuses) {
  unit.atk_Add += bonuses.merge_atk_Add;
  unit.RecomputeAtk();
  unit.maxHP_Add += bonuses.merge_maxHP_Add;
  unit.ChangeHP_ES_Max();
}

}  // namespace

// ------------------------------------------------------------------------------------------- construction

SummonSkill::SummonSkill(GameObject& caster, GameObject* givenTarget, Vector3 givenPosition,
                         const DictionaryRow* row, int32_t slot, float damageMul) {
  StatusInfo* own = caster.GetComponent<StatusInfo>();
  if (!own) return;
  // 1.
  status = own;
  m_status = &DrivingRecord(*own);
  const std::vector<int32_t>& slots = m_status->skillsList;
  const bool cardId = slot > kLastSlotNumber;
  const bool knownSlot = cardId || (slot >= 0 && static_cast<std::size_t>(slot) < slots.size());
  nextSkillNum = cardId ? 0 : slot;
  ID = cardId ? slot : knownSlot ? slots[static_cast<std::size_t>(slot)] : 0;

  // 2. A dead caster summons nothing; so does a slot the caster record lacks. A reserved body goes back.
  const bool corpseRow = Cell(row, "target") == "corpse";
  if (caster.CompareTag("death") || !knownSlot) {
    if (corpseRow && givenTarget) GiveBack(*givenTarget);
    return;
  }

  // 3. A body that vanished meanwhile: a corpse row looks for another near the caster.
  targetPosition = givenPosition;
  GameObject* body = givenTarget && !givenTarget->CompareTag("death") ? givenTarget : nullptr;
  if (corpseRow && !body) {
    body = own->FindCorpse(ID, row, "corpse_Random", false, caster.transform()->position(), nullptr);
    if (!body) return;
    targetPosition = body->transform()->position();
  }
  // 4. A skeleton unit stays available to other casts while it serves as this one's body.
  if (corpseRow && body && !body->CompareTag("corpse")) GiveBack(*body);

  // 5.
  target = body;
  spellCaster = &caster;
  damage_Mul = damageMul;
  GetSkillData(ID, row);
  GetSpellCasterData();
  ReleaseSkill();

  // A reserved corpse that raised nothing (a full group, a merge) is not lost: it goes back to the list.
  if (GameObject* corpse = target.get(); corpseRow && corpse && corpse->CompareTag("corpse")) GiveBack(*corpse);
}

void SummonSkill::GetSkillData(int32_t id, const DictionaryRow* row) {
  SkillBase::GetSkillData(id, row);
  m_currentSkillsList = row;
  targetType = Cell(row, "target");
  specialType = Cell(row, "specialType");
  specialType2 = Cell(row, "specialType2");
  range = Thousandths(row, "range");
  petID = RequiredInt(row, "petID");
  petNum = RequiredInt(row, "petNum");
  petMaxNum = RequiredInt(row, "petMaxNum");
  petTime = Thousandths(row, "petTime");
}

void SummonSkill::GetSpellCasterData() {
  StatusInfo& caster = *m_status;
  // 1-2.
  petNum += caster.petNum_Add;
  if (MyReadCSV::FindInList_Int(m_currentSkillsList, "catapult") > 0) petNum += caster.catapultNum_Add;
  petMaxNum =
      std::max(1, engine::numbers::SaturatingToInt32(caster.petMaxNum_Mul * static_cast<float>(petMaxNum)));

  // 3. A replica's pets join its master's groups.
  StatusInfo* owner = &caster;
  if (caster.NPCtype_special == "replication")
    if (StatusInfo* master = caster.master_Status.get()) owner = master;
  groupOwner_ = owner;
  const int32_t family = CardId::Family(ID);
  const auto last = std::find(owner->PetGroupNameList.rbegin(), owner->PetGroupNameList.rend(), family);
  if (last != owner->PetGroupNameList.rend()) {
    groupIndex_ = static_cast<std::size_t>(owner->PetGroupNameList.rend() - last) - 1;
  } else {
    owner->PetGroupNameList.push_back(family);
    owner->PetGroupList.emplace_back();
    groupIndex_ = owner->PetGroupList.size() - 1;
  }
}

ObjectList* SummonSkill::PetGroup() const {
  StatusInfo* owner = groupOwner_.get();
  if (!owner || groupIndex_ >= owner->PetGroupList.size()) return nullptr;
  return &owner->PetGroupList[groupIndex_];
}

// ------------------------------------------------------------------------------------------- summoning

void SummonSkill::ReleaseSkill() {
  const int32_t count = specialType == "cannibal" ? 1 : std::min(petNum, petMaxNum);
  for (int32_t i = 0; i < count; ++i)
    if (!SummonOne()) return;
}

bool SummonSkill::SummonOne() {
  StatusInfo& caster = *m_status;
  ObjectList* group = PetGroup();
  if (!group) return false;

  // 1. Merging instead of a new unit.
  if (specialType == "replication" && caster.druidKizuna >= 1 && caster.merge_atk_Add > 0) {
    Grow(caster, caster);
    return true;
  }
  if (!group->empty() && caster.merge_atk_Add > 0) {
    if (StatusInfo* first = group->front() ? group->front()->GetComponent<StatusInfo>() : nullptr) {
      Grow(*first, caster);
      if (specialType != "summonStrike") first->lifeTimer = petTime * (1 + caster.pet_lifeTime_Add);
      return true;
    }
  }

  // 2. The cap; totems and "force" summons make room instead.
  const int32_t cap = petMaxNum;
  const auto full = [cap](const ObjectList& list) { return static_cast<int64_t>(list.size()) >= cap; };
  if (specialType != "spellTotem" && specialType2 != "force" &&
      (full(*group) || (specialType == "golem" && full(caster.golemList))))
    return false;

  // 3. Place and build the unit.
  GameObject* body = nullptr;
  if (targetType == "corpse") {
    body = NextBody();
    if (!body) return false;
  }
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  GameObject* unit = pools ? pools->GetGameObject("Npc", Placement(body), engine::Quaternion::identity()) : nullptr;
  StatusInfo* pet = unit ? unit->GetComponent<StatusInfo>() : nullptr;
  if (!pet) return false;
  pet->NpcInitialized(PetRowId(body), spellCaster->tag(), caster.levelType, caster.currentLevel,
                      caster.gameObject());
  if (!unit->activeSelf()) return false;  // its row could not be built: the next would fail alike
  if (body) {
    if (petID == 0 && pet->NPCtype == "player") TakeOverBuild(*pet, *body);
    ConsumeBody(*body);
  }

  // 4.
  if (!skillVFXName.empty()) {
    const engine::Transform& at = *unit->transform();
    if (GameObject* vfx = pools->GetSuicideGameObject(skillVFXName, at.position() + Vector3::up() * kVFXHeight,
                                                      engine::Quaternion::identity(), kVFXSeconds)) {
      vfx->transform()->set_localScale({pet->size, pet->size, pet->size});
      vfx->transform()->SetParent(unit->transform());
    }
  }

  // 5.
  pet->atkTimer = kFirstActionDelay;
  pet->lifeTimer = petTime;
  pet->damage_Mul *= damage_Mul;
  EndowSkill(*pet);
  if (ObjectList* joined = PetGroup()) joined->emplace_back(unit);
  if (specialType == "golem") caster.golemList.emplace_back(unit);
  if (specialType == "triggerElf") caster.triggerElfList.emplace_back(unit);

  // 6.
  if (specialType == "replication")
    SetUpReplica(*pet);
  else if (specialType == "spellTotem")
    SetUpTotem(*pet);
  else
    SetUpPet(*pet);
  return true;
}

GameObject* SummonSkill::NextBody() {
  GameObject* body = target.get();
  // A corpse used up by the last repetition makes way for another one near the spot.
  if (body && body->GetComponent<Corpse>() && !body->CompareTag("corpse")) body = nullptr;
  if (!body) {
    body = status->FindCorpse(ID, m_currentSkillsList, "corpse_Random", false, targetPosition, nullptr);
    if (!body) return nullptr;
    targetPosition = body->transform()->position();
  }
  target = body;
  if (body->CompareTag("death")) return nullptr;  // the skeleton unit gave its last
  return body;
}

Vector3 SummonSkill::Placement(const GameObject* body) const {
  if (body) {
    const Vector3 at = body->transform()->position();
    if (body->CompareTag("corpse")) return OnMesh(at);
    const float forward = engine::Random::Range(-2.0f, 2.0f);
    const float left = engine::Random::Range(-2.0f, 2.0f);
    return OnMesh(at + Vector3::forward() * forward + Vector3::left() * left);
  }
  if (specialType == "summonStrike" || specialType == "cannibal") return OnMesh(targetPosition);
  const engine::Transform& caster = *spellCaster->transform();
  const bool totem = specialType == "spellTotem";
  const float forward = totem ? engine::Random::Range(1.0f, 2.0f) : engine::Random::Range(-2.0f, 2.0f);
  const float right = totem ? engine::Random::Range(-1.0f, 1.0f) : engine::Random::Range(-2.0f, 2.0f);
  return OnMesh(caster.position() + caster.forward() * forward + caster.right() * right);
}

int32_t SummonSkill::PetRowId(const GameObject* body) const {
  if (specialType == "replication") return m_status->ID;
  if (petID != 0) {
    const int32_t mage = m_status->skeletonsMage;
    if (specialType != "skeletons" || mage < 1) return petID;
    return petID + (mage >= 100 ? 16 : mage >= 10 ? 13 : 10);
  }
  if (!body) return 0;
  if (const Corpse* corpse = body->GetComponent<Corpse>()) return corpse->ID;
  const StatusInfo* unit = body->GetComponent<StatusInfo>();
  return unit ? unit->ID : 0;
}

void SummonSkill::TakeOverBuild(StatusInfo& pet, const GameObject& body) {
  if (const Corpse* corpse = body.GetComponent<Corpse>()) {
    pet.talentList = corpse->talentList;
    pet.skillsList = corpse->skillsList;
  } else if (const StatusInfo* unit = body.GetComponent<StatusInfo>()) {
    pet.talentList = unit->talentList;
    pet.skillsList = unit->skillsList;
  }
  pet.GetSkillsConfigList();
}

void SummonSkill::ConsumeBody(GameObject& body) const {
  if (body.CompareTag("corpse")) {
    Corpse::UseUp(body);
    return;
  }
  if (StatusInfo* skeleton = body.GetComponent<StatusInfo>())
    skeleton->SelfDamage(engine::numbers::SaturatingToInt64(m_status->skeletonsCorpse_Add *
                                                            static_cast<float>(skeleton->maxHP)));
}

// ------------------------------------------------------------------------------------------- per kind

void SummonSkill::SetUpReplica(StatusInfo& pet) const {
  const StatusInfo& caster = *m_status;
  const float ratio = Thousandths(m_currentSkillsList, "damageRatio");
  pet.corpse = 0;  // a copy leaves no corpse
  pet.silence += 1;  // and casts only its basic attack
  pet.maxHP_Base = engine::numbers::SaturatingToInt64(ratio * static_cast<float>(pet.maxHP_Base));
  pet.ChangeHP_ES_Max();
  pet.damage_Mul *= ratio;
  pet.damage = pet.damage_Mul * (1 + pet.damage_Add);
  pet.NPCtype_special = "replication";
  pet.lifeTimer *= 1 + caster.pet_lifeTime_Add;
  pet.GetSkillsConfigList();
}

void SummonSkill::SetUpTotem(StatusInfo& pet) {
  if (ObjectList* group = PetGroup(); group && static_cast<int64_t>(group->size()) > petMaxNum)
    ReplaceOldest(*group);
  pet.damage_Mul_spellTotem *= Thousandths(m_currentSkillsList, "damageRatio");
  pet.lifeTimer *= 1 + m_status->pet_lifeTime_Add;
}

void SummonSkill::SetUpPet(StatusInfo& pet) {
  const StatusInfo& caster = *m_status;
  if (specialType2 == "force") {
    if (specialType == "golem") {
      if (static_cast<int64_t>(m_status->golemList.size()) > petMaxNum) ReplaceOldest(m_status->golemList);
    } else if (ObjectList* group = PetGroup(); group && static_cast<int64_t>(group->size()) > petMaxNum) {
      ReplaceOldest(*group);
    }
  }
  caster.GivePetBonuses(pet);
}

void SummonSkill::ReplaceOldest(ObjectList& list) {
  if (list.empty()) return;
  GameObject* oldest = list.front().get();
  list.erase(list.begin());
  if (!oldest) return;
  // It leaves its lists before it dies: its death may summon (cannibals) and must find them as they are now.
  if (ObjectList* group = PetGroup()) Erase(*group, *oldest);
  if (specialType == "golem") Erase(m_status->golemList, *oldest);
  if (StatusInfo* unit = oldest->GetComponent<StatusInfo>()) unit->Death(false);
}

// ------------------------------------------------------------------------------------------- skills

void SummonSkill::EndowSkill(StatusInfo& petStatus) {
  StatusInfo& caster = *m_status;
  if (specialType == "replication") {
    petStatus.skillsList = caster.skillsList;
    return;
  }
  if (specialType == "spellTotem") {
    // The totem casts the caster record's slot below the totem card, never the basic attack (slot 0).
    int32_t totemSlot = nextSkillNum;
    if (totemSlot == 0) {  // cast by card id: the last totem card the caster's own slots hold
      const std::vector<int32_t>& slots = caster.skillsList;
      for (auto k = static_cast<int32_t>(slots.size()); k-- > 0;) {
        const int32_t id = slots[static_cast<std::size_t>(k)];
        const DictionaryRow* row =
            CardId::IsBuff(id) ? nullptr : MyReadCSV::FindInDictionary(GameManager::config().skillsList, id);
        if (Cell(row, "specialType") == "spellTotem" && caster.Unendowed(slots, k)) {
          totemSlot = k;
          break;
        }
      }
    }
    if (totemSlot >= 2) petStatus.skillsList.push_back(totemSlot - 1);
    petStatus.GetSkillsConfigList();
    return;
  }

  if (specialType == "golem") {
    if (caster.golem_Property_ID <= 0) {
      petStatus.m_golemBuff_atk = caster.golemBuff_atk;
      petStatus.m_golem_Buff_Add = caster.golem_Buff_Add;
    } else {
      petStatus.skillsList.push_back(caster.golem_Property_ID);
      petStatus.m_golem_Property_Add = caster.golem_Property_Add;
    }
    petStatus.master_golemList = MasterListRef<ObjectList>(caster, &StatusInfo::golemList);
    petStatus.master_PetList = MasterListRef<std::vector<ObjectList>>(caster, &StatusInfo::PetGroupList);
  }
  const std::vector<int32_t> given = caster.SkillsForPets(ID);
  petStatus.skillsList.insert(petStatus.skillsList.end(), given.begin(), given.end());
  petStatus.GetSkillsConfigList();
}

}  // namespace game
