// Boss layers: the fight multipliers of a layer, the pets carried from layer to layer, the boss record of a
// boss layer (written when the hero wins it first, met as its boss by later runs on the slot), the hero's
// transformation when its record is made, and the achievements of the run driver.
#include <cstddef>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/numbers.h"
#include "engine/core/runtime.h"
#include "engine/io/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/language.h"
#include "game/data/my_read_csv.h"
#include "game/data/star_level.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/meta/saved_values.h"
#include "game/online/achievement_manager.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"

namespace game {

namespace {

using engine::GameObject;
using engine::PlayerPrefs;

constexpr int32_t kBossDamageRow = 49;
constexpr int32_t kAsideRow = 30;
// A pet's own pets nest; records deeper than this are neither written nor read.
constexpr int32_t kMaxPetDepth = 16;
// Pet groups keyed 1 are not summons and never travel.
constexpr int32_t kNotCarriedGroup = 1;
constexpr const char* kDemonizingEffect = "VFX/Demonizing";
constexpr engine::Color kDemonizedBar{181.0f / 255.0f, 0, 0, 1};
constexpr float kAsideTypeSeconds = 0.05f;

// Health multiplier of every new unit and weakening of every new enemy while a record boss is coming.
struct BossMultipliers {
  int32_t layer;
  float hp;
  float weaken;
};
constexpr BossMultipliers kBossMultipliers[] = {{15, 20, 0.7f},     {30, 100, 0.8f},  {45, 200, 0.9f},
                                                {60, 2000, 1},      {75, 10000, 1},   {90, 40000, 1},
                                                {100, 200000, 1}};

// The thresholds of the layer achievements, paired with the last digit of their ids.
constexpr int32_t kAchievementLayers[] = {15, 30, 45, 60, 75, 90, 100};

bool IsPlayerType(int32_t npcId) {
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(MyReadCSV::FindInDictionary(config.npcList, npcId), "type") == "player";
}

// A summon group travels when its summoning skill raises corpses.
bool IsCarriedGroup(int32_t groupKey) {
  if (groupKey == kNotCarriedGroup) return false;
  const GameManager& config = GameManager::config();
  return MyReadCSV::FindInList(MyReadCSV::FindInDictionary(config.skillsList, groupKey * 10), "target") == "corpse";
}

// Records the live carried groups of `unit` into `record`, and each pet's own groups into its nested record.
void SetPetLog(PetList& record, const StatusInfo& unit, int32_t depth) {
  if (depth >= kMaxPetDepth) return;
  for (std::size_t g = 0; g < unit.PetGroupNameList.size() && g < unit.PetGroupList.size(); ++g) {
    if (!IsCarriedGroup(unit.PetGroupNameList[g])) continue;
    record.petNameList.push_back(unit.PetGroupNameList[g]);
    record.petList.emplace_back();
    record.pet_PetList.emplace_back();
    record.petList_talentList.emplace_back();
    record.petList_skillsList.emplace_back();
    for (const engine::Ref<GameObject>& petObject : unit.PetGroupList[g]) {
      const StatusInfo* pet = petObject ? petObject->GetComponent<StatusInfo>() : nullptr;
      if (!pet) continue;
      record.petList.back().push_back(pet->ID);
      record.pet_PetList.back().emplace_back();
      record.petList_talentList.back().emplace_back();
      record.petList_skillsList.back().emplace_back();
      if (IsPlayerType(pet->ID)) {
        record.petList_talentList.back().back() = pet->talentList;
        record.petList_skillsList.back().back() = pet->skillsList;
      }
      SetPetLog(record.pet_PetList.back().back(), *pet, depth + 1);
    }
  }
}

// Entry j of list g, or null when a list of the record is shorter than its group and pet lists.
template <class T>
const T* EntryOf(const std::vector<std::vector<T>>& lists, std::size_t g, std::size_t j) {
  return g < lists.size() && j < lists[g].size() ? &lists[g][j] : nullptr;
}

void WriteInts(PlayerPrefEx& store, const std::vector<int32_t>* values, const std::function<std::string(int32_t)>& key) {
  if (!values) return;
  for (std::size_t i = 0; i < values->size(); ++i) store.SetInt(key(static_cast<int32_t>(i)), (*values)[i]);
}

// Writes a pet record under `prefix`: per group its key, per pet its id, a hero-type pet's talents then skills,
// and the marker and record of the pet's own pets.
void WritePetRecord(PlayerPrefEx& store, const PetList& record, const std::string& prefix, int32_t depth) {
  if (depth >= kMaxPetDepth) return;
  for (std::size_t g = 0; g < record.petNameList.size() && g < record.petList.size(); ++g) {
    const auto gi = static_cast<int32_t>(g);
    store.SetInt(pref_keys::BossPetGroupKey(prefix, gi), record.petNameList[g]);
    for (std::size_t j = 0; j < record.petList[g].size(); ++j) {
      const auto ji = static_cast<int32_t>(j);
      const int32_t id = record.petList[g][j];
      store.SetInt(pref_keys::BossPetKey(prefix, gi, ji), id);
      if (IsPlayerType(id)) {
        WriteInts(store, EntryOf(record.petList_talentList, g, j),
                  [&](int32_t i) { return pref_keys::BossPetTalentKey(prefix, gi, ji, i); });
        WriteInts(store, EntryOf(record.petList_skillsList, g, j),
                  [&](int32_t i) { return pref_keys::BossPetSkillKey(prefix, gi, ji, i); });
      }
      const PetList* own = EntryOf(record.pet_PetList, g, j);
      if (!own || own->petNameList.empty()) continue;
      const std::string ownPrefix = pref_keys::BossPetOwnPetsKey(prefix, gi, ji);
      store.SetInt(ownPrefix, 1);
      WritePetRecord(store, *own, ownPrefix, depth + 1);
    }
  }
}

// The values of `key(i)` for i = 0, 1, ... up to the first missing index (never past the last record index);
// each value is checked by `valid`, and refused values are left out.
template <class KeyOf, class Valid>
std::vector<int32_t> ReadIndexed(const PlayerPrefEx& store, KeyOf key, Valid valid) {
  std::vector<int32_t> values;
  for (int32_t i = 0; i <= pref_keys::kMaxRecordIndex; ++i) {
    const std::string k = key(i);
    if (!store.HasKey(k)) break;
    const int32_t value = store.GetInt(k);
    if (valid(k, value)) values.push_back(value);
  }
  return values;
}

// Skills are SkillsConfig rows and talents BuffConfig rows: both follow the card id rule.
bool ValidCard(const std::string& key, int32_t id) { return saved_values::IsCard(key, id); }

// The NpcConfig id of a hero's boss form (the Talent "bossID"); nothing, logged, for a hero or form the tables
// do not have, since the hero name was read back from a file under `key`.
std::optional<int32_t> BossFormOf(const std::string& key, const std::string& hero) {
  if (!saved_values::IsHero(key, hero)) return std::nullopt;
  int32_t id = 0;
  const std::string& cell = MyReadCSV::FindInList(GameManager::config().talentList, hero, "bossID");
  if (!engine::numbers::TryParseInt32(cell, id) || !saved_values::IsNpc(key, id)) return std::nullopt;
  return id;
}

// Length of the first `characters` UTF-8 characters of `text` (continuation bytes belong to their lead byte).
std::size_t Utf8Prefix(const std::string& text, std::size_t characters) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < characters && end < text.size(); ++n) {
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return end;
}

}  // namespace

