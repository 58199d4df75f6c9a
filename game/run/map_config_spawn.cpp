// The layer's spawn: boss flags and map key, the spawn set, the hero with its carried pets, and in modes
// "normal" and "challenge" the monster groups or the record boss.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/io/prefs.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/saved_values.h"
#include "game/run/battle_match.h"
#include "game/run/generate_npc.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// Carried pets nest (a pet's own pets); deeper records than this are not spawned.
constexpr int kMaxPetDepth = 16;

// A List-table cell as a whole number; 0 when the cell is missing, empty or not a number.
int32_t CellInt(const ListTable& table, std::string_view key, std::string_view column) {
  int32_t value = 0;
  return engine::numbers::TryParseInt32(MyReadCSV::FindInList(table, key, column), value) ? value : 0;
}

// The hero's NpcConfig id: the Talent "id" of the hero of this run; nothing for a hero name the Talent table
// does not have (the name comes from the preferences file; the check logs it).
std::optional<int32_t> RunHeroId(const GameManager& config) {
  const std::string hero = engine::PlayerPrefs::GetString(pref_keys::kPlayer);
  if (!saved_values::IsHero(pref_keys::kPlayer, hero)) return std::nullopt;
  return CellInt(config.talentList, hero, "id");
}

// The hero of this scene: the run's hero, or in mode "battle" while spectating the watched player's.
std::optional<int32_t> HeroId(const GameManager& config, std::string_view mode) {
  if (mode == pref_keys::kModeBattle) {
    if (BattleMatch* match = BattleMatch::Current(); match && match->IsSpectating()) return match->SpectatedHeroId();
  }
  return RunHeroId(config);
}

// Point `child` of a spawn set; the set's own place when it has fewer points.
Vector3 PointOf(const Transform& set, int child) {
  return child < set.childCount() ? set.GetChild(child)->position() : set.position();
}

// The spawn set of this layer: set 0 on boss and mini-boss layers, else a random one of the others.
Transform* ChooseSpawnSet(Transform& sets, bool bossSet) {
  if (bossSet) return sets.GetChild(0);
  if (sets.childCount() > 1) return sets.GetChild(engine::Random::Range(1, sets.childCount()));
  engine::Debug::LogWarning("The map has a single spawn set: a normal layer spawns on the boss set");
  return sets.GetChild(0);
}

// One of the monster sets of `mapKey`, and its groups 1, 2, ... at the set's points while there are points
// and the group number is at most the layer.
void SpawnMonsterGroups(MapConfig& map, const Transform& set, const std::string& mapKey) {
  const GameManager& config = GameManager::config();
  const std::vector<std::string> monsterSets = MyReadCSV::GetListOfType(config.mapMonsterList, "map", mapKey, "ID");
  if (monsterSets.empty()) {
    engine::Debug::LogError("No monsters for map \"" + mapKey + "\": MapMonster has no row for it");
    return;
  }
  const std::string& monsterSet =
      monsterSets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(monsterSets.size())))];
  for (int j = 1; j < set.childCount() && j <= map.m_Layer; ++j) {
    const int32_t group = CellInt(config.mapMonsterList, monsterSet, "group" + std::to_string(j));
    if (group == 0) break;
    for (int i = 1; i <= 99; ++i) {
      const int32_t monster =
          CellInt(config.mapMonsterGroupList, engine::numbers::FormatInt(group), "monster" + std::to_string(i));
      if (monster == 0) break;
      map.GenerateNpc(monster, PointOf(set, j), 5, "enemy", "layer", map.m_Layer, nullptr);
    }
  }
}

}  // namespace

