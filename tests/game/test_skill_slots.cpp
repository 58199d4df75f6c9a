// Skill slots of the unit record: the slot list from the unit's row, the rebuild of everything that follows
// from it, the choice of the next slot, disabled slots and trigger casting. Fixture tables give exact numbers;
// the last tests rebuild every unit of the shipped tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/battle/units/damage_config.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/battle/units/status_info_config.h"
#include "game/data/game_manager.h"
#include "game/scenes/prefabs.h"
#include "support/battle_scene.h"
#include "support/cast_sightings.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Cooldowns are in ms, reaches in thousandths. 100 and 112 are basic attacks; 110 stands in slot 0 without
// being one. 113 to 116 bounce once: a cast of them stays among its caster's running skills for a quarter second,
// where the trigger tests see it, as they see the bullet skill of a cast of 101. The BuffConfig rows are trigger
// cards.
constexpr std::string_view kSkills = R"({
  "404": {"CD": "999000", "remarks": "Missing skill"},
  "100": {"attackType": "instant", "specialType": "attack", "specialType2": "attack", "target": "enemy", "CD": "0"},
  "101": {"attackType": "bullet", "target": "enemy", "range": "5000", "CD": "3000", "bulletNum": "1",
          "offsetAngle": "0", "vector3Up": "0", "explode_vector3Up": "0", "skillSize": "1000", "speed": "10000",
          "dealyDestroy": "0"},
  "102": {"attackType": "instant", "target": "enemy", "range": "9000", "CD": "999000"},
  "103": {"attackType": "instant", "specialType": "sing", "target": "enemy", "range": "6000", "CD": "4000"},
  "104": {"attackType": "instant", "specialType": "Pyroblast", "target": "enemy", "range": "2000", "CD": "5000"},
  "105": {"attackType": "summon", "specialType": "spellTotem", "target": "enemy", "range": "9000", "CD": "8000"},
  "106": {"attackType": "summon", "target": "enemy", "CD": "6000", "petMaxNum": "2"},
  "107": {"attackType": "summon", "specialType": "golem", "target": "enemy", "CD": "6000", "petMaxNum": "2"},
  "108": {"attackType": "instant", "target": "corpse", "range": "3000", "CD": "2000"},
  "110": {"attackType": "instant", "target": "enemy", "CD": "0"},
  "111": {"attackType": "bullet", "target": "enemy", "CD": "998999"},
  "112": {"attackType": "instant", "specialType": "attack", "specialType2": "attack", "target": "enemy",
          "range": "1500", "CD": "2000"},
  "113": {"attackType": "instant", "target": "enemy", "range": "4000", "CD": "2000",
          "effectTarget": "enemy", "damageType": "AP", "damageRatio": "1000", "catapult": "1", "catapultNum": "1"},
  "114": {"attackType": "instant", "target": "self", "CD": "4000",
          "effectTarget": "enemy", "damageType": "AP", "damageRatio": "1000", "catapult": "1", "catapultNum": "1"},
  "115": {"attackType": "instant", "target": "friend", "range": "3000", "CD": "4000",
          "effectTarget": "enemy", "damageType": "AP", "damageRatio": "1000", "catapult": "1", "catapultNum": "1"},
  "116": {"attackType": "instant", "target": "enemy", "range": "0", "CD": "4000",
          "effectTarget": "enemy", "damageType": "AP", "damageRatio": "1000", "catapult": "1", "catapultNum": "1"},
  "109": {"attackType": "summon", "target": "enemy", "CD": "6000"},
  "120": {"attackType": "passive", "specialType": "endow", "target": "self", "CD": "999000"}
})";
// Card lengths are in ms and chances in thousandths: 20010 charges every 500 / 1000 = 0.5 s and
// fires at 250 / 1000 = 0.25. The passive cell of 20030 chains to 20040, so one card in a slot
// brings two buffs, and its kizuna1 cell counts the card toward bond "mist".
constexpr std::string_view kBuffs = R"({
  "20010": {"attackType": "passive", "specialType": "hitCast", "CD": "999000", "length": "500", "damageRatio": "250"},
  "20020": {"attackType": "passive", "specialType": "criCast", "CD": "999000", "length": "3000", "damageRatio": "1000"},
  "20030": {"attackType": "passive", "property1": "cri", "propertyNum1": "100", "passive": "20040", "CD": "999000",
            "kizuna1": "mist",
            "length": "999000", "maxLayer": "0", "buffSole": "0", "independent": "0"},
  "20040": {"attackType": "passive", "property1": "hit", "propertyNum1": "100", "CD": "999000",
            "length": "999000", "maxLayer": "0", "buffSole": "0", "independent": "0"},
  "29001": {"attackType": "passive", "property1": "eva", "propertyNum1": "100", "length": "999000",
            "maxLayer": "0", "buffSole": "0", "independent": "0"},
  "29011": {"attackType": "passive", "property1": "parry", "propertyNum1": "100", "length": "999000",
            "maxLayer": "0", "buffSole": "0", "independent": "0"}
})";
// Row 1 leaves gaps between its skill cells, row 2 has an empty attack cell and row 4 holds a
// fraction where an id belongs. The ids 1 to 9 of row 3 have no rows in kSkills, which does no
// harm because its test only reads the slot list and does not rebuild from it.
constexpr std::string_view kNpcs = R"({
  "1": {"attackSkill": "100", "skill2": "101", "skill5": "102"},
  "2": {"attackSkill": "", "skill1": "101"},
  "3": {"attackSkill": "100", "skill1": "1", "skill2": "2", "skill3": "3", "skill4": "4", "skill5": "5",
        "skill6": "6", "skill7": "7", "skill8": "8", "skill9": "9"},
  "4": {"attackSkill": "100", "skill3": "1.5"}
})";

// One card of bond "mist" reaches its first tier, buff 29001.
constexpr std::string_view kBonds = R"({"mist": {"num1": "1", "skill1": "29001"}})";

// Seconds. A CD cell of 999000 ms or more becomes this value in both the maximum and the current
// cooldown, which keeps the slot out of the choice. 998999 ms is still an ordinary cooldown.
constexpr float kNever = 999;
// Written to the current cooldown only: the slot keeps its real maximum, its owner does not choose
// it, and a totem copying it reads it as ready.
constexpr float kTotemOnly = 9999;
// Trigger cards sit in the slot list like skills, but their ids are found in kBuffs and not in
// kSkills.
constexpr int32_t kHitCast = 20010;
constexpr int32_t kCriCast = 20020;

// How many times the trigger roll was logged.
std::size_t Rolls(const engine::LogCapture& log) {
  std::size_t rolls = 0;
  // The whole message has to match, so the count depends on this exact text being logged on each
  // roll. A roll that misses is counted as well as one that hits.
  for (const engine::LogEntry& entry : log.entries()) rolls += entry.message == "触发" ? 1 : 0;
  return rolls;
}

