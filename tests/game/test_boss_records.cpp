// Boss layers: the fight multipliers of a layer, the pets carried to the next layer, the boss record written
// when a boss layer is first won and read back as the boss of a later run, the checks of what is read back,
// and the layer achievements.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/player_pref_ex.h"
#include "game/meta/pref_keys.h"
#include "game/online/achievement_manager.h"
#include "game/run/map_config.h"
#include "game/run/shop_config.h"
#include "support/run_start_fixture.h"
#include "support/save_folder.h"

namespace game {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::PlayerPrefs;

// Families of SkillsConfig rows: 1009 raises corpses ("target" "corpse"), 1006 summons beside its caster.
constexpr int32_t kCorpseFamily = 1009;
constexpr int32_t kSelfFamily = 1006;
// The two types differ in what is carried over: a pet of type "player" keeps its skills when
// PetLog records it, one of type "pet" does not.
constexpr int32_t kPlayerTypeNpc = 102;  // an NpcConfig row of "type" "player"
constexpr int32_t kPetNpc = 401;         // an NpcConfig row of "type" "pet"

// Drives MapConfig's boss methods directly, with hand-made units and a slot store. Maps made by
// one test share that store, so what one writes another can read back as a later run would.
class BossRecordTest : public testing::SaveFolderTest {
 protected:
  // The hero's name in the preferences is what a written record stores under "player" and the
  // layer, and mode normal is the one in which the record also goes to the slot file.
  void SetUp() override {
    SaveFolderTest::SetUp();
    SetMode("normal");
    PlayerPrefs::SetString(pref_keys::kPlayer, "knight");
    store_ = holder_->AddComponent<PlayerPrefEx>();
  }
  void TearDown() override {
    // The configuration outlives a test, so carried pets and multipliers are put back to neutral.
    // Left alone, a pet list from one test would be written into the next test's boss record.
    GameManager& config = GameManager::config();
    config.m_PetList = PetList{};
    config.pvp_HP_Mul = config.boss_weaken_Mul = config.pvp_derate_Mul = 1;
    SaveFolderTest::TearDown();
  }

  // A run driver of `layer` on the slot store; its layer start never runs (the test steps no frame).
  MapConfig& Map(int32_t layer) {
    MapConfig* map = GameObject::Create("map camera")->AddComponent<MapConfig>();
    map->m_Layer = layer;
    // The map takes whatever store_ points to at this moment, so a test that wants another store
    // has to change store_ before it calls Map.
    map->playerPrefEx = store_;
    return *map;
  }
  // A unit with an NpcConfig id, skills and talents, and pet groups of (key, pets).
  static StatusInfo& Unit(int32_t id, std::vector<int32_t> skills = {}, std::vector<int32_t> talents = {}) {
    StatusInfo* unit = GameObject::Create("unit " + std::to_string(id))->AddComponent<StatusInfo>();
    unit->ID = id;
    unit->skillsList = std::move(skills);
    unit->talentList = std::move(talents);
    return *unit;
  }
  static void AddGroup(StatusInfo& unit, int32_t key, const std::vector<StatusInfo*>& pets) {
    // The two lists run in parallel: the key at an index names the group of pets at the same
    // index. They must grow together, and the pets go into the group just added at the back.
    unit.PetGroupNameList.push_back(key);
    unit.PetGroupList.emplace_back();
    for (StatusInfo* pet : pets) unit.PetGroupList.back().emplace_back(pet->gameObject());
  }

