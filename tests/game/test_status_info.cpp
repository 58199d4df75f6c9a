// The unit record's construction, levels, fight multipliers, size rule, model forms, health and shield bar,
// shield effect and per-frame work. Units are taken from the pool "Npc" and built from fixture tables, so that
// every number below follows from the rows written here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/draw_sources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/io/prefs.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/render/surface_render_backend.h"
#include "engine/world/camera.h"
#include "engine/world/world_visual.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/battle/units/unit_look.h"
#include "game/battle/units/world_slider.h"
#include "game/data/game_manager.h"
#include "support/battle_scene.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"
#include "support/unit_row.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using testing::Listed;
using testing::UnitRow;
using Cells = DictionaryTable::Cells;

// Each row lists only the cells that differ from the defaults of UnitRow, so row "10" is the
// default unit and the plain numbers expected of it (1000 health, 50 attack, 10 defence) come from
// that helper. A changed default therefore shifts expectations all over the file. Sizes, heights
// and "damage" are in thousandths: "900" is a size of 0.9. The names at the end of the model paths
// matter too, since they pick the controller in kAnims.
DictionaryTable NpcFixture() {
  return DictionaryTable({
      {"10", UnitRow({})},
      {"11", UnitRow({{"maxHP", "500"}, {"damage", "1500"}})},  // masters: half, double and the same health
      {"12", UnitRow({{"maxHP", "2000"}, {"damage", "500"}})},
      {"13", UnitRow({{"maxHP", "1000"}, {"damage", "1000"}})},
      {"20", UnitRow({{"model", "Models/Test/Goblin"}, {"type", "monster"}, {"maxHP", "400"}, {"atk", "20"},
                      {"def", "4"}, {"size", "900"}, {"sliderHeight", "1200"}, {"skillHeight", "800"}})},
      {"21", UnitRow({{"model", "Models/Test/Ogre"}, {"type", "boss"}, {"maxHP", "5000"}, {"size", "1500"}})},
      {"30", UnitRow({{"model", "Models/Test/Wolf"}, {"type", "pet"}, {"maxHP", "300"}, {"damage", "800"}})},
      {"40", UnitRow({{"model", "Models/Test/Skeleton"}, {"type", "skeletons"}, {"maxHP", "200"}})},
      {"50", UnitRow({{"model", "Models/Test/Totem"}, {"type", "spellTotem"}})},
      {"60", UnitRow({{"model", "Models/Test/Ghoul"}, {"type", "cannibal"}})},
      {"70", UnitRow({{"model", "Models/Test/Spirit"}, {"type", "summonStrike"}})},
      {"80", UnitRow({{"model", "Models/Test/Elf"}, {"type", "triggerElf"}})},
      // Broken rows (their model pool must never be made).
      {"91", UnitRow({{"model", "Models/Test/Broken"}, {"atk", "1.5"}})},
      {"92", UnitRow({{"model", "Models/Test/Broken"}, {"maxHP", ""}})},
      {"93", UnitRow({{"model", "Models/Test/Broken"}, {"skill3", "abc"}})},
      {"94", UnitRow({{"model", ""}})},
      {"95", UnitRow({{"model", "Models/Test/Broken"}, {"corpse", "x"}})},
      {"96", UnitRow({{"model", "Models/Test/Broken"}, {"size", ""}})},
  });
}

// Cells are thousandths, with a "star" and a "layer" column for each stat. Row "1" is neutral, so
// a level 1 unit shows its row's own numbers. Row "5" has no "starHp" on purpose: its first three
// star cells are sound, which lets a test see whether a level change writes anything before it has
// read everything. Level 77 is used elsewhere as a level with no row, so it must stay out.
constexpr std::string_view kLevels = R"({
  "1": {"starDamage": "1000", "starAtk": "1000", "starDef": "1000", "starHp": "1000",
        "layerDamage": "1000", "layerAtk": "1000", "layerDef": "1000", "layerHp": "1000"},
  "2": {"starDamage": "1100", "starAtk": "1200", "starDef": "1100", "starHp": "1500",
        "layerDamage": "1050", "layerAtk": "1100", "layerDef": "1050", "layerHp": "1200"},
  "3": {"starDamage": "1210", "starAtk": "1400", "starDef": "1200", "starHp": "2000",
        "layerDamage": "1100", "layerAtk": "1200", "layerDef": "1100", "layerHp": "1400"},
  "5": {"starDamage": "1300", "starAtk": "1500", "starDef": "1300"},
  "12": {"starDamage": "1500", "starAtk": "2500", "starDef": "1700", "starHp": "3100",
         "layerDamage": "1250", "layerAtk": "1900", "layerDef": "1300", "layerHp": "2600"}
})";
// Keys are difficulty and level joined by an underscore. "3_12" is found through the stored
// difficulty, "0_12" is the row of the mode "tutorial", and "4_12" must stay absent because a
// broken-data case expects the complaint about it.
constexpr std::string_view kFastMode = R"({
  "3_12": {"Damage": "1300", "Atk": "1400", "Def": "1600", "Hp": "2200"},
  "0_12": {"Damage": "1100", "Atk": "1150", "Def": "1200", "Hp": "1250"}
})";
// Controllers are named after the model's last path segment; the lengths tell them apart.
constexpr std::string_view kAnims = R"({
  "Hero": {"ATK": "800", "MAG": "1000", "SING": "2000"},   "Goblin": {"ATK": "900", "MAG": "1000", "SING": "2000"},
  "Wolf": {"ATK": "700", "MAG": "1000", "SING": "2000"},   "TreeMan": {"ATK": "1100", "MAG": "1000", "SING": "2000"},
  "DemonCome": {"ATK": "1200", "MAG": "1000", "SING": "2000"}, "Bear": {"ATK": "600", "MAG": "1000", "SING": "2000"},
  "DragonForm": {"ATK": "1300", "MAG": "1000", "SING": "2000"},
  "Werewolf_Grey": {"ATK": "1400", "MAG": "1000", "SING": "2000"}
})";
// The first row is a header that names the columns, and the fixture's language "english" selects
// the second one. The ids 101, 102 and 103 end up in criText, evaText and parryText.
constexpr std::string_view kTexts = R"([["ID", "english"], ["101", "Crit"], ["102", "Miss"], ["103", "Parry"]])";

// Gives the "ATK" length of the unit's current controller as an integer. The lengths in kAnims
// differ from one controller to the next, so this one number tells whether the list was read again
// after a model change.
int32_t Atk(const StatusInfo& unit) {
  return engine::numbers::ParseInt32(MyReadCSV::FindInList(unit.currentAnimTimeList, "ATK"));
}

// The units read their tables, mode and multipliers from shared state: the GameManager config and
// the stored preferences. The fixture therefore replaces the tables, brings the fight state to
// neutral values and clears the two preference keys before each test, and undoes this afterwards.
// A test that changes a multiplier, startFighting or a mode needs no cleanup of its own, but a
// table or key newly used here has to be added to both SetUp and TearDown.
class StatusInfoTest : public engine::testing::SceneTest {
 protected:
  // The tables go in before a unit is made, because building one looks up its row, level,
  // animation lengths and texts. The fight state is reset here as well as in TearDown, so that a
  // test from another fixture in the same program cannot leave a multiplier or a filled list
  // behind.
  void SetUp() override {
    SceneTest::SetUp();
    tables_.Set(&GameManager::npcList, NpcFixture());
    tables_.Set(&GameManager::levelList, MyReadCSV::LoadDictionaryFromText(kLevels, "Level fixture"));
    tables_.Set(&GameManager::fastModeList, MyReadCSV::LoadDictionaryFromText(kFastMode, "FastMode fixture"));
    tables_.Set(&GameManager::animList, MyReadCSV::LoadDictionaryFromText(kAnims, "AnimConfig fixture"));
    tables_.Set(&GameManager::languageList, MyReadCSV::LoadListListFromText(kTexts, "Language fixture"));
    tables_.Set(&GameManager::language, "english");
    ResetFightState();
    PlayerPrefs::DeleteKey("mode");
    PlayerPrefs::DeleteKey("Difficulty_Level");

    const testing::BattleScene scene = testing::MakeBattleScene();
    hpParent = scene.hpParent;
    hpParent->transform()->set_localScale({0.01f, 0.01f, 0.01f});  // a bar of 100 is one world unit
    pools = scene.pools;
  }
  // The scene is taken down while the fixture tables are still in place, and the earlier tables
  // come back after that. Thus the objects of the scene do not outlive the rows they were built
  // from.
  void TearDown() override {
    SceneTest::TearDown();
    tables_.Restore();
    ResetFightState();
    PlayerPrefs::DeleteKey("mode");
    PlayerPrefs::DeleteKey("Difficulty_Level");
  }
  // A multiplier of 1 changes nothing, so a test sees plain row values unless it sets one itself.
  // With startFighting false the countdowns stand still; tests that need them switch it on first.
  // The side lists are emptied because units enter them when they are built.
  static void ResetFightState() {
    GameManager& config = GameManager::config();
    config.startFighting = false;
    config.pvp_HP_Mul = 1;
    config.pvp_derate_Mul = 1;
    config.boss_weaken_Mul = 1;
    testing::ClearBattleLists();
  }