// The fixture tables replace the ones in the shared GameManager config for the length of one test.
// Slots are numbered from 0, the basic attack's place, and "below" a slot means a lower number.
class SkillSlotTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    tables_.Set(&GameManager::skillsList, MyReadCSV::LoadDictionaryFromText(kSkills, "SkillsConfig fixture"));
    tables_.Set(&GameManager::buffsList, MyReadCSV::LoadDictionaryFromText(kBuffs, "BuffConfig fixture"));
    tables_.Set(&GameManager::npcList, MyReadCSV::LoadDictionaryFromText(kNpcs, "NpcConfig fixture"));
    // The bond needs both this table, for its tiers, and the name list set next. A rebuild finds
    // "mist" through the kizuna1 cell of a slotted card such as 20030.
    tables_.Set(&GameManager::kizunaList, MyReadCSV::LoadDictionaryFromText(kBonds, "KizunaBuff fixture"));
    tables_.Set(&GameManager::kizunaNameList, {"mist"});
    // The side lists live in the shared config and outlast a scene. A unit left in them would
    // shift the indices and the target picks that later tests rely on.
    testing::ClearBattleLists();
  }
  void TearDown() override {
    // Some tests assign skillsList again directly. That field was first set through tables_, so
    // restoring here also ends those changes.
    tables_.Restore();
    // The lists refer to objects of this scene, so they are emptied before the scene is torn down.
    testing::ClearBattleLists();
    SceneTest::TearDown();
  }

  // A unit object with its record at `position`, on the side named by `tag` (listed there), reach 2.
  static StatusInfo& NewUnit(std::string_view tag = "friend", Vector3 position = {}) {
    GameObject* object = GameObject::Create("Unit");
    object->set_tag(std::string(tag));
    object->transform()->set_position(position);
    // Any tag but "enemy" lands in the friend list. Units are appended, so the order of the
    // NewUnit calls is the order of indices that the target tests count on.
    auto& side = tag == "enemy" ? GameManager::config().enemyList : GameManager::config().friendList;
    side.emplace_back(object);
    StatusInfo& unit = *object->AddComponent<StatusInfo>();
    // This is the reach of every skill without a positive range cell of its own, such as the basic
    // attack 100. Tests that need another reach overwrite it before the rebuild.
    unit.range = 2;
    return unit;
  }
  // Puts the ids straight into the slots and rebuilds, without going through an NPC row. No
  // BuffConfig or AttackControl is attached, so this suits tests of the lists and of the choice,
  // not tests that look at buffs or casts.
  static StatusInfo& Built(std::vector<int32_t> slots, std::string_view tag = "friend", Vector3 position = {}) {
    StatusInfo& unit = NewUnit(tag, position);
    unit.skillsList = std::move(slots);
    unit.GetSkillsConfigList();
    return unit;
  }

 private:
  testing::SavedConfig tables_;
};

// ---------------------------------------------------------------------------------------------------------
// The slot list from the unit's row.

TEST_F(SkillSlotTest, TheRowGivesTheAttackSkillThenSkillNineDownToSkillOne) {
  // Empty cells are dropped, so a slot number says nothing about the column. In row 1 "skill5"
  // lands in slot 1 and "skill2" in slot 2, which gives the higher column the lower slot.
  const struct {
    const char* npc;
    std::vector<int32_t> slots;
  } cases[] = {
      {"1", {100, 102, 101}},  // "skill5" before "skill2": three slots
      {"2", {101}},            // no attack skill: the own skills only
      {"3", {100, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"99", {}},  // no row: every cell reads empty
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.npc);
    StatusInfo& unit = NewUnit();
    unit.m_currentNpcList = MyReadCSV::FindInDictionary(GameManager::config().npcList, c.npc);
    EXPECT_EQ(unit.GetSkillsList(), c.slots);
  }
}

TEST_F(SkillSlotTest, ASkillCellThatIsNoWholeNumberIsADataErrorNamingItsColumn) {
  StatusInfo& unit = NewUnit();
  unit.m_currentNpcList = MyReadCSV::FindInDictionary(GameManager::config().npcList, "4");
  // The error is caught by hand because its text matters too: the message has to name the column,
  // so that a bad cell can be found in the table.
  try {
    unit.GetSkillsList();
    FAIL() << "no error";
  } catch (const engine::FormatError& error) {
    EXPECT_NE(std::string(error.what()).find("\"skill3\""), std::string::npos) << error.what();
  }
}

TEST_F(SkillSlotTest, TheRowsSlotsRebuildIntoParallelLists) {
  StatusInfo& unit = NewUnit();
  unit.m_currentNpcList = MyReadCSV::FindInDictionary(GameManager::config().npcList, "1");
  unit.skillsList = unit.GetSkillsList();
  unit.GetSkillsConfigList();

  const DictionaryTable& skills = GameManager::config().skillsList;
  // Compares addresses, not contents: the list points at the config table's own rows, so those
  // rows have to outlive the unit's use of them.
  EXPECT_EQ(unit.skillsList_Dictionary, (std::vector<const DictionaryRow*>{skills.Find("100"), skills.Find("102"),
                                                                           skills.Find("101")}));
  EXPECT_EQ(unit.skilltargetList, (std::vector<std::string>{"enemy", "enemy", "enemy"}));
  // 100 has no range cell and takes the unit's 2; 102 gives 9000 / 1000 = 9 and 101 gives 5000 /
  // 1000 = 5.
  EXPECT_EQ(unit.skillRangeList, (std::vector<float>{2, 9, 5}));
  EXPECT_EQ(unit.maxCDList, (std::vector<float>{0, kNever, 3}));
  // A usable skill starts ready, at 0 even though the maximum of 101 is 3 s. Only the 999 s slot
  // starts at its maximum, which is what bars it from the choice.
  EXPECT_EQ(unit.currentCDList, (std::vector<float>{0, kNever, 0}));
  EXPECT_EQ(unit.petMaxNumList, (std::vector<int32_t>{0, 0, 0}));
  // "cast" marks the skills that a trigger card may fire and whose hits may feed one. The basic
  // attack and the 999 s slot stay blank, so neither takes part.
  EXPECT_EQ(unit.triggerCastingList, (std::vector<std::string>{"", "", "cast"}));
}

// Row 404 has a CD of 999000, so an unknown id turns into a slot that exists but cannot be chosen.
// The choice falls through to slot 0.
TEST_F(SkillSlotTest, AnIdWithoutARowTakesTheStandInRowAndIsNeverCast) {
  StatusInfo& unit = Built({100, 777});
  EXPECT_EQ(unit.skillsList_Dictionary[1], GameManager::config().skillsList.Find("404"));
  EXPECT_EQ(unit.skillsList, (std::vector<int32_t>{100, 777})) << "the id itself stays in its slot";
  EXPECT_EQ(unit.maxCDList[1], kNever);
  unit.FindNextSkill();
  EXPECT_EQ(unit.nextSkillNum, 0);
}