  PlayerPrefEx* store_ = nullptr;
};

TEST_F(BossRecordTest, MultipliersFollowTheLayerWhenARecordBossIsComing) {
  struct Case {
    int32_t layer;
    bool record;
    float hp, weaken;
  };
  for (const Case& c : {Case{15, true, 20, 0.7f}, Case{30, true, 100, 0.8f}, Case{60, true, 2000, 1},
                        Case{100, true, 200000, 1}, Case{15, false, 1, 1}, Case{60, false, 1, 1}}) {
    // One store serves all the cases, so keys and values are both emptied. Otherwise the
    // "player15" of the first case would still be there when layer 15 is tried without a record.
    store_->m_key_List.clear();
    store_->m_value_List.clear();
    if (c.record) store_->SetString(pref_keys::BossPlayerKey(c.layer), "knight");
    GameManager& config = GameManager::config();
    // Starting values that match no expected result make a call that leaves a field untouched
    // fail. Without a record the multipliers have to come back to 1, not stay at 5.
    config.pvp_HP_Mul = config.boss_weaken_Mul = 5;
    config.boss_Time_Demage_Add = 3;
    Map(c.layer).BossConfig();
    EXPECT_FLOAT_EQ(config.pvp_HP_Mul, c.hp) << c.layer << (c.record ? " with a record" : "");
    EXPECT_FLOAT_EQ(config.boss_weaken_Mul, c.weaken) << c.layer;
    EXPECT_EQ(config.boss_Time_Demage_Add, 0) << c.layer;
  }
}

TEST_F(BossRecordTest, BattleTakesTheHealthMultiplierFromTheLevelRow) {
  SetMode("battle");
  GameManager& config = GameManager::config();
  const DictionaryRow* row = MyReadCSV::FindInDictionary(config.levelList, 7);
  // A missing row stops the test here, before the row is read for the expected value.
  ASSERT_NE(row, nullptr);
  Map(7).BossConfig();
  // The "battle" column holds thousandths, so an entry of 1500 would give a multiplier of 1.5. No
  // record is stored for this layer: in this mode the level row alone decides.
  EXPECT_FLOAT_EQ(config.pvp_HP_Mul, static_cast<float>(MyReadCSV::FindInList_Int(row, "battle")) * 0.001f);
}

TEST_F(BossRecordTest, OnlyCorpseRaisedGroupsTravelToTheNextLayer) {
  StatusInfo& hero = Unit(101);
  // This pet has the hero type and raised a pet of its own, so the test covers the skills and
  // talents that are kept as well as the step down to a pet's own groups.
  StatusInfo& raised = Unit(kPlayerTypeNpc, {10010, 10020}, {70240, 70250});
  StatusInfo& raisedPet = Unit(kPetNpc);
  AddGroup(raised, kCorpseFamily, {&raisedPet});
  StatusInfo& beside = Unit(kPetNpc);
  StatusInfo& keyOne = Unit(kPetNpc);
  // Three groups hang on the hero under the keys 1, 1006 and 1009. The first two must leave no
  // trace in the carried list, so the corpse group, added last, ends up at index 0.
  AddGroup(hero, 1, {&keyOne});
  AddGroup(hero, kSelfFamily, {&beside});
  AddGroup(hero, kCorpseFamily, {&raised});
  MapConfig& map = Map(3);
  map.player = hero.gameObject();
  GameManager::config().m_PetList.petNameList = {77};  // the last layer's record is replaced

  map.PetLog();
  const PetList& carried = GameManager::config().m_PetList;
  // The sizes are asserted before the nested lists are indexed with [0][0], so a wrong result ends
  // the test instead of reading past the end.
  ASSERT_EQ(carried.petNameList, std::vector<int32_t>{kCorpseFamily});
  ASSERT_EQ(carried.petList, std::vector<std::vector<int32_t>>{{kPlayerTypeNpc}});
  EXPECT_EQ(carried.petList_skillsList[0][0], (std::vector<int32_t>{10010, 10020}));
  EXPECT_EQ(carried.petList_talentList[0][0], (std::vector<int32_t>{70240, 70250}));
  // Pets of pets are recorded in the same structure one level down, at the same group and pet
  // index as their owner.
  const PetList& nested = carried.pet_PetList[0][0];
  EXPECT_EQ(nested.petNameList, std::vector<int32_t>{kCorpseFamily});
  EXPECT_EQ(nested.petList, std::vector<std::vector<int32_t>>{{kPetNpc}});
  EXPECT_TRUE(nested.petList_skillsList[0][0].empty()) << "only pets of type \"player\" keep skills";
}

// The layer-15 record of a knight whose carried pets are a raised hero-type pet (3 talents, 5 skills) that has
// a pet of its own.
TEST_F(BossRecordTest, RecordIsWrittenInTheKeyFormatAndReadBackWhole) {
  StatusInfo& hero = Unit(101, {10010, 10020, 10030}, {70210, 70220});
  PetList& carried = GameManager::config().m_PetList;
  // The lists of a PetList are indexed by group and then by pet. Each therefore has a place for
  // this pet even though it has no talents, skills or pets of its own; the indices would not line
  // up otherwise.
  PetList own;
  own.petNameList = {kCorpseFamily};
  own.petList = {{kPetNpc}};
  own.pet_PetList = {{PetList{}}};
  own.petList_talentList = {{{}}};
  own.petList_skillsList = {{{}}};
  carried.petNameList = {kCorpseFamily};
  carried.petList = {{kPlayerTypeNpc}};
  carried.pet_PetList = {{own}};
  carried.petList_talentList = {{{70240, 70250, 70040}}};
  carried.petList_skillsList = {{{10010, 10020, 10030, 10040, 10050}}};
  MapConfig& writer = Map(15);
  writer.player = hero.gameObject();
  writer.WriteBossRecord();

  // The numbers in a key are the layer, the group, the pet and the position in its list:
  // Boss_15_skill_0_0_4 is the fifth skill of the first pet in the first group, 10050. The
  // comparison is of whole lists, so the order of writing counts too: hero name, pets, then the
  // hero's skills and talents.
  const std::vector<std::string> keys = {
      "player15",
      "Boss_15_petNameList_0",
      "Boss_15_petList_0_0",
      "Boss_15_talent_0_0_0",
      "Boss_15_talent_0_0_1",
      "Boss_15_talent_0_0_2",
      "Boss_15_skill_0_0_0",
      "Boss_15_skill_0_0_1",
      "Boss_15_skill_0_0_2",
      "Boss_15_skill_0_0_3",
      "Boss_15_skill_0_0_4",
      "Boss_15_pet_PetList_0_0",
      "Boss_15_pet_PetList_0_0_petNameList_0",
      "Boss_15_pet_PetList_0_0_petList_0_0",
      "Boss_15_skillsList_0",
      "Boss_15_skillsList_1",
      "Boss_15_skillsList_2",
      "Boss_15_talentList_0",
      "Boss_15_talentList_1"};
  // Values stand at the same index as their keys. The lone "1" belongs to Boss_15_pet_PetList_0_0
  // and marks a pet with pets of its own, whose keys then use that key as their prefix. The inner
  // pet 401 has neither skills nor talents and so adds no such keys.
  const std::vector<std::string> values = {"knight", "1009",  "102",   "70240", "70250", "70040", "10010",
                                           "10020",  "10030", "10040", "10050", "1",     "1009",  "401",
                                           "10010",  "10020", "10030", "70210", "70220"};
  EXPECT_EQ(store_->m_key_List, keys);
  EXPECT_EQ(store_->m_value_List, values);
  EXPECT_TRUE(Exists("PlayerData.VASK")) << "the record is saved to the slot file in mode normal";
  EXPECT_TRUE(AchievementManager::IsUnlocked("DEMONIZING_0"));
  EXPECT_FALSE(AchievementManager::IsUnlocked("DEMONIZING_1"));

  // The next run on the slot reads the file back and meets the record.
  PlayerPrefEx* nextStore = GameObject::Create("next run")->AddComponent<PlayerPrefEx>();
  // A new store filled from the file proves that the record survived on disk; reading through the
  // old one could succeed from memory alone.
  nextStore->LoadFromJson();
  store_ = nextStore;
  MapConfig& reader = Map(15);
  reader.Conversion_Boss_Skill();
  reader.Conversion_Boss_Pet();
  EXPECT_EQ(reader.boss_skillsList, (std::vector<int32_t>{10010, 10020, 10030}));
  EXPECT_EQ(reader.boss_talentList, (std::vector<int32_t>{70210, 70220}));
  EXPECT_GE(reader.boss_starLevel, 1);
  const PetList& pets = reader.boss_PetList;
  ASSERT_EQ(pets.petList, std::vector<std::vector<int32_t>>{{kPlayerTypeNpc}});
  EXPECT_EQ(pets.petList_talentList[0][0], (std::vector<int32_t>{70240, 70250, 70040}));
  EXPECT_EQ(pets.petList_skillsList[0][0], (std::vector<int32_t>{10010, 10020, 10030, 10040, 10050}));
  EXPECT_EQ(pets.pet_PetList[0][0].petList, std::vector<std::vector<int32_t>>{{kPetNpc}});
  // The record read from the file also has to be recognised when the multipliers are chosen: 20
  // and 0.7 are the layer 15 values for a record boss.
  reader.BossConfig();
  EXPECT_FLOAT_EQ(GameManager::config().pvp_HP_Mul, 20);
  EXPECT_FLOAT_EQ(GameManager::config().boss_weaken_Mul, 0.7f);
}

TEST_F(BossRecordTest, HeroWithoutTalentsOrPetsWritesNoTalentOrPetKeys) {
  StatusInfo& hero = Unit(101, {10010});
  MapConfig& map = Map(30);
  map.player = hero.gameObject();
  map.WriteBossRecord();
  // Empty lists leave no key and no count behind. A reader that finds nothing at index 0 takes the
  // list as empty, which the second half of the test confirms.
  EXPECT_EQ(store_->m_key_List, (std::vector<std::string>{"player30", "Boss_30_skillsList_0"}));
  MapConfig& reader = Map(30);
  reader.Conversion_Boss_Skill();
  reader.Conversion_Boss_Pet();
  EXPECT_TRUE(reader.boss_talentList.empty());
  EXPECT_TRUE(reader.boss_PetList.petNameList.empty());
}

TEST_F(BossRecordTest, ValuesNotInTheTablesAreRefusedWhenReadBack) {
  store_->SetString("player15", "nobody");
  store_->SetInt("Boss_15_skillsList_0", 10010);
  store_->SetInt("Boss_15_skillsList_1", 99999);  // no such card
  // The unknown unit comes before a valid one on purpose. A refused entry is skipped with a
  // warning and reading goes on, so pet 401 at index 1 is still found and moves up to index 0 in
  // the result.
  store_->SetInt("Boss_15_petNameList_0", kCorpseFamily);
  store_->SetInt("Boss_15_petList_0_0", 424242);  // no such unit
  store_->SetInt("Boss_15_petList_0_1", kPetNpc);
  MapConfig& map = Map(15);
  map.Conversion_Boss_Skill();
  map.Conversion_Boss_Pet();
  EXPECT_EQ(map.boss_skillsList, std::vector<int32_t>{10010});
  EXPECT_EQ(map.boss_PetList.petList, std::vector<std::vector<int32_t>>{{kPetNpc}});
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Boss_15_skillsList_1"));
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Boss_15_petList_0_0"));

  // The skills and the pet that passed the checks are not enough: without a known hero there is no
  // unit to build, so the boss stays unset and the name is logged.
  map.SpawnRecordBoss({0, 0, 0});
  EXPECT_FALSE(map.boss) << "a record of a hero the tables do not have builds no boss";
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "nobody"));
}