  GameObject* TakeUnit() { return pools->GetGameObject("Npc", Vector3(), engine::Quaternion::identity()); }
  // Takes an object from the pool and builds a unit on it, by default a friend of star level 1
  // without a master. Broken data is logged by NpcInitialized and not thrown, so a reference comes
  // back even when the object has gone back to its pool. Tests of such data therefore call
  // NpcInitialized themselves and look at the object and the log around that call.
  StatusInfo& Build(int32_t id, std::string_view tag = "friend", std::string_view levelType = "star",
                    int32_t level = 1, GameObject* summoner = nullptr) {
    StatusInfo& unit = *TakeUnit()->GetComponent<StatusInfo>();
    unit.NpcInitialized(id, tag, levelType, level, summoner);
    return unit;
  }
  static WorldSlider& HealthSlider(const StatusInfo& unit) { return *unit.slider_HP.get(); }
  // Reads the colour from the second child of the bar, so it depends on the order of the children
  // under the slider: a child put in before the fill would make every colour check look at the
  // wrong part.
  static engine::Color BarColour(const StatusInfo& unit) {
    return unit.slider->transform()->GetChild(1)->gameObject()->GetComponent<engine::WorldVisual>()->color;
  }

  GameObject* hpParent = nullptr;
  GameObjectPoolManager* pools = nullptr;

 private:
  // Holds the config values that the fixture replaced until TearDown calls Restore. A table
  // written to the config directly, without going through Set, would not be put back.
  testing::SavedConfig tables_;
};


constexpr engine::Color kFriendColour{0, 1, 90 / 255.0f, 1};
constexpr engine::Color kEnemyColour{181 / 255.0f, 0, 0, 1};
constexpr engine::Color kGoldColour{243 / 255.0f, 197 / 255.0f, 40 / 255.0f, 1};

// ---------------------------------------------------------------------------------------------------------
// Construction.

TEST_F(StatusInfoTest, AUnitIsBuiltFromItsRowOnItsSideWithModelBarAndStats) {
  // The default row at level 1 with neutral multipliers leaves each stat at its cell's value,
  // which makes this the place to see how a cell maps to a field. Later tests check only what
  // changes from here.
  StatusInfo& unit = Build(10, "friend");
  GameObject* obj = unit.gameObject();
  const GameManager& config = GameManager::config();

  EXPECT_EQ(unit.ID, 10);
  EXPECT_EQ(unit.m_currentNpcList, MyReadCSV::FindInDictionary(config.npcList, 10));
  EXPECT_EQ(obj->tag(), "friend");
  EXPECT_TRUE(Listed(config.friendList, obj));
  EXPECT_FALSE(Listed(config.enemyList, obj));
  EXPECT_EQ(unit.NPCtype, "player");
  EXPECT_EQ(unit.levelType, "star");
  EXPECT_EQ(unit.currentLevel, 1);
  EXPECT_TRUE(unit.m_Fighting);

  // Integers as they stand, thousandths divided by 1000 in float.
  EXPECT_EQ(unit.maxHP, 1000);
  EXPECT_EQ(unit.HP, 1000);
  // The shield maximum equals the health maximum, yet the shield itself starts at 0. A new unit
  // thus has a full health bar and an empty shield strip.
  EXPECT_EQ(unit.maxES, 1000);
  EXPECT_EQ(unit.ES, 0);
  EXPECT_EQ(unit.atk, 50);
  EXPECT_EQ(unit.def, 10);
  EXPECT_EQ(unit.repel, 2);
  EXPECT_EQ(unit.corpse, 1.0f);
  EXPECT_EQ(unit.eva, 100.0f / 1000);
  EXPECT_EQ(unit.criDamage, 1500.0f / 1000);
  EXPECT_EQ(unit.healthRegeneration_Percent, 50.0f / 1000);
  EXPECT_EQ(unit.damage_Mul, 1.0f);
  EXPECT_EQ(unit.moveSpeed, 3.0f);
  EXPECT_EQ(unit.range, 1.5f);
  EXPECT_EQ(unit.size, 1.0f);
  // The unit's size goes on the unit's own transform, while the row's model scale of 1.2 goes on
  // the model below it. The two multiply in the world, so the size rule can change one without
  // touching the other.
  EXPECT_EQ(obj->transform()->localScale().x, unit.size);
  EXPECT_EQ(unit.lifeTimer, 999.0f);
  EXPECT_EQ(unit.skillHeight, 1.0f);

  // The row's model hangs under the unit; its controller is bound and its animation lengths are read.
  ASSERT_TRUE(unit.model);
  EXPECT_EQ(unit.modelName, "Models/Test/Hero");
  EXPECT_EQ(unit.modelName_Base, "Models/Test/Hero");
  EXPECT_TRUE(unit.modelName_Form.empty());
  EXPECT_EQ(unit.model->transform()->parent(), obj->transform());
  EXPECT_EQ(unit.model->transform()->localScale().x, 1200.0f / 1000);
  ASSERT_TRUE(unit.anim);
  EXPECT_EQ(unit.anim.get(), unit.model->GetComponentInChildren<engine::Animator>());
  EXPECT_EQ(unit.anim->controllerName, "Hero");
  EXPECT_EQ(Atk(unit), 800);

  // The bar hangs under the health-bar parent, scaled by the row, full, coloured by side, over the unit.
  ASSERT_TRUE(unit.slider);
  EXPECT_EQ(unit.slider->transform()->parent(), hpParent->transform());
  EXPECT_EQ(unit.slider->transform()->localScale().x, 800.0f / 1000);
  EXPECT_EQ(HealthSlider(unit).value(), 1.0f);
  EXPECT_EQ(unit.slider_ES->value(), 0.0f);
  EXPECT_EQ(BarColour(unit), kFriendColour);
  // The bar's height is 2.1 x size x sliderHeight, here 2.1 x 1 x 1. It is right as soon as the
  // unit is built; no frame has run yet.
  EXPECT_FLOAT_EQ(unit.slider->transform()->position().y, 2.1f);

  // The agent is on and walks at the unit's speed; the attack and movement components take the controller.
  ASSERT_TRUE(unit.nav);
  EXPECT_EQ(unit.nav.get(), obj->GetComponent<engine::NavMeshAgent>());
  EXPECT_TRUE(unit.nav->enabled());
  EXPECT_EQ(obj->GetComponent<engine::NavMeshAgent>()->speed, 3.0f);
  // The attack and movement components keep their own references to the controller, and the attack
  // component its own reference to the length list. They have to be handed over on each change of
  // model, or they would go on using the old model's controller.
  ASSERT_EQ(unit.attack.get(), obj->GetComponent<AttackControl>());
  EXPECT_EQ(unit.attack->anim.get(), unit.anim.get());
  EXPECT_EQ(unit.attack->currentAnimTimeList, unit.currentAnimTimeList);
  ASSERT_EQ(unit.move.get(), obj->GetComponent<MoveControl>());
  EXPECT_EQ(unit.move->anim.get(), unit.anim.get());
}