TEST_F(SkillSlotTest, WithoutTheStandInRowTooTheEmptyCooldownAbandonsTheRebuild) {
  // This table has no row 404, so id 777 resolves to nothing and its CD cell reads as empty text,
  // which does not parse as a number.
  GameManager::config().skillsList =
      MyReadCSV::LoadDictionaryFromText(R"({"100": {"specialType": "attack", "CD": "0"}})", "no 404");
  StatusInfo& unit = NewUnit();
  unit.skillsList = {100, 777};
  try {
    unit.GetSkillsConfigList();
    FAIL() << "no error";
  } catch (const engine::FormatError& error) {
    EXPECT_NE(std::string(error.what()).find("\"CD\""), std::string::npos) << error.what();
  }
  // The empty entry was already stored when the error came, so an abandoned rebuild leaves the
  // unit's lists partly filled.
  EXPECT_EQ(unit.skillsList_Dictionary[1], nullptr);
}

// The maximum is coolDown_Add + CD / 1000 / (1 + coolDown). The sentinel is tested on the raw cell
// before that: 1000000 with coolDown 3 and coolDown_Add -5 would work out at 245 s, yet stays 999.
// A basic attack gets 0 whatever its CD cell says, unless the cell holds the sentinel.
TEST_F(SkillSlotTest, CooldownsComeFromTheCDCellWithTheSentinelFirst) {
  const struct {
    const char* cd;
    const char* specialType2;
    float coolDown, coolDown_Add;
    float max, current;
  } cases[] = {
      {"3000", "", 0, 0, 3, 0},
      {"3000", "", 1, 0.5f, 2, 0},  // 0.5 + 3 / 2
      {"998999", "", 0, 0, 998.999f, 0},
      {"999000", "", 0, 0, kNever, kNever},
      {"1000000", "", 3, -5, kNever, kNever},
      {"2000", "attack", 1, 0.5f, 0, 0},
      {"999000", "attack", 0, 0, kNever, kNever},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cd) + " " + c.specialType2);
    // A new table for each case lets one id, 200, stand for every combination of cells. It has to
    // be in place before the rebuild, which reads the row.
    GameManager::config().skillsList = MyReadCSV::LoadDictionaryFromText(
        std::string(R"({"404": {"CD": "999000"}, "200": {"CD": ")") + c.cd + R"(", "specialType2": ")" +
            c.specialType2 + R"("}})",
        "cooldown case");
    StatusInfo& unit = NewUnit();
    unit.coolDown = c.coolDown;
    unit.coolDown_Add = c.coolDown_Add;
    unit.skillsList = {200};
    unit.GetSkillsConfigList();
    EXPECT_FLOAT_EQ(unit.maxCDList[0], c.max);
    EXPECT_FLOAT_EQ(unit.currentCDList[0], c.current);
  }
}

// One card of bond "mist" meets num1 = 1 and brings 29001, listed with slot 999 as it comes from
// no slot. Talent 29011 is listed with slot 0. Card 20030 brings itself and its chained 20040,
// both with slot 1, the slot the card is in.
TEST_F(SkillSlotTest, TheRebuildRenewsTheBondTheTalentAndTheSlotBuffsInOrder) {
  // Bond buffs first (not from a slot), then the talents' chains, then the slots' chains with their slots.
  const std::vector<std::pair<int32_t, int32_t>> allBuffs = {{29001, 999}, {29011, 0}, {20030, 1}, {20040, 1}};
  const struct {
    const char* type;
    const char* special;
    std::vector<std::pair<int32_t, int32_t>> buffs;  // (id, slot) in list order
    int32_t kizunaNum;
  } cases[] = {{"monster", "", allBuffs, 1}, {"monster", "replication", allBuffs, 1}, {"spellTotem", "", {}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.special);
    GameObject* object = GameObject::Create("Unit");
    object->set_tag("friend");
    object->AddComponent<BuffSkill>();
    StatusInfo& unit = *object->AddComponent<StatusInfo>();
    BuffConfig& buffs = *object->AddComponent<BuffConfig>();
    // The rebuild adds buffs through this link, so it is set before the first call.
    unit.buff = &buffs;
    unit.NPCtype = c.type;
    unit.NPCtype_special = c.special;
    unit.talentList = {29011};
    unit.skillsList = {100, 20030};
    unit.GetSkillsConfigList();
    unit.GetSkillsConfigList();  // the buffs of the first rebuild are thrown away, not kept twice
    std::vector<std::pair<int32_t, int32_t>> listed;
    // m_nextSkillNum carries the slot a buff came from, and 999 for a bond buff. Comparing the
    // pairs in list order checks the order of the three sources as well as their contents.
    for (const auto& buff : buffs.m_Buffs) listed.emplace_back(buff->m_Id, buff->m_nextSkillNum);
    EXPECT_EQ(listed, c.buffs);
    EXPECT_EQ(unit.kizunaNum, c.kizunaNum) << "a totem reaches no bond tier";
  }
}

TEST_F(SkillSlotTest, TheSlotEffectsGoBackToTheirPools) {
  RegisterPrefabs();
  engine::Prefabs::Register("Tests/Effect", [](GameObject&) {});
  auto* manager = GameObject::Create("Scene Pools")->AddComponent<GameObjectPoolManager>();
  GameObjectPool& pool = manager->CreatGameObjectPool("Tests/Effect", engine::Prefabs::Find("Tests/Effect"), 5);
  StatusInfo& unit = NewUnit();
  std::vector<GameObject*> effects;
  for (int i = 0; i < 2; ++i) {
    effects.push_back(manager->GetGameObject("Tests/Effect", Vector3(), engine::Quaternion::identity(), false));
    unit.skillVFXList.emplace_back(effects.back());
    // Names and effects are pushed in step, so that each effect has its pool's key at the same
    // index.
    unit.skillVFXNameList.push_back("Tests/Effect");
  }
  // The first effect is now in two lists. It still has to end up queued in its pool, with both
  // lists empty.
  unit.skillVFXList_Area.emplace_back(effects.front());
  unit.skillsList = {100};
  unit.GetSkillsConfigList();
  for (GameObject* effect : effects) EXPECT_TRUE(pool.IsQueued(effect));
  EXPECT_TRUE(unit.skillVFXList.empty());
  EXPECT_TRUE(unit.skillVFXNameList.empty());
  EXPECT_TRUE(unit.skillVFXList_Area.empty());
}

TEST_F(SkillSlotTest, AReplacementAttackTakesSlotZeroOnlyWhenItHasARow) {
  const struct {
    int32_t replacement;
    const char* type;
    int32_t slot0;
  } cases[] = {{112, "monster", 112}, {9999, "monster", 100}, {0, "monster", 100}, {112, "spellTotem", 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.replacement) + " " + c.type);
    StatusInfo& unit = NewUnit();
    unit.NPCtype = c.type;
    unit.replace_Attack_ID = c.replacement;
    unit.skillsList = {100, 101};
    unit.GetSkillsConfigList();
    EXPECT_EQ(unit.skillsList[0], c.slot0);
    // The row has to change together with the id, since the other lists are derived from the row.
    EXPECT_EQ(unit.skillsList_Dictionary[0], GameManager::config().skillsList.Find(std::to_string(c.slot0)));
  }
}

// ---------------------------------------------------------------------------------------------------------
// Reaches.

