// Pets, bonds and the special skill lists of the unit record: the slots endow cards give to the pets, pet caps,
// the bond count and its tiers, curses and curse auras, cursed power, auto-summon auras, mystery boxes, the pet
// upkeep of a fight frame and the set-up of the pets. Units are bare objects with a record, a buff container
// and a buff skill; every table is a fixture written here.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/battle/buffs/aura_buff.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using Cells = DictionaryTable::Cells;
using Row = std::pair<std::string, Cells>;

constexpr float kNever = 999;

// The three grades of card family `family` (ids family x 10 + grade), each with `cells`.
void AddFamily(std::vector<Row>& rows, int32_t family, const Cells& cells) {
  for (int32_t grade = 0; grade < 3; ++grade) rows.emplace_back(std::to_string(family * 10 + grade), cells);
}

// A permanent passive buff row that changes nothing a test reads.
Cells PassiveBuff(Cells extra = {}) {
  Cells cells = {{"attackType", "passive"}, {"length", "999000"}, {"maxLayer", "0"}, {"buffSole", "0"},
                 {"independent", "0"},      {"property1", "hit"},  {"propertyNum1", "0"}, {"CD", "999000"}};
  cells.insert(cells.end(), extra.begin(), extra.end());
  return cells;
}

DictionaryTable Skills() {
  std::vector<Row> rows = {
      {"404", {{"CD", "999000"}}},
      {"100", {{"attackType", "instant"}, {"specialType", "attack"}, {"target", "enemy"}, {"CD", "0"}}},
      {"101", {{"attackType", "bullet"}, {"target", "enemy"}, {"CD", "3000"}}},
      {"102", {{"attackType", "instant"}, {"target", "enemy"}, {"CD", "2000"}}},
      {"103", {{"attackType", "instant"}, {"target", "enemy"}, {"CD", "2500"}, {"kizuna1", "fire"}}},
  };
  AddFamily(rows, 20, {{"attackType", "summon"}, {"target", "enemy"}, {"CD", "6000"}, {"petMaxNum", "3"}});
  AddFamily(rows, 21, {{"attackType", "passive"}, {"specialType", "endow"}, {"target", "self"}, {"CD", "999000"}});
  AddFamily(rows, 22, {{"attackType", "summon"}, {"specialType", "spellTotem"}, {"CD", "6000"}, {"petMaxNum", "2"}});
  AddFamily(rows, 23, {{"attackType", "summon"}, {"specialType", "replication"}, {"CD", "6000"}, {"petMaxNum", "1"}});
  AddFamily(rows, 24, {{"attackType", "instant"}, {"specialType", "summonStrike"}, {"CD", "6000"}, {"petMaxNum", "1"}});
  AddFamily(rows, 50, {{"attackType", "summon"}, {"target", "enemy"}, {"CD", "6000"}, {"petMaxNum", "9"}});
  AddFamily(rows, 51, {{"attackType", "summon"}, {"target", "enemy"}, {"CD", "6000"}});  // no cap
  // Mystery box cards: only family 60 can come out of a box.
  AddFamily(rows, 60, {{"attackType", "bullet"}, {"target", "enemy"}, {"CD", "3000"}});
  AddFamily(rows, 61, {{"attackType", "instant"}, {"specialType", "sing"}, {"CD", "3000"}});
  AddFamily(rows, 62, {{"attackType", "instant"}, {"CD", "999000"}});
  AddFamily(rows, 63, {{"attackType", "instant"}, {"specialType2", "ES"}, {"CD", "3000"}});
  AddFamily(rows, 64, {{"attackType", "instant"}, {"specialType", "bearForm"}, {"CD", "3000"}});
  AddFamily(rows, 65, {{"attackType", "instant"}, {"CD", "4000"}});
  AddFamily(rows, 66, {{"attackType", "instant"}, {"CD", "4000"}});
  return DictionaryTable(std::move(rows));
}