TEST_F(BossRecordTest, ReadersStopAtTheLastIndexAndAtTheNestingLimit) {
  // Stores groups 0 to 1000, more than the reader accepts. It returns 999 of them, so a long row
  // of keys in a save cannot keep it reading without end.
  for (int32_t g = 0; g < 1001; ++g) store_->SetInt(pref_keys::BossPetGroupKey("Boss_45", g), kSelfFamily);
  // A chain of pets, each the only pet of the one before, forty deep.
  std::string prefix = "Boss_60";
  for (int depth = 0; depth < 40; ++depth) {
    store_->SetInt(pref_keys::BossPetGroupKey(prefix, 0), kCorpseFamily);
    store_->SetInt(pref_keys::BossPetKey(prefix, 0, 0), kPetNpc);
    // The key of a pet's own pets becomes the prefix of the next level, so the second level starts
    // with Boss_60_pet_PetList_0_0. The value 1 stored under it tells the reader to go down.
    prefix = pref_keys::BossPetOwnPetsKey(prefix, 0, 0);
    store_->SetInt(prefix, 1);
  }
  EXPECT_EQ(Map(45).GetConversion_Boss_Pet("Boss_45").petNameList.size(), 999u);

  PetList chain = Map(60).GetConversion_Boss_Pet("Boss_60");
  int depth = 0;
  // Walks down the first pet of each level until a level has no pets. This relies on pet_PetList
  // having an entry for each pet read, including the one at which the nesting is cut.
  for (const PetList* level = &chain; !level->petList.empty(); level = &level->pet_PetList[0][0]) ++depth;
  // The bounds leave the exact limit open: more than one level shows that nesting is followed,
  // fewer than the forty stored shows that it is cut.
  EXPECT_GT(depth, 1);
  EXPECT_LT(depth, 40) << "a nesting this deep is cut off";
}