// Units of earlier cases stay alive and stay in the lists, so each case asks whether its own
// object is listed and not how many entries there are. Row 40 comes twice, once for each side,
// because skeletons join a second list that depends on the side.
TEST_F(StatusInfoTest, EachUnitKindJoinsItsSideItsSkeletonListAndHasItsOwnBody) {
  const struct {
    int32_t id;
    const char* tag;
    const char* type;
  } cases[] = {{10, "friend", "player"},     {20, "enemy", "monster"},     {21, "enemy", "boss"},
               {30, "friend", "pet"},        {40, "enemy", "skeletons"},   {40, "friend", "skeletons"},
               {50, "friend", "spellTotem"}, {60, "friend", "cannibal"},   {70, "friend", "summonStrike"},
               {80, "enemy", "triggerElf"}};
  const GameManager& config = GameManager::config();
  std::set<std::string> types;
  // A body is its shape, size and colour. The ten cases cover nine kinds, so the set must end with
  // nine entries: fewer if two kinds look alike, ten if a skeleton's body differed between the
  // sides. The side is shown by the bar's colour alone.
  std::set<std::tuple<int, float, float, float, float, float>> bodies;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + std::string(" ") + c.tag);
    StatusInfo& unit = Build(c.id, c.tag);
    GameObject* obj = unit.gameObject();
    const bool enemy = std::string_view(c.tag) == "enemy";
    const bool skeleton = std::string_view(c.type) == "skeletons";
    EXPECT_EQ(unit.NPCtype, c.type);
    EXPECT_EQ(obj->tag(), c.tag);
    EXPECT_EQ(Listed(config.enemyList, obj), enemy);
    EXPECT_EQ(Listed(config.friendList, obj), !enemy);
    EXPECT_EQ(Listed(config.enemySkeletonsList, obj), skeleton && enemy);
    EXPECT_EQ(Listed(config.friendSkeletonsList, obj), skeleton && !enemy);
    EXPECT_EQ(BarColour(unit), enemy ? kEnemyColour : kFriendColour);
    const auto* body = obj->GetComponent<engine::WorldVisual>();
    types.insert(c.type);
    bodies.emplace(static_cast<int>(body->shape), body->size.x, body->size.y, body->color.r, body->color.g,
                   body->color.b);
  }
  EXPECT_EQ(bodies.size(), types.size()) << "two kinds share a body";
}

// A summon's health and damage are its own row's values times the master row's "maxHP" and
// "damage" in thousandths. With master 11 the pet gets 300 x 500 / 1000 = 150 health and 0.8 x
// 1500 / 1000 = 1.2 damage. Its size is still measured against its own 300, so half the health
// gives 1 + 0.2 x (0.5 - 1) = 0.9.
TEST_F(StatusInfoTest, ASummonTakesItsHealthAndDamageShareFromItsMastersRow) {
  const struct {
    int32_t master;
    int64_t maxHP_Base;  // the pet row's 300 x the master's "maxHP" / 1000
    float masterDamage;
  } cases[] = {{11, 150, 1500}, {12, 600, 500}, {13, 300, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.master);
    StatusInfo& master = Build(c.master, "friend");
    StatusInfo& pet = Build(30, "friend", "star", 1, master.gameObject());
    EXPECT_EQ(pet.master.get(), master.gameObject());
    EXPECT_EQ(pet.master_Status.get(), &master);
    EXPECT_EQ(pet.maxHP_Base, c.maxHP_Base);
    EXPECT_EQ(pet.maxHP, c.maxHP_Base);
    EXPECT_EQ(pet.HP, c.maxHP_Base);
    EXPECT_EQ(pet.maxHP_Base_ChangeSize, 300) << "the size rule measures against the pet's own row";
    // The operations stand in the order that gives the exact float, as this is compared without
    // tolerance. damage_Mul on the next line has also been through the level factor, so there a
    // small rounding difference is accepted.
    EXPECT_EQ(pet.damage_Base_Summon, 800.0f / 1000 * c.masterDamage / 1000);
    EXPECT_FLOAT_EQ(pet.damage_Mul, pet.damage_Base_Summon);
    EXPECT_FLOAT_EQ(pet.size, 1 + 0.2f * (static_cast<float>(c.maxHP_Base) / 300 - 1));
  }
  StatusInfo& alone = Build(30, "friend");
  EXPECT_FALSE(alone.master_Status) << "nothing of an earlier master stays";
  EXPECT_EQ(alone.maxHP_Base, 300);
  EXPECT_EQ(alone.damage_Base_Summon, 800.0f / 1000);
}

// FastMode rows serve only the kind "layer", and only in the modes "fast" and "tutorial". The
// stored difficulty 3 leads "fast" to "3_12", while "tutorial" uses "0_12" whatever is stored. A
// "star" unit takes the Level table even in "fast". The base values are cut to integers: defence 4
// x 1200 / 1000 = 4.8 becomes 4.
TEST_F(StatusInfoTest, TheLevelRowDependsOnTheKindTheModeAndTheDifficulty) {
  const struct {
    const char* mode;
    const char* kind;
    int32_t atk_Base;  // 20 x Atk / 1000
    int32_t def_Base;  // 4 x Def / 1000, truncated
    int64_t maxHP;     // 400 x Hp / 1000
    float damageCell;
    bool fighting;
  } cases[] = {
      {"fast", "layer", 28, 6, 880, 1300, true},      // FastMode "3_12"
      {"tutorial", "layer", 23, 4, 500, 1100, true},  // FastMode "0_12"
      {"normal", "layer", 38, 5, 1040, 1250, false},  // Level "12", layer columns; enemies sleep in "normal"
      {"fast", "star", 50, 6, 1240, 1500, true},      // Level "12", star columns
  };
  PlayerPrefs::SetInt("Difficulty_Level", 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.kind);
    PlayerPrefs::SetString("mode", c.mode);
    StatusInfo& unit = Build(20, "enemy", c.kind, 12);
    EXPECT_EQ(unit.levelType, c.kind);
    EXPECT_EQ(unit.currentLevel, 12);
    EXPECT_EQ(unit.atk_Base, c.atk_Base);
    EXPECT_EQ(unit.atk, c.atk_Base);
    EXPECT_EQ(unit.def_Base, c.def_Base);
    EXPECT_EQ(unit.maxHP, c.maxHP);
    // The size rule's reference is the health after the level factor, so a higher level alone does
    // not make a unit bigger.
    EXPECT_EQ(unit.maxHP_Base_ChangeSize, c.maxHP);
    EXPECT_EQ(unit.damage_Mul, 1.0f * c.damageCell / 1000);
    // The damage bonus of a new unit is zero, so damage and its multiplier agree here; the level
    // change test below has them differ.
    EXPECT_EQ(unit.damage, unit.damage_Mul);
    EXPECT_EQ(unit.m_Fighting, c.fighting);
  }
}

// Two things together make a unit sleep: the tag "enemy" and one of the two modes. The friend in
// "normal" and the enemies in other modes each lack one of them. The null case removes the key, so
// it covers a player for whom no mode was stored yet.
TEST_F(StatusInfoTest, EnemiesSleepOnlyInTheModesNormalAndChallenge) {
  const struct {
    const char* mode;  // null: no mode stored
    const char* tag;
    bool fighting;
  } cases[] = {{"normal", "enemy", false}, {"challenge", "enemy", false}, {"normal", "friend", true},
               {"fast", "enemy", true},    {"tutorial", "enemy", true},   {"battle", "enemy", true},
               {nullptr, "enemy", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode ? c.mode : "no mode");
    if (c.mode)
      PlayerPrefs::SetString("mode", c.mode);
    else
      PlayerPrefs::DeleteKey("mode");
    EXPECT_EQ(Build(20, c.tag).m_Fighting, c.fighting);
  }
}