DictionaryTable BuffTable() {
  std::vector<Row> rows;
  // Trigger cards: a hit card of grade 0 and a critical card of grade 2.
  rows.emplace_back("20010", Cells{{"specialType", "hitCast"}, {"CD", "999000"}, {"length", "500"}, {"damageRatio", "250"}});
  rows.emplace_back("20022", Cells{{"specialType", "criCast"}, {"CD", "999000"}, {"length", "500"}, {"damageRatio", "250"}});
  // Curses (cast as buffs until a curse aura or cursed power takes them) and curse-aura cards.
  AddFamily(rows, 2500, {{"attackType", "buff"}, {"specialType", "curse"}, {"CD", "5000"}});
  AddFamily(rows, 2510, {{"attackType", "buff"}, {"specialType", "curse"}, {"CD", "5000"}});
  AddFamily(rows, 2600, {{"specialType", "curseAura"}, {"CD", "999000"}});
  for (const char* id : {"25003", "25103", "35000", "35003", "35006", "35100"}) rows.emplace_back(id, PassiveBuff());
  // Auto-summon: the card, and the aura of summon 200.
  AddFamily(rows, 2700, {{"specialType", "autoSummon"}, {"CD", "999000"}});
  rows.emplace_back("40200", Cells{{"attackType", "aura"}, {"length", "999000"}, {"maxLayer", "0"}, {"buffSole", "0"},
                                   {"independent", "0"}});
  // Bond cards: a plain card, a "kizunaNum" card, a card whose chain reaches it, and a chain that loops.
  rows.emplace_back("28000", Cells{{"CD", "999000"}, {"kizuna1", "fire"}});
  rows.emplace_back("28010", Cells{{"attackType", "kizunaNum"}, {"CD", "999000"}, {"kizuna1", "fire"}, {"kizuna2", "frost"}});
  rows.emplace_back("28020", Cells{{"CD", "999000"}, {"kizuna1", "stone"}, {"passive", "28010"}});
  rows.emplace_back("28030", Cells{{"attackType", "kizunaNum"}, {"CD", "999000"}, {"kizuna1", "frost"}, {"passive", "28031"}});
  rows.emplace_back("28031", Cells{{"CD", "999000"}, {"passive", "28030"}});
  for (const char* id : {"29100", "29101", "29201", "92000"}) rows.emplace_back(id, PassiveBuff());
  rows.emplace_back("29300", PassiveBuff({{"property1", "petNum_Mul"}, {"propertyNum1", "2000"}}));  // pet caps x 2
  return DictionaryTable(std::move(rows));
}

// "fire": 2 cards for tier 1, 4 for tier 2. "frost": no tier 1, 3 cards for tier 2. "mist": no tiers at all.
// "stone" has no row.
constexpr std::string_view kBonds = R"({
  "fire": {"num1": "2", "num2": "4", "skill1": "29100", "skill2": "29101"},
  "frost": {"num1": "", "num2": "3", "skill2": "29201"},
  "mist": {"skill1": "29100"}
})";

// Tier 1 offers families 60 and 61, tier 2 family 62, then a 0 that hides 66; tier 3 families 63 to 65.
constexpr std::string_view kShopPools = R"([
  ["star", "card1", "card2", "card3", "card4"],
  ["1", "600", "610", "", ""],
  ["2", "620", "0", "660", ""],
  ["3", "630", "640", "650", ""]
])";

class PetsBondsTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    tables_.Set(&GameManager::skillsList, Skills());
    tables_.Set(&GameManager::buffsList, BuffTable());
    tables_.Set(&GameManager::kizunaList, MyReadCSV::LoadDictionaryFromText(kBonds, "KizunaBuff fixture"));
    tables_.Set(&GameManager::shopRefreshList, MyReadCSV::LoadListListFromText(kShopPools, "ShopRefresh fixture"));
    tables_.Set(&GameManager::kizunaNameList, {"fire", "frost", "mist"});
    GameManager::config().friendList.clear();
  }
  void TearDown() override {
    tables_.Restore();
    GameManager& config = GameManager::config();
    config.friendList.clear();
    config.startFighting = false;
    SceneTest::TearDown();
  }

  // A unit with its record, buff container and buff skill; `before` sets up its record, then its slots are
  // rebuilt when it has any.
  static StatusInfo& Unit(std::vector<int32_t> slots = {}, const std::function<void(StatusInfo&)>& before = {}) {
    GameObject* object = GameObject::Create("Unit");
    object->set_tag("friend");
    object->AddComponent<BuffSkill>();
    StatusInfo& unit = *object->AddComponent<StatusInfo>();
    unit.buff = object->AddComponent<BuffConfig>();
    if (before) before(unit);
    unit.skillsList = std::move(slots);
    if (!unit.skillsList.empty()) unit.GetSkillsConfigList();
    return unit;
  }
  // A pet of attack 100 and health 1000 with the basic attack, in `owner`'s group `key` (made when missing).
  static StatusInfo& Pet(StatusInfo& owner, int32_t key) {
    StatusInfo& pet = Unit({100});
    pet.atk_Base = 100;
    pet.RecomputeAtk();
    pet.maxHP_Base = 1000;
    pet.ChangeHP_ES_Max();
    pet.HP = pet.maxHP;
    pet.master_Status = &owner;
    std::size_t g = 0;
    while (g < owner.PetGroupNameList.size() && owner.PetGroupNameList[g] != key) ++g;
    if (g == owner.PetGroupNameList.size()) {
      owner.PetGroupNameList.push_back(key);
      owner.PetGroupList.emplace_back();
    }
    owner.PetGroupList[g].emplace_back(pet.gameObject());
    return pet;
  }
  static std::vector<StatusInfo*> Records(const StatusInfo::ObjectList& group) {
    std::vector<StatusInfo*> records;
    for (const auto& pet : group) records.push_back(pet.get()->GetComponent<StatusInfo>());
    return records;
  }
  static std::vector<std::pair<int32_t, int32_t>> Buffs(const StatusInfo& unit) {
    std::vector<std::pair<int32_t, int32_t>> listed;
    for (const auto& buff : unit.buff->m_Buffs) listed.emplace_back(buff->m_Id, buff->m_nextSkillNum);
    return listed;
  }

 private:
  testing::SavedConfig tables_;
};

// ---------------------------------------------------------------------------------------------------------
// Endow cards.