TEST_F(BossRecordTest, LayerAchievementsUnlockEveryThresholdReached) {
  // Unlocking is cumulative: layer 45 opens DEMONIZING_0 to DEMONIZING_2 in one call, and layer
  // 100 opens all seven NORMAL_MODE entries.
  MapConfig::DemonizingAchievement(45);
  MapConfig::NormalModeAchievement(100);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(AchievementManager::IsUnlocked("DEMONIZING_" + std::to_string(i)), i <= 2) << i;
    EXPECT_TRUE(AchievementManager::IsUnlocked("NORMAL_MODE_" + std::to_string(i))) << i;
  }
  // The fast mode achievements go by the stored difficulty and not by a layer: difficulty 3 opens
  // numbers 0 to 2.
  PlayerPrefs::SetInt(pref_keys::kDifficultyLevel, 3);
  MapConfig::fastModeAchievement();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(AchievementManager::IsUnlocked("FAST_MODE_" + std::to_string(i)), i < 3) << i;
  // An id the manager does not know is refused with false.
  EXPECT_FALSE(AchievementManager::UnlockAchievement("NOT_AN_ACHIEVEMENT"));
}

// Whole runs: the first win of layer 15 makes the hero its boss record and ends the run; the next program run
// on the slot meets that record as the boss of layer 15, with the layer's multipliers.
using BossRecordRunTest = testing::RunStartTest;