// damage_Mul holds the level's factor multiplied in with others, so a level change has to take the
// old one out before it puts the new one in. From level 2 to 3 that is 1.1 / 1.1 x 1.21 = 1.21;
// without the division it would be 1.1 x 1.21 = 1.331 and grow with each call.
TEST_F(StatusInfoTest, ALevelChangeDividesOutTheOldLevelsDamageAndRefillsHealth) {
  StatusInfo& unit = Build(10, "friend", "star", 2);
  EXPECT_EQ(unit.damage_Mul, 1.0f * 1100 / 1000);
  EXPECT_EQ(unit.atk, 60);
  EXPECT_EQ(unit.maxHP, 1500);

  // The same level again: the old level's Damage is divided out first, so the factor stays.
  float before = unit.damage_Mul;
  unit.SetLevelAdd("star", 2);
  // The division and the multiplication may each round, so the result is compared exactly with the
  // same chain of operations and only nearly with the value before the call.
  EXPECT_EQ(unit.damage_Mul, before / (1100.0f / 1000) * 1100 / 1000);
  EXPECT_FLOAT_EQ(unit.damage_Mul, before);

  // Level 2 to 3 multiplies by Damage(3) / Damage(2); the bases are read again from the row, health refills.
  unit.HP = 10;
  // With a bonus of 0.5 the damage is (1 + 0.5) x 1.21 = 1.815. Health is put to 10 first, so that
  // the 2000 found afterwards can come only from the refill.
  unit.damage_Add = 0.5f;
  before = unit.damage_Mul;
  unit.SetLevelAdd("star", 3);
  EXPECT_EQ(unit.damage_Mul, before / (1100.0f / 1000) * 1210 / 1000);
  EXPECT_NEAR(unit.damage_Mul, 1.21f, 1e-6f);
  EXPECT_EQ(unit.damage, 1.5f * unit.damage_Mul);
  EXPECT_EQ(unit.currentLevel, 3);
  // The bases start again from the row and not from the level 2 values: attack is 50 x 1.4 = 70,
  // where building on the earlier 60 would give 84.
  EXPECT_EQ(unit.atk_Base, 70);
  EXPECT_EQ(unit.def_Base, 12);
  EXPECT_EQ(unit.maxHP, 2000);
  EXPECT_EQ(unit.HP, 2000);
  EXPECT_EQ(unit.maxES_Base, 2000);
}

// SetLevelAdd throws on a missing row or cell, and it does so before it changes the unit. Level 5
// is the sharper case: its damage, attack and defence cells can be read, so a version that wrote
// each stat as it went would already have changed damage_Mul when the health cell failed. Health
// stays at 700, so the refill has not run either.
TEST_F(StatusInfoTest, AMissingLevelRowLeavesTheUnitAsItWas) {
  StatusInfo& unit = Build(10, "friend", "star", 2);
  unit.HP = 700;
  const float damageMul = unit.damage_Mul;
  for (int32_t level : {77, 5}) {  // no row; a row without "starHp"
    SCOPED_TRACE(level);
    EXPECT_THROW(unit.SetLevelAdd("star", level), std::runtime_error);
    EXPECT_EQ(unit.currentLevel, 2);
    EXPECT_EQ(unit.damage_Mul, damageMul);
    EXPECT_EQ(unit.HP, 700);
    EXPECT_EQ(unit.maxHP, 1500);
  }
}

// Attack is its base times atk_Mul, here 50 x -1. SetLevelAdd raises the negative result to 0,
// while BossConfig works the product out again without that floor and leaves -50. A later call of
// one therefore replaces the result of the other.
TEST_F(StatusInfoTest, ANegativeAttackFactorIsFlooredByALevelChangeButNotByTheFightMultipliers) {
  StatusInfo& unit = Build(10, "friend");
  unit.atk_Mul = -1;
  unit.SetLevelAdd("star", 1);
  EXPECT_EQ(unit.atk, 0);
  unit.BossConfig();
  EXPECT_EQ(unit.atk, -50);
}

// For the enemy, health is 400 x 1.5 = 600 and then 600 x 2 = 1200; the friend stops at 600. The
// size reference is taken between the two steps, which is why the enemy also grows: 1 + 0.2 x
// (1200 / 600 - 1) = 1.2 times its base size. Taken after both steps, the reference would hide the
// second factor from the size rule.
TEST_F(StatusInfoTest, TheBossWeakeningMultipliesEnemiesOnlyAndTheFightMultipliersEveryUnit) {
  GameManager& config = GameManager::config();
  config.boss_weaken_Mul = 2;
  config.pvp_HP_Mul = 1.5f;
  config.pvp_derate_Mul = 0.5f;
  const struct {
    const char* tag;
    int factor;
  } cases[] = {{"enemy", 2}, {"friend", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    StatusInfo& unit = Build(20, c.tag);
    EXPECT_EQ(unit.atk_Base, 20 * c.factor);
    EXPECT_EQ(unit.atk, 20 * c.factor);
    EXPECT_EQ(unit.def_Base, 4 * c.factor);
    EXPECT_EQ(unit.maxHP_Base, 600 * c.factor);  // 400 x 1.5, then weakened
    EXPECT_EQ(unit.maxHP, 600 * c.factor);
    EXPECT_EQ(unit.HP, 600 * c.factor);
    EXPECT_EQ(unit.maxES, 600 * c.factor);
    EXPECT_EQ(unit.maxHP_Base_ChangeSize, 600);
    EXPECT_EQ(unit.derate_Mul, 0.5f);
    EXPECT_EQ(unit.derate, 0.5f);
    EXPECT_FLOAT_EQ(unit.size, unit.size_Base * (1 + 0.2f * static_cast<float>(c.factor - 1)));
  }
}

// ---------------------------------------------------------------------------------------------------------
// The size rule.

TEST_F(StatusInfoTest, TheSizeGrowsWithHealthWithinATenthAndFiveTimesTheBase) {
  const struct {
    float times;  // maxHP / maxHP_Base_ChangeSize
    float factor;
  } cases[] = {{0, 0.8f}, {1.5f, 1.1f}, {6, 2}, {30, 5}};
  StatusInfo& unit = Build(20, "friend");  // size 0.9, reach 1.5
  GameObject* effect = GameObject::Create("effect");
  GameObject* area = GameObject::Create("area");
  unit.skillVFXList.emplace_back(effect);
  unit.skillVFXList_Area.emplace_back(area);
  // An area effect is scaled by 1 + area_Add on top of the size, an ordinary effect by the size
  // alone. ChangeSize has to rescale both lists itself, along with the reach and the transform,
  // since all of them follow the size.
  unit.area_Add = 0.5f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.times);
    unit.maxHP = static_cast<int64_t>(c.times * static_cast<float>(unit.maxHP_Base_ChangeSize));
    unit.ChangeSize();
    EXPECT_FLOAT_EQ(unit.size, 0.9f * c.factor);
    EXPECT_EQ(unit.transform()->localScale(), Vector3(unit.size, unit.size, unit.size));
    EXPECT_EQ(unit.range, unit.range_Base * unit.size);
    EXPECT_EQ(effect->transform()->localScale().x, unit.size);
    EXPECT_EQ(area->transform()->localScale().x, 1.5f * unit.size);
  }
  // With size_ES the shield share counts too; BaseSize leaves it out and touches only the size value.
  unit.maxHP = unit.maxHP_Base_ChangeSize;
  unit.size_ES = 1;
  // Half of the shield base is a share of 0.5, so the factor is 1 + 0.2 x 0.5 = 1.1, the same as
  // for 1.5 times the health. BaseSize then brings the value back to 0.9 while the transform still
  // stands at 0.99: a caller that wants the new size to be seen has to apply it.
  unit.ES = unit.maxES_Base / 2;
  unit.ChangeSize();
  EXPECT_FLOAT_EQ(unit.size, 0.9f * 1.1f);
  unit.BaseSize();
  EXPECT_FLOAT_EQ(unit.size, 0.9f);
  EXPECT_FLOAT_EQ(unit.transform()->localScale().x, 0.9f * 1.1f);
}

// ---------------------------------------------------------------------------------------------------------
// Model forms and the animation lengths.