void MapConfig::BossConfig() {
  GameManager& config = GameManager::config();
  config.boss_Time_Demage_Add = 0;
  boss_time_text = shopConfig && shopConfig->boss_Timer_Damage
                       ? shopConfig->boss_Timer_Damage->GetComponentInChildren<engine::Text>(true)
                       : nullptr;
  bossDamageText = Language::RowText(kBossDamageRow);
  if (PlayerPrefs::GetString(pref_keys::kMode) == pref_keys::kModeBattle) {
    config.pvp_HP_Mul =
        static_cast<float>(MyReadCSV::FindInList_Int(MyReadCSV::FindInDictionary(config.levelList, m_Layer), "battle")) *
        0.001f;
    return;
  }
  config.pvp_HP_Mul = config.boss_weaken_Mul = 1;
  if (!playerPrefEx || !playerPrefEx->HasKey(pref_keys::BossPlayerKey(m_Layer))) return;
  for (const BossMultipliers& row : kBossMultipliers) {
    if (row.layer != m_Layer) continue;
    config.pvp_HP_Mul = row.hp;
    config.boss_weaken_Mul = row.weaken;
  }
}

void MapConfig::PetLog() {
  PetList& record = GameManager::config().m_PetList;
  record = PetList{};
  if (const StatusInfo* hero = player ? player->GetComponent<StatusInfo>() : nullptr) SetPetLog(record, *hero, 0);
}

