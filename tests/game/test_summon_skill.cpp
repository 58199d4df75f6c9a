// Summon skills: caps and "force", merges instead of new units, placement by kind (on the navigation mesh when
// there is one), corpse and skeleton bodies, and the set-up of each kind of pet. Pets are real pooled units
// built from the fixture rows below; a summon is made the way the attack control makes it, with the caster's
// slot or a card id.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/nav/nav_mesh_surface.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/skills/instant_skill.h"
#include "game/battle/skills/summon_skill.h"
#include "game/battle/units/corpse.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "support/battle_scene.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"
#include "support/unit_row.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::Listed;
using Cells = DictionaryTable::Cells;
using ObjectList = StatusInfo::ObjectList;

// A complete unit row of `type` with `maxHP` health, 40 attack and no defence, dodge, crits or regeneration.
Cells UnitRow(std::string type, std::string maxHP) {
  // The zeros keep the expected figures simple: with no defence, evasion or crits, a hit from 40
  // attack at half strength takes exactly 20 health.
  return testing::UnitRow({{"model", "Models/Test/Unit"}, {"modelSize", "1000"}, {"type", std::move(type)},
                           {"repel", "0"}, {"maxHP", std::move(maxHP)}, {"healthRegeneration_Percent", "0"},
                           {"atk", "40"}, {"def", "0"}, {"eva", "0"}, {"cri", "0"}});
}

// The keys are what petID in the skill rows and the ids given to Spawn and Corpse refer to. Rows
// 50, 53 and 56 are named in no skill row: a summon of 40 turns into them.
DictionaryTable NpcFixture() {
  return DictionaryTable({
      {"1", UnitRow("monster", "200")},     // the body of a plain corpse
      {"10", UnitRow("player", "1000")},    // the hero
      {"11", UnitRow("player", "500")},     // a fallen hero whose body keeps its build
      {"20", UnitRow("monster", "5000")},   // a foe
      {"30", UnitRow("pet", "300")},
      {"40", UnitRow("skeletons", "400")},  // skeletons, and the three skeleton mages
      {"50", UnitRow("skeletons", "400")},
      {"53", UnitRow("skeletons", "400")},
      {"56", UnitRow("skeletons", "400")},
      {"60", UnitRow("spellTotem", "100")},
      {"70", UnitRow("golem", "800")},
      {"80", UnitRow("triggerElf", "100")},
      {"90", UnitRow("summonStrike", "100")},
      {"95", UnitRow("cannibal", "300")},
  });
}

// With this row a unit's attack stays at the 40 of its unit row, which the "40 x" figures in the
// tests rely on.
constexpr std::string_view kLevels = R"({
  "1": {"starDamage": "1000", "starAtk": "1000", "starDef": "1000", "starHp": "1000",
        "layerDamage": "1000", "layerAtk": "1000", "layerDef": "1000", "layerHp": "1000"}
})";

// Summon rows (family = id / 10) and the hero's other slots. "SUMMON" stands for the columns every summon
// row shares; petTime 10 s.
constexpr std::string_view kSkills = R"({
  "404": {"CD": "999000", "length": "0"},
  "100": {"attackType": "instant", "specialType": "attack", "target": "enemy", "CD": "0", "length": "0"},
  "10010": {SUMMON, "petID": "30", "petNum": "3", "petMaxNum": "2"},
  "10020": {SUMMON, "petID": "30", "petNum": "3", "petMaxNum": "2", "specialType2": "force"},
  "10030": {SUMMON, "petID": "60", "petNum": "1", "petMaxNum": "1", "specialType": "spellTotem",
            "damageRatio": "500"},
  "10040": {SUMMON, "petID": "70", "petNum": "3", "petMaxNum": "2", "specialType": "golem"},
  "10045": {SUMMON, "petID": "70", "petNum": "1", "petMaxNum": "2", "specialType": "golem",
            "specialType2": "force"},
  "10050": {SUMMON, "petID": "80", "petNum": "1", "petMaxNum": "1", "specialType": "triggerElf"},
  "10060": {SUMMON, "petID": "90", "petNum": "1", "petMaxNum": "3", "specialType": "summonStrike"},
  "10070": {SUMMON, "petID": "95", "petNum": "3", "petMaxNum": "5", "specialType": "cannibal"},
  "10080": {SUMMON, "petID": "40", "petNum": "1", "petMaxNum": "5", "specialType": "skeletons"},
  "10090": {SUMMON, "petID": "0", "petNum": "1", "petMaxNum": "1", "specialType": "replication",
            "damageRatio": "500"},
  "10100": {SUMMON, "petID": "0", "petNum": "2", "petMaxNum": "5", "target": "corpse"},
  "10110": {SUMMON, "petID": "30", "petNum": "2", "petMaxNum": "5", "target": "corpse"},
  "10120": {"attackType": "instant", "target": "enemy", "CD": "3000", "length": "0"},
  "10130": {"attackType": "instant", "target": "enemy", "CD": "3000", "length": "0"},
  "10140": {"attackType": "instant", "target": "enemy", "CD": "3000", "length": "0"},
  "10150": {"attackType": "instant", "target": "enemy", "CD": "3000", "length": "0"},
  "10200": {"attackType": "instant", "specialType": "summonStrike", "target": "enemy", "effectTarget": "enemy",
            "damageType": "AD", "damageRatio": "1000", "skillSize": "0", "CD": "3000", "length": "0"},
  "10300": {SUMMON, "petID": "95", "petMaxNum": "1", "specialType": "cannibal"},
  "10204": {SUMMON, "petID": "90", "petNum": "1", "petMaxNum": "3", "specialType": "summonStrike"}
})";
// Starts and ends without a comma, because the rows write their own after the placeholder. It has
// no petNum, so each row must bring that column itself.
constexpr std::string_view kSummonColumns =
    R"("attackType": "summon", "target": "enemy", "petTime": "10000", "CD": "5000", "length": "0")";