TEST_F(StatusInfoTest, AFormSwapsTheModelAndItsControllerAndTheEndOfTheFormBringsTheRowsModelBack) {
  const struct {
    const char* path;
    float sliderHeight;
    float skillHeight;
    float scale;
    int32_t atkLength;  // the form controller's "ATK"
  } cases[] = {{"Models/Player/TreeMan", 1.4f, 1.2f, 1.2f, 1100},
               {"Models/DemonCome", 1.4f, 1.2f, 0.7f, 1200},
               {"Models/Bear", 1.0f, 1.0f, 0.8f, 600},
               {"Models/DragonForm", 1.4f, 1.4f, 0.3f, 1300},
               {"Models/Monster/Werewolf_Grey", 1.05f, 1.2f, 1.0f, 1400},
               {"Models/Test/Wolf", 1.2f, 0.8f, 1.0f, 700}};  // any other path keeps the row's heights
  GameManager::config().startFighting = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    StatusInfo& unit = Build(20, "friend");  // Goblin: heights 1.2 and 0.8, model scale 1.2, "ATK" 900
    // Kept because the unit lets go of this model in the swap, and the test must still ask its
    // pool about that same object afterwards.
    engine::Ref<GameObject> rowModel = unit.model;
    Step();  // the components start
    // A fresh controller has no trigger set, so a unit that is already running would stand still
    // in its new model until the next change of movement. The swap sets "Run_1" itself when m_Run
    // is true.
    unit.move->m_Run = true;  // a running unit starts the run on the new controller
    unit.modelName_Form = c.path;
    Step();
    EXPECT_EQ(unit.modelName, c.path);
    ASSERT_TRUE(unit.model);
    EXPECT_NE(unit.model.get(), rowModel.get());
    EXPECT_TRUE(GameObjectPoolManager::FindPool("Models/Test/Goblin")->IsQueued(rowModel.get()));
    EXPECT_EQ(unit.model->transform()->parent(), unit.transform());
    EXPECT_EQ(unit.model->transform()->localScale().x, c.scale);
    EXPECT_EQ(unit.sliderHeight, c.sliderHeight);
    EXPECT_EQ(unit.skillHeight, c.skillHeight);
    ASSERT_TRUE(unit.anim);
    EXPECT_EQ(unit.anim.get(), unit.model->GetComponentInChildren<engine::Animator>());
    EXPECT_EQ(unit.anim->controllerName, ModelControllerName(c.path));
    EXPECT_EQ(Atk(unit), c.atkLength) << "the lengths are read again for the new controller";
    EXPECT_EQ(unit.attack->anim.get(), unit.anim.get()) << "the attack component casts with the new controller";
    EXPECT_EQ(unit.attack->currentAnimTimeList, unit.currentAnimTimeList);
    EXPECT_EQ(unit.move->anim.get(), unit.anim.get()) << "and the movement component runs it";
    EXPECT_TRUE(unit.anim->IsTriggerSet("Run_1"));
    unit.move->m_Run = false;

    // While the form lasts nothing else happens.
    engine::Ref<GameObject> formModel = unit.model;
    // The wish for the form is still written in modelName_Form here. The frame must see that the
    // current model already matches it, or the model would be changed again in every frame.
    Step();
    EXPECT_EQ(unit.model.get(), formModel.get());

    unit.modelName_Form.clear();
    Step();
    EXPECT_EQ(unit.modelName, "Models/Test/Goblin");
    EXPECT_TRUE(GameObjectPoolManager::FindPool(c.path)->IsQueued(formModel.get()));
    EXPECT_EQ(unit.model->transform()->localScale().x, 1.2f);
    EXPECT_EQ(unit.sliderHeight, 1.2f);
    EXPECT_EQ(unit.skillHeight, 0.8f);
    EXPECT_EQ(unit.anim->controllerName, "Goblin");
    EXPECT_EQ(Atk(unit), 900);
  }
}

// The tag is set by hand instead of calling Death, so that nothing else about the unit changes and
// the tag alone is what holds the swap back.
TEST_F(StatusInfoTest, ADeadUnitChangesNoForm) {
  GameManager::config().startFighting = true;
  StatusInfo& unit = Build(20, "friend");
  unit.gameObject()->set_tag("death");
  unit.modelName_Form = "Models/Bear";
  Step();
  EXPECT_EQ(unit.modelName, "Models/Test/Goblin");
  EXPECT_EQ(unit.anim->controllerName, "Goblin");
}

// The pool hands the same object out again, so hero and goblin are one and the same component.
// Everything left from the first life has to be replaced: the tag, the side list, the model, the
// controller's lengths and the agent that the death switched off.
TEST_F(StatusInfoTest, AUnitObjectReusedForAnotherUnitPlaysTheNewModelsLengths) {
  StatusInfo& hero = Build(10, "friend");
  GameObject* obj = hero.gameObject();
  EXPECT_EQ(Atk(hero), 800);
  hero.Death(false);
  RunFor(5.25);
  ASSERT_TRUE(GameObjectPoolManager::FindPool("Npc")->IsQueued(obj));

  GameObject* again = TakeUnit();
  ASSERT_EQ(again, obj);
  StatusInfo& goblin = *again->GetComponent<StatusInfo>();
  goblin.NpcInitialized(20, "enemy", "star", 1, nullptr);
  // The search for the controller goes through the children, so a Hero model still hanging under
  // the object could be found in place of the Goblin's. Exactly one animator means the old model
  // has left.
  EXPECT_EQ(again->GetComponentsInChildren<engine::Animator>().size(), 1u);
  EXPECT_EQ(goblin.anim->controllerName, "Goblin");
  EXPECT_EQ(Atk(goblin), 900);
  EXPECT_TRUE(goblin.nav->enabled()) << "the death switched the agent off";
  EXPECT_EQ(again->tag(), "enemy");
  EXPECT_TRUE(Listed(GameManager::config().enemyList, again));
}

// ---------------------------------------------------------------------------------------------------------
// A unit whose data is broken is not built at all.

TEST_F(StatusInfoTest, BrokenUnitDataIsLoggedWithRowAndColumnAndTheObjectGoesBackUntouched) {
  GameObject* plain = GameObject::Create("Plain");  // a master without a unit record
  const struct {
    int32_t id;
    const char* levelType;
    int32_t level;
    const char* mode;
    GameObject* summoner;
    const char* logged;
  } cases[] = {
      {99, "star", 1, "", nullptr, "NpcConfig row \"99\": is missing"},
      {91, "star", 1, "", nullptr, "NpcConfig row \"91\" column \"atk\": \"1.5\" is not a 32-bit integer"},
      {92, "star", 1, "", nullptr, "NpcConfig row \"92\" column \"maxHP\": is empty"},
      {93, "star", 1, "", nullptr, "NpcConfig row \"93\" column \"skill3\": \"abc\" is not a 32-bit integer"},
      {94, "star", 1, "", nullptr, "NpcConfig row \"94\" column \"model\": is empty"},
      {95, "star", 1, "", nullptr, "NpcConfig row \"95\" column \"corpse\": \"x\" is not a 32-bit integer"},
      {96, "star", 1, "", nullptr, "NpcConfig row \"96\" column \"size\": is empty"},
      {10, "star", 77, "", nullptr, "Level row \"77\": is missing"},
      {10, "star", 5, "", nullptr, "Level row \"5\" column \"starHp\": is empty"},
      {20, "layer", 12, "fast", nullptr, "FastMode row \"4_12\": is missing"},
      {30, "star", 1, "", plain, "the master \"Plain\" carries no unit record"},
  };
  // With difficulty 4 the "fast" case looks for "4_12", which the fixture lacks. The cases of kind
  // "star" do not use the difficulty.
  PlayerPrefs::SetInt("Difficulty_Level", 4);
  const GameManager& config = GameManager::config();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    PlayerPrefs::SetString("mode", c.mode);
    // Counted before the object is taken, so that the comparison at the end also covers a body or
    // bar made while the unit was being built.
    const std::size_t visuals = engine::WorldVisual::All().size();
    GameObject* obj = TakeUnit();
    StatusInfo& unit = *obj->GetComponent<StatusInfo>();
    // A new capture for each case, so that a message logged for an earlier row cannot satisfy this
    // one.
    engine::LogCapture log;
    unit.NpcInitialized(c.id, "enemy", c.levelType, c.level, c.summoner);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    EXPECT_TRUE(GameObjectPoolManager::FindPool("Npc")->IsQueued(obj));
    EXPECT_FALSE(obj->activeSelf());
    EXPECT_EQ(obj->tag(), "Untagged");
    EXPECT_TRUE(config.enemyList.empty());
    EXPECT_EQ(unit.ID, 0);
    EXPECT_FALSE(unit.model);
    EXPECT_FALSE(unit.slider);
    EXPECT_EQ(GameObjectPoolManager::FindPool("Models/Test/Broken"), nullptr);
    EXPECT_EQ(engine::WorldVisual::All().size(), visuals) << "no bar and no body left in the world";
  }
  // The same object builds a sound unit afterwards.
  PlayerPrefs::SetString("mode", "normal");
  StatusInfo& unit = Build(20, "enemy");
  EXPECT_EQ(unit.ID, 20);
  EXPECT_TRUE(Listed(config.enemyList, unit.gameObject()));
}

