// Buffs on units: how a new buff joins those listed (stacking, sole, independent, replacement), their lengths
// and damage over time during and between fights, auras, buff casts on several units, the passive chains of
// the skill rebuild and the buffs that are refused. Units are bare objects with a record, a buff container and
// a buff skill; the buff rows are fixtures, so every number below follows from the rows written here.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/buffs/normal_buff.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "support/battle_scene.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using Cells = DictionaryTable::Cells;

// A buff row: a permanent "atk_Add" of 0.1 that never stacks, with `changes` applied.
std::pair<std::string, Cells> BuffRow(int32_t id, Cells changes) {
  // The defaults make the smallest complete row, so each fixture states just what sets it apart.
  // Numbers are in thousandths: "100" is an amount of 0.1 and "999000" a length of 999 seconds,
  // longer than any test here runs.
  Cells cells = {{"length", "999000"}, {"maxLayer", "0"},        {"buffSole", "0"},
                 {"independent", "0"}, {"property1", "atk_Add"}, {"propertyNum1", "100"}};
  for (auto& [column, text] : changes) {
    // A changed column takes the place of its default and a new one is appended. Without the
    // replacement a row would carry the same column twice and the lookup would have to pick one of
    // them.
    bool replaced = false;
    for (auto& cell : cells)
      if (cell.first == column) cell.second = text, replaced = true;
    if (!replaced) cells.emplace_back(column, text);
  }
  return {std::to_string(id), std::move(cells)};
}

DictionaryTable BuffFixture() {
  // Lengths, intervals, sizes and amounts are all in thousandths, so an interval of "500" is half
  // a second and a skillSize of "6000" is 6, which reaches 3 units out. maxLayer counts the layers
  // on top of the first one: "0" allows one layer, "1" two and "3" four.
  return DictionaryTable({
      // Stacking.
      BuffRow(21000, {{"length", "5000"}}),
      BuffRow(21010, {{"maxLayer", "1"}}),
      BuffRow(21020, {{"maxLayer", "3"}}),
      BuffRow(21030, {{"buffSole", "1"}}),
      BuffRow(21040, {{"independent", "1"}}),
      // Strength from the caster's missing health; a cast buff, so its length follows the caster's duration.
      BuffRow(21100, {{"attackType", "buff"}, {"specialType", "berserkerBlood"}, {"propertyNum1", "1000"},
                      {"maxLayer", "3"}, {"length", "5000"}, {"hitVFX", "VFX/Buff_Fury"}}),
      BuffRow(21110, {{"buffReplace", "1"}, {"maxLayer", "1"}, {"length", "4000"}}),
      // Lengths and damage over time.
      BuffRow(21200, {{"length", "1000"}}),
      BuffRow(21210, {{"length", "0"}}),
      BuffRow(21220, {{"property1", "bleed_DOT"}, {"propertyNum1", "1000"}, {"length", "2500"}}),
      BuffRow(21230, {{"property1", "shadow_DOT"}, {"propertyNum1", "1000"}, {"maxLayer", "1"}}),
      // Auras and what they grant.
      BuffRow(21300, {{"property1", "atk_Add"}, {"propertyNum1", "200"}, {"maxLayer", "3"}, {"length", "3000"}}),
      BuffRow(21310, {{"attackType", "aura"}, {"specialType", "percent"}, {"property1", "21300"},
                      {"propertyNum1", "500"}, {"effectTarget", "friend"}, {"skillSize", "6000"}, {"interval", "500"}}),
      BuffRow(21320, {{"attackType", "aura"}, {"property1", "21300"}, {"propertyNum1", "0"}, {"effectTarget", "friend"},
                      {"skillSize", "6000"}, {"interval", "500"}, {"maxLayer", "1"}}),
      BuffRow(21301, {{"hitVFX", "VFX/Aura_Hit"}}),
      BuffRow(21321, {{"attackType", "aura"}, {"property1", "21301"}, {"effectTarget", "friend"},
                      {"skillSize", "6000"}, {"interval", "500"}}),
      BuffRow(21330, {{"attackType", "aura"}, {"specialType", "loneWolf"}, {"property1", "21300"},
                      {"propertyNum1", "0"}, {"effectTarget", "self"}, {"interval", "500"}}),
      BuffRow(21340, {{"attackType", "aura"}, {"property1", "21300"}, {"propertyNum1", "0"},
                      {"effectTarget", "pet_Sole"}, {"skillSize", "6000"}, {"interval", "500"}}),
      // Scaled by the holder's level, and shared with the holder's pets.
      BuffRow(21400, {{"specialType", "level_Add"}, {"specialType2", "share"}}),
      // Passive chains: a loop, and a chain through a skill row.
      BuffRow(21500, {{"attackType", "passive"}, {"passive", "21510"}}),
      BuffRow(21510, {{"attackType", "passive"}, {"property1", "def_Add"}, {"passive", "21500"}}),
      BuffRow(21520, {{"attackType", "passive"}, {"passive", "600"}}),
      BuffRow(21530, {{"attackType", "passive"}, {"property1", "hit"}}),
      // Buff casts.
      BuffRow(21600, {{"attackType", "buff"}, {"effectTargetNum", "3"}, {"effectTarget", "our"}, {"skillSize", "4000"},
                      {"independent", "1"}}),
      BuffRow(21610, {{"attackType", "buff"}, {"effectTargetNum", "3"}, {"effectTarget", "otherFriend"},
                      {"skillSize", "4000"}, {"independent", "1"}}),
      BuffRow(21620, {{"attackType", "passive"}, {"effectTargetNum", "3"}, {"effectTarget", "our"},
                      {"target", "self"}, {"skillSize", "4000"}}),
      BuffRow(21630, {{"attackType", "buff"}, {"target", "self"}}),
      // Scalings when the buff is made (amount 0.1 unless said).
      BuffRow(21800, {{"specialType", "level_Add"}}),
      BuffRow(21810, {{"specialType", "curseDamage"}}),
      BuffRow(21820, {{"specialType", "loneWolf_Damage"}}),
      BuffRow(21830, {{"specialType", "demonCome"}}),
      BuffRow(21840, {{"specialType", "golem_Add"}}),
      BuffRow(21850, {{"specialType", "golem_Mul"}, {"property1", "bulletSpeed_Mul"}, {"propertyNum1", "1500"}}),
      BuffRow(21860, {{"specialType", "pet_Add"}}),
      BuffRow(21870, {{"specialType", "improvedShield_atk"}}),
      BuffRow(21880, {{"attackType", "golemBuff"}, {"property1", "def_Add"}}),
      BuffRow(21900, {{"specialType", "curse"}, {"independent", "1"}, {"propertyNum1", "0"}}),
      BuffRow(21901, {{"specialType", "curse"}, {"independent", "1"}, {"propertyNum1", "0"}}),
      BuffRow(21910, {{"specialType", "curse"}, {"independent", "1"}, {"propertyNum1", "0"}}),
      // The tiers of bond "wolf", a master-bond card and a bond aura.
      BuffRow(21950, {{"attackType", "passive"}}),
      BuffRow(21951, {{"attackType", "passive"}, {"propertyNum1", "200"}}),
      BuffRow(21952, {{"attackType", "passive"}, {"propertyNum1", "300"}}),
      BuffRow(21960, {{"attackType", "masterKizuna"}, {"property1", "wolf"}}),
      BuffRow(21970, {{"attackType", "aura"}, {"specialType", "kizuna"}, {"property1", "wolf"}, {"propertyNum1", "500"},
                      {"effectTarget", "friend"}, {"skillSize", "6000"}, {"interval", "500"}}),
      // Amounts that could not be taken back.
      BuffRow(21700, {{"property1", "atk_Mul"}, {"propertyNum1", "0"}}),
      BuffRow(21710, {{"property1", "eva"}, {"propertyNum1", "500"}, {"maxLayer", "1"}}),
      BuffRow(21720, {{"property1", "eva"}, {"propertyNum1", "500"}}),
  });
}