TEST_F(PetsBondsTest, AnEndowCardBelowASummonGivesOneTwoOrFourSlotsByGrade) {
  const struct {
    const char* name;
    std::vector<int32_t> slots;
    std::vector<bool> own;  // per slot
  } cases[] = {
      {"grade 0", {100, 101, 102, 101, 102, 210, 200}, {true, true, true, true, false, true, true}},
      {"grade 1", {100, 101, 102, 101, 102, 211, 200}, {true, true, true, false, false, true, true}},
      {"grade 2", {100, 101, 102, 101, 102, 212, 200}, {true, false, false, false, false, true, true}},
      {"grade 2 reaches slot 0", {100, 101, 212, 200}, {false, false, true, true}},
      {"a summon strike takes skills", {100, 101, 102, 211, 240}, {true, false, false, true, true}},
      {"a totem takes none", {100, 101, 102, 211, 220}, {true, true, true, true, true}},
      {"a replica takes none", {100, 101, 102, 211, 230}, {true, true, true, true, true}},
      {"no summon above", {100, 101, 102, 211, 101}, {true, true, true, true, true}},
      {"the summon slot must exist", {100, 101, 102, 211}, {true, true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo& unit = Unit(c.slots);
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      EXPECT_EQ(unit.Unendowed(unit.skillsList, static_cast<int32_t>(i)), c.own[i]) << "slot " << i;
      // Given slots are never cast by the owner (slot 0 and the last slot keep their cooldown).
      if (!c.own[i] && i >= 1 && i + 1 < c.slots.size()) {
        EXPECT_EQ(unit.currentCDList[i], kNever) << "slot " << i;
      }
    }
  }
}

TEST_F(PetsBondsTest, EndowedSlotsAreTheSlotsBelowTheEndowCardWithTheSkillsTheirTriggerCardsFire) {
  const struct {
    const char* name;
    std::vector<int32_t> slots;
    std::vector<int32_t> endowed;
  } cases[] = {
      {"grade 1", {100, 101, 102, 101, 211, 200}, {101, 102}},
      {"grade 2 below slot 1 gives 404", {100, 101, 212, 200}, {101, 404, 404, 404}},
      // The hit card in slot 2 links the endowed bullet in slot 3 with the skill it fires in slot 1.
      {"a trigger card brings the skill it fires", {100, 102, 20010, 101, 210, 200}, {101, 20010, 102}},
      {"a grade-2 critical card brings two", {100, 102, 103, 20022, 101, 210, 200}, {101, 20022, 103, 102}},
      {"no endow card", {100, 101, 200}, {}},
      {"another family's summon", {100, 101, 102, 211, 500}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Unit(c.slots).EndowSkillsList(201), c.endowed);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Pet caps.

TEST_F(PetsBondsTest, PetCapsComeFromTheRowsTimesTheFactorNeverBelowOne) {
  const struct {
    float petMaxNum_Mul;
    std::vector<int32_t> slots;
    std::vector<int32_t> caps;
  } cases[] = {
      {1, {100, 200, 500, 510}, {0, 3, 9, 0}},  // a slot without "petMaxNum" has no cap
      {0.5f, {100, 200, 500}, {0, 1, 4}},       // 1.5 and 4.5 truncated
      {0.2f, {100, 200}, {0, 1}},               // 0.6 truncates to 0 and rises to 1
      {2, {100, 200, 500}, {0, 6, 18}},
      {1, {100, 200, 211, 500}, {0, 0, 0, 9}},  // a summon given over to a pet has no cap of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.petMaxNum_Mul);
    const StatusInfo& unit = Unit(c.slots, [&](StatusInfo& u) { u.petMaxNum_Mul = c.petMaxNum_Mul; });
    EXPECT_EQ(unit.petMaxNumList, c.caps);
  }
}

TEST_F(PetsBondsTest, ABuffOnThePetFactorRecomputesTheCapsAtOnce) {
  StatusInfo& unit = Unit({100, 200});
  GameObject& self = *unit.gameObject();
  self.GetComponent<BuffSkill>()->UseNormalBuff(self, 29300, GameManager::config().buffsList.Find("29300"), 1);
  EXPECT_EQ(unit.petMaxNumList, (std::vector<int32_t>{0, 6}));
  unit.buff->RemoveBuffList();
  EXPECT_EQ(unit.petMaxNumList, (std::vector<int32_t>{0, 3}));
}

// ---------------------------------------------------------------------------------------------------------
// Bonds.

TEST_F(PetsBondsTest, BondsCountTheirCardsAndReachTheFirstTierWhoseCountIsMet) {
  const struct {
    const char* name;
    std::vector<int32_t> slots, talents;
    std::vector<int32_t> counts;  // per bond of the name list: fire, frost, mist
    std::vector<int32_t> tiers;
  } cases[] = {
      {"one fire card: no tier", {100, 28000}, {}, {1, 0, 0}, {}},
      {"three fire cards: tier 1", {100, 28000, 28000, 103}, {}, {3, 0, 0}, {29100}},
      {"four: tier 1 still comes first", {100, 28000, 28000, 28000, 103}, {}, {4, 0, 0}, {29100}},
      {"talents count", {100, 28000}, {28000}, {2, 0, 0}, {29100}},
      // 28010 counts twice: once as a card, once on its own chain; fire 2, frost 2.
      {"a kizunaNum card counts twice", {100, 28010}, {}, {2, 2, 0}, {29100}},
      // 28010 counts three times: as a card, on its own chain and on 28020's; stone has no row.
      {"a kizunaNum card on a chain", {100, 28020, 28010}, {}, {3, 3, 0}, {29201, 29100}},
      {"an empty tier-1 count goes on to tier 2", {100, 28030, 28010}, {}, {2, 4, 0}, {29201, 29100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo& unit = Unit(c.slots, [&](StatusInfo& u) { u.talentList = c.talents; });
    EXPECT_EQ(unit.kizunaNumList, c.counts);
    EXPECT_EQ(unit.kizunaNum, static_cast<int32_t>(c.tiers.size()));
    EXPECT_EQ(unit.GetKizunaBuffList(), c.tiers);
    for (int32_t tier : c.tiers) {
      bool listed = false;
      for (const auto& [id, slot] : Buffs(unit)) listed = listed || (id == tier && slot == 999);
      EXPECT_TRUE(listed) << "bond buff " << tier << " on the unit";
    }
  }
}

TEST_F(PetsBondsTest, ABondChainThatLoopsIsCountedOnceAndLogged) {
  engine::LogCapture log;
  const StatusInfo& unit = Unit({100, 28030});
  // 28030 as a card and once on its chain; the chain stops where it comes back (in the bond count and in the
  // passive buffs).
  EXPECT_EQ(unit.kizunaNumList, (std::vector<int32_t>{0, 2, 0}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BuffConfig row \"28031\" column \"passive\""));
}

TEST_F(PetsBondsTest, AGivenOverSlotStillCountsButItsChainDoesNot) {
  StatusInfo& unit = Unit({100, 28010, 210, 200});
  EXPECT_EQ(unit.kizunaNumList, (std::vector<int32_t>{1, 1, 0}));
}

TEST_F(PetsBondsTest, ATotemReachesNoBondAndKeepsItsCounts) {
  StatusInfo& unit = Unit({100, 28000, 28000});
  unit.NPCtype = "spellTotem";
  EXPECT_TRUE(unit.GetKizunaBuffList().empty());
  EXPECT_EQ(unit.kizunaNum, 0);
  EXPECT_EQ(unit.kizunaNumList, (std::vector<int32_t>{2, 0, 0}));
}

// ---------------------------------------------------------------------------------------------------------
// Curses, cursed power and auto-summon.

TEST_F(PetsBondsTest, CursesBecomePassiveCursesAndCursesBelowACurseAuraItsGrade) {
  const struct {
    const char* name;
    int32_t curseAura;
    std::vector<int32_t> slots;
    std::vector<int32_t> buffs;
    std::vector<float> current;
  } cases[] = {
      {"no curse aura on the unit", 0, {100, 25000}, {}, {0, 0}},
      {"a plain curse", 1, {100, 25000}, {25003}, {0, kNever}},
      {"below a grade 0 aura", 1, {100, 25000, 26000}, {35000}, {0, kNever, kNever}},
      {"below a grade 1 aura", 1, {100, 25000, 26001}, {35003}, {0, kNever, kNever}},
      {"below a grade 2 aura, and a curse elsewhere", 1, {100, 25100, 25000, 26002}, {35006, 25103},
       {0, kNever, kNever, kNever}},
      {"an aura above no curse", 1, {100, 101, 26002}, {}, {0, 0, kNever}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const StatusInfo& unit = Unit(c.slots, [&](StatusInfo& u) { u.curseAura = c.curseAura; });
    std::vector<int32_t> ids;
    for (const auto& [id, slot] : Buffs(unit)) ids.push_back(id);
    EXPECT_EQ(ids, c.buffs);
    EXPECT_EQ(unit.currentCDList, c.current);
  }
}

TEST_F(PetsBondsTest, CursedPowerTakesTheCursesThatNoAuraTook) {
  StatusInfo& unit = Unit({100, 25000, 101, 25100}, [](StatusInfo& u) { u.cursedPower_atk = 0.5f; });
  EXPECT_EQ(unit.cursedPower_SkillsList, (std::vector<int32_t>{25000, 25100}));
  const DictionaryTable& buffs = GameManager::config().buffsList;
  EXPECT_EQ(unit.cursedPower_DictionaryList,
            (std::vector<const DictionaryRow*>{buffs.Find("25000"), buffs.Find("25100")}));
  EXPECT_EQ(unit.currentCDList, (std::vector<float>{0, kNever, 0, kNever}));

  unit.curseAura = 1;  // the curse auras come first and leave nothing
  unit.GetSkillsConfigList();
  EXPECT_TRUE(unit.cursedPower_SkillsList.empty());
}

TEST_F(PetsBondsTest, ASummonBelowAnAutoSummonCardBecomesItsAura) {
  for (const char* special : {"", "replication"}) {
    SCOPED_TRACE(special);
    const StatusInfo& unit = Unit({100, 200, 27000}, [&](StatusInfo& u) { u.NPCtype_special = special; });
    const bool aura = std::string_view(special).empty();  // a replica never turns summons into auras
    const std::vector<std::pair<int32_t, int32_t>> expected =
        aura ? std::vector<std::pair<int32_t, int32_t>>{{40200, 1}} : std::vector<std::pair<int32_t, int32_t>>{};
    EXPECT_EQ(Buffs(unit), expected);
    if (aura) {
      EXPECT_NE(dynamic_cast<AuraBuff*>(unit.buff->m_Buffs.front().get()), nullptr);
    }
    EXPECT_EQ(unit.currentCDList[1], aura ? kNever : 0);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Mystery boxes.

TEST_F(PetsBondsTest, MysteryBoxesOfferTheShopFamiliesThatCastAtTheBoxesGrade) {
  const struct {
    float mysteryBoxes;
    std::vector<int32_t> offered;
  } cases[] = {{0, {}}, {1, {600, 650}}, {9.9f, {600, 650}}, {10, {601, 651}}, {99, {601, 651}}, {100, {602, 652}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mysteryBoxes);
    const StatusInfo& unit = Unit({100}, [&](StatusInfo& u) { u.mysteryBoxes = c.mysteryBoxes; });
    EXPECT_EQ(unit.mysteryBoxes_SkillsList, c.offered);
  }
}

// ---------------------------------------------------------------------------------------------------------
// The pet upkeep and the set-up of the pets.

TEST_F(PetsBondsTest, AFightFrameDropsDeadPetsGolemsAndTriggerElvesButKeepsTheGroups) {
  StatusInfo& owner = Unit({100, 200});
  StatusInfo& living = Pet(owner, 20);
  StatusInfo& dead = Pet(owner, 20);
  dead.gameObject()->set_tag("death");
  owner.golemList = {dead.gameObject(), living.gameObject()};
  owner.triggerElfList = {dead.gameObject()};
  Pet(owner, 50).gameObject()->set_tag("death");
  GameManager::config().startFighting = true;
  Step();
  EXPECT_EQ(owner.PetGroupNameList, (std::vector<int32_t>{20, 50}));
  EXPECT_EQ(Records(owner.PetGroupList[0]), (std::vector<StatusInfo*>{&living}));
  EXPECT_TRUE(owner.PetGroupList[1].empty());
  EXPECT_EQ(owner.golemList.size(), 1u);
  EXPECT_TRUE(owner.triggerElfList.empty());
}

TEST_F(PetsBondsTest, SetPetTrimsEachGroupToItsFamilysCapOldestFirst) {
  const struct {
    const char* name;
    std::vector<int32_t> slots;
    std::size_t pets, kept;
  } cases[] = {
      {"five pets, cap 3", {100, 200}, 5, 3},
      {"below the cap", {100, 200}, 2, 2},
      {"the family's card is gone", {100, 101}, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StatusInfo& owner = Unit(c.slots);
    std::vector<StatusInfo*> pets;
    for (std::size_t p = 0; p < c.pets; ++p) pets.push_back(&Pet(owner, 20));
    owner.SetPet();
    EXPECT_EQ(Records(owner.PetGroupList[0]), std::vector<StatusInfo*>(pets.end() - static_cast<std::ptrdiff_t>(c.kept), pets.end()));
    for (std::size_t p = 0; p < c.pets - c.kept; ++p) EXPECT_TRUE(pets[p]->CompareTag("death")) << "pet " << p;
  }
}

TEST_F(PetsBondsTest, SetPetCountsOnlyLivingPetsAgainstTheCap) {
  StatusInfo& owner = Unit({100, 200});
  Pet(owner, 20).gameObject()->set_tag("death");
  std::vector<StatusInfo*> living = {&Pet(owner, 20), &Pet(owner, 20), &Pet(owner, 20)};
  owner.SetPet();
  EXPECT_EQ(Records(owner.PetGroupList[0]), living);
  for (StatusInfo* pet : living) EXPECT_TRUE(pet->CompareTag("friend"));
}

TEST_F(PetsBondsTest, WithMergeBonusesAGroupBecomesItsOldestPetGrown) {
  StatusInfo& owner = Unit({100, 500});
  owner.merge_atk_Add = 0.2f;
  owner.merge_maxHP_Add = 0.5f;
  std::vector<StatusInfo*> pets;
  for (int p = 0; p < 4; ++p) pets.push_back(&Pet(owner, 50));
  owner.SetPet();
  EXPECT_EQ(Records(owner.PetGroupList[0]), (std::vector<StatusInfo*>{pets[0]}));
  EXPECT_FLOAT_EQ(pets[0]->atk_Add, 0.6f);
  EXPECT_EQ(pets[0]->atk, 160);
  EXPECT_EQ(pets[0]->maxHP, 2500);
  for (int p = 1; p < 4; ++p) EXPECT_TRUE(pets[static_cast<std::size_t>(p)]->CompareTag("death"));
}

TEST_F(PetsBondsTest, SetPetGivesEveryPetTheSharedBondThePetSkillsTheEndowedSkillsAndTheBonuses) {
  // Slots 1 and 2 go to the pets of family 20 through the grade-1 endow card in slot 3.
  StatusInfo& owner = Unit({100, 102, 101, 211, 200});
  EXPECT_EQ(owner.currentCDList, (std::vector<float>{0, kNever, kNever, kNever, 0}));
  owner.shareKizuna = 1;
  owner.petSkillList = {103};
  owner.pet_atk_Add = 0.5f;
  owner.pet_MaxHP_Mul = 2;
  owner.pet_lifeTime_Add = 0.5f;
  owner.pet_damage_Add = 0.25f;
  owner.pet_derate_Add = -0.5f;
  owner.pet_skillDamage_Add = 1;
  owner.petCorpse = 1;
  owner.pet_masterShield = 1;
  owner.pet_detonateDamage = 2;
  owner.pet_area_derate_Mul = 0.5f;
  StatusInfo& pet = Pet(owner, 20);
  pet.lifeTimer = 10;

  owner.SetPet();
  EXPECT_EQ(pet.skillsList, (std::vector<int32_t>{100, 92000, 103, 102, 101}));
  EXPECT_EQ(pet.skillsList_Dictionary.size(), pet.skillsList.size()) << "the pet's slots are rebuilt";
  EXPECT_EQ(pet.atk, 150);
  EXPECT_EQ(pet.maxHP, 2000);
  EXPECT_EQ(pet.HP, 2000);
  EXPECT_FLOAT_EQ(pet.lifeTimer, 15);
  EXPECT_FLOAT_EQ(pet.damage, 1.25f);
  EXPECT_FLOAT_EQ(pet.derate, 0.5f);
  EXPECT_FLOAT_EQ(pet.skillDamage, 2);
  EXPECT_FLOAT_EQ(pet.corpse, 1);
  EXPECT_EQ(pet.masterShield, 1);
  EXPECT_FLOAT_EQ(pet.detonateDamage, 2);
  EXPECT_FLOAT_EQ(pet.area_derate_Mul, 0.5f);

  // A second set-up adds up again.
  owner.SetPet();
  EXPECT_EQ(pet.skillsList.size(), 9u);
  EXPECT_EQ(pet.atk, 200);
}

TEST_F(PetsBondsTest, SetPetSetsUpThePetsOfPets) {
  StatusInfo& owner = Unit({100, 500});
  owner.pet_atk_Add = 0.5f;
  StatusInfo& pet = Pet(owner, 50);
  pet.skillsList = {100, 200};
  pet.pet_atk_Add = 1;
  std::vector<StatusInfo*> petsOfPet;
  for (int p = 0; p < 4; ++p) petsOfPet.push_back(&Pet(pet, 20));
  owner.SetPet();
  EXPECT_EQ(pet.atk, 150) << "the owner's bonus";
  EXPECT_EQ(Records(pet.PetGroupList[0]), std::vector<StatusInfo*>(petsOfPet.begin() + 1, petsOfPet.end()))
      << "the pet's own cap of 3";
  EXPECT_EQ(petsOfPet[3]->atk, 200) << "the pet's bonus, not the owner's";
}

TEST_F(PetsBondsTest, PetGroupsThatLoopBackOrRunTooDeepAreSetUpOnceAndLogged) {
  // Two units each in the other's group: each is set up once, and a removal of either ends.
  {
    StatusInfo& a = Unit({100, 500});
    StatusInfo& b = Unit({100, 500});
    a.pet_atk_Add = 0.5f;
    b.PetGroupNameList = {50};
    b.PetGroupList = {{a.gameObject()}};
    a.PetGroupNameList = {50};
    a.PetGroupList = {{b.gameObject()}};
    engine::LogCapture log;
    a.SetPet();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "was set up already in this pet tree"));
    a.RemoveSelfAndPet();
    EXPECT_TRUE(a.CompareTag("death"));
    EXPECT_TRUE(b.CompareTag("death"));
  }
  // A chain of 20 units, each the one pet of the one before.
  std::vector<StatusInfo*> chain = {&Unit({100, 500})};
  for (int level = 1; level < 20; ++level) {
    StatusInfo& pet = Pet(*chain.back(), 50);
    pet.skillsList = {100, 500};
    pet.GetSkillsConfigList();
    chain.back()->pet_atk_Add = 1;
    chain.push_back(&pet);
  }
  engine::LogCapture log;
  chain.front()->SetPet();
  EXPECT_EQ(chain[16]->atk, 200) << "set up by its master 15 levels below the first";
  EXPECT_EQ(chain[17]->atk, 100) << "below the deepest level nothing is set up";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "levels of masters deep; they are not set up"));
}

}  // namespace
}  // namespace game