// ---------------------------------------------------------------------------------------------------------
// Per-frame work.

TEST_F(StatusInfoTest, TheLifeTimerKillsWhenItRunsOutButNotDuringInvincibility) {
  const struct {
    float lifeTimer;
    float invincibleTimer;
    int deathFrame;  // 0: alive after 200 frames
  } cases[] = {{0.5f, 0, 32}, {0.25f, 0.5f, 33}, {999, 0, 0}, {1000, 0, 0}};
  GameManager::config().startFighting = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lifeTimer);
    StatusInfo& unit = Build(10, "friend");
    unit.lifeTimer = c.lifeTimer;
    unit.resurrection_InvincibleTimer = c.invincibleTimer;
    // The gold colour is set by hand here, as the timer was written directly. The frame in which
    // the invincibility ends, the 32nd, puts the side's colour back.
    if (c.invincibleTimer > 0) unit.GetSliderColour("");
    int deathFrame = 0;
    for (int frame = 1; frame <= 200 && deathFrame == 0; ++frame) {
      Step();
      if (unit.CompareTag("death")) deathFrame = frame;
      if (c.invincibleTimer > 0 && (frame == 31 || frame == 32)) {
        EXPECT_EQ(BarColour(unit), frame == 31 ? kGoldColour : kFriendColour) << "the side colour is back";
      }
    }
    EXPECT_EQ(deathFrame, c.deathFrame);
    EXPECT_EQ(Listed(GameManager::config().friendList, unit.gameObject()), c.deathFrame == 0);
    if (c.deathFrame == 0) {
      EXPECT_EQ(unit.lifeTimer, c.lifeTimer);
    }
  }
}

// The fixture leaves startFighting false. Two seconds would be enough for the life timer, the
// cooldown and a regeneration tick to run out, so an unchanged value means that the fight is what
// holds them.
TEST_F(StatusInfoTest, NothingCountsDownOutsideAFight) {
  StatusInfo& unit = Build(10, "friend");
  GameObject* deadPet = GameObject::Create("Dead pet");
  deadPet->set_tag("death");
  unit.PetGroupNameList = {10};
  unit.PetGroupList = {{deadPet}};
  unit.lifeTimer = 0.25f;
  unit.HP = 500;
  unit.currentCDList = {0.5f};
  RunFor(2);
  EXPECT_EQ(unit.lifeTimer, 0.25f);
  EXPECT_EQ(unit.HP, 500);
  EXPECT_EQ(unit.currentCDList, std::vector<float>{0.5f});
  EXPECT_EQ(unit.PetGroupList[0].size(), 1u) << "the pet upkeep waits for the fight too";
}

// The timer is looked at before it is counted down, so it reaches 0 in frame 64 and heals in frame
// 65. That frame only resets it; counting starts again in frame 66, and a full second puts the
// next tick in frame 130. With triggerCooling 1 the timer is half a second, or 32 frames, and the
// tick comes in frame 98. The shield gain of 7 is not multiplied by healAdd, as the last case
// shows.
TEST_F(StatusInfoTest, RegenerationTicksInTheFrameAfterTheTimerRunsOut) {
  const struct {
    float triggerCooling;
    float healAdd;
    int64_t perTick;  // 5 % of 1000 health x healAdd
    int secondTick;   // a tick resets the timer to 1 / (1 + triggerCooling)
  } cases[] = {{0, 1, 50, 130}, {1, 1, 50, 98}, {0, 2, 100, 130}};
  GameManager::config().startFighting = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.triggerCooling);
    StatusInfo& unit = Build(10, "friend");
    unit.HP = 500;
    unit.healthRegeneration_ES = 7;
    unit.triggerCooling = c.triggerCooling;
    unit.healAdd = c.healAdd;
    Step(64);  // the timer of 1 s reaches 0 in frame 64
    EXPECT_EQ(unit.HP, 500);
    EXPECT_EQ(unit.healthTimer, 0.0f);
    Step();
    EXPECT_EQ(unit.HP, 500 + c.perTick);
    EXPECT_EQ(unit.ES, 7);
    EXPECT_EQ(HealthSlider(unit).value(), static_cast<float>(500 + c.perTick) / 1000);
    EXPECT_EQ(unit.healthTimer, 1 / (1 + c.triggerCooling));
    // 65 frames have run, so this stops one frame before the second tick. Health must still be
    // unchanged there, which pins the tick to the very next frame.
    Step(c.secondTick - 66);
    EXPECT_EQ(unit.HP, 500 + c.perTick);
    Step();
    EXPECT_EQ(unit.HP, 500 + 2 * c.perTick);
    EXPECT_EQ(unit.ES, 14);
  }
}

TEST_F(StatusInfoTest, FightFramesCountCooldownsChargesAndTimers) {
  constexpr float dt = 1.0f / 64;
  GameManager::config().startFighting = true;
  StatusInfo& unit = Build(10, "friend");
  // Only values above 0 and below 999 count down. 998.9 and 999 stand on the two sides of that
  // limit; 0, -1 and the large values are states rather than times and must come out unchanged.
  unit.currentCDList = {0, 0.5f, 998.9f, 999, 9999, -1};
  unit.repelTimer = 0.25f;
  unit.mysteryBoxesCounter = 1;
  GameObject* deadPet = GameObject::Create("Dead pet");
  deadPet->set_tag("death");
  unit.PetGroupNameList = {10};
  unit.PetGroupList = {{deadPet}};
  Step();
  EXPECT_EQ(unit.currentCDList, (std::vector<float>{0, 0.5f - dt, 998.9f - dt, 999, 9999, -1}));
  EXPECT_EQ(unit.repelTimer, 0.25f - dt);
  // The box counter gains 3 per second, so one frame adds 3/64.
  EXPECT_EQ(unit.mysteryBoxesCounter, 1 + 3.0f * dt);
  EXPECT_TRUE(unit.PetGroupList[0].empty()) << "dead pets leave their group";
  unit.mysteryBoxesCounter = 3;  // full at 3 x (1 + triggerCooling)
  Step();
  EXPECT_EQ(unit.mysteryBoxesCounter, 3.0f);

  const struct {
    int32_t fireBombID;
    float damageAdd;
    float num;
    float triggerCooling;
    float after;
  } bombs[] = {
      {0, 0, 1, 0, 1},                           // no fire bomb skill: nothing grows
      {19300, 0.5f, 0.5f, 0, 0.5f + dt},         // with a damage bonus: up to one charge, at 1 per second
      {19300, 0.5f, 1, 0, 1},
      {19300, 0, 2, 1, 2 + 5 * 2.0f * dt},       // without: the whole store of 5 in 1 / (1 + triggerCooling) s
      {19300, 0, 4.99f, 0, 4.99f + 5.0f * dt},   // the last step may pass the cap
      {19300, 0, 5, 0, 5},
  };
  // The rows run on one unit, so each writes all four fields and depends on nothing from the row
  // before. The cap is tested before the step is added and the sum is not cut: 4.99 + 5/64 is
  // about 5.07, and from 5 on nothing more is added.
  for (const auto& b : bombs) {
    SCOPED_TRACE(b.num);
    unit.fireBombID = b.fireBombID;
    unit.fireBomb_Damage_Add = b.damageAdd;
    unit.fireBomb_Num = b.num;
    unit.triggerCooling = b.triggerCooling;
    Step();
    EXPECT_EQ(unit.fireBomb_Num, b.after);
  }
}

