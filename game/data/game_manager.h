// The configuration object: one process-wide instance, built on first use, that picks the display language,
// reads the thirteen data tables once and carries the lists and numbers the battle, the run driver and the
// menus share.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "game/data/my_read_csv.h"
#include "game/data/pet_list.h"

namespace game {

// The fourteen display-language codes; each is also a column of the Language table.
inline constexpr std::array<std::string_view, 14> kLanguageCodes = {
    "chinese", "english",  "japanese",   "german", "korea",   "traditional_chinese", "russian",
    "spanish", "portuguese", "french", "polish", "turkish", "thai",                "italian"};
bool IsLanguageCode(std::string_view code);

// The card id rule: ids up to 19999 are rows of SkillsConfig, 20000 and up rows of BuffConfig; the last
// digit is the grade (a merge of three equal cards gives the next one) and the rest the family.
namespace CardId {
inline constexpr int32_t kFirstBuffId = 20000;
constexpr bool IsBuff(int32_t id) { return id >= kFirstBuffId; }
constexpr int32_t Grade(int32_t id) { return id % 10; }
constexpr int32_t Family(int32_t id) { return id / 10; }
// The family written as an id: the id of its grade-0 card.
constexpr int32_t FamilyId(int32_t id) { return id / 10 * 10; }
}  // namespace CardId

class GameManager {
 public:
  // The one instance; the first call builds it.
  static GameManager& config();
  GameManager& GetConfig() { return config(); }
  void InitData() {}

  // The display-language code for a platform language name ("BrazilianPortuguese" -> "portuguese");
  // "english" for any name outside the table.
  static std::string LanguageCodeFor(std::string_view systemLanguage);
  // Where the first run reads the platform language (engine::SystemLanguageName unless replaced; an empty
  // function restores it). A throw from it counts as a failure to read the language.
  static void SetSystemLanguageProvider(std::function<std::string()> provider);
  // Drops the instance so that the next config() builds a fresh one (tests of the first and later runs).
  static void ResetForTests();

  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  bool startFighting = false;
  std::string language;
  DictionaryTable npcList;
  DictionaryTable animList;
  DictionaryTable skillsList;
  DictionaryTable buffsList;
  DictionaryTable kizunaList;
  ListTable shopList;
  ListTable shopRefreshList;
  ListTable languageList;
  ListTable mapMonsterList;
  ListTable mapMonsterGroupList;
  ListTable talentList;
  DictionaryTable levelList;
  DictionaryTable fastModeList;
  std::vector<engine::Ref<engine::GameObject>> textLanguageList;
  std::vector<engine::Ref<engine::GameObject>> enemyList;
  std::vector<engine::Ref<engine::GameObject>> friendList;
  std::vector<engine::Ref<engine::GameObject>> corpseList;
  std::vector<engine::Ref<engine::GameObject>> enemySkeletonsList;
  std::vector<engine::Ref<engine::GameObject>> friendSkeletonsList;
  std::vector<std::string> kizunaNameList;
  std::vector<int32_t> petNameList;
  std::vector<std::vector<int32_t>> petList;
  std::vector<std::vector<int32_t>> pet_PetList;
  PetList m_PetList;
  float pvp_derate_Mul = 1;
  float pvp_HP_Mul = 1;
  float boss_weaken_Mul = 1;
  float boss_Time_Demage_Add = 0;
  std::vector<std::string> soundsNameList;
  std::vector<float> soundsTiemrList;

  // The table a card id reads: buffsList for buff ids, else skillsList.
  const DictionaryTable& CardTable(int32_t id) const { return CardId::IsBuff(id) ? buffsList : skillsList; }

 private:
  GameManager();
  static std::string ChooseLanguage();
  static std::unique_ptr<GameManager>& Instance();
};

}  // namespace game