// Skill row 600 is a link and nothing more: it makes no buff itself and passes the chain that
// enters from 21520 on to 21530.
constexpr std::string_view kSkills = R"({"600": {"passive": "21530"}})";
// The three tiers of the bond are rows 21950 to 21952, with amounts of 0.1, 0.2 and 0.3, so the
// resulting attack bonus tells which tier is at work.
constexpr std::string_view kBonds = R"({"wolf": {"skill1": "21950", "skill2": "21951", "skill3": "21952"}})";

// This is the container's live list, not a copy. A reference to it follows later changes, but an
// element taken from it can be gone after the next cast or frame.
const std::vector<std::shared_ptr<BuffBase>>& Buffs(const StatusInfo& unit) { return unit.buff->m_Buffs; }

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> values) {
  for (std::string_view value : values)
    if (text == value) return true;
  return false;
}

// A unit with attack 100 and health to spare at `at`, listed on side `tag` unless it is a pet.
StatusInfo& NewUnit(Vector3 at, std::string_view tag, bool listed) {
  GameObject* object = GameObject::Create("Unit");
  object->set_tag(std::string(tag));
  object->transform()->set_position(at);
  object->AddComponent<BuffSkill>();
  StatusInfo& unit = *object->AddComponent<StatusInfo>();
  unit.buff = object->AddComponent<BuffConfig>();
  // The health is large enough that damage over time cannot kill a unit in the middle of a test;
  // the tests that scale with missing health set their own smaller values.
  unit.HP = unit.maxHP = 1000000;
  unit.atk = 100;
  unit.size = 1;
  unit.m_Fighting = true;
  GameManager& config = GameManager::config();
  // Any tag other than "enemy" puts the unit on the friend side. A pet is left out, so that it is
  // found through its master's groups unless a test lists it by hand.
  if (listed) (tag == "enemy" ? config.enemyList : config.friendList).emplace_back(object);
  return unit;
}

class BuffTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    testing::MakeBattleScene();
    // The tables live in the global config that other fixtures read as well, so they are set
    // through the saver, which TearDown asks to put the previous ones back.
    tables_.Set(&GameManager::buffsList, BuffFixture());
    tables_.Set(&GameManager::kizunaList, MyReadCSV::LoadDictionaryFromText(kBonds, "KizunaBuff fixture"));
    tables_.Set(&GameManager::skillsList, MyReadCSV::LoadDictionaryFromText(kSkills, "SkillsConfig fixture"));
    // Lengths, ticks and auras run only during a fight, so the flag is on by default and the test
    // about the time between fights switches it off.
    GameManager::config().startFighting = true;
    testing::ClearBattleLists();
    engine::Random::InitState(7);
  }
  void TearDown() override {
    // ShippedBuffTest below reads the same global tables without setting any, so the fixture rows
    // must not outlive this test.
    tables_.Restore();
    GameManager::config().startFighting = false;
    testing::ClearBattleLists();
    SceneTest::TearDown();
  }

  static StatusInfo& Unit(Vector3 at = {}, std::string_view tag = "friend", bool listed = true) {
    return NewUnit(at, tag, listed);
  }
  // A pet of `master` in pet group `group`, not listed on a side.
  static StatusInfo& Pet(StatusInfo& master, std::size_t group, Vector3 at) {
    StatusInfo& pet = Unit(at, "friend", false);
    pet.master = master.gameObject();
    pet.master_Status = &master;
    // Groups are created on demand, so a pet can go straight into group 1; a group skipped on the
    // way stays empty.
    if (master.PetGroupList.size() <= group) master.PetGroupList.resize(group + 1);
    master.PetGroupList[group].emplace_back(pet.gameObject());
    return pet;
  }

  static const DictionaryRow* Row(int32_t id) {
    return MyReadCSV::FindInDictionary(GameManager::config().buffsList, id);
  }
  // `caster` puts buff `id` on `holder`.
  static void Give(StatusInfo& caster, StatusInfo& holder, int32_t id, float damage_Mul = 1) {
    // This goes straight to the holder: no range, target or side is checked, so units in any
    // position will do.
    caster.GetComponent<BuffSkill>()->UseNormalBuff(*holder.gameObject(), id, Row(id), damage_Mul);
  }

 private:
  testing::SavedConfig tables_;
};

// ---------------------------------------------------------------------------------------------------------
// Joining the listed buffs.