TEST_F(SkillSlotTest, ASingSkillsReachShrinksWithASmallerAreaButNeverGrows) {
  // The factor is (1 + area_Add) * area_Mul, capped at 1. With 1 and 0.25 it is 2 * 0.25 = 0.5, so
  // 6 becomes 3; with 1 and 1 it would be 2, but the reach stays 6.
  const struct {
    float area_Add, area_Mul;
    float reach;
  } cases[] = {{0, 1, 6}, {1, 1, 6}, {-0.5f, 1, 3}, {0, 0.5f, 3}, {1, 0.25f, 3}, {1, 0.5f, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.area_Add) + " x " + std::to_string(c.area_Mul));
    StatusInfo& unit = NewUnit();
    unit.area_Add = c.area_Add;
    unit.area_Mul = c.area_Mul;
    unit.skillsList = {100, 103, 101};
    unit.GetSkillsConfigList();
    EXPECT_FLOAT_EQ(unit.skillRangeList[1], c.reach);
    EXPECT_FLOAT_EQ(unit.skillRangeList[2], 5) << "other skills keep their reach";
  }
}

// The unit's reach stands in for an empty, zero or negative cell. The smallest positive cell
// already counts as a reach of its own: 1 / 1000 = 0.001.
TEST_F(SkillSlotTest, AnEmptyOrNonPositiveRangeIsTheUnitsReach) {
  GameManager::config().skillsList = MyReadCSV::LoadDictionaryFromText(
      R"({"404": {"CD": "999000"}, "1": {"CD": "0"}, "2": {"range": "0", "CD": "0"},
          "3": {"range": "-500", "CD": "0"}, "4": {"range": "1", "CD": "0"}})",
      "ranges");
  StatusInfo& unit = NewUnit();
  unit.range = 3.5f;
  unit.skillsList = {1, 2, 3, 4};
  unit.GetSkillsConfigList();
  EXPECT_EQ(unit.skillRangeList, (std::vector<float>{3.5f, 3.5f, 3.5f, 0.001f}));
}

// The skill's own range cell, 2000, is not used. Its reach is the largest among the slots that can
// be chosen: 2 for the attack and 5 for 101.
TEST_F(SkillSlotTest, APyroblastReachesAsFarAsTheFarthestChoosableSlot) {
  StatusInfo& unit = Built({100, 101, 102, 104});
  EXPECT_FLOAT_EQ(unit.skillRangeList[3], 5) << "the 999 s slot's 9 is left out";
  EXPECT_FLOAT_EQ(unit.skillRangeList[2], 9);
}

// One satellite is enough to override the range cells: 101 and 103 drop from 5 and 6 to the unit's
// 2.
TEST_F(SkillSlotTest, SatellitesGiveEverySlotTheUnitsReach) {
  StatusInfo& unit = NewUnit();
  unit.satelliteBulletList.emplace_back(GameObject::Create("Satellite"));
  unit.skillsList = {100, 101, 103};
  unit.GetSkillsConfigList();
  EXPECT_EQ(unit.skillRangeList, (std::vector<float>{2, 2, 2}));
}

// ---------------------------------------------------------------------------------------------------------
// Disabled slots.