// 92000 is the card that shareKizuna puts on pets; 20010 serves as golem property, pet skill and
// talent in turn.
constexpr std::string_view kBuffs = R"({
  "92000": {"CD": "999000", "length": "999000"},
  "20010": {"CD": "999000", "length": "999000"}
})";

std::string SkillsTable() {
  // The table is a copy, since the constant still holds the placeholders.
  std::string table(kSkills);
  // Searching from the start each time still ends, because the inserted columns hold "summon" in
  // small letters and never the placeholder. The 6 below is the placeholder's length.
  for (std::size_t at = table.find("SUMMON"); at != std::string::npos; at = table.find("SUMMON"))
    table.replace(at, 6, kSummonColumns);
  return table;
}

// Looks into the installed tables, so it gives fixture rows only once SetUp has run.
const DictionaryRow* Row(int32_t id) { return MyReadCSV::FindInDictionary(GameManager::config().skillsList, id); }

// A reference whose object is gone gives null, so a list of pets may hold null records.
StatusInfo* Record(const engine::Ref<GameObject>& object) {
  return object ? object->GetComponent<StatusInfo>() : nullptr;
}

class SummonSkillTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The tables go in before the hero is spawned, as its row is looked up by id during the
    // set-up.
    tables_.Set(&GameManager::npcList, NpcFixture());
    tables_.Set(&GameManager::levelList, MyReadCSV::LoadDictionaryFromText(kLevels, "Level fixture"));
    tables_.Set(&GameManager::skillsList, MyReadCSV::LoadDictionaryFromText(SkillsTable(), "SkillsConfig fixture"));
    tables_.Set(&GameManager::buffsList, MyReadCSV::LoadDictionaryFromText(kBuffs, "BuffConfig fixture"));
    // The battle lists belong to the global configuration, so units left by an earlier test would
    // otherwise be counted here.
    testing::ClearBattleLists();
    // Placement is partly random; a fixed seed makes a failing position repeatable.
    engine::Random::InitState(5);
    scene_ = testing::MakeBattleScene();
    hero = Spawn(10, "friend", {0, 0, 0});
  }
  void TearDown() override {
    // The lists are emptied while the scene's objects still exist, and the tables are restored
    // last so that the fixture rows stay in place while the scene goes down.
    testing::ClearBattleLists();
    SceneTest::TearDown();
    tables_.Restore();
  }
  StatusInfo* Spawn(int32_t id, const char* tag, Vector3 at) {
    GameObject* unit = scene_.pools->GetGameObject("Npc", at, engine::Quaternion::identity());
    // The pool hands out a general "Npc" object; it becomes a particular unit with its row and tag
    // only through NpcInitialized.
    auto* record = unit->GetComponent<StatusInfo>();
    record->NpcInitialized(id, tag, "star", 1, nullptr);
    return record;
  }
  // The hero casts summon row `id` by its card id (or from slot `slot`) at `target`.
  void Cast(int32_t id, GameObject* target = nullptr, int32_t slot = -1) {
    // Without a target the cast is aimed at the origin, where the hero stands unless a test moves
    // it.
    const Vector3 at = target ? target->transform()->position() : Vector3();
    // With no slot given the card id itself goes in the slot's place; numbers above 9999 are read
    // as card ids. The final 1 is the cast's damage multiplier, so a test that needs another one
    // calls SummonSkill directly.
    SummonSkill(*hero->gameObject(), target, at, Row(id), slot >= 0 ? slot : id, 1);
  }
  // The hero's pets of the card family of `id`.
  std::vector<StatusInfo*> Pets(int32_t id) const {
    // The two group lists run in parallel: the name at an index is the family of the pets at the
    // same index. A test that empties one must empty the other. Dead pets can still be among the
    // results, so tests check tags where that matters.
    std::vector<StatusInfo*> pets;
    for (std::size_t g = 0; g < hero->PetGroupNameList.size(); ++g)
      if (hero->PetGroupNameList[g] == CardId::Family(id))
        for (const engine::Ref<GameObject>& pet : hero->PetGroupList[g]) pets.push_back(Record(pet));
    return pets;
  }
  GameObject* Corpse(Vector3 at, int32_t id = 1) {
    GameObject* body = scene_.pools->GetGameObject("Corpse", at, engine::Quaternion::identity());
    // The class is qualified because this helper of the same name hides it. The id decides which
    // unit rises when the skill row has a petID of 0.
    body->GetComponent<game::Corpse>()->ID = id;
    body->set_tag("corpse");
    // A body needs both the tag and its place in this list to be found by a corpse skill that
    // looks for one.
    GameManager::config().corpseList.emplace_back(body);
    return body;
  }

  testing::BattleScene scene_;
  StatusInfo* hero = nullptr;

 private:
  testing::SavedConfig tables_;
};