void MapConfig::Boss_PetLog(const PetList& record, const std::string& prefix) {
  if (playerPrefEx) WritePetRecord(*playerPrefEx, record, prefix, 0);
}

void MapConfig::Boss_SkillLog() {
  const StatusInfo* hero = player ? player->GetComponent<StatusInfo>() : nullptr;
  if (!playerPrefEx || !hero) return;
  const int32_t layer = m_Layer;
  WriteInts(*playerPrefEx, &hero->skillsList, [layer](int32_t i) { return pref_keys::BossSkillKey(layer, i); });
  WriteInts(*playerPrefEx, &hero->talentList, [layer](int32_t i) { return pref_keys::BossTalentKey(layer, i); });
}

void MapConfig::WriteBossRecord() {
  if (playerPrefEx) {
    playerPrefEx->SetString(pref_keys::BossPlayerKey(m_Layer), PlayerPrefs::GetString(pref_keys::kPlayer));
    Boss_PetLog(GameManager::config().m_PetList, pref_keys::BossPetPrefix(m_Layer));
    Boss_SkillLog();
    playerPrefEx->SaveByJson();
  }
  StartCoroutine(Demonizing(0));
  DemonizingAchievement(m_Layer);
}

void MapConfig::Conversion_Boss_Skill() {
  boss_skillsList.clear();
  boss_talentList.clear();
  if (playerPrefEx) {
    const int32_t layer = m_Layer;
    boss_skillsList =
        ReadIndexed(*playerPrefEx, [layer](int32_t i) { return pref_keys::BossSkillKey(layer, i); }, ValidCard);
    boss_talentList =
        ReadIndexed(*playerPrefEx, [layer](int32_t i) { return pref_keys::BossTalentKey(layer, i); }, ValidCard);
  }
  boss_starLevel = StarLevelOf(boss_skillsList);
  if (boss_starLevel == 0) boss_starLevel = 1;
}

void MapConfig::Conversion_Boss_Pet() { boss_PetList = GetConversion_Boss_Pet(pref_keys::BossPetPrefix(m_Layer)); }

PetList MapConfig::GetConversion_Boss_Pet(const std::string& prefix, int32_t depth) {
  PetList record;
  if (!playerPrefEx || depth >= kMaxPetDepth) return record;
  const PlayerPrefEx& store = *playerPrefEx;
  for (int32_t g = 0; g <= pref_keys::kMaxRecordIndex; ++g) {
    const std::string groupKey = pref_keys::BossPetGroupKey(prefix, g);
    if (!store.HasKey(groupKey)) break;
    record.petNameList.push_back(store.GetInt(groupKey));
    record.petList.emplace_back();
    record.pet_PetList.emplace_back();
    record.petList_talentList.emplace_back();
    record.petList_skillsList.emplace_back();
    for (int32_t j = 0; j <= pref_keys::kMaxRecordIndex; ++j) {
      const std::string petKey = pref_keys::BossPetKey(prefix, g, j);
      if (!store.HasKey(petKey)) break;
      const int32_t id = store.GetInt(petKey);
      if (!saved_values::IsNpc(petKey, id)) continue;
      record.petList.back().push_back(id);
      record.pet_PetList.back().emplace_back();
      record.petList_talentList.back().emplace_back();
      record.petList_skillsList.back().emplace_back();
      if (IsPlayerType(id)) {
        record.petList_talentList.back().back() = ReadIndexed(
            store, [&](int32_t i) { return pref_keys::BossPetTalentKey(prefix, g, j, i); }, ValidCard);
        record.petList_skillsList.back().back() =
            ReadIndexed(store, [&](int32_t i) { return pref_keys::BossPetSkillKey(prefix, g, j, i); }, ValidCard);
      }
      const std::string ownKey = pref_keys::BossPetOwnPetsKey(prefix, g, j);
      if (store.HasKey(ownKey)) record.pet_PetList.back().back() = GetConversion_Boss_Pet(ownKey, depth + 1);
    }
  }
  return record;
}

