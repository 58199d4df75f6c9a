// The run driver: one layer of a run, on the map camera (tagged "MainCamera", beside CameraControl and
// GenerateNPC). Every layer is a freshly loaded map scene, so each layer gets a new MapConfig; what outlives
// the scene is in the preferences ("Layer", "mode", "player", "Difficulty_Level"), the save slot store, the
// shop object and the configuration object.
//
// map_config.cpp: layer start, the per-frame work (sound delays, boss-time bonus, win and loss), the end
// sequences, the layer step and the end-window buttons. map_config_boss.cpp: the fight multipliers, the
// carried pets, boss records (write, read), the transformation and the achievements. map_config_spawn.cpp: the
// layer's spawn (boss flags, spawn set, hero, carried pets, monster groups, the record boss).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "game/data/pet_list.h"

namespace engine {
class Text;
}

namespace game {

class ShopConfig;
class GenerateNPC;
class PlayerPrefEx;
class StatusInfo;

class MapConfig : public engine::Component {
 public:
  static constexpr int32_t kNormalLastLayer = 100;
  static constexpr int32_t kTutorialLastLayer = 5;
  static constexpr int32_t kFastLastLayer = 30;
  // The map scene of modes "fast", "tutorial" and "battle", and the fallback of the other modes.
  static constexpr const char* kFastMap = "Map001";
  static constexpr const char* kDefaultMap = "2001";
  static constexpr const char* kMainScreen = "Main Screen";
  // The boss layers of modes "normal" and "challenge".
  static constexpr int32_t kBossLayers[] = {15, 30, 45, 60, 75, 90, 100};
  static bool IsNormalBossLayer(int32_t layer);

  int32_t m_Layer = 0;
  engine::Ref<engine::GameObject> player;  // the hero unit of this layer
  engine::Ref<engine::GameObject> boss;    // the boss built from a record, else empty
  engine::Ref<ShopConfig> shopConfig;
  engine::Ref<GenerateNPC> generateNPC;
  PetList boss_PetList;
  std::vector<int32_t> boss_skillsList, boss_talentList;
  int32_t boss_starLevel = 1;
  bool overGame_Bool = false;
  bool thisIsBoss = false, thisIsMiniBoss = false;
  float boss_timer = 0;
  engine::Ref<engine::Text> boss_time_text;
  std::string bossDamageText;
  engine::Ref<PlayerPrefEx> playerPrefEx;
  int32_t fastMode_Boss = kFastLastLayer;

  // Hides every child of `parent`, last to first (nothing for a missing parent).
  static void HideChildren(const engine::Ref<engine::GameObject>& parent);
  // Shows or hides an object that may be missing from the scene.
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown);

  void Start() override;   // the layer start
  void Update() override;  // sound delays, boss-time bonus, win and loss

  // ---- map_config.cpp ----
  // The map scene of a layer in modes "normal" and "challenge" ("Map1" .. "Map7" of the save slot store);
  // nothing when the key is absent.
  std::optional<std::string> GetMap(int32_t layer) const;
  // The scene a layer of mode "normal" or "challenge" loads: GetMap, or kDefaultMap (logged) when the store
  // names no scene or one that does not exist.
  std::string MapScene(int32_t layer) const;
  static bool IsNumberic(const std::string& text);
  // The layer after a win of m_Layer: m_Layer + the skip step, never above `cap`.
  int32_t NextLayer(int32_t cap) const;
  // The boss-time damage bonus after `seconds` of fight: boss layers of "normal"/"challenge" (`battle` false)
  // or every fight of "battle" (`battle` true); 0 below the threshold.
  static float BossTimeBonus(float seconds, bool battle);
  void OnClickRestar();
  void OnClickRevive();
  void OnClickSpectating();
  void SetSpectatingCards();
  engine::Routine StartGame(float wait);
  engine::Routine ShowShop(float wait);
  engine::Routine OverGame(float wait);
  engine::Routine SwtichMap(float wait);
  engine::Routine Death(float wait);

  // ---- map_config_boss.cpp ----
  void BossConfig();
  void PetLog();
  void Boss_PetLog(const PetList& record, const std::string& prefix);
  void Boss_SkillLog();
  void Conversion_Boss_Skill();
  void Conversion_Boss_Pet();
  PetList GetConversion_Boss_Pet(const std::string& prefix, int32_t depth = 0);
  // Writes the hero's build as the record of boss layer m_Layer and starts the transformation.
  void WriteBossRecord();
  // Builds the record boss of m_Layer at `point` (the record was read by the two conversions).
  void SpawnRecordBoss(engine::Vector3 point);
  engine::Routine Demonizing(float wait);
  engine::Routine Demonizing_NPC(float wait);
  engine::Routine Demonizing_NPC_Restar(float wait);
  engine::Routine Demonizing_NPC_Aside(float wait);
  static void DemonizingAchievement(int32_t level);
  static void NormalModeAchievement(int32_t level);
  static void fastModeAchievement();
  static void ChallengeModeAchievement();

  // ---- map_config_spawn.cpp ----
  void RefreshNPC();
  engine::GameObject* GenerateNpc(int32_t ID, engine::Vector3 point, float randomDistance, const std::string& tag,
                                  const std::string& levelType, int32_t level, engine::GameObject* master);
  void RefreshNpcPet(engine::GameObject* unit, const PetList& petList, engine::Vector3 point, int32_t depth = 0);
};

}  // namespace game