// ---------------------------------------------------------------------------------------------------------
// Counts, caps and merges.

TEST_F(SummonSkillTest, PetsPerCastStopAtTheCapUnlessForcedWhenTheOldestMakesRoom) {
  Cast(10010);
  const std::vector<StatusInfo*> first = Pets(10010);
  ASSERT_EQ(first.size(), 2u) << "three pets a cast, a cap of two";
  for (StatusInfo* pet : first) {
    EXPECT_EQ(pet->ID, 30);
    EXPECT_TRUE(pet->CompareTag("friend"));
    EXPECT_EQ(pet->master_Status.get(), hero);
    EXPECT_TRUE(Listed(GameManager::config().friendList, pet->gameObject()));
    EXPECT_FLOAT_EQ(pet->atkTimer, 0.2f);
    EXPECT_FLOAT_EQ(pet->lifeTimer, 10);
  }
  Cast(10010);
  EXPECT_EQ(Pets(10010), first) << "the group is full: nothing new";

  // This row is of another family, so it starts with an empty group although the two pets of the
  // first row are still alive.
  Cast(10020);
  const std::vector<StatusInfo*> forced = Pets(10020);
  ASSERT_EQ(forced.size(), 2u);
  // The group is full again, but "force" lets the newcomers in: both earlier pets die and the
  // count stays at two.
  Cast(10020);
  const std::vector<StatusInfo*> replaced = Pets(10020);
  ASSERT_EQ(replaced.size(), 2u);
  for (StatusInfo* old : forced) EXPECT_TRUE(old->CompareTag("death")) << "the oldest died for the newcomers";
  for (StatusInfo* pet : replaced) EXPECT_TRUE(pet->CompareTag("friend"));
}

TEST_F(SummonSkillTest, TheCapScalesWithThePetFactorButNeverFallsBelowOne) {
  // Against the row's cap of 2, a factor of 0.4 gives 0.8 and still allows one pet, as does 0,
  // while 1.5 gives 3.
  const struct {
    float petMaxNum_Mul;
    std::size_t pets;
  } cases[] = {{0.4f, 1}, {0, 1}, {1, 2}, {1.5f, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.petMaxNum_Mul);
    // Emptying both lists makes the next cast start a new group, so pets of the previous case do
    // not use up the cap.
    hero->PetGroupNameList.clear();
    hero->PetGroupList.clear();
    hero->petMaxNum_Mul = c.petMaxNum_Mul;
    Cast(10010);
    EXPECT_EQ(Pets(10010).size(), c.pets) << "three pets a cast against a cap of 2 x the factor";
  }
}