TEST_F(BuffTest, RepeatedBuffsStackUpToTheirCapMergeByCasterAndStayApartWhenIndependent) {
  // maxLayer caps the layers above the first. Who counts as the same buff depends on the row:
  // normally the same id from the same caster, for a sole row the id alone, and for an independent
  // row nothing at all.
  const struct {
    const char* what;
    int32_t id;
    const char* givers;  // one letter per application: caster A or B
    std::vector<int32_t> layers;  // of the listed buffs, in list order
  } cases[] = {
      {"maxLayer 0 never stacks", 21000, "AAA", {1}},
      {"maxLayer 1 stacks to two layers", 21010, "AAA", {2}},
      {"maxLayer 3 stacks to four layers", 21020, "AAAAAA", {4}},
      {"two casters give two buffs", 21020, "AB", {1, 1}},
      {"a sole buff is one whoever gives it", 21030, "AB", {1}},
      {"an independent buff is apart every time", 21040, "AAA", {1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh units for each case keep the layers of one case out of the next.
    StatusInfo& a = Unit();
    StatusInfo& b = Unit();
    StatusInfo& holder = Unit();
    for (const char* giver = c.givers; *giver; ++giver) Give(*giver == 'A' ? a : b, holder, c.id);
    std::vector<int32_t> layers;
    int32_t total = 0;
    for (const auto& buff : Buffs(holder)) {
      layers.push_back(buff->m_BuffLayer);
      total += buff->m_BuffLayer;
    }
    EXPECT_EQ(layers, c.layers);
    // The bonus follows the layers and not the number of buffs: four layers in one buff give 0.4,
    // and three independent buffs of one layer each give 0.3.
    EXPECT_FLOAT_EQ(holder.atk_Add, 0.1f * static_cast<float>(total)) << "each layer applies the amount once";
  }
}

TEST_F(BuffTest, ANotStrongerBuffOnlyLengthensTheListedOneWhenLonger) {
  StatusInfo& caster = Unit();
  StatusInfo& holder = Unit();
  Give(caster, holder, 21000);
  // Two of the five seconds run off, so that the repeat meets a listed buff with less time left
  // than it brings itself.
  RunFor(2);
  ASSERT_EQ(Buffs(holder).size(), 1u);
  EXPECT_NEAR(Buffs(holder)[0]->m_Length, 3, 1e-4);
  Give(caster, holder, 21000);
  ASSERT_EQ(Buffs(holder).size(), 1u);
  // The lengths are compared and not added: 3 seconds left against 5 new ones gives 5, not 8. With
  // maxLayer 0 no layer is added either.
  EXPECT_FLOAT_EQ(Buffs(holder)[0]->m_Length, 5) << "the longer of the two lengths";
  EXPECT_EQ(Buffs(holder)[0]->m_BuffLayer, 1);
}

TEST_F(BuffTest, AStrongerBuffReplacesWithOneMoreLayerItsOwnLengthAndTheOldEffect) {
  StatusInfo& caster = Unit();
  StatusInfo& holder = Unit();
  // The strength is the caster's missing share of health x injured_atk x the row's amount of 1.
  // With a maximum of 100, a health of 50 gives 0.5 and a health of 20 gives 0.8.
  caster.injured_atk = 1;
  caster.maxHP = 100;

  // Half the caster's health missing: strength 0.5; a long duration gives it 10 s.
  caster.HP = 50;
  caster.duration_Mul = 2;
  Give(caster, holder, 21100);
  ASSERT_EQ(Buffs(holder).size(), 1u);
  // The address is kept for comparison alone: once a stronger buff has taken the place, the object
  // behind it may no longer exist. The effect gets a reference of its own for the same reason, so
  // that it can be checked after the change of buff.
  const BuffBase* first = Buffs(holder)[0].get();
  const engine::Ref<GameObject> effect = first->hitVFX;
  ASSERT_TRUE(effect) << "the hit effect shows on the holder";
  EXPECT_FLOAT_EQ(first->m_Length, 10);
  EXPECT_FLOAT_EQ(holder.atk_Add, 0.5f);

  // 80% missing: stronger, so it replaces the first with 2 layers, its own 5 s and the same effect.
  caster.HP = 20;
  caster.duration_Mul = 1;
  // The replacement takes over the layer count plus one, and all layers then carry the new
  // strength: 2 x 0.8 = 1.6. Had the old layer kept its 0.5, the sum would be 1.3. The length is
  // the new buff's own 5 seconds, although the old one had longer to run.
  Give(caster, holder, 21100);
  ASSERT_EQ(Buffs(holder).size(), 1u);
  const BuffBase& second = *Buffs(holder)[0];
  EXPECT_NE(&second, first);
  EXPECT_EQ(second.m_BuffLayer, 2);
  EXPECT_FLOAT_EQ(second.m_Length, 5);
  EXPECT_EQ(second.hitVFX.get(), effect.get());
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_FLOAT_EQ(holder.atk_Add, 1.6f);

  // Weaker again: the listed buff keeps its strength and takes a third layer.
  caster.HP = 50;
  // A strength of 0.5 does not beat the listed 0.8, so the same object stays and a third layer is
  // applied at its strength: 3 x 0.8 = 2.4.
  Give(caster, holder, 21100);
  ASSERT_EQ(Buffs(holder).size(), 1u);
  EXPECT_EQ(Buffs(holder)[0].get(), &second);
  EXPECT_EQ(second.m_BuffLayer, 3);
  EXPECT_NEAR(holder.atk_Add, 2.4f, 1e-5);
}

TEST_F(BuffTest, AReplacingRowReplacesEvenWhenNotStrongerUpToItsCap) {
  StatusInfo& caster = Unit();
  StatusInfo& holder = Unit();
  // The first round lists the buff with one layer, the second replaces it with two, and the third
  // replaces it again but stays at two, because maxLayer 1 allows no more. The amount is therefore
  // 2 x 0.1 = 0.2.
  for (int i = 0; i < 3; ++i) {
    const BuffBase* before = Buffs(holder).empty() ? nullptr : Buffs(holder)[0].get();
    Give(caster, holder, 21110);
    ASSERT_EQ(Buffs(holder).size(), 1u);
    EXPECT_NE(Buffs(holder)[0].get(), before);
  }
  EXPECT_EQ(Buffs(holder)[0]->m_BuffLayer, 2) << "the cap of maxLayer 1";
  EXPECT_FLOAT_EQ(holder.atk_Add, 0.2f);
}

// ---------------------------------------------------------------------------------------------------------
// Scalings when a buff is made.

TEST_F(BuffTest, SpecialTypesScaleTheAmountsWhenTheBuffIsMade) {
  // Each case prepares four units and then casts one row. The expected amount is the final one
  // stored on the buff, after scaling and for one layer.
  const struct {
    const char* what;
    int32_t id;
    std::function<void(BuffTest&, StatusInfo& caster, StatusInfo& holder, StatusInfo& master)> setup;
    const char* propertyName1;
    float propertyNum1;
  } cases[] = {
      {"by the holder's level", 21800, [](BuffTest&, StatusInfo&, StatusInfo& h, StatusInfo&) { h.currentLevel = 4; },
       "atk_Add", 0.4f},
      {"by the holder's curse families, two buffs of one family once", 21810,
       [](BuffTest&, StatusInfo& c, StatusInfo& h, StatusInfo&) {
         // Rows 21900 and 21901 count as one family and 21910 as another, so the amount is 2 x 0.1
         // = 0.2 although three curses are listed. Their own amount is 0, so they add no attack.
         for (int32_t curse : {21900, 21901, 21910}) Give(c, h, curse);
       },
       "atk_Add", 0.2f},
      {"the holder's lone-wolf bonus instead", 21820,
       [](BuffTest&, StatusInfo&, StatusInfo& h, StatusInfo&) { h.loneWolf_Damage_Add = 0.35f; }, "atk_Add", 0.35f},
      {"by the pets the holder sacrifices", 21830,
       [](BuffTest&, StatusInfo&, StatusInfo& h, StatusInfo&) {
         // The groups do not matter, the pets do: two in group 0 and one in group 1 make 3 x 0.1 =
         // 0.3.
         for (std::size_t group : {0u, 0u, 1u}) Pet(h, group, {});
       },
       "atk_Add", 0.3f},
      {"no pets to sacrifice", 21830, [](BuffTest&, StatusInfo&, StatusInfo&, StatusInfo&) {}, "atk_Add", 0},
      {"by the golems of the holder's master", 21840,
       [](BuffTest&, StatusInfo&, StatusInfo& h, StatusInfo& m) {
         // A unit reaches its master's golems through this link and not through its own list. The
         // master has two, so the sum is 2 x 0.1 = 0.2; the next case raises its factor to that
         // count, 1.5 x 1.5 = 2.25.
         h.master_golemList = MasterListRef<StatusInfo::ObjectList>(m, &StatusInfo::golemList);
       },
       "atk_Add", 0.2f},
      {"to the power of those golems", 21850,
       [](BuffTest&, StatusInfo&, StatusInfo& h, StatusInfo& m) {
         h.master_golemList = MasterListRef<StatusInfo::ObjectList>(m, &StatusInfo::golemList);
       },
       "bulletSpeed_Mul", 2.25f},
      {"by the pets of the caster's master", 21860,
       [](BuffTest&, StatusInfo& c, StatusInfo&, StatusInfo& m) {
         // Here the link belongs to the caster and not to the holder. The master's three pets are
         // counted across both groups, which gives 3 x 0.1.
         c.master_PetList = MasterListRef<std::vector<StatusInfo::ObjectList>>(m, &StatusInfo::PetGroupList);
       },
       "atk_Add", 0.3f},
      {"by the caster's shield share", 21870,
       [](BuffTest&, StatusInfo& c, StatusInfo&, StatusInfo&) {
         // The filled share of the shield is 30 / 60 = 0.5, and 2 x 0.5 x 0.1 gives 0.1.
         c.improvedShield_atk = 2;
         c.ES = 30;
         c.maxES = 60;
       },
       "atk_Add", 0.1f},
      {"a golem buff becomes attack with the golem bonus, per golem", 21880,
       [](BuffTest&, StatusInfo& c, StatusInfo&, StatusInfo& m) {
         // The row names def_Add, but with this flag on the caster the buff turns into atk_Add.
         // The amount grows by the golem bonus and then by the number of golems: 0.1 x (1 + 0.5) x
         // 2 = 0.3.
         c.m_golemBuff_atk = 1;
         c.m_golem_Buff_Add = 0.5f;
         c.master_golemList = MasterListRef<StatusInfo::ObjectList>(m, &StatusInfo::golemList);
       },
       "atk_Add", 0.3f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StatusInfo& caster = Unit();
    StatusInfo& holder = Unit();
    StatusInfo& master = Unit();  // two golems, three pets in two groups
    master.golemList = {Unit().gameObject(), Unit().gameObject()};
    for (std::size_t group : {0u, 1u, 1u}) Pet(master, group, {});
    c.setup(*this, caster, holder, master);
    // The groups are copied before the cast, so the check at the end still knows which pets were
    // there, whatever the sacrifice does to the holder's lists. In the cases without pets on the
    // holder the copy is empty and nothing is checked.
    const std::vector<StatusInfo::ObjectList> pets = holder.PetGroupList;
    Give(caster, holder, c.id);
    // The newest buff is the last one, which matters in the curse case, where three others are
    // listed before it. The scaled names and amounts are members of NormalBuff, hence the cast.
    const auto* buff = dynamic_cast<const NormalBuff*>(Buffs(holder).back().get());
    ASSERT_NE(buff, nullptr);
    EXPECT_EQ(buff->propertyName1, c.propertyName1);
    EXPECT_FLOAT_EQ(buff->propertyNum1, c.propertyNum1);
    for (const auto& group : pets)
      for (const auto& pet : group) EXPECT_TRUE(pet->CompareTag("death")) << "a sacrificed pet dies";
  }
}

// ---------------------------------------------------------------------------------------------------------
// Bond buffs.

TEST_F(BuffTest, AMasterBondBuffReplacesThePetsOwnTierByItsMastersTier) {
  StatusInfo& master = Unit();
  StatusInfo& pet = Pet(master, 0, {1, 0, 0});
  // Both tiers go on before the marker, so that it finds the master's tier 2 and the pet's tier 1
  // to exchange. The pet ends with 0.2, not 0.1 + 0.2, and the marker adds no attack of its own.
  master.GetComponent<BuffSkill>()->UseKizunaSkill(*master.buff, {21951});
  BuffSkill& petSkill = *pet.GetComponent<BuffSkill>();
  petSkill.UseKizunaSkill(*pet.buff, {21950});
  petSkill.UsePassiveBuff(pet, *pet.buff, {21960});
  std::vector<int32_t> ids;
  for (const auto& buff : Buffs(pet)) ids.push_back(buff->m_Id);
  EXPECT_EQ(ids, (std::vector<int32_t>{21951, 21960})) << "the master's tier 2, then the marker";
  EXPECT_FLOAT_EQ(pet.atk_Add, 0.2f);
}

TEST_F(BuffTest, ABondAuraHandsOutItsHoldersTierFullToFriendsAndHalfToItsPets) {
  StatusInfo& holder = Unit();
  StatusInfo& pet = Pet(holder, 0, {1, 0, 0});
  // Pet() lists the pet with no side, and this aura looks for friends, so the pet has to be put on
  // the list by hand.
  GameManager::config().friendList.emplace_back(pet.gameObject());
  StatusInfo& other = Unit({2, 0, 0});
  BuffSkill& skill = *holder.GetComponent<BuffSkill>();
  skill.UseKizunaSkill(*holder.buff, {21951});
  skill.UsePassiveBuff(holder, *holder.buff, {21970});
  // The aura removes the tier buff from its holder and hands the tier out instead, so until the
  // first frame the holder has no bonus at all. The grant then gives it back its 0.2, and the
  // row's 0.5 halves that to 0.1 for the pet.
  ASSERT_EQ(Buffs(holder).size(), 1u) << "the aura took the tier buff over";
  EXPECT_NEAR(holder.atk_Add, 0, 1e-6);
  Step();
  EXPECT_FLOAT_EQ(holder.atk_Add, 0.2f);
  EXPECT_FLOAT_EQ(other.atk_Add, 0.2f);
  EXPECT_FLOAT_EQ(pet.atk_Add, 0.1f);
}

// ---------------------------------------------------------------------------------------------------------
// Lengths and damage over time.

TEST_F(BuffTest, LengthsRunDownOnlyDuringAFight) {
  StatusInfo& caster = Unit();
  StatusInfo& holder = Unit();
  GameManager::config().startFighting = false;
  Give(caster, holder, 21200);
  Give(caster, holder, 21210);
  Give(caster, holder, 21220);
  // At a distance of 10 the aura, which reaches 3, cannot add a grant to the holder and upset the
  // count of its buffs.
  StatusInfo& aura = Unit({10, 0, 0});  // out of the holder's reach; its aura reaches itself
  aura.GetComponent<BuffSkill>()->UsePassiveBuff(aura, *aura.buff, {21320});
  RunFor(3);
  EXPECT_EQ(Buffs(aura).size(), 1u) << "an aura grants nothing between fights";
  ASSERT_EQ(Buffs(holder).size(), 3u) << "between fights nothing runs down";
  EXPECT_FLOAT_EQ(Buffs(holder)[0]->m_Length, 1);
  EXPECT_EQ(holder.HP, holder.maxHP) << "and no damage over time ticks";

  // From here the same buffs start to run. The first frame ends the buff of length 0; the next
  // second ends the one of length 1, while the bleed with its 2.5 seconds is still listed.
  GameManager::config().startFighting = true;
  Step();
  EXPECT_EQ(Buffs(holder).size(), 2u) << "a length of 0 ends on the first frame of the fight";
  EXPECT_EQ(Buffs(aura).size(), 2u) << "the aura's first grant comes with the fight";
  RunFor(1);
  ASSERT_EQ(Buffs(holder).size(), 1u);
  EXPECT_EQ(Buffs(holder)[0]->m_Id, 21220);
  EXPECT_NEAR(holder.atk_Add, 0, 1e-6) << "ended buffs are taken back";
}

TEST_F(BuffTest, DamageOverTimeTicksOnTheFirstFightFrameThenEveryIntervalWhileListed) {
  const struct {
    const char* what;
    int32_t id;
    int applications;
    // This shortens the time between ticks to 1 / (1 + triggerCooling) seconds: 0 leaves a full
    // second, 1 gives half a second.
    float triggerCooling;
    int64_t perTick;
    std::vector<int> tickFrames;
  } cases[] = {
      // 1 x attack 100; a tick frame does not count down, so 1 s at 64 frames a second is 65 frames apart.
      // The buff ends after 2.5 s, before a fourth tick.
      {"bleed", 21220, 1, 0, 100, {1, 66, 131}},
      // Chaos: 1 x chaos x spell x physical x damage x attack; two layers; every 1 / (1 + 1) s.
      {"shadow at two layers", 21230, 2, 1, 200, {1, 34, 67, 100, 133, 166}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StatusInfo& caster = Unit();
    StatusInfo& holder = Unit({}, "enemy");
    caster.triggerCooling = c.triggerCooling;
    // A second application of 21230 merges into one buff of two layers, so it still ticks once at
    // a time but for 2 x 100.
    for (int i = 0; i < c.applications; ++i) Give(caster, holder, c.id);
    std::vector<int> ticks;
    // The loop covers three seconds. Half a second is 32 frames and the tick frame itself adds
    // one, so the shadow ticks lie 33 frames apart: 1, 34, 67 and so on up to 166, with the next
    // one due at 199, after the loop.
    for (int frame = 1; frame <= 192; ++frame) {
      const int64_t before = holder.HP;
      Step();
      if (holder.HP == before) continue;
      ticks.push_back(frame);
      EXPECT_EQ(before - holder.HP, c.perTick);
    }
    EXPECT_EQ(ticks, c.tickFrames);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Auras.

TEST_F(BuffTest, APercentAuraGivesTheCastersPetsItsStrengthAndEveryOtherFriendTheFullBuff) {
  for (const bool druid : {false, true}) {
    SCOPED_TRACE(druid ? "druid" : "no druid");
    // Units of the first round still exist, and this takes them off the sides so that the second
    // round's aura does not reach them.
    testing::ClearBattleLists();
    StatusInfo& caster = Unit();
    caster.druidKizuna = druid ? 1 : 0;
    StatusInfo& pet = Pet(caster, 0, {1, 0, 0});
    GameManager::config().friendList.emplace_back(pet.gameObject());
    StatusInfo& other = Unit({2, 0, 0});
    StatusInfo& far = Unit({4, 0, 0});  // beyond 6 x 0.5
    caster.GetComponent<BuffSkill>()->UsePassiveBuff(caster, *caster.buff, {21310});
    Step();
    // The row's 0.5 scales the granted 0.2 down to 0.1 for the pet, while other friends get the
    // full 0.2. With the druid bond the caster is treated like one of its pets and gets 0.1 from
    // its own aura.
    EXPECT_FLOAT_EQ(pet.atk_Add, 0.1f);
    EXPECT_FLOAT_EQ(other.atk_Add, 0.2f);
    EXPECT_FLOAT_EQ(caster.atk_Add, druid ? 0.1f : 0.2f);
    EXPECT_TRUE(Buffs(far).empty());
    ASSERT_EQ(Buffs(other).size(), 1u);
    // A scaled grant lasts 0.6 s (the unit may have ticked it once in the same frame).
    EXPECT_NEAR(Buffs(other)[0]->m_Length, 0.6f, engine::testing::kStep);
    // The next grants renew it; once the aura is gone it fades.
    RunFor(2);
    EXPECT_EQ(Buffs(other).size(), 1u);
    // A grant of 0.6 seconds just outlasts the interval of 0.5, so it holds without a gap while
    // the aura renews it. Without the aura, one further second is enough for it to run out.
    caster.buff->RemoveBuffList();
    RunFor(1);
    EXPECT_TRUE(Buffs(other).empty());
    EXPECT_NEAR(other.atk_Add, 0, 1e-6);
  }
}

TEST_F(BuffTest, AnAuraGrantsOncePerLayerEveryInterval) {
  StatusInfo& caster = Unit();
  StatusInfo& other = Unit({1, 0, 0});
  BuffSkill& skill = *caster.GetComponent<BuffSkill>();
  // maxLayer 1 allows the aura a second layer, and each layer makes its own grant in every
  // interval. The granted row allows four layers, so the four reached after the second interval
  // are its cap.
  skill.UsePassiveBuff(caster, *caster.buff, {21320, 21320});  // the second merges: two layers
  ASSERT_EQ(Buffs(caster).size(), 1u);
  ASSERT_EQ(Buffs(caster)[0]->m_BuffLayer, 2);
  Step();
  ASSERT_EQ(Buffs(other).size(), 1u);
  EXPECT_EQ(Buffs(other)[0]->m_BuffLayer, 2) << "two grants in the first interval";
  RunFor(0.5);
  EXPECT_EQ(Buffs(other)[0]->m_BuffLayer, 4) << "two more in the next";
}

TEST_F(BuffTest, AnAurasHitEffectMarksTheUnitsItReachesButNeverItsOwnUnit) {
  StatusInfo& caster = Unit();
  StatusInfo& other = Unit({1, 0, 0});
  caster.GetComponent<BuffSkill>()->UsePassiveBuff(caster, *caster.buff, {21321});
  Step();
  // The caster is in its own reach and gets the grant too, listed behind the aura itself. The buff
  // at index 1 is therefore that grant, and it has no effect on show.
  ASSERT_EQ(Buffs(caster).size(), 2u);
  ASSERT_EQ(Buffs(other).size(), 1u);
  EXPECT_FALSE(Buffs(caster)[1]->hitVFX);
  // The reference is taken before the buffs are removed, because the buff that holds the effect is
  // gone by the time its state is checked.
  const engine::Ref<GameObject> effect = Buffs(other)[0]->hitVFX;
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->transform()->parent(), other.transform()) << "the effect rides on the unit";
  other.buff->RemoveBuffList();
  EXPECT_FALSE(effect->activeSelf()) << "and goes back to its pool with the buff";
}

TEST_F(BuffTest, ALoneWolfAuraGrantsOnlyWhileItsCasterIsAloneOnItsSide) {
  StatusInfo& caster = Unit();
  caster.GetComponent<BuffSkill>()->UsePassiveBuff(caster, *caster.buff, {21330});
  Step();
  ASSERT_EQ(Buffs(caster).size(), 2u);
  EXPECT_FLOAT_EQ(caster.atk_Add, 0.2f);
  // The new friend stands 10 away: being on the same side is what ends the loneliness, not being
  // near.
  Unit({10, 0, 0});
  // The grant lasts 3 seconds, so a little more than that passes before the check. It is not
  // withdrawn when the friend arrives; it simply gets no renewal.
  RunFor(3.1);
  EXPECT_EQ(Buffs(caster).size(), 1u) << "the grant ran out and was not renewed";
  EXPECT_NEAR(caster.atk_Add, 0, 1e-6);
}

TEST_F(BuffTest, APetSoleAuraGivesOneRandomPetInRangePerInterval) {
  StatusInfo& caster = Unit();
  StatusInfo& a = Pet(caster, 0, {1, 0, 0});
  StatusInfo& far = Pet(caster, 0, {5, 0, 0});
  StatusInfo& b = Pet(caster, 1, {0, 0, 2});
  caster.GetComponent<BuffSkill>()->UsePassiveBuff(caster, *caster.buff, {21340});
  {
    // The pet at distance 5 is beyond the reach of 3 and is left out before the draw. Of the
    // remaining two, 0.9 picks the second, which is the one in group 1, and 0.1 further down picks
    // the first. The block ends the script, so a later draw does not find a value left in it.
    engine::ScopedRandomScript pick({0.9f});  // the second of the two in range
    Step();
  }
  EXPECT_TRUE(Buffs(a).empty());
  EXPECT_EQ(Buffs(b).size(), 1u);
  EXPECT_TRUE(Buffs(far).empty());
  {
    engine::ScopedRandomScript pick({0.1f});
    RunFor(0.5);
  }
  EXPECT_EQ(Buffs(a).size(), 1u);
  EXPECT_TRUE(Buffs(far).empty());

  // With no pet in range there is no grant (and no draw).
  a.transform()->set_position({9, 0, 0});
  b.transform()->set_position({9, 0, 0});
  const std::size_t before = Buffs(a).size() + Buffs(b).size();
  // One value is offered and has to be still there at the end, which shows that an empty choice
  // consumes no random number. The earlier grants last 3 seconds and only about one has passed, so
  // the total cannot shrink through expiry.
  engine::ScopedRandomScript pick({0.5f});
  RunFor(0.5);
  EXPECT_EQ(engine::Random::ScriptRemaining(), 1u);
  EXPECT_EQ(Buffs(a).size() + Buffs(b).size(), before);
}

TEST_F(BuffTest, AHolderThatSharesItsBuffsHandsItsPetsCopiesOfTheFinalAmounts) {
  for (const int32_t share : {0, 1}) {
    SCOPED_TRACE(share);
    StatusInfo& caster = Unit();
    StatusInfo& holder = Unit();
    holder.currentLevel = 3;
    // The row asks for sharing in both rounds; this flag on the holder decides whether it happens.
    // The pet stands 5 away, so the copy does not depend on an aura's reach.
    holder.shareBuff = share;
    StatusInfo& pet = Pet(holder, 0, {5, 0, 0});
    Give(caster, holder, 21400);
    // The holder's level scales the amount once, 3 x 0.1 = 0.3, and the pet gets that finished
    // amount. The copy names the original caster as its giver, not the holder it came from.
    EXPECT_FLOAT_EQ(holder.atk_Add, 0.3f);
    EXPECT_FLOAT_EQ(pet.atk_Add, share ? 0.3f : 0) << "the copy is not scaled again by the pet's level";
    if (!share) continue;
    ASSERT_EQ(Buffs(pet).size(), 1u);
    EXPECT_EQ(Buffs(pet)[0]->m_Caster.get(), caster.gameObject());
  }
}

// ---------------------------------------------------------------------------------------------------------
// Passive chains and buff casts.

TEST_F(BuffTest, APassiveChainFollowsBothTablesAndStopsWhereItLoops) {
  StatusInfo& unit = Unit();
  engine::LogCapture log;
  // Two chains start here. Row 21500 leads to 21510 and back to 21500, where it is cut; 21520 goes
  // through the skill table to 21530.
  unit.GetComponent<BuffSkill>()->UsePassiveBuff(unit, *unit.buff, {21500, 21520});
  std::vector<std::pair<int32_t, int32_t>> made;
  // The second number is the position of the chain's first row in the list given above, so each
  // buff of a chain carries the position of its start: 0 for the loop, 1 for the other.
  for (const auto& buff : Buffs(unit)) made.emplace_back(buff->m_Id, buff->m_nextSkillNum);
  // 21520 links to skill row 600, which makes nothing and links on to 21530.
  EXPECT_EQ(made, (std::vector<std::pair<int32_t, int32_t>>{{21500, 0}, {21510, 0}, {21520, 1}, {21530, 1}}));
  // The loop is reported once and the rest carries on: both of its buffs are made, and the second
  // chain is unaffected.
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "BuffConfig row \"21510\" column \"passive\": the chain 21500 -> 21510 -> 21500"));
}

TEST_F(BuffTest, AMultiTargetCastBuffsUpToItsCountInReach) {
  const struct {
    const char* what;
    int32_t id;
    // The number of pets in reach also fixes the index of the pet out of reach: the caster is
    // entry 0, the near pets follow, and the far pet comes right after them.
    int petsInReach;
    int buffed;  // units that got the buff
    bool casterBuffed;
  } cases[] = {
      {"the caster and two pets", 21600, 2, 3, true},
      {"still three with a third pet in reach", 21600, 3, 3, true},
      {"other friends, never the caster", 21610, 0, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ClearBattleLists();
    StatusInfo& caster = Unit();
    std::vector<StatusInfo*> units = {&caster};
    // Reach: 4 x 0.5 x the caster's width 1, plus half the unit's width.
    for (int i = 0; i < c.petsInReach; ++i)
      units.push_back(&Pet(caster, static_cast<std::size_t>(i % 2), {0, 0, 1.0f + 0.5f * static_cast<float>(i)}));
    // The limit is 4 x 0.5 x 1 plus half a width, 2.5 in all. This pet at 2.6 is just outside and
    // the friend at 2.4 just inside.
    units.push_back(&Pet(caster, 0, {0, 0, 2.6f}));  // out of reach
    units.push_back(&Unit({2.4f, 0, 0}));            // friends in reach
    units.push_back(&Unit({0, 0, -2}));
    caster.GetComponent<BuffSkill>()->UseSkill(caster.gameObject(), c.id, 1);
    int buffed = 0;
    for (const StatusInfo* unit : units) buffed += Buffs(*unit).empty() ? 0 : 1;
    // Row 21600 may reach three units. The caster and the two pets already use that up, so neither
    // the friends nor a third pet raise the number. Row 21610 also allows three but finds two
    // friends, so the count is an upper limit and not a demand.
    EXPECT_EQ(buffed, c.buffed);
    EXPECT_EQ(!Buffs(caster).empty(), c.casterBuffed);
    EXPECT_TRUE(Buffs(*units[static_cast<std::size_t>(c.petsInReach) + 1]).empty()) << "the pet out of reach";
  }
}

TEST_F(BuffTest, ACastOfARowThatIsNoBuffSkillGoesToTheTargetAloneAndASelfBuffToTheCaster) {
  StatusInfo& caster = Unit();
  Pet(caster, 0, {0, 0, 1});
  StatusInfo& target = Unit({0, 0, 1}, "enemy");
  BuffSkill& skill = *caster.GetComponent<BuffSkill>();
  // The row asks for three targets on the caster's side, but its attackType is passive, so those
  // columns do not apply and the buff lands on the unit passed in. Row 21630 is a real buff skill
  // with target self, and there the unit passed in is ignored.
  skill.UseSkill(target.gameObject(), 21620, 1);
  EXPECT_EQ(Buffs(target).size(), 1u);
  EXPECT_TRUE(Buffs(caster).empty());
  skill.UseSkill(target.gameObject(), 21630, 1);
  EXPECT_EQ(Buffs(caster).size(), 1u);
  EXPECT_EQ(Buffs(target).size(), 1u);
  // A dead caster casts nothing.
  caster.gameObject()->set_tag("death");
  skill.UseSkill(target.gameObject(), 21620, 1);
  EXPECT_EQ(Buffs(target).size(), 1u);
}

TEST_F(BuffTest, ABuffWhoseAmountCouldNotBeTakenBackIsRefusedWithItsRow) {
  const struct {
    int32_t id;
    bool refused;
  } cases[] = {{21700, true}, {21710, true}, {21720, false}};  // x 0; a chance of 0.5 at two layers is 1
  // The test of the amount looks at the most layers the row allows. Rows 21710 and 21720 share the
  // amount of 0.5, yet only the first can grow to 2 x 0.5 = 1, and it is refused on its first
  // application, before any second layer exists.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    StatusInfo& caster = Unit();
    StatusInfo& holder = Unit();
    // The capture lives for one case, so a message about an earlier row cannot satisfy the check
    // for this one.
    engine::LogCapture log;
    Give(caster, holder, c.id);
    EXPECT_EQ(Buffs(holder).empty(), c.refused);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "BuffConfig row \"" + std::to_string(c.id) + "\""), c.refused);
  }
}

// ---------------------------------------------------------------------------------------------------------
// The shipped rows.

class ShippedBuffTest : public engine::testing::SceneTest {
 protected:
  // Unlike the fixture above, this one sets no tables: the tests run on the rows already in the
  // config.
  void SetUp() override {
    SceneTest::SetUp();
    testing::MakeBattleScene();
    GameManager::config().startFighting = true;
    testing::ClearBattleLists();
  }
  void TearDown() override {
    GameManager::config().startFighting = false;
    testing::ClearBattleLists();
    SceneTest::TearDown();
  }
};

TEST_F(ShippedBuffTest, APooledUnitRenewsItsCardsBuffsAndCastsBuffSkillsThroughItsBuffSkill) {
  GameObjectPoolManager& pools = *GameObjectPoolManager::poolManager;
  const auto spawn = [&](int32_t id, const char* side, Vector3 at) -> StatusInfo& {
    GameObject* object = pools.GetGameObject("Npc", at, engine::Quaternion::identity());
    StatusInfo& unit = *object->GetComponent<StatusInfo>();
    unit.NpcInitialized(id, side, side == std::string_view("friend") ? "star" : "layer", 1, nullptr);
    return unit;
  };
  StatusInfo& hero = spawn(101, "friend", {});
  StatusInfo& foe = spawn(201, "enemy", {0, 0, 3});
  ASSERT_TRUE(hero.attack);
  EXPECT_EQ(hero.attack->buffSkill.get(), hero.GetComponent<BuffSkill>());

  // Sharpen (attack +10%) and Lone Wolf (an aura) in the deployed row, Rend in a slot of its own.
  const float atkAdd = hero.atk_Add;
  // The three ids are appended behind the unit's own skills. Rows 30550 and 30250 become buffs on
  // the hero, while 30580 does not show up there: it reaches the foe through the attack below.
  hero.skillsList.insert(hero.skillsList.end(), {30580, 30550, 30250});
  // The second rebuild has to clear what the first one made. If the buffs piled up, the ids would
  // appear twice or the bonus would be 0.2 instead of 0.1.
  for (int rebuild = 0; rebuild < 2; ++rebuild) hero.GetSkillsConfigList();
  std::vector<int32_t> ids;
  for (const auto& buff : Buffs(hero)) ids.push_back(buff->m_Id);
  std::vector<int32_t> expected = hero.GetKizunaBuffList();  // the bond tiers come first
  expected.insert(expected.end(), {30550, 30250});
  EXPECT_EQ(ids, expected) << "each rebuild renews the buffs, in slot order";
  EXPECT_FLOAT_EQ(hero.atk_Add, atkAdd + 0.1f);

  // Three before the end is the first of the appended ids, 30580, wherever the unit's own skills
  // stop. That buff is then the one expected on the foe.
  hero.attack->TheAttack(*foe.gameObject(), static_cast<int32_t>(hero.skillsList.size()) - 3, "trigger", 1);
  ASSERT_EQ(Buffs(foe).size(), 1u);
  EXPECT_EQ(Buffs(foe)[0]->m_Id, 30580);
  const int64_t health = foe.HP;
  Step();
  EXPECT_LT(foe.HP, health) << "the bleed ticks on the first fight frame";
}

TEST_F(ShippedBuffTest, LoneWolfGivesAttackSpeedAndDamageOnlyWhileItsHolderFightsAlone) {
  StatusInfo& hero = NewUnit({}, "friend", true);
  NewUnit({3, 0, 0}, "enemy", true);
  // Both values are read before the aura is given, so the checks measure the change it makes and
  // do not rely on the record's defaults.
  const float speedAdd = hero.atkSpeed_Add;
  const float damage = hero.damage;
  hero.GetComponent<BuffSkill>()->UsePassiveBuff(hero, *hero.buff, {30552});  // grade 2: +50% speed, +25% damage
  Step();
  EXPECT_NEAR(hero.atkSpeed_Add, speedAdd + 0.5f, 1e-5);
  EXPECT_NEAR(hero.damage_Add, 0.25f, 1e-5) << "the damage bonus copies the grant's lone-wolf amount";
  EXPECT_GT(hero.damage, damage);
  // A second friend ends the condition. The grants already made are left to run out, which is why
  // the values are checked again only after some frames.
  NewUnit({-3, 0, 0}, "friend", true);
  for (int frame = 0; frame < 150; ++frame) Step();  // 2.5 s: both grants run out and are not renewed
  EXPECT_NEAR(hero.atkSpeed_Add, speedAdd, 1e-5);
  EXPECT_NEAR(hero.damage_Add, 0, 1e-5);
}

TEST_F(ShippedBuffTest, EveryShippedBuffRowBecomesItsBuffAndRunsASecondOfFightWithoutAnError) {
  const DictionaryTable& rows = GameManager::config().buffsList;
  ASSERT_FALSE(rows.empty());
  for (const std::string& key : rows.keys()) {
    SCOPED_TRACE(key);
    const int32_t id = engine::numbers::ParseInt32(key);
    // A new pair is made for each row, so a buff left by one row cannot stack with or block that
    // of the next.
    StatusInfo& hero = NewUnit({}, "friend", true);
    StatusInfo& foe = NewUnit({1, 0, 0}, "enemy", true);
    BuffSkill& skill = *hero.GetComponent<BuffSkill>();
    // The capture starts before the cast and covers the second of fight too, so an error fails the
    // row whether it comes from making the buff or from running it.
    engine::LogCapture log;
    // The rows a rebuild makes into buffs from a chain, and the rest as casts at a foe.
    if (IsOneOf(MyReadCSV::FindInList(rows.Find(key), "attackType"), {"passive", "aura", "masterKizuna"}))
      skill.UsePassiveBuff(hero, *hero.buff, {id});
    else
      skill.UseSkill(foe.gameObject(), id, 1);
    // Casts for the caster's other friends or its pets find nobody in a fight of two.
    const std::string& effectTarget = MyReadCSV::FindInList(rows.Find(key), "effectTarget");
    // Such rows skip the check that a buff was made, but they still have to run their second
    // without an error.
    if (!IsOneOf(effectTarget, {"otherFriend", "pet"})) {
      EXPECT_FALSE(Buffs(hero).empty() && Buffs(foe).empty()) << "the row made no buff";
    }
    RunFor(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    // The buffs come off while both units still exist; then the units are destroyed and leave the
    // lists. The frame at the end passes before the next pair is made.
    hero.buff->RemoveBuffList();
    foe.buff->RemoveBuffList();
    engine::Object::Destroy(hero.gameObject());
    engine::Object::Destroy(foe.gameObject());
    testing::ClearBattleLists();
    Step();
  }
}

}  // namespace
}  // namespace game