TEST_F(BossRecordRunTest, RecordWrittenAtLayerFifteenIsMetByTheNextRun) {
  MapConfig& first = StartRun("normal", 15);
  EXPECT_FALSE(first.boss) << "no record yet: the layer's monsters come";
  FightWithoutEnemies();
  PlayerPrefEx& slot = *Shop()->playerPrefEx;
  ASSERT_TRUE(StepUntil([&] { return slot.HasKey("player15"); }, 10)) << "the win of layer 15 writes its record";
  EXPECT_TRUE(StepUntil([] { return !Map()->player->activeSelf(); }, 10))
      << "the hero turns into its boss form instead of going on";
  EXPECT_EQ(PlayerPrefs::GetInt(pref_keys::kLayer), 15) << "the run ends on the boss layer";
  bool demonOnTheField = false;
  // Entries of the friend list may be empty or inactive, such as the hero who has just been
  // hidden, so both are passed over before the id is compared.
  for (const auto& unit : GameManager::config().friendList)
    if (unit && unit->activeSelf() && unit->GetComponent<StatusInfo>()->ID == 111) demonOnTheField = true;
  EXPECT_TRUE(demonOnTheField) << "the knight's boss form stands where the hero stood";
  EXPECT_TRUE(StepUntil([] { return Shown(Shop()->overGame_Demonizing); }, 3));
  EXPECT_EQ(slot.GetString("player15"), std::optional<std::string>("knight"));
  EXPECT_TRUE(slot.HasKey("Boss_15_skillsList_0"));
  // Copied by value before the program state is reset, so the comparison with the next run's boss
  // does not depend on the first run's objects.
  const std::vector<int32_t> heroSkills = Map()->player->GetComponent<StatusInfo>()->skillsList;

  ResetProgramState(2);  // the program starts again on the same data folder
  MapConfig& second = StartRun("normal", 15);
  ASSERT_TRUE(second.boss) << "the record stands as the boss of layer 15";
  const StatusInfo& boss = *second.boss->GetComponent<StatusInfo>();
  EXPECT_EQ(boss.ID, 111) << "the knight's boss form";
  // The boss fights with the skills the hero had when the record was written, carried over through
  // the slot file.
  EXPECT_EQ(boss.skillsList, heroSkills);
  EXPECT_FLOAT_EQ(GameManager::config().pvp_HP_Mul, 20);
  EXPECT_FLOAT_EQ(GameManager::config().boss_weaken_Mul, 0.7f);
}