TEST_F(SummonSkillTest, WithMergeBonusesARepeatedSummonStrengthensTheFirstPetInsteadOfAddingOne) {
  hero->merge_atk_Add = 0.5f;
  hero->merge_maxHP_Add = 1;
  Cast(10010);  // the first of its two pets is new, the second merges into it
  ASSERT_EQ(Pets(10010).size(), 1u);
  // The reference is kept across the second cast, so the checks below look at the very unit that
  // existed before it.
  StatusInfo& pet = *Pets(10010)[0];
  const int64_t baseHealth = pet.maxHP_Base;
  // Shortened so that the return to the full 10 seconds can be seen.
  pet.lifeTimer = 1;
  Cast(10010);
  ASSERT_EQ(Pets(10010).size(), 1u) << "no new unit";
  // Three merges in all, one in the first cast and two in the second, at 0.5 each. The health
  // below grows by one base amount a merge, which makes 1 + 3 = 4 times the base.
  EXPECT_FLOAT_EQ(pet.atk_Add, 1.5f);
  EXPECT_EQ(pet.atk, 100) << "40 x (1 + 1.5)";
  EXPECT_EQ(pet.maxHP, 4 * baseHealth);
  EXPECT_FLOAT_EQ(pet.lifeTimer, 10) << "its life starts again";
}

TEST_F(SummonSkillTest, AReplicaOfADruidWithMergeBonusesIsNeverMadeTheCasterGrowsInstead) {
  hero->merge_atk_Add = 0.25f;
  hero->druidKizuna = 1;
  Cast(10090);
  EXPECT_TRUE(Pets(10090).empty());
  // The merge goes to the hero itself: 40 x (1 + 0.25) = 50.
  EXPECT_FLOAT_EQ(hero->atk_Add, 0.25f);
  EXPECT_EQ(hero->atk, 50);
}

TEST_F(SummonSkillTest, ACannibalSummonMakesExactlyOneUnitWhereItsTargetStands) {
  StatusInfo* foe = Spawn(20, "enemy", {3, 0, 4});
  // The row asks for three with a cap of five, so neither number explains the single unit. Its
  // place is the target's exact position, without any random offset.
  Cast(10070, foe->gameObject());
  const std::vector<StatusInfo*> pets = Pets(10070);
  ASSERT_EQ(pets.size(), 1u) << "one, whatever petNum says";
  EXPECT_EQ(pets[0]->transform()->position(), Vector3(3, 0, 4));
}

TEST_F(SummonSkillTest, ADyingPetOfALivingMasterRaisesTheMastersCannibalsButACannibalRaisesNone) {
  // Two rows of different kinds, so that the test sees the whole list being worked through and not
  // just its first id.
  hero->cannibalList = {10070, 10060};
  Cast(10010);
  StatusInfo* pet = Pets(10010)[0];
  // Read before the death, since the cannibals must appear where the pet fell.
  const Vector3 fell = pet->transform()->position();
  pet->Death(false);
  std::vector<StatusInfo*> cannibals = Pets(10070);
  ASSERT_EQ(cannibals.size(), 1u);
  EXPECT_EQ(cannibals[0]->ID, 95);
  EXPECT_EQ(cannibals[0]->transform()->position(), fell);
  ASSERT_EQ(Pets(10060).size(), 1u) << "every id of the list, in order";
  EXPECT_EQ(Pets(10060)[0]->transform()->position(), fell);
  // Cut down to one row, so the counts that follow depend on that row alone.
  hero->cannibalList = {10070};

  cannibals[0]->Death(false);
  // The one counted is the dead cannibal, which stays in its group; a newly raised one would make
  // two.
  EXPECT_EQ(Pets(10070).size(), 1u) << "a cannibal's death raises nothing";
  // Only the tag is changed, without running the hero's own death, to test the condition on the
  // master by itself.
  hero->gameObject()->set_tag("death");
  Pets(10010)[1]->Death(false);
  EXPECT_EQ(Pets(10070).size(), 1u) << "nor does a pet of a dead master";
}

TEST_F(SummonSkillTest, AnUnreadableCannibalRowIsLoggedAndThePetStillDies) {
  hero->cannibalList = {10300};
  Cast(10010);
  StatusInfo* pet = Pets(10010)[0];
  // Capturing starts after the cast, so the error found can only come from the death.
  engine::LogCapture log;
  pet->Death(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "empty skill column \"petNum\""));
  // The failed summon must not cut the death short: the tag and the removal from the friend list
  // still have to follow.
  EXPECT_TRUE(pet->CompareTag("death"));
  EXPECT_FALSE(Listed(GameManager::config().friendList, pet->gameObject()));
}

// ---------------------------------------------------------------------------------------------------------
// Kinds.