void MapConfig::RefreshNPC() {
  GameManager& config = GameManager::config();
  const std::string mode = engine::PlayerPrefs::GetString(pref_keys::kMode);
  const bool normalOrChallenge = mode != pref_keys::kModeFast && mode != pref_keys::kModeTutorial &&
                                 mode != pref_keys::kModeBattle;

  // Boss flags and the MapMonster key.
  std::string mapKey = normalOrChallenge ? MapScene(m_Layer) : std::string();
  if (mode == pref_keys::kModeFast) {
    thisIsBoss = m_Layer % 10 == 0;
    thisIsMiniBoss = !thisIsBoss && m_Layer % 5 == 0;
  } else if (normalOrChallenge) {
    if (IsNormalBossLayer(m_Layer)) {
      thisIsBoss = true;
      mapKey += "_Boss_" + engine::numbers::FormatInt(m_Layer);
    } else if (m_Layer % 5 == 0) {
      thisIsMiniBoss = true;
      mapKey += "_MiniBoss";
    }
  }

  GameObject* points = GameObject::FindWithTag("refreshPoint");
  if (!points || points->transform()->childCount() == 0) {
    engine::Debug::LogError("The map has no spawn set (no children under the object tagged \"refreshPoint\")");
    return;
  }
  Transform& sets = *points->transform();
  const Transform& set = *ChooseSpawnSet(sets, thisIsBoss || thisIsMiniBoss);

  config.friendList.clear();
  config.friendSkeletonsList.clear();
  const std::optional<int32_t> heroId = HeroId(config, mode);
  if (!heroId) return;
  const Vector3 heroPoint = PointOf(set, 0);
  if (shopConfig) shopConfig->playerID = *heroId;
  const int32_t star = shopConfig ? shopConfig->starLevel : 1;
  player = GenerateNpc(*heroId, heroPoint, 0, "friend", "star", star, nullptr);
  if (shopConfig) {
    shopConfig->player = player;
    if (player) shopConfig->ResetSkill();
  }
  if (player) RefreshNpcPet(player.get(), config.m_PetList, heroPoint);
  config.enemyList.clear();
  config.enemySkeletonsList.clear();

  if (normalOrChallenge) {
    if (thisIsBoss && playerPrefEx && playerPrefEx->HasKey(pref_keys::BossPlayerKey(m_Layer))) {
      Conversion_Boss_Skill();
      Conversion_Boss_Pet();
      SpawnRecordBoss(PointOf(*sets.GetChild(0), 1));
    } else {
      SpawnMonsterGroups(*this, set, mapKey);
    }
  }

  for (Transform* each : sets.children()) each->gameObject()->SetActive(false);
}

GameObject* MapConfig::GenerateNpc(int32_t ID, Vector3 point, float randomDistance, const std::string& tag,
                                   const std::string& levelType, int32_t level, GameObject* master) {
  GameObject* unit = TakeUnit(ID, point, tag, levelType, level, master);
  if (!unit) return nullptr;
  const float r1 = engine::Random::Range(-randomDistance, randomDistance);
  const float r2 = engine::Random::Range(-randomDistance, randomDistance);
  if (auto* agent = unit->GetComponent<engine::NavMeshAgent>())
    agent->SetDestination(point + Vector3::right() * r1 + Vector3::forward() * r2);
  return unit;
}

void MapConfig::RefreshNpcPet(GameObject* unit, const PetList& petList, Vector3 point, int32_t depth) {
  auto* owner = unit ? unit->GetComponent<StatusInfo>() : nullptr;
  if (!owner) return;
  if (depth >= kMaxPetDepth) {
    engine::Debug::LogWarning("Carried pets nested deeper than " + std::to_string(kMaxPetDepth) +
                              " levels are not spawned");
    return;
  }
  for (std::size_t g = 0; g < petList.petNameList.size() && g < petList.petList.size(); ++g) {
    owner->PetGroupNameList.push_back(petList.petNameList[g]);
    owner->PetGroupList.emplace_back();
    const std::size_t group = owner->PetGroupList.size() - 1;
    for (std::size_t j = 0; j < petList.petList[g].size(); ++j) {
      GameObject* pet =
          GenerateNpc(petList.petList[g][j], point, 5, unit->tag(), "star", owner->currentLevel, unit);
      if (!pet) continue;
      owner->PetGroupList[group].emplace_back(pet);
      auto* record = pet->GetComponent<StatusInfo>();
      record->corpse = 0;  // carried pets leave no corpse
      if (record->NPCtype == "player") {
        if (g < petList.petList_talentList.size() && j < petList.petList_talentList[g].size())
          record->talentList = petList.petList_talentList[g][j];
        if (g < petList.petList_skillsList.size() && j < petList.petList_skillsList[g].size())
          record->skillsList = petList.petList_skillsList[g][j];
        record->GetSkillsConfigList();
      }
      if (g < petList.pet_PetList.size() && j < petList.pet_PetList[g].size())
        RefreshNpcPet(pet, petList.pet_PetList[g][j], pet->transform()->position(), depth + 1);
    }
  }
}

}  // namespace game