TEST_F(SkillSlotTest, DisabledSlotsFollowEndowCardsAndTotemCards) {
  // 120 is an endow card of grade 0: below the summon 106 it gives the slot below it to the pets.
  const struct {
    const char* name;
    std::vector<int32_t> slots;
    std::vector<float> current;
  } cases[] = {
      {"all own", {100, 101, 113, 101}, {0, 0, 0, 0}},
      {"given to pets", {100, 101, 120, 106}, {0, kNever, kNever, 0}},
      {"an endow card below no summon", {100, 101, 120, 113}, {0, 0, kNever, 0}},
      {"slot 0 is never changed", {100, 120, 106}, {0, kNever, 0}},
      {"below a totem card", {100, 101, 105, 101}, {0, kTotemOnly, 0, 0}},
      {"below a given-over totem card", {100, 101, 105, 120, 106}, {0, 0, kNever, kNever, 0}},
      {"a totem card on top", {100, 101, 105}, {0, kTotemOnly, 0}},
      {"two slots", {101, 105}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Built(c.slots).currentCDList, c.current);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Choosing the next slot.

TEST_F(SkillSlotTest, TheHighestReadySlotIsChosen) {
  const struct {
    const char* name;
    std::vector<int32_t> slots;
    std::vector<float> current;  // overrides after the rebuild; empty keeps the rebuilt ones
    // Cycling starts the search one below cycleCastingNumber: 3 tries slot 2 first. With 2 and
    // slot 1 not ready it would arrive at slot 0, so it starts again from the top and finds slot
    // 3. A number of 1 or less, or simultaneous casting, gives the plain search, and 9 with three
    // slots begins at the top one.
    int32_t silence, cycleCasting, cycleCastingNumber, simultaneousCasting;
    int32_t chosen;  // -1: nothing chosen
  } cases[] = {
      {"all ready", {100, 101, 113}, {}, 0, 0, 0, 0, 2},
      {"just not ready", {100, 101, 113}, {0, 0, 0.0001f}, 0, 0, 0, 0, 1},
      {"ready at 0", {100, 101, 113}, {0.5f, 0.5f, 0}, 0, 0, 0, 0, 2},
      {"ready below 0", {100, 101, 113}, {0.5f, 0.5f, -0.25f}, 0, 0, 0, 0, 2},
      {"nothing ready", {100, 101, 113}, {0.5f, 0.5f, 0.5f}, 0, 0, 0, 0, -1},
      {"a 999 s slot", {100, 102}, {}, 0, 0, 0, 0, 0},
      {"a 998.999 s slot", {100, 111}, {}, 0, 0, 0, 0, 1},
      {"a slot left to the totem", {100, 101, 105}, {0, kTotemOnly, 1}, 0, 0, 0, 0, 0},
      {"silenced: the attack whatever its cooldown", {100, 101, 113}, {4, 0, 0}, 1, 0, 0, 0, 0},
      {"silenced without an attack skill", {110, 101, 113}, {}, 1, 0, 0, 0, -1},
      {"cycle below the slot cast last", {100, 101, 113, 101}, {}, 0, 1, 3, 0, 2},
      {"cycle from slot 1", {100, 101, 113, 101}, {}, 0, 1, 2, 0, 1},
      {"cycle reaching slot 0 restarts at the top", {100, 101, 113, 101}, {0, 1, 0, 0}, 0, 1, 2, 0, 3},
      {"cycle needs a last slot above 1", {100, 101, 113, 101}, {}, 0, 1, 1, 0, 3},
      {"cycle off while casting all at once", {100, 101, 113, 101}, {}, 0, 1, 3, 1, 3},
      {"cycle past the top", {100, 101, 113}, {}, 0, 1, 9, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo& unit = Built(c.slots);
    // Overrides go in after Built, because the rebuild fills this list anew.
    if (!c.current.empty()) unit.currentCDList = c.current;
    unit.silence = c.silence;
    unit.cycleCasting = c.cycleCasting;
    unit.cycleCastingNumber = c.cycleCastingNumber;
    unit.simultaneousCasting = c.simultaneousCasting;
    // When nothing is ready the search must leave the number alone. A start value of 0 could not
    // be told from a choice of slot 0.
    unit.nextSkillNum = -1;  // marks "unchanged"
    unit.FindNextSkill();
    EXPECT_EQ(unit.nextSkillNum, c.chosen);
    EXPECT_EQ(unit.skillReady, c.chosen >= 0);
    // Without a choice there is no slot to index the parallel lists with.
    if (c.chosen < 0) continue;
    const auto slot = static_cast<std::size_t>(c.chosen);
    // The choice also copies the slot's target kind and reach into the unit, so the three fields
    // have to agree.
    EXPECT_EQ(unit.targetType, unit.skilltargetList[slot]);
    EXPECT_EQ(unit.skillRange, unit.skillRangeList[slot]);
  }
}

TEST_F(SkillSlotTest, ASummonIsChosenOnlyWhileItsFamilyIsBelowTheCap) {
  // 106 and 107 have a cap of 2; 109 has none.
  const struct {
    // Ordinary pets are counted in the group filed under the slot's key, here 10 for slot 1, while
    // golems are counted in golemList. So five pets do not hold back golem card 107, but two
    // golems do. A summon without a petMaxNum cell has a cap of 0, which means no limit.
    const char* name;
    int32_t skill;
    int32_t groupKey;
    std::size_t pets, golems;
    int32_t chosen;
  } cases[] = {
      {"room for one more", 106, 10, 1, 0, 1},
      {"at the cap", 106, 10, 2, 0, 0},
      {"no cap is no limit", 109, 10, 5, 0, 1},
      {"another family's pets", 106, 11, 2, 0, 1},
      {"golems below the cap", 107, 10, 5, 1, 1},
      {"golems at the cap", 107, 10, 0, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo& unit = Built({100, c.skill});
    unit.PetGroupNameList = {c.groupKey};
    // Lists of empty entries are enough here, because only their length is compared with the cap.
    unit.PetGroupList = {StatusInfo::ObjectList(c.pets)};
    unit.golemList = StatusInfo::ObjectList(c.golems);
    unit.FindNextSkill();
    EXPECT_EQ(unit.nextSkillNum, c.chosen);
  }
}

// The list of fire bullets is looked at on each choice, so adding one changes the result without a
// rebuild. The reach of 5 comes from 101 and not from the skill's own cell.
TEST_F(SkillSlotTest, APyroblastIsChosenOnlyWhileTheUnitHasFireBullets) {
  StatusInfo& unit = Built({100, 101, 104});
  unit.FindNextSkill();
  EXPECT_EQ(unit.nextSkillNum, 1);
  unit.fireBullet.emplace_back(GameObject::Create("Fire bullet"));
  unit.FindNextSkill();
  EXPECT_EQ(unit.nextSkillNum, 2);
  EXPECT_FLOAT_EQ(unit.skillRange, 5);
}

TEST_F(SkillSlotTest, ACorpseSkillIsChosenOnlyWithACorpseNearby) {
  for (const bool withCorpse : {false, true}) {
    SCOPED_TRACE(withCorpse);
    // The corpse of one pass must not be seen by the next, as the list belongs to the shared
    // config.
    GameManager::config().corpseList.clear();
    if (withCorpse) {
      GameObject* corpse = GameObject::Create("Corpse");
      corpse->set_tag("corpse");
      // One unit away, within the skill's range of 3000 / 1000 = 3.
      corpse->transform()->set_position(Vector3(1, 0, 0));
      GameManager::config().corpseList.emplace_back(corpse);
    }
    StatusInfo& unit = Built({100, 108});
    unit.FindNextSkill();
    EXPECT_EQ(unit.nextSkillNum, withCorpse ? 1 : 0);
  }
}

// A master with slots attack (reach 10), bullet (reach 5, left to the totem) and the totem card; its totem
// casts master slots 1 and 0.
class TotemTest : public SkillSlotTest {
 protected:
  void SetUp() override {
    SkillSlotTest::SetUp();
    master = &NewUnit();
    // Gives the attack in slot 0 a longer reach than the 5 of slot 1, so a totem has something to
    // fall back to when its higher slot cannot reach.
    master->range = 10;
    master->skillsList = {100, 101, 105};
    // The master is rebuilt first: the totem's rebuild copies from these finished lists.
    master->GetSkillsConfigList();
    totem = &NewUnit();
    totem->move = totem->gameObject()->AddComponent<MoveControl>();
    totem->NPCtype = "spellTotem";
    totem->master_Status = master;
    // For a totem these are slot numbers of its master, not skill ids.
    totem->skillsList = {0, 1};
    totem->GetSkillsConfigList();
  }
  StatusInfo* master = nullptr;
  StatusInfo* totem = nullptr;
};

// The master's slot 1 shows 9999 to the master but arrives as 0 in the totem's list, with the true
// maximum of 3 s. That is how one skill passes from the master to the totem.
TEST_F(TotemTest, ATotemCopiesItsMastersSlotsAndCastsTheOneLeftToIt) {
  EXPECT_EQ(master->currentCDList, (std::vector<float>{0, kTotemOnly, 0}));
  EXPECT_EQ(master->skillRangeList, (std::vector<float>{10, 5, 5})) << "a totem card reaches as its slot below";
  EXPECT_EQ(totem->skilltargetList, (std::vector<std::string>{"enemy", "enemy"}));
  EXPECT_EQ(totem->skillRangeList, (std::vector<float>{10, 5}));
  EXPECT_EQ(totem->maxCDList, (std::vector<float>{0, 3}));
  EXPECT_EQ(totem->currentCDList, (std::vector<float>{0, 0})) << "the master's 9999 is ready for the totem";
}

// Reach is measured to the target's edge, half its width nearer than its centre. Slot 1 with reach
// 5 therefore takes a target at 5.5 but not at 5.6, and slot 0 with reach 10 takes one at 10.5 but
// not at 10.6.
TEST_F(TotemTest, ATotemOutOfReachAtItsHighestSlotFallsBackToALowerOne) {
  // Out of every reach, the search ends on slot 0 without a choice.
  const struct {
    float distance;  // of a target of width 1
    bool ready;
    int32_t slot;
    float reach;
  } cases[] = {{3, true, 1, 5}, {5.5f, true, 1, 5}, {5.6f, true, 0, 10}, {10.5f, true, 0, 10}, {10.6f, false, 0, 10}};
  GameObject* target = NewUnit("enemy").gameObject();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    target->transform()->set_position(Vector3(c.distance, 0, 0));
    totem->FindNextSkill();
    EXPECT_EQ(totem->skillReady, c.ready);
    EXPECT_EQ(totem->nextSkillNum, c.slot);
    EXPECT_FLOAT_EQ(totem->skillRange, c.reach);
  }
}

// The friend stands at 3, inside both reaches, and both slots are ready. Only the lack of a unit
// on the enemy side keeps the totem from choosing.
TEST_F(TotemTest, WithoutAFoeATotemChoosesNothingWhoeverStandsInItsReach) {
  NewUnit("friend", Vector3(3, 0, 0));  // its own side: no target for its enemy slots
  totem->FindNextSkill();
  EXPECT_FALSE(totem->skillReady);
}

// ---------------------------------------------------------------------------------------------------------
// Trigger casting.

TEST_F(SkillSlotTest, TriggerCardsLinkTheHittingSkillAfterThemWithTheSkillBeforeThem) {
  // A card links only with a "cast" skill directly above it, whose hits feed it, and one directly
  // below it, which it fires. The linked skill below goes to 999, so it is no longer cast in the
  // normal way; slot 0 is left as it is. Of two cards in a row the lower has a card above and the
  // upper a card below, so neither links and 101 stays at 0.
  const struct {
    const char* name;
    std::vector<int32_t> slots;
    std::vector<std::string> labels;
    std::vector<float> current;
  } cases[] = {
      {"a hit card", {100, 101, kHitCast, 101}, {"", "cast", "hitCast", "cast"}, {0, kNever, kNever, 0}},
      {"two cards in a row",
       {100, 101, kHitCast, kHitCast, 101},
       {"", "cast", "hitCast", "hitCast", "cast"},
       {0, 0, kNever, kNever, 0}},
      {"a card in slot 1", {101, kHitCast, 101}, {"cast", "hitCast", "cast"}, {0, kNever, 0}},
      {"a card on top", {100, 101, kHitCast}, {"", "cast", "hitCast"}, {0, 0, kNever}},
      {"below it a sing skill", {100, 103, kHitCast, 101}, {"", "", "hitCast", "cast"}, {0, 0, kNever, 0}},
      {"a crit card takes the run below",
       {100, 101, 113, 101, kCriCast, 113},
       {"", "cast", "cast", "cast", "criCast", "cast"},
       {0, kNever, kNever, kNever, kNever, 0}},
      {"the run stops at a 999 s slot",
       {100, 101, 102, 113, 101, kCriCast, 101},
       {"", "cast", "", "cast", "cast", "criCast", "cast"},
       {0, 0, kNever, kNever, kNever, kNever, 0}},
  };
  // A crit card goes on downward through each "cast" slot until another label stops it. In the
  // last case slots 4 and 3 are taken, slot 2 has its own 999 and is not "cast", and slot 1 stays
  // ready.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo& unit = Built(c.slots);
    EXPECT_EQ(unit.triggerCastingList, c.labels);
    EXPECT_EQ(unit.currentCDList, c.current);
  }
}

TEST_F(SkillSlotTest, ATriggerCardsTimesComeFromItsLengthAndTriggerCooling) {
  const struct {
    float triggerCooling;
    float hitTime, critTime;
  } cases[] = {{0, 0.5f, 3}, {1, 0.25f, 1.5f}, {-0.5f, 1, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.triggerCooling);
    StatusInfo& unit = NewUnit();
    unit.triggerCooling = c.triggerCooling;
    unit.skillsList = {100, 113, kHitCast, 101, kCriCast, 101};
    unit.GetSkillsConfigList();
    EXPECT_FLOAT_EQ(unit.triggerCastingList_Time[2], c.hitTime);
    // A card's timer starts full, so its first charge takes a whole interval. The timer of the
    // fired skill starts at 0, so its first fire does not wait.
    EXPECT_FLOAT_EQ(unit.triggerCastingList_Timer[2], c.hitTime);
    EXPECT_FLOAT_EQ(unit.triggerCastingList_Prob[2], 0.25f);
    EXPECT_FLOAT_EQ(unit.triggerCastingList_Time[4], c.critTime);
    EXPECT_FLOAT_EQ(unit.triggerCastingList_Prob[4], 1);
    EXPECT_FLOAT_EQ(unit.triggerCastingList_Time[1], 2) << "a fired skill's re-fire time is its cooldown";
    EXPECT_FLOAT_EQ(unit.triggerCastingList_Timer[1], 0);
  }
}

// Steps one frame and runs the unit's trigger countdown for it.
// Each fire shows as the running skill it starts, aimed at its target.
class TriggerTest : public SkillSlotTest {
 protected:
  void SetUp() override {
    SkillSlotTest::SetUp();
    // Created here and not with the fixture object, so that it begins once the scene is set up.
    sightings.emplace();
  }
  // A unit with its attack component, which casts what the trigger cards fire.
  static StatusInfo& Armed(std::vector<int32_t> slots, std::string_view tag = "friend") {
    StatusInfo& unit = NewUnit(tag);
    // Built leaves this component out. Without it the lists would come out the same, but a fired
    // card would have nothing to cast with.
    unit.attack = unit.gameObject()->AddComponent<AttackControl>();
    unit.skillsList = std::move(slots);
    unit.GetSkillsConfigList();
    return unit;
  }
  void Frames(StatusInfo& unit, int frames) {
    for (int i = 0; i < frames; ++i) {
      // The step comes first, since the countdown uses the time of the frame just run. Looking
      // after each frame catches casts that run for only a quarter second and would be gone after
      // a longer run.
      Step();
      StatusInfoConfig::TriggerCastingUpdate(unit);
      sightings->Look();
    }
  }
  std::optional<testing::CastSightings> sightings;
};

// An interval of 0.5 s is 32 frames of 1/64 s, and 3 s is 192. The cap is the number of intervals
// that fit in a second, but at least one: 2 for 0.5 s, 4 for 0.25 s, and 1 for 3 s.
TEST_F(TriggerTest, ATriggerCardChargesEveryIntervalUpToOnePerIntervalInASecond) {
  const struct {
    int32_t card;
    float triggerCooling;
    int framesPerCharge;  // of 1/64 s
    int32_t most;
  } cases[] = {{kHitCast, 0, 32, 2}, {kCriCast, 0, 192, 1}, {kHitCast, 1, 16, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.card) + " at cooling " + std::to_string(c.triggerCooling));
    StatusInfo& unit = NewUnit();
    unit.triggerCooling = c.triggerCooling;
    unit.skillsList = {100, 101, c.card, 101};
    unit.GetSkillsConfigList();
    // One frame short of the interval there must be no charge, which together with the next frame
    // pins the tick to an exact frame.
    Frames(unit, c.framesPerCharge - 1);
    EXPECT_EQ(unit.triggerCastingList_ChargedNum[2], 0);
    Frames(unit, 1);
    EXPECT_EQ(unit.triggerCastingList_ChargedNum[2], 1);
    // Ten more intervals would bring ten more charges, so the count shows the cap.
    Frames(unit, c.framesPerCharge * 10);
    EXPECT_EQ(unit.triggerCastingList_ChargedNum[2], c.most);
  }
}

// The slot passed in is the one that hit, and the card looked at is one below it. A roll equal to
// the chance succeeds, so chance 0 with roll 0 still fires. Hit cards answer to crits as well,
// crit cards to crits alone. A fire spends one charge, adds one to the queue and starts a gap of
// 0.33 / (1 + triggerCooling) s, 0.165 at cooling 1.
TEST_F(TriggerTest, AHitRollsForAChargeAndQueuesAFire) {
  const struct {
    const char* name;
    const char* label;
    bool cri;
    int32_t charges;
    float prob, roll, minTimer, triggerCooling;
    int32_t slot;
    bool rolled, fired;
    float gap;
  } cases[] = {
      {"a roll at the chance", "hitCast", false, 1, 0.25f, 0.25f, 0, 0, 3, true, true, 0.33f},
      {"a roll just above it", "hitCast", false, 1, 0.25f, 0.2500001f, 0, 0, 3, true, false, 0},
      {"chance 0 and roll 0", "hitCast", false, 1, 0, 0, 0, 0, 3, true, true, 0.33f},
      {"a hit card on a crit", "hitCast", true, 1, 1, 0.5f, 0, 0, 3, true, true, 0.33f},
      {"a crit card on a crit", "criCast", true, 1, 1, 0.5f, 0, 0, 3, true, true, 0.33f},
      {"a crit card on a plain hit", "criCast", false, 1, 1, 0.5f, 0, 0, 3, false, false, 0},
      {"no charge", "hitCast", false, 0, 1, 0.5f, 0, 0, 3, false, false, 0},
      {"within the gap", "hitCast", false, 1, 1, 0.5f, 0.01f, 0, 3, false, false, 0.01f},
      {"the gap just over", "hitCast", false, 1, 1, 0.5f, 0, 0, 3, true, true, 0.33f},
      {"trigger cooling shortens the gap", "hitCast", false, 1, 1, 0.5f, -1, 1, 3, true, true, 0.165f},
      {"slot 1 hits nothing", "hitCast", false, 1, 1, 0.5f, 0, 0, 1, false, false, 0},
      {"not a trigger card", "cast", false, 1, 1, 0.5f, 0, 0, 3, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A bare record with its lists filled by hand, so each condition can be set on its own without
    // a rebuild deriving the others.
    StatusInfo unit;
    unit.triggerCooling = c.triggerCooling;
    unit.triggerCastingMinTimer = c.minTimer;
    unit.triggerCastingList = {"", "cast", c.label, "cast"};
    unit.triggerCastingList_Prob = {0, 0, c.prob, 0};
    unit.triggerCastingList_ChargedNum = {0, 0, c.charges, 0};
    unit.triggerCastingList_Num = {0, 0, 0, 0};
    engine::LogCapture log;
    engine::ScopedRandomScript roll({c.roll});
    DamageConfig::TriggerCasting(unit, c.slot, c.cri);
    EXPECT_EQ(Rolls(log), c.rolled ? 1u : 0u);
    // The one scripted value is used up exactly when a roll was made. This shows that a blocked
    // hit does not draw from the random sequence at all.
    EXPECT_EQ(engine::Random::ScriptRemaining(), c.rolled ? 0u : 1u);
    EXPECT_EQ(unit.triggerCastingList_ChargedNum[2], c.fired ? c.charges - 1 : c.charges);
    EXPECT_EQ(unit.triggerCastingList_Num[2], c.fired ? 1 : 0);
    // The timer is compared where a fire sets it anew or where a running gap has to stay as it
    // was. The remaining rows say nothing about it.
    if (c.fired || c.minTimer > 0) {
      EXPECT_FLOAT_EQ(unit.triggerCastingMinTimer, c.gap);
    }
  }
}

TEST_F(TriggerTest, OnlySlotsUpTo998FeedTriggerCasting) {
  for (const int32_t slot : {998, 999}) {
    SCOPED_TRACE(slot);
    StatusInfo unit;
    // A thousand filled entries give slot 999 a valid card at index 998. Only the limit on the
    // slot number can stop it from firing, not a list that is too short. 999 is also the number
    // that bond buffs carry for "no slot".
    unit.triggerCastingList.assign(1000, "hitCast");
    unit.triggerCastingList_Prob.assign(1000, 1);
    unit.triggerCastingList_ChargedNum.assign(1000, 1);
    unit.triggerCastingList_Num.assign(1000, 0);
    engine::LogCapture log;
    engine::ScopedRandomScript roll({0.5f});
    DamageConfig::TriggerCasting(unit, slot, false);
    EXPECT_EQ(unit.triggerCastingList_Num[static_cast<std::size_t>(slot - 1)], slot <= 998 ? 1 : 0);
  }
}

TEST_F(TriggerTest, AQueuedFireCastsTheSkillBeforeTheCardAtItsNextChargeTick) {
  StatusInfo& unit = Armed({100, 101, kHitCast, 101});
  StatusInfo& enemy = NewUnit("enemy", Vector3(3, 0, 0));
  // 64 frames are one second, two intervals of 0.5 s, and two is also this card's cap.
  Frames(unit, 64);  // two charges
  ASSERT_EQ(unit.triggerCastingList_ChargedNum[2], 2);

  // Capturing starts after the charging, so the counts below cover only the three hits.
  engine::LogCapture log;
  {
    engine::ScopedRandomScript roll({0.1f});
    DamageConfig::TriggerCasting(unit, 3, false);
  }
  EXPECT_EQ(unit.triggerCastingList_Num[2], 1);
  // No roll for 0.33 s: still none after 21 frames, one after 22.
  Frames(unit, 21);
  // No value is scripted here because the running gap stops the hit before any roll.
  DamageConfig::TriggerCasting(unit, 3, false);
  EXPECT_EQ(Rolls(log), 1u);
  Frames(unit, 1);
  {
    engine::ScopedRandomScript roll({0.9f});  // rolls and misses
    DamageConfig::TriggerCasting(unit, 3, false);
  }
  EXPECT_EQ(Rolls(log), 2u);

  EXPECT_TRUE(sightings->Look().empty()) << "the fire waits for the charge tick";
  // 64 + 21 + 1 = 86 frames have run so far. The card ticks every 32 frames, so the next tick is
  // at frame 96, and that one casts the queued fire.
  Frames(unit, 96 - 86);
  const std::vector<testing::SeenCast>& fired = sightings->Look();
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0].caster, &unit);
  EXPECT_EQ(fired[0].aim, enemy.transform()->position());
  EXPECT_EQ(fired[0].slot, 1);
  EXPECT_EQ(fired[0].mode, "trigger");
  EXPECT_EQ(fired[0].factor, 1);
  EXPECT_EQ(unit.triggerCastingList_Num[2], 0);
  // Slot 1 is now held for the 3 s cooldown of 101. A further fire queued before that has passed
  // would not cast it again.
  EXPECT_FLOAT_EQ(unit.triggerCastingList_Timer[1], 3) << "the fired skill's own re-fire time starts";
}