TEST_F(SummonSkillTest, SkeletonMagesTurnTheSkeletonIdIntoOneOfTheMageRows) {
  // The values sit on both sides of the thresholds: 1 to 9 leads to row 50, 10 to 99 to row 53,
  // and 100 to row 56. Zero leaves the plain skeleton.
  const struct {
    int32_t skeletonsMage;
    int32_t id;
  } cases[] = {{0, 40}, {1, 50}, {9, 50}, {10, 53}, {99, 53}, {100, 56}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.skeletonsMage);
    // There are six cases and a cap of five, so without a new group each time the last skeleton
    // would not be made.
    hero->PetGroupNameList.clear();
    hero->PetGroupList.clear();
    hero->skeletonsMage = c.skeletonsMage;
    Cast(10080);
    ASSERT_FALSE(Pets(10080).empty());
    // The newest pet stands at the end of its group.
    StatusInfo* skeleton = Pets(10080).back();
    EXPECT_EQ(skeleton->ID, c.id);
    EXPECT_TRUE(Listed(GameManager::config().friendSkeletonsList, skeleton->gameObject()));
  }
}

TEST_F(SummonSkillTest, ATotemCastsTheSlotBelowItsCardAndTheNewestReplacesTheOldest) {
  // The totem's card stands in slots 1 and 5. A cast from slot 5 gives the totem slot 4, while
  // slot 1 has just the basic attack below it and gives nothing. A cast by card id uses the last
  // slot that holds the card, so it also gives 4.
  hero->skillsList = {100, 10030, 10130, 10140, 10150, 10030};
  // Follows the change of skillsList, so that the hero's skill rows match the new slots.
  hero->GetSkillsConfigList();
  const struct {
    int32_t slot;  // above 9999: cast by card id
    std::vector<int32_t> totemSlots;
  } cases[] = {{5, {4}}, {1, {}}, {10030, {4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Empty on the first pass and the previous totem afterwards. The row has no "force", so the
    // replacement checked below comes with the kind of pet.
    const std::vector<StatusInfo*> before = Pets(10030);
    Cast(10030, nullptr, c.slot);
    const std::vector<StatusInfo*> totems = Pets(10030);
    ASSERT_EQ(totems.size(), 1u) << "a cap of one";
    StatusInfo& totem = *totems[0];
    // The list holds the caster's slot numbers, not card ids.
    EXPECT_EQ(totem.skillsList, c.totemSlots);
    // The row's damageRatio counts in thousandths: 500 becomes 0.5.
    EXPECT_FLOAT_EQ(totem.damage_Mul_spellTotem, 0.5f);
    for (StatusInfo* old : before) EXPECT_TRUE(old->CompareTag("death"));
    // In front of the hero (facing +z): 1 to 2 ahead, at most 1 aside.
    const Vector3 at = totem.transform()->position();
    EXPECT_GE(at.z, 1);
    EXPECT_LE(at.z, 2);
    EXPECT_LE(std::abs(at.x), 1);
  }
}

TEST_F(SummonSkillTest, GolemsJoinTheGolemListAndTakeTheGolemBonusOrProperty) {
  hero->golemBuff_atk = 0.3f;
  hero->golem_Buff_Add = 0.1f;
  Cast(10040);
  ASSERT_EQ(Pets(10040).size(), 2u);
  StatusInfo& golem = *Pets(10040)[0];
  EXPECT_EQ(hero->golemList.size(), 2u);
  EXPECT_FLOAT_EQ(golem.m_golemBuff_atk, 0.3f);
  EXPECT_FLOAT_EQ(golem.m_golem_Buff_Add, 0.1f);
  ASSERT_TRUE(golem.master_golemList);
  // Comparing addresses shows that the golem looks into its master's own list, so golems that join
  // later are seen as well.
  EXPECT_EQ(golem.master_golemList.get(), &hero->golemList);
  EXPECT_EQ(golem.master_PetList.get(), &hero->PetGroupList);

  // With a golem property the golem carries that card instead.
  hero->PetGroupNameList.clear();
  // The groups go so that the cap of two does not block the second cast, and the golem list so
  // that it matches them.
  hero->PetGroupList.clear();
  hero->golemList.clear();
  hero->golem_Property_ID = 20010;
  hero->golem_Property_Add = 0.2f;
  Cast(10040);
  StatusInfo& propertied = *Pets(10040)[0];
  EXPECT_EQ(propertied.skillsList, std::vector<int32_t>{20010});
  EXPECT_FLOAT_EQ(propertied.m_golem_Property_Add, 0.2f);
  // The hero still has its golemBuff_atk of 0.3; the zero shows that a property takes the bonus's
  // place and does not add to it.
  EXPECT_FLOAT_EQ(propertied.m_golemBuff_atk, 0);
}

TEST_F(SummonSkillTest, AForcedGolemAtTheCapReplacesTheOldestGolemInBothLists) {
  Cast(10045);
  StatusInfo* oldest = Pets(10045)[0];
  Cast(10045);
  // The third cast is the one over the cap of two, and the golem of the first cast has to give
  // way.
  Cast(10045);
  EXPECT_TRUE(oldest->CompareTag("death"));
  const std::vector<StatusInfo*> golems = Pets(10045);
  ASSERT_EQ(golems.size(), 2u);
  ASSERT_EQ(hero->golemList.size(), 2u);
  // Comparing index by index checks that both lists dropped the same golem and kept the same
  // order.
  for (std::size_t i = 0; i < golems.size(); ++i) {
    EXPECT_TRUE(golems[i]->CompareTag("friend"));
    EXPECT_EQ(hero->golemList[i].get(), golems[i]->gameObject());
  }
}

TEST_F(SummonSkillTest, TriggerElvesJoinTheTriggerElfList) {
  Cast(10050);
  ASSERT_EQ(Pets(10050).size(), 1u);
  ASSERT_EQ(hero->triggerElfList.size(), 1u);
  EXPECT_EQ(hero->triggerElfList[0].get(), Pets(10050)[0]->gameObject());
}

TEST_F(SummonSkillTest, AReplicaIsAWeakerSilencedCopyOfTheCasterThatLeavesNoCorpse) {
  hero->skillsList = {100, 10120};
  // Brings the hero's skill rows in line with its new list before the copy is made.
  hero->GetSkillsConfigList();
  Cast(10090);
  ASSERT_EQ(Pets(10090).size(), 1u);
  StatusInfo& replica = *Pets(10090)[0];
  // The row's petID is 0, so the id comes from the caster.
  EXPECT_EQ(replica.ID, 10);
  EXPECT_EQ(replica.NPCtype_special, "replication");
  EXPECT_EQ(replica.skillsList, hero->skillsList);
  EXPECT_EQ(replica.silence, 1);
  EXPECT_FLOAT_EQ(replica.corpse, 0);
  EXPECT_EQ(replica.maxHP, hero->maxHP / 2) << "half of the caster's health";
  EXPECT_FLOAT_EQ(replica.damage, hero->damage_Mul * 0.5f);

  // Its own summons join its master's groups.
  SummonSkill(*replica.gameObject(), nullptr, Vector3(), Row(10010), 10010, 1);
  EXPECT_EQ(Pets(10010).size(), 2u);
  EXPECT_TRUE(replica.PetGroupList.empty());
}

TEST_F(SummonSkillTest, OrdinaryPetsTakeTheCastersPetBonusesAndSkills) {
  hero->petCorpse = 1;
  hero->pet_MaxHP_Add = 1;
  hero->pet_atk_Add = 0.5f;
  hero->pet_atk_Mul = 2;
  hero->pet_damage_Add = 0.2f;
  hero->pet_derate_Add = -0.5f;
  hero->pet_lifeTime_Add = 0.5f;
  hero->pet_masterShield = 1;
  hero->pet_detonateDamage = 0.3f;
  hero->shareKizuna = 1;
  hero->petSkillList = {20010};
  // Called directly because Cast fixes the damage multiplier at 1 and this test needs 2.
  SummonSkill(*hero->gameObject(), nullptr, Vector3(), Row(10010), 10010, 2);
  StatusInfo& pet = *Pets(10010)[0];
  EXPECT_FLOAT_EQ(pet.corpse, 1);
  EXPECT_EQ(pet.maxHP, 2 * pet.maxHP_Base);
  // The health is filled up to the raised maximum; otherwise the pet would start out wounded.
  EXPECT_EQ(pet.HP, pet.maxHP);
  EXPECT_EQ(pet.atk, 120) << "40 x (1 + 0.5) x 2";
  EXPECT_FLOAT_EQ(pet.damage, 1.2f * pet.damage_Mul);
  EXPECT_FLOAT_EQ(pet.damage_Mul, 2 * hero->damage_Mul) << "the cast's multiplier";
  EXPECT_FLOAT_EQ(pet.derate, 0.5f);
  // The row's 10 seconds x (1 + 0.5).
  EXPECT_FLOAT_EQ(pet.lifeTimer, 15);
  EXPECT_EQ(pet.masterShield, 1);
  EXPECT_FLOAT_EQ(pet.detonateDamage, 0.3f);
  EXPECT_EQ(pet.skillsList, (std::vector<int32_t>{92000, 20010})) << "the shared bond, then the pet skills";
}

TEST_F(SummonSkillTest, ASummoningStrikeThatLandsSummonsWithTheRowFourOnAtTheStruckFoeScaledByWhatLanded) {
  StatusInfo* foe = Spawn(20, "enemy", {0, 0, 1});
  AttackControl& attack = *hero->GetComponent<AttackControl>();
  InstantSkill::Cast strike;
  // The strike refers to the skill list inside the hero's attack control, so the hero has to
  // outlive it.
  strike.m_Skills = SkillListRef(attack, attack.m_Skills);
  strike.spellCaster = hero->gameObject();
  strike.target = foe->gameObject();
  // The row that follows the strike is 10200 + 4 = 10204, which summons unit 90. Both ids belong
  // to one family, so Pets(10200) finds the strikers.
  strike.ID = 10200;
  strike.m_currentSkillsList = Row(10200);
  strike.nextSkillNum = 10200;  // cast by card id
  strike.targetPosition = foe->transform()->position();
  strike.damage_Mul = 0.5f;  // half of a full strike lands
  InstantSkill::Create(strike);
  EXPECT_EQ(foe->HP, foe->maxHP - 20) << "attack 40 against no defence, halved";
  const std::vector<StatusInfo*> strikers = Pets(10200);
  ASSERT_EQ(strikers.size(), 1u);
  EXPECT_EQ(strikers[0]->ID, 90) << "the pet of the row four ids on";
  EXPECT_EQ(strikers[0]->transform()->position(), Vector3(0, 0, 1));
  // The share that landed is passed on: a strike at half strength summons a striker at half
  // strength.
  EXPECT_FLOAT_EQ(strikers[0]->damage_Mul, 0.5f);

  // An evaded strike lands nothing and summons nothing.
  hero->hit = 0;
  {
    engine::ScopedRandomScript script({1, 1});  // the crit roll, then the evasion roll
    InstantSkill::Create(strike);
  }
  // The one counted is the striker of the first strike.
  EXPECT_EQ(Pets(10200).size(), 1u);
}

// ---------------------------------------------------------------------------------------------------------
// Corpses and skeletons.

TEST_F(SummonSkillTest, ACorpseSkillRaisesTheBodysOwnUnitAndUsesTheCorpseUp) {
  GameObject* body = Corpse({2, 0, 2});
  // Reserving takes the body out of the list, so no other cast can pick it while this one is
  // pending.
  AttackControl::ReserveCorpse(Row(10100), *body);
  EXPECT_FALSE(Listed(GameManager::config().corpseList, body)) << "reserved while the cast waits";
  Cast(10100, body);
  const std::vector<StatusInfo*> raised = Pets(10100);
  ASSERT_EQ(raised.size(), 1u) << "two a cast, but only one body";
  // The row's petID is 0, so the id kept on the body decides which unit rises.
  EXPECT_EQ(raised[0]->ID, 1);
  EXPECT_EQ(raised[0]->transform()->position(), Vector3(2, 0, 2));
  EXPECT_TRUE(body->CompareTag("death"));
  EXPECT_FALSE(body->activeSelf()) << "back in its pool";
  EXPECT_TRUE(GameManager::config().corpseList.empty());
}

TEST_F(SummonSkillTest, AFallenHeroRisesWithTheTalentsAndSkillsItsBodyKept) {
  GameObject* body = Corpse({1, 0, 0}, 11);
  // The talents and skills are put on the body by hand, and the unit that rises must take them
  // over. The cast also works on a body that was not reserved first.
  body->GetComponent<game::Corpse>()->talentList = {20010};
  body->GetComponent<game::Corpse>()->skillsList = {100, 10120};
  Cast(10100, body);
  ASSERT_EQ(Pets(10100).size(), 1u);
  EXPECT_EQ(Pets(10100)[0]->ID, 11);
  EXPECT_EQ(Pets(10100)[0]->talentList, std::vector<int32_t>{20010});
  EXPECT_EQ(Pets(10100)[0]->skillsList, (std::vector<int32_t>{100, 10120}));
}

TEST_F(SummonSkillTest, AReservedCorpseGoesBackWhenNothingRisesFromIt) {
  // The caster died during the cast.
  GameObject* body = Corpse({1, 0, 0});
  AttackControl::ReserveCorpse(Row(10100), *body);
  // Changed between reserving and casting, which is the order in which a caster dies during its
  // cast.
  hero->gameObject()->set_tag("death");
  Cast(10100, body);
  EXPECT_TRUE(Pets(10100).empty());
  EXPECT_TRUE(Listed(GameManager::config().corpseList, body));

  // The group is full.
  hero->gameObject()->set_tag("friend");
  // The row's cap of 5 times 0 is still raised to one, so a single pet fills the group.
  hero->petMaxNum_Mul = 0;  // a cap of one
  Cast(10110, Corpse({3, 0, 0}));
  ASSERT_EQ(Pets(10110).size(), 1u);
  GameObject* spare = Corpse({4, 0, 0});
  AttackControl::ReserveCorpse(Row(10110), *spare);
  Cast(10110, spare);
  EXPECT_EQ(Pets(10110).size(), 1u);
  EXPECT_TRUE(Listed(GameManager::config().corpseList, spare));
  // The tag has to survive too: a body that is listed but no longer tagged as a corpse could not
  // be used by a later cast.
  EXPECT_TRUE(spare->CompareTag("corpse"));
}

TEST_F(SummonSkillTest, ACorpseSkillWhoseCorpseVanishedTakesAnotherNearTheCasterOrRaisesNothing) {
  GameObject* gone = Corpse({1, 0, 0});
  AttackControl::ReserveCorpse(Row(10110), *gone);
  // The reserved body stops being a corpse before the cast arrives, so the cast cannot use the
  // target it was given.
  gone->set_tag("death");
  Cast(10110, gone);
  EXPECT_TRUE(Pets(10110).empty()) << "no other corpse lies near";

  // One unit from the hero, against forty for the next one. The second cast still names the
  // vanished body as its target and has to find this one by itself.
  GameObject* other = Corpse({0, 0, 1});
  Corpse({40, 0, 0});  // out of reach
  Cast(10110, gone);
  ASSERT_EQ(Pets(10110).size(), 1u);
  EXPECT_EQ(Pets(10110)[0]->transform()->position(), Vector3(0, 0, 1));
  EXPECT_TRUE(other->CompareTag("death"));
}

TEST_F(SummonSkillTest, ASkeletonUnitServesAsABodyNearWhichPetsRiseAndPaysWithItsHealth) {
  hero->skeletonsCorpse_Add = 0.25f;
  StatusInfo* skeleton = Spawn(40, "friend", {5, 0, 5});
  AttackControl::ReserveCorpse(Row(10110), *skeleton->gameObject());
  Cast(10110, skeleton->gameObject());
  const std::vector<StatusInfo*> raised = Pets(10110);
  // A skeleton can serve more than once, so both pets of the row rise, where a corpse would allow
  // only one.
  ASSERT_EQ(raised.size(), 2u);
  for (StatusInfo* pet : raised) {
    const Vector3 at = pet->transform()->position();
    // The pets stand around the living skeleton, at most 2 away on each axis, and not exactly on
    // its spot as they would with a corpse.
    EXPECT_LE(std::abs(at.x - 5), 2);
    EXPECT_LE(std::abs(at.z - 5), 2);
  }
  // Two pets at 0.25 each cost half of its maximum health.
  EXPECT_EQ(skeleton->HP, skeleton->maxHP / 2) << "a quarter of its health for each";
  EXPECT_TRUE(Listed(GameManager::config().friendSkeletonsList, skeleton->gameObject())) << "still available";
}

// ---------------------------------------------------------------------------------------------------------
// Placement.

TEST_F(SummonSkillTest, NewUnitsStandOnTheNavigationMesh) {
  engine::NavBuildInput floor;
  floor.AddFloorRect(-3, -3, 3, 3);
  // Baked before the first cast, since units are placed on the mesh only where there is one.
  GameObject::Create("navigation")->AddComponent<engine::NavMeshSurface>()->Bake(floor);
  hero->transform()->set_position({2.8f, 0, 2.8f});  // at the corner: many spots around it are off the floor
  // Placement is random, so a single cast could land on the floor by luck; eight casts of two pets
  // give sixteen positions to check.
  for (int cast = 0; cast < 8; ++cast) {
    hero->PetGroupNameList.clear();
    hero->PetGroupList.clear();
    Cast(10010);
    ASSERT_EQ(Pets(10010).size(), 2u);
    for (StatusInfo* pet : Pets(10010)) {
      const Vector3 at = pet->transform()->position();
      // The small radius accepts no more than rounding error: the pet must stand on the mesh
      // itself, not merely near its edge.
      EXPECT_TRUE(engine::NavMesh::SamplePosition(at, 0.05f)) << at.x << ", " << at.z;
    }
  }
}

}  // namespace
}  // namespace game