void MapConfig::SpawnRecordBoss(engine::Vector3 point) {
  if (!playerPrefEx) return;
  const std::string heroKey = pref_keys::BossPlayerKey(m_Layer);
  const std::string hero = playerPrefEx->GetString(heroKey).value_or("");
  const std::optional<int32_t> bossId = BossFormOf(heroKey, hero);
  if (!bossId) return;
  boss = GenerateNpc(*bossId, point, 0, "enemy", "star", boss_starLevel, nullptr);
  StatusInfo* unit = boss ? boss->GetComponent<StatusInfo>() : nullptr;
  if (!unit) return;
  unit->skillsList = boss_skillsList;
  unit->talentList = boss_talentList;
  unit->GetSkillsConfigList();
  RefreshNpcPet(boss.get(), boss_PetList, point);
  unit->SetPet();
}

engine::Routine MapConfig::Demonizing(float wait) {
  co_await engine::WaitForSeconds(wait);
  co_await engine::NextFrame();
  if (player) {
    if (GameObject* effect = engine::Instantiate(kDemonizingEffect))
      effect->transform()->set_position(player->transform()->position());
  }
  StartCoroutine(Demonizing_NPC(3));
}

engine::Routine MapConfig::Demonizing_NPC(float wait) {
  co_await engine::WaitForSeconds(wait);
  if (player) {
    const engine::Vector3 at = player->transform()->position();
    const int32_t star = shopConfig ? shopConfig->starLevel : 1;
    if (const std::optional<int32_t> form = BossFormOf(pref_keys::kPlayer.str(),
                                                       PlayerPrefs::GetString(pref_keys::kPlayer)))
      if (GameObject* demon = GenerateNpc(*form, at, 0, "friend", "star", star, nullptr))
        demon->transform()->set_rotation(player->transform()->rotation());
    if (GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get(); pools && pools->HP_Parent) {
      engine::Transform* bars = pools->HP_Parent->transform();
      for (int i = 0; i < bars->childCount(); ++i) {
        engine::Transform* bar = bars->GetChild(i);
        if (bar->childCount() < 3) continue;
        if (auto* image = bar->GetChild(2)->gameObject()->GetComponent<engine::Image>()) image->color = kDemonizedBar;
      }
    }
    if (StatusInfo* hero = player->GetComponent<StatusInfo>(); hero && hero->slider) hero->slider->SetActive(false);
    player->SetActive(false);
  }
  StartCoroutine(Demonizing_NPC_Restar(2));
}

engine::Routine MapConfig::Demonizing_NPC_Restar(float wait) {
  co_await engine::WaitForSeconds(wait);
  if (!shopConfig) co_return;
  HideChildren(shopConfig->overGame);
  SetShown(shopConfig->overGame_Demonizing, true);
}

engine::Routine MapConfig::Demonizing_NPC_Aside(float wait) {
  co_await engine::WaitForSeconds(wait);
  if (!shopConfig || !shopConfig->overGame_Aside) co_return;
  shopConfig->overGame_Aside->SetActive(true);
  engine::Transform* aside = shopConfig->overGame_Aside->transform();
  if (aside->childCount() == 0) co_return;
  engine::Ref<engine::Text> label = aside->GetChild(0)->gameObject()->GetComponent<engine::Text>();
  if (!label) co_return;
  label->set_text("");
  const std::string text = Language::RowText(kAsideRow);
  for (std::size_t shown = 1; Utf8Prefix(text, shown - 1) < text.size(); ++shown) {
    co_await engine::WaitForSeconds(kAsideTypeSeconds);
    if (!label) co_return;
    label->set_text(text.substr(0, Utf8Prefix(text, shown)));
  }
}

void MapConfig::DemonizingAchievement(int32_t level) {
  for (std::size_t i = 0; i < std::size(kAchievementLayers); ++i)
    if (level >= kAchievementLayers[i]) AchievementManager::UnlockAchievement("DEMONIZING_" + std::to_string(i));
}

void MapConfig::NormalModeAchievement(int32_t level) {
  for (std::size_t i = 0; i < std::size(kAchievementLayers); ++i)
    if (level >= kAchievementLayers[i]) AchievementManager::UnlockAchievement("NORMAL_MODE_" + std::to_string(i));
}

void MapConfig::fastModeAchievement() {
  const int32_t difficulty = PlayerPrefs::GetInt(pref_keys::kDifficultyLevel);
  for (int32_t i = 0; i < 5; ++i)
    if (difficulty > i) AchievementManager::UnlockAchievement("FAST_MODE_" + std::to_string(i));
}

void MapConfig::ChallengeModeAchievement() { AchievementManager::UnlockAchievement("CHALLENGE_MODE_1"); }

}  // namespace game