// Mode "challenge": the records come from a shared archive and stand in the slot store in memory only. The run
// meets them as a normal run does, beating one adds a revive and goes on, and the slot file is never read or
// written.
TEST_F(BossRecordRunTest, ChallengeMeetsRecordsHeldInMemoryAndNeverTouchesTheSlotFile) {
  const std::filesystem::path slotFile = engine::DataFolder() / PlayerPrefEx::SlotFileName(0);
  // The hero is a knight and the record a ranger, so a boss with id 112 can only come from the
  // record and not from the player's own hero.
  MapConfig& map = StartRun("challenge", 15, "knight",
                            {{"player15", "ranger"},
                             {"Boss_15_skillsList_0", "10010"},
                             {"Boss_15_skillsList_1", "10020"}});
  ASSERT_TRUE(map.boss) << "the record held in memory stands as the boss of layer 15";
  const StatusInfo& boss = *map.boss->GetComponent<StatusInfo>();
  EXPECT_EQ(boss.ID, 112) << "the ranger's boss form";
  EXPECT_EQ(boss.skillsList, (std::vector<int32_t>{10010, 10020}));
  EXPECT_FLOAT_EQ(GameManager::config().pvp_HP_Mul, 20);
  EXPECT_FLOAT_EQ(GameManager::config().boss_weaken_Mul, 0.7f);

  FightWithoutEnemies();
  // Here the stored layer moves on to 16, whereas a first win in mode normal leaves it at 15 and
  // ends the run.
  ASSERT_TRUE(StepUntil([] { return PlayerPrefs::GetInt(pref_keys::kLayer) == 16; }, 10))
      << "a beaten record boss leads on to the next layer";
  EXPECT_EQ(Shop()->reviveNum, 1) << "beating a record boss earns a revive";
  EXPECT_EQ(Shop()->playerPrefEx->GetInt("maxLayer"), 15);
  // The win does not replace the record: the knight beat layer 15, yet the entry still names the
  // ranger.
  EXPECT_EQ(Shop()->playerPrefEx->GetString("player15"), std::optional<std::string>("ranger"));
  EXPECT_FALSE(std::filesystem::exists(slotFile)) << "a challenge run writes no slot file";
}

}  // namespace
}  // namespace game