// hpToShield is the share of health that stays; the rest becomes shield. The step sets it back to
// 1, which moves nothing, so the second frame leaves health at 600 instead of taking another
// share.
TEST_F(StatusInfoTest, HealthToShieldMovesItsShareOnceAndADeadMasterIsDropped) {
  GameManager::config().startFighting = true;
  StatusInfo& master = Build(13, "friend");
  StatusInfo& pet = Build(30, "friend", "star", 1, master.gameObject());
  master.hpToShield = 0.6f;
  Step();
  // In float, (1 - 0.6) x 1000 is 399.99997: the shield gains 399, while 0.6 x 1000 leaves 600 health.
  EXPECT_EQ(master.ES, 399);
  EXPECT_EQ(master.HP, 600);
  EXPECT_EQ(master.hpToShield, 1.0f);
  EXPECT_FLOAT_EQ(master.slider_ES->value(), 0.399f);
  Step();
  EXPECT_EQ(master.HP, 600);

  EXPECT_TRUE(pet.master);
  // A pet holds its master by reference and drops it in a frame of its own once the master carries
  // the tag "death". The pooled object may later become another unit, which the pet must not take
  // for its master.
  master.gameObject()->set_tag("death");
  Step();
  EXPECT_FALSE(pet.master);
}

// ---------------------------------------------------------------------------------------------------------
// The bar and the shield effect.

TEST_F(StatusInfoTest, TheBarShowsHealthAgainstTheLargerMaximumAndTheShieldShare) {
  StatusInfo& unit = Build(10, "friend");
  const struct {
    int64_t HP, maxHP, maxHP_Base, ES, maxES;
    float health, shield;
  } cases[] = {{250, 1000, 1000, 0, 1000, 0.25f, 0},
               {250, 500, 1000, 300, 1000, 0.25f, 0.3f},
               {900, 1200, 1000, 600, 600, 0.75f, 1},
               {0, 1000, 1000, 0, 0, 0, 0}};  // no shield maximum: an empty strip
  for (const auto& c : cases) {
    SCOPED_TRACE(c.HP);
    unit.HP = c.HP;
    unit.maxHP = c.maxHP;
    unit.maxHP_Base = c.maxHP_Base;
    unit.ES = c.ES;
    unit.maxES = c.maxES;
    unit.GetSlider();
    EXPECT_FLOAT_EQ(HealthSlider(unit).value(), c.health);
    EXPECT_FLOAT_EQ(unit.slider_ES->value(), c.shield);
    // The fill is that share of the bar, its left end in place.
    const engine::Transform* fill = HealthSlider(unit).fillRect.get();
    const float length = HealthSlider(unit).length;
    EXPECT_FLOAT_EQ(fill->localScale().x, c.health);
    // The fill is scaled about its centre, so it has to move left as it shrinks. At a quarter its
    // centre lies at -0.375 of the length, and its left end is still at -0.5.
    EXPECT_FLOAT_EQ(fill->localPosition().x - 0.5f * length * fill->localScale().x, -0.5f * length);
  }
}

// The colour comes from the argument and not from the unit's tag, which stays "friend" throughout.
// This is what lets other code turn the bar gold for a living unit.
TEST_F(StatusInfoTest, TheBarColourFollowsTheSideAndIsGoldForAnyOtherValue) {
  StatusInfo& unit = Build(10, "friend");
  const std::pair<const char*, engine::Color> cases[] = {
      {"enemy", kEnemyColour}, {"friend", kFriendColour}, {"", kGoldColour}, {"death", kGoldColour}};
  for (const auto& [tag, colour] : cases) {
    unit.GetSliderColour(tag);
    EXPECT_EQ(BarColour(unit), colour) << tag;
  }
}

// At 64 frames a second, 19 frames are about 0.297 s and 20 are 0.3125 s, so a delay of 0.3 s ends
// in the 20th. The test stops in frame 19 to see bar and buff still there, then takes one more
// step. startFighting is false all along: the placing of the bar does not wait for a fight.
TEST_F(StatusInfoTest, TheBarFollowsTheUnitUntilItGoesBackToItsPoolAfterDeath) {
  StatusInfo& unit = Build(20, "friend");
  // The unit clears its slider when the bar goes back, so the test holds the bar itself to be able
  // to ask the pool about it.
  engine::Ref<GameObject> bar = unit.slider;
  unit.transform()->set_position({3, 0, 2});
  Step();
  const float height = 2.1f * unit.size * unit.sliderHeight;
  EXPECT_EQ(bar->transform()->position(), Vector3(3, height, 2));

  const DictionaryTable buffRows = MyReadCSV::LoadDictionaryFromText(
      R"({"20000": {"length": "999000", "maxLayer": "0", "buffSole": "0", "independent": "0"}})", "buff fixture");
  BuffConfig& buffs = *unit.buff;
  // The buff is made to last far longer than twenty frames, so that its end can be put down to the
  // bar's return and not to its own time running out.
  buffs.AddBuff(std::make_shared<BuffBase>(buffs, *unit.gameObject(), 20000,
                                           MyReadCSV::FindInDictionary(buffRows, 20000), 999));

  unit.Death(false);
  Step(18);  // the bar goes back in the 20th frame after the death, the first 0.3 s or more later
  unit.transform()->set_position({-1, 0, 0});
  Step();
  EXPECT_EQ(bar->transform()->position(), Vector3(-1, height, 0)) << "a dead unit's bar is still placed";
  EXPECT_FALSE(GameObjectPoolManager::FindPool("Slider")->IsQueued(bar.get()));
  EXPECT_EQ(buffs.m_Buffs.size(), 1u) << "the buffs stay until the bar goes";
  Step();
  EXPECT_TRUE(GameObjectPoolManager::FindPool("Slider")->IsQueued(bar.get()));
  EXPECT_FALSE(unit.slider);
  EXPECT_FALSE(unit.slider_HP);
  EXPECT_TRUE(buffs.m_Buffs.empty());
}

// The effect follows ES from frame to frame: it appears when ES is above 0 and goes when ES is 0,
// in or out of a fight. Its local scale is size_Base, and its height is size x skillHeight, here
// 0.9 x 0.8 = 0.72.
TEST_F(StatusInfoTest, TheShieldEffectComesWithTheShieldAndGoesBackToThePoolsItCameFrom) {
  StatusInfo& unit = Build(20, "friend");  // size 0.9, skill height 0.8
  unit.ES = 200;
  Step();
  ASSERT_TRUE(unit.shieldVFX);
  EXPECT_FALSE(unit.shieldVFX_1);
  EXPECT_EQ(unit.shieldVFX->transform()->parent(), unit.transform());
  EXPECT_EQ(unit.shieldVFX->transform()->localScale().x, unit.size_Base);
  EXPECT_FLOAT_EQ(unit.shieldVFX->transform()->position().y, unit.size * unit.skillHeight);
  engine::Ref<GameObject> plain = unit.shieldVFX;
  unit.ES = 0;
  Step();
  EXPECT_FALSE(unit.shieldVFX);
  EXPECT_TRUE(GameObjectPoolManager::FindPool("VFX_New/Shield")->IsQueued(plain.get()));

  // The fire look brings a second effect; both go back where they came from even when the look changed since.
  unit.fireShield = 1;
  unit.area_Add = 0.5f;
  unit.ES = 200;
  Step();
  ASSERT_TRUE(unit.shieldVFX);
  ASSERT_TRUE(unit.shieldVFX_1);
  // The second effect is widened by area_Add, 1.5 x 0.9 = 1.35, and stands at half the height of
  // the first, 0.36.
  EXPECT_EQ(unit.shieldVFX_1->transform()->localScale().x, 1.5f * unit.size_Base);
  EXPECT_FLOAT_EQ(unit.shieldVFX_1->transform()->position().y, 0.5f * unit.size * unit.skillHeight);
  engine::Ref<GameObject> fire = unit.shieldVFX;
  engine::Ref<GameObject> flames = unit.shieldVFX_1;
  // The look and the shield end in the same frame. If the pool were chosen by fireShield at that
  // moment, the fire effect would land among the plain shields and be handed out later as one of
  // them.
  unit.fireShield = 0;
  unit.ES = 0;
  Step();
  EXPECT_FALSE(unit.shieldVFX);
  EXPECT_FALSE(unit.shieldVFX_1);
  EXPECT_TRUE(GameObjectPoolManager::FindPool("VFX_New/Shield_Fire")->IsQueued(fire.get()));
  EXPECT_TRUE(GameObjectPoolManager::FindPool("VFX_New/Shield_Fire_1")->IsQueued(flames.get()));

  // A dead unit takes no new shield effect.
  unit.gameObject()->set_tag("death");
  unit.ES = 200;
  Step();
  EXPECT_FALSE(unit.shieldVFX);
}