TEST_F(TriggerTest, AFiredSlotTakesItsTargetByItsRowsTargetKind) {
  // A target is in reach up to the range plus half its width: 3.5 for skill 115, 5.5 for 101, and
  // 2.5 for 116, which uses the unit's own 2. The roll picks among those in reach, in list order.
  // For the first friend row these are the unit itself, 2 and 3.5, so 0.99 gives the third, index
  // 2.
  const struct {
    const char* name;
    int32_t skill;
    std::string_view tag;
    std::vector<float> friends, enemies;  // x positions of units of width 1 on each side
    float roll;
    int chosen;  // index into the side the kind names; -1: none, -2: the unit itself
  } cases[] = {
      {"self", 114, "friend", {}, {4}, 0, -2},
      {"a random friend in reach", 115, "friend", {2, 3.5f, 3.6f}, {}, 0.99f, 2},  // the unit is friend 0
      {"the first friend", 115, "friend", {2, 3.5f}, {}, 0, 0},
      {"an enemy at the edge of reach", 101, "friend", {}, {5.5f, 5.6f}, 0.99f, 0},
      {"no enemy in reach", 101, "friend", {}, {5.6f}, 0, -1},
      {"range 0 is the unit's reach", 116, "friend", {}, {2.6f, 2.5f}, 0.99f, 1},
      {"friends of an enemy unit", 115, "enemy", {1}, {2}, 0.99f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameManager& config = GameManager::config();
    // Units of earlier cases stay in the scene, so they have to leave the lists: they would be
    // candidates and would shift the indices.
    config.friendList.clear();
    config.enemyList.clear();
    sightings->Clear();
    // Created before the others, so the unit is entry 0 of its own side.
    StatusInfo& unit = Armed({100, c.skill, kHitCast, 101}, c.tag);
    for (float x : c.friends) NewUnit("friend", Vector3(x, 0, 0));
    for (float x : c.enemies) NewUnit("enemy", Vector3(x, 0, 0));
    // The side that holds the expected target: for the friend skill 115 the unit's own side, for
    // the other skills the opposite one. An enemy unit casting 115 thus looks in enemyList.
    const auto& kindSide = (c.skill == 115) == (c.tag == "enemy") ? config.enemyList : config.friendList;

    engine::ScopedRandomScript roll({c.roll});
    // Called directly, which passes over hit, roll and charge and tests only the fire itself.
    StatusInfoConfig::GetTriggerCasting(unit, 2);
    // A copy, because the second look below goes on with the same collection.
    const std::vector<testing::SeenCast> fired = sightings->Look();
    if (c.chosen == -1) {
      EXPECT_TRUE(fired.empty());
      continue;
    }
    ASSERT_EQ(fired.size(), 1u);
    const GameObject* expected =
        c.chosen == -2 ? unit.gameObject() : kindSide[static_cast<std::size_t>(c.chosen)].get();
    EXPECT_EQ(fired[0].aim, expected->transform()->position());
    EXPECT_EQ(fired[0].slot, 1);

    StatusInfoConfig::GetTriggerCasting(unit, 2);
    // Sightings add up until they are cleared, so a size still at 1 means that the second call
    // cast nothing.
    EXPECT_EQ(sightings->Look().size(), 1u) << "a second fire waits for the re-fire time";
  }
}

// One call fires the linked skills from the card downward, which gives {3, 2, 1} for the crit
// card. A hit card stops after one, even though slot 1 below it is "cast" too.
TEST_F(TriggerTest, ACritCardFiresTheWholeRunBelowItAndAHitCardOnlyOneSkill) {
  const struct {
    std::vector<int32_t> slots;
    int32_t card;
    std::vector<int32_t> fired;
  } cases[] = {
      {{100, 101, 113, 101, kCriCast, 113}, 4, {3, 2, 1}},
      {{100, 101, 102, 113, kCriCast, 113}, 4, {3}},  // the 999 s slot is not "cast": the run stops
      {{100, 101, 113, kHitCast, 101}, 3, {2}},
      {{100, 103, kHitCast, 101}, 2, {}},  // the sing skill is not "cast"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    sightings->Clear();
    StatusInfo& unit = Armed(c.slots);
    // The side lists are not cleared between cases, so enemies pile up at this one spot. That does
    // no harm, as only the slots of the casts are compared, and 1 lies within the reach of each
    // skill fired.
    NewUnit("enemy", Vector3(1, 0, 0));
    StatusInfoConfig::GetTriggerCasting(unit, c.card);
    std::vector<int32_t> fired;
    for (const testing::SeenCast& cast : sightings->Look()) fired.push_back(cast.slot);
    EXPECT_EQ(fired, c.fired);
  }
}

// ---------------------------------------------------------------------------------------------------------
// The shipped tables.

class ShippedSkillSlotTest : public engine::testing::SceneTest {};

TEST_F(ShippedSkillSlotTest, EveryUnitsSlotsRebuildAndItsBasicAttackIsChosenWhenSilenced) {
  const GameManager& config = GameManager::config();
  // With an empty table the loop would check nothing and the test would still pass.
  ASSERT_FALSE(config.npcList.empty());
  for (const std::string& id : config.npcList.keys()) {
    SCOPED_TRACE("NpcConfig " + id);
    StatusInfo& unit = *GameObject::Create("Unit")->AddComponent<StatusInfo>();
    unit.range = 1;
    unit.m_currentNpcList = config.npcList.Find(id);
    // The type is set before the rebuild because it decides whether the slots are skill ids or,
    // for a spell totem, slots of a master.
    unit.NPCtype = MyReadCSV::FindInList(unit.m_currentNpcList, "type");
    unit.skillsList = unit.GetSkillsList();
    ASSERT_NO_THROW(unit.GetSkillsConfigList());
    for (std::size_t slot = 0; slot < unit.skillsList.size(); ++slot)
      EXPECT_NE(unit.skillsList_Dictionary[slot], config.skillsList.Find("404")) << "slot " << slot;
    // Silence leaves the basic attack as the only possible choice, so the result does not depend
    // on what else the unit has.
    unit.silence = 1;
    unit.FindNextSkill();
    // Units without slots of their own (totems, trigger elves) get theirs from their summoner.
    const bool attacks = !MyReadCSV::FindInList(unit.m_currentNpcList, "attackSkill").empty();
    // This also demands that a row without an attack skill has no other skills, since a single one
    // would make the list non-empty.
    EXPECT_EQ(unit.skillsList.empty(), !attacks);
    EXPECT_EQ(unit.skillReady, attacks);
    // Holds for both kinds of unit: the attack is slot 0, and where nothing is chosen the number
    // keeps its starting 0.
    EXPECT_EQ(unit.nextSkillNum, 0);
  }
}

TEST_F(ShippedSkillSlotTest, AHerosOwnSkillTakesTheSlotAboveItsAttack) {
  const GameManager& config = GameManager::config();
  StatusInfo& unit = *GameObject::Create("Hero")->AddComponent<StatusInfo>();
  unit.m_currentNpcList = config.npcList.Find("111");
  unit.skillsList = unit.GetSkillsList();
  unit.skillsList.push_back(404404);  // a card id without a row
  unit.GetSkillsConfigList();
  const DictionaryRow* own = config.skillsList.Find(MyReadCSV::FindInList(unit.m_currentNpcList, "skill1"));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(unit.skillsList_Dictionary[1], own);
  EXPECT_EQ(unit.skillsList_Dictionary[2], config.skillsList.Find("404"));
  EXPECT_EQ(unit.maxCDList[0], 0) << "a basic attack has no cooldown of its own";
  // The unit has no cooldown bonuses, so the formula comes down to the cell divided by 1000.
  EXPECT_FLOAT_EQ(unit.maxCDList[1], engine::numbers::ParseFloat(MyReadCSV::FindInList(own, "CD")) / 1000);
  EXPECT_EQ(unit.maxCDList[2], kNever);
  unit.FindNextSkill();
  EXPECT_EQ(unit.nextSkillNum, 1);
}

}  // namespace
}  // namespace game