// The texts are stored on the unit, so the language and its table have to be set before the unit
// object is made.
TEST_F(StatusInfoTest, WakingReadsTheTextsInTheDisplayLanguage) {
  StatusInfo& unit = Build(10, "friend");
  EXPECT_EQ(unit.evaText, "Miss");
  EXPECT_EQ(unit.parryText, "Parry");
  EXPECT_EQ(unit.criText, "Crit");
  EXPECT_TRUE(unit.satelliteBulletList.empty());
}

// ---------------------------------------------------------------------------------------------------------
// Drawing.

// Units of five kinds on a floor, their bars over them: each health fill shows its side's colour and the shield
// strip of a shielded unit is drawn. With BRAWNEL_SHOT_DIR set the frame is also written there as a PNG (with
// a few damage numbers of hits on the units).
TEST_F(StatusInfoTest, UnitsStandOnTheFloorWithTheirBarsOverThem) {
  // Used for the projection of points and for the size of the drawn frame alike. If the two
  // differed, the points would be looked up at the wrong pixels.
  constexpr engine::Vector2 kScreen{960, 540};
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->set_tag("MainCamera");
  cameraObject->transform()->set_position({0, 6, -9});
  cameraObject->transform()->LookAt(Vector3{0, 1, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  auto* floor = GameObject::Create("Floor")->AddComponent<engine::WorldVisual>();
  floor->shape = engine::WorldVisual::Shape::Ground;
  floor->size = {16, 10};
  floor->color = engine::Color(0.28f, 0.36f, 0.24f);

  const struct {
    int32_t id;
    const char* tag;
    float x;
    float health;  // share of health left
    float shield;  // share of the shield maximum
  } units[] = {{10, "friend", -5, 1, 0},   {30, "friend", -2.5f, 0.7f, 0.6f}, {50, "friend", 0, 1, 0},
               {20, "enemy", 2.5f, 0.4f, 0}, {21, "enemy", 5.5f, 0.85f, 0.3f}};
  std::vector<StatusInfo*> built;
  for (const auto& u : units) {
    StatusInfo& unit = Build(u.id, u.tag);
    unit.transform()->set_position({u.x, 0, 0});
    unit.HP = static_cast<int64_t>(u.health * static_cast<float>(unit.maxHP));
    unit.ES = static_cast<int64_t>(u.shield * static_cast<float>(unit.maxES));
    // The health and shield values were written directly, so the bar has to be told of them. The
    // step after the loop only places it.
    unit.GetSlider();
    built.push_back(&unit);
  }
  Step();  // places the bars and the shield effects

  // A point inside the drawn fill: its foot raised by half its height.
  const auto inside = [&](const engine::Transform& fill, float height) {
    const Vector3 world = fill.position() + Vector3::up() * (0.5f * height * fill.lossyScale().y);
    return *camera->WorldToScreenPoint(world, kScreen);
  };
  // The colour is drawn at the point or at a pixel next to it (thin shapes land on whole pixel rows).
  const auto shows = [](const engine::PixelBuffer& frame, Vector3 point, engine::Color colour) {
    const auto close = [](std::uint8_t byte, float channel) { return std::abs(byte - channel * 255) <= 1.5f; };
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const engine::Rgba8 pixel = frame.at(static_cast<int>(point.x) + dx, static_cast<int>(point.y) + dy);
        if (close(pixel.r, colour.r) && close(pixel.g, colour.g) && close(pixel.b, colour.b)) return true;
      }
    return false;
  };
  engine::SurfaceRenderBackend backend(static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
  const auto draw = [&backend, kScreen] {
    engine::DrawList list;
    engine::DrawSources::DrawAll(list, kScreen);
    backend.Present(list);
  };
  draw();
  engine::PixelBuffer frame;
  ASSERT_TRUE(backend.CaptureFrame(frame)) << backend.LastError();
  for (std::size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(units[i].id);
    const StatusInfo& unit = *built[i];
    const Vector3 health = inside(*HealthSlider(unit).fillRect, 15);
    const bool enemy = std::string_view(units[i].tag) == "enemy";
    EXPECT_TRUE(shows(frame, health, enemy ? kEnemyColour : kFriendColour));
    // A strip without shield has a fill of no width, so there is no colour to look for.
    if (units[i].shield > 0) {
      EXPECT_TRUE(shows(frame, inside(*unit.slider_ES->fillRect, 8), engine::Color(0.45f, 0.8f, 1)));
    }
  }

  // This comes after the colour checks because the damage numbers could cover a bar. The few extra
  // frames let them appear before the scene is drawn a second time.
  if (const char* dir = std::getenv("BRAWNEL_SHOT_DIR")) {
    built[3]->DamageText(137, "");
    built[4]->DamageText(0, "eva");
    built[1]->DamageText(-25, "");
    Step(4);
    draw();
    EXPECT_TRUE(backend.SaveScreenshot(std::string(dir) + "/units_and_bars.png")) << backend.LastError();
  }
}

// ---------------------------------------------------------------------------------------------------------
// The shipped tables.

class ShippedUnitsTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    pools = testing::MakeBattleScene().pools;
    PlayerPrefs::SetString("mode", "normal");
  }
  void TearDown() override {
    SceneTest::TearDown();
    testing::ClearBattleLists();
    PlayerPrefs::DeleteKey("mode");
  }
  GameObjectPoolManager* pools = nullptr;
};

// Every row of NpcConfig builds without a data error: heroes and monsters by themselves, the other kinds as
// summons of the first hero; each controller has its lengths.
TEST_F(ShippedUnitsTest, EveryUnitRowBuildsWithItsAnimationLengths) {
  const GameManager& config = GameManager::config();
  engine::LogCapture log;
  GameObject* hero = pools->GetGameObject("Npc", Vector3(), engine::Quaternion::identity());
  hero->GetComponent<StatusInfo>()->NpcInitialized(101, "friend", "star", 5, nullptr);
  std::set<std::string> kinds;
  for (const std::string& key : config.npcList.keys()) {
    SCOPED_TRACE(key);
    const int32_t id = engine::numbers::ParseInt32(key);
    const std::string type = MyReadCSV::FindInList(MyReadCSV::FindInDictionary(config.npcList, id), "type");
    // A kind that is not one of these three counts as a summon and gets the hero as its master, so
    // that the master's share of health and damage is worked out with real rows as well.
    const bool summoned = type != "player" && type != "monster" && type != "boss";
    GameObject* obj = pools->GetGameObject("Npc", Vector3(), engine::Quaternion::identity());
    StatusInfo& unit = *obj->GetComponent<StatusInfo>();
    unit.NpcInitialized(id, summoned ? "friend" : "enemy", summoned ? "star" : "layer", 30,
                        summoned ? hero : nullptr);
    EXPECT_EQ(unit.ID, id);
    EXPECT_EQ(unit.NPCtype, type);
    EXPECT_GT(unit.maxHP, 0);
    EXPECT_NE(unit.currentAnimTimeList, nullptr) << unit.modelName;
    kinds.insert(type);
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  // The loop passes over whatever rows there are, so it would also succeed on a table that had
  // lost a whole kind. This list makes such a gap fail; a new kind needs an entry here.
  for (const char* kind : {"player", "monster", "boss", "pet", "skeletons", "spellTotem", "cannibal", "summonStrike",
                           "triggerElf"})
    EXPECT_TRUE(kinds.count(kind)) << "no unit of kind " << kind;
}

}  // namespace
}  // namespace game
