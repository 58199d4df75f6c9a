// The unit AI and movement: the wake scan, the decision step (reach, stepping back, the attack timer, totems),
// target search (ties, never itself, corpses, a totem's master), walking on a baked navigation mesh around an
// obstacle, and the run animation of the unit's controller. Fixture tables give exact numbers; units are plain
// objects with their record's fields set directly. Thresholds are tested on units without a navigation agent,
// so that nothing but the AI moves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "game/battle/units/ai_control.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/units/corpse.h"
#include "game/battle/units/move_control.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "support/battle_scene.h"
#include "support/cast_sightings.h"
#include "support/saved_config.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::Animator;
using engine::GameObject;
using engine::NavMeshAgent;
using engine::Vector3;

// Reaches in thousandths. 100 is a basic attack reaching as far as its unit, which bounces once; 101 heals
// friends; 102 raises the strongest corpse nearby; 103 is the totem card whose casts land on the totem's master.
constexpr std::string_view kSkills = R"({
  "404": {"CD": "999000"},
  "100": {"attackType": "instant", "specialType": "attack", "target": "enemy", "CD": "0", "effectTarget": "enemy",
          "damageType": "AP", "damageRatio": "1000", "catapult": "1", "catapultNum": "1"},
  "101": {"attackType": "buff", "target": "friend", "range": "3000", "CD": "0"},
  "102": {"attackType": "summon", "specialType": "resurgence_AI", "target": "corpse", "range": "2000", "CD": "0"},
  "103": {"attackType": "buff", "specialType": "spellTotem", "effectTarget": "self", "target": "enemy",
          "range": "5000", "CD": "0"}
})";
// The units corpses were: damage in thousandths times health.
constexpr std::string_view kNpcs = R"({
  "1": {"damage": "1000", "maxHP": "200"},
  "2": {"damage": "1000", "maxHP": "200"},
  "3": {"damage": "9000", "maxHP": "9000"},
  "4": {"damage": "500", "maxHP": "200"}
})";
// Lengths in thousandths of a second: 500 makes the attack state last 0.5 s.
constexpr std::string_view kAnims = R"({
  "Runner": {"ATK": "500", "MAG": "800", "SING": "2000"}
})";

using ObjectList = std::vector<engine::Ref<GameObject>>;

// Every tag other than "enemy" leads to the friends' list, so a misspelt tag ends up there without
// notice.
ObjectList& SideOf(std::string_view tag) {
  GameManager& config = GameManager::config();
  return tag == "enemy" ? config.enemyList : config.friendList;
}

class AiMoveTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Created before ClearLists() below, which also clears the sightings.
    sightings_.emplace();
    // The replaced tables are kept by tables_ until TearDown() restores them, so other tests find
    // the real ones.
    tables_.Set(&GameManager::skillsList, MyReadCSV::LoadDictionaryFromText(kSkills, "SkillsConfig fixture"));
    tables_.Set(&GameManager::npcList, MyReadCSV::LoadDictionaryFromText(kNpcs, "NpcConfig fixture"));
    tables_.Set(&GameManager::animList, MyReadCSV::LoadDictionaryFromText(kAnims, "AnimConfig fixture"));
    ClearLists();
    // Without this flag the AI does nothing at all; one test switches it off to show that.
    GameManager::config().startFighting = true;
  }
  void TearDown() override {
    tables_.Restore();
    GameManager::config().startFighting = false;
    ClearLists();
    SceneTest::TearDown();
  }
  void ClearLists() {
    testing::ClearBattleLists();
    if (sightings_) sightings_->Clear();
  }

  // An object standing in the fight at `at` with width `width`, listed on side `tag`: something to aim at.
  static GameObject& Body(std::string_view tag, Vector3 at, float width = 1) {
    GameObject* object = GameObject::Create(std::string(tag));
    object->set_tag(std::string(tag));
    object->transform()->set_position(at);
    object->transform()->set_localScale({width, width, width});
    // Added at the end, so the order in which a test creates bodies is the order in which a search
    // meets them.
    SideOf(tag).emplace_back(object);
    return *object;
  }

  // A unit with its record, its fight components and a model whose controller is "Runner", awake, with slots
  // `slots` and reach `range`; with a navigation agent when `walks`.
  static StatusInfo& Unit(std::string_view tag, Vector3 at, std::vector<int32_t> slots = {100}, float range = 2,
                          float width = 1, bool walks = false) {
    GameObject& object = Body(tag, at, width);
    GameObject* model = GameObject::Create("Model", object.transform());
    auto* controller = model->AddComponent<Animator>();
    controller->controllerName = "Runner";
    auto& unit = *object.AddComponent<StatusInfo>();
    // The record's links are filled in by hand, since no spawning code runs in these tests.
    unit.attack = object.AddComponent<AttackControl>();
    unit.move = object.AddComponent<MoveControl>();
    object.AddComponent<BuffConfig>();
    if (walks) {
      // Only walking units get an agent. Without one a unit can decide to run and still stay where
      // it is, which keeps the distances in the threshold tests exact.
      auto* agent = object.AddComponent<NavMeshAgent>();
      agent->speed = 4;
      unit.nav = agent;
    }
    object.AddComponent<AIControl>();
    unit.anim = controller;
    unit.moveSpeed = 4;
    unit.range = range;
    // Awake from the start, so the wake scan plays no part unless a test puts the unit to sleep.
    unit.m_Fighting = true;
    unit.skillsList = std::move(slots);
    // Turns the slot numbers into table rows and therefore has to follow the assignment of
    // skillsList.
    unit.GetSkillsConfigList();
    return unit;
  }

  static MoveControl& Move(const StatusInfo& unit) { return *unit.GetComponent<MoveControl>(); }
  static Animator& Anim(const StatusInfo& unit) { return *unit.gameObject()->GetComponentInChildren<Animator>(); }
  // The casts so far, seen as the instant skills they start (slot 0 bounces once, so it stays a quarter second
  // among the running skills).
  std::vector<testing::SeenCast> Casts() { return sightings_->Look(); }

 private:
  testing::SavedConfig tables_;
  std::optional<testing::CastSightings> sightings_;
};

// ---------------------------------------------------------------------------------------------------------
// The wake scan.

TEST_F(AiMoveTest, ASleepingUnitWakesAtAnEdgeDistanceOfSevenAtMost) {
  // The distance is taken from edge to edge, with half of each width subtracted. All values are
  // multiples of 1/16, which a float holds exactly, so the tests on the limit do not depend on
  // rounding.
  const struct {
    float heroX;
    float heroWidth;
    float ownWidth;
    bool wakes;
  } cases[] = {
      {8, 1, 1, true},          // 8 - 0.5 - 0.5 = 7
      {8.0625f, 1, 1, false},   // 7.0625
      {8.5f, 2, 1, true},       // the hero's half width counts
      {8.5625f, 2, 1, false},
      {9, 1, 3, true},          // and the unit's own
      {9.0625f, 1, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.heroX);
    // The lists still hold the previous case's hero, who could wake this monster as well.
    ClearLists();
    StatusInfo& monster = Unit("enemy", {0, 0, 0}, {100}, 2, c.ownWidth);
    monster.m_Fighting = false;
    Body("friend", {c.heroX, 0, 0}, c.heroWidth);
    Step();
    EXPECT_EQ(monster.m_Fighting, c.wakes);
    // Even the nearest hero is far beyond the reach of 2, so waking leads to a run and not to a
    // cast.
    EXPECT_EQ(Casts().size(), 0u);
    EXPECT_EQ(Move(monster).m_Run, c.wakes) << "awake, it walks towards the hero at once";
    engine::Object::Destroy(monster.gameObject());
    Step();
  }
}

TEST_F(AiMoveTest, TheScanLooksFiveTimesASecondAndWakesTheSideAroundTheUnit) {
  StatusInfo& monster = Unit("enemy", {0, 0, 0});
  monster.m_Fighting = false;
  // Companions on the far side: within 10 of the first, not at 10, and within 5 of a woken one.
  StatusInfo& near = Unit("enemy", {-9.9375f, 0, 0});
  StatusInfo& atTen = Unit("enemy", {0, 0, -10});
  StatusInfo& chained = Unit("enemy", {-14.875f, 0, 0});
  for (StatusInfo* companion : {&near, &atTen, &chained}) {
    companion->m_Fighting = false;
    // With its own scan off, a companion can be woken only by another unit.
    companion->GetComponent<AIControl>()->set_enabled(false);  // they only take part in the wake
  }
  GameObject& hero = Body("friend", {20, 0, 0});
  // This scan also starts the pause until the next one, so the frames counted below have a known
  // beginning.
  Step();  // the first scan finds the hero too far
  ASSERT_FALSE(monster.m_Fighting);
  const Vector3 asleepAt = monster.transform()->position();

  hero.transform()->set_position({8, 0, 0});
  Step(13);  // 0.2 s have not passed yet
  EXPECT_FALSE(monster.m_Fighting) << "a sleeping unit stands still, however close the hero is";
  EXPECT_EQ(monster.transform()->position(), asleepAt);
  EXPECT_FALSE(Move(monster).m_Run);
  // The fourteenth frame after the hero moved brings the next scan, and the whole chain wakes
  // within it.
  Step();
  EXPECT_TRUE(monster.m_Fighting);
  EXPECT_TRUE(near.m_Fighting);
  EXPECT_FALSE(atTen.m_Fighting) << "the first wake reaches strictly less than 10";
  EXPECT_TRUE(chained.m_Fighting) << "a woken unit wakes its own neighbours within 5";
}

// ---------------------------------------------------------------------------------------------------------
// The decision step.

TEST_F(AiMoveTest, AUnitCastsWithinItsReachPlusTheTargetsHalfWidthAndWalksBeyond) {
  // The limit is the reach plus half the target's width, and the limit itself still counts. The
  // unit's own half width is not added: with it, 2.5625 would be in reach as well.
  const struct {
    float distance;
    float targetWidth;
    bool casts;
  } cases[] = {
      {2.5f, 1, true},  // reach 2 + 0.5
      {2.5625f, 1, false},
      {3.5f, 3, true},  // reach 2 + 1.5
      {3.5625f, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    ClearLists();
    StatusInfo& hero = Unit("friend", {0, 0, 0});
    GameObject& foe = Body("enemy", {0, 0, c.distance}, c.targetWidth);
    Step();
    const std::vector<testing::SeenCast> casts = Casts();
    // Must stop the test on a wrong count, as casts[0] is read below.
    ASSERT_EQ(casts.size(), c.casts ? 1u : 0u);
    if (c.casts) {
      EXPECT_EQ(casts[0].caster, &hero);
      EXPECT_EQ(casts[0].target, &foe);
      EXPECT_EQ(casts[0].slot, 0);
      EXPECT_EQ(casts[0].mode, "active");
      EXPECT_EQ(casts[0].factor, 1.0f);
    }
    // Casting and running exclude each other: out of reach the unit runs, in reach it stands.
    EXPECT_EQ(Move(hero).m_Run, !c.casts);
    EXPECT_EQ(Anim(hero).GetBool("Run"), !c.casts);
    EXPECT_EQ(hero.transform()->position(), Vector3(0, 0, 0)) << "no agent: nothing walks it";
    // Both objects go and one frame passes, so that no unit of this case acts in the next one.
    engine::Object::Destroy(hero.gameObject());
    engine::Object::Destroy(&foe);
    Step();
  }
}

TEST_F(AiMoveTest, NothingHappensBeforeTheFightStarts) {
  GameManager::config().startFighting = false;
  StatusInfo& hero = Unit("friend", {0, 0, 0});
  StatusInfo& monster = Unit("enemy", {0, 0, 5});
  monster.m_Fighting = false;
  // A value the timer would count down if the fight were running, so standing still can be seen.
  hero.atkTimer = 0.5f;
  // Without the flag's hold this one would be attacked in the first frame after the timer.
  Unit("enemy", {0, 0, 1});  // in reach, awake
  RunFor(1);
  EXPECT_EQ(Casts().size(), 0u);
  EXPECT_FALSE(monster.m_Fighting);
  EXPECT_EQ(hero.atkTimer, 0.5f) << "the attack timer stands still too";
  EXPECT_EQ(hero.GetComponent<AIControl>()->skillReadyTimer, 0.1f);
  EXPECT_FALSE(hero.skillReady);
  EXPECT_FALSE(Anim(hero).GetBool("Run"));

  GameManager::config().startFighting = true;
  // One frame is enough for both: the sleeper is 5 - 0.5 - 0.5 = 4 away from edge to edge, and the
  // timer begins to fall.
  Step();
  EXPECT_TRUE(monster.m_Fighting) << "the hero is 5 away";
  EXPECT_LT(hero.atkTimer, 0.5f);
}

TEST_F(AiMoveTest, TheAttackTimerKeepsTheUnitIdleAndDropsItsTargetEveryFrame) {
  StatusInfo& hero = Unit("friend", {0, 0, 0});
  Body("enemy", {0, 0, 1});
  auto& ai = *hero.GetComponent<AIControl>();
  // 0.25 s are 16 frames of 1/64 s: one step here and 15 below bring the timer to exactly 0, and
  // the cast follows in the seventeenth.
  hero.atkTimer = 0.25f;
  Step();
  // Set by hand to something that is surely not empty, so that its removal can be seen.
  ai.target = hero.gameObject();
  Step(15);
  EXPECT_EQ(Casts().size(), 0u);
  EXPECT_FALSE(ai.target) << "dropped every frame";
  EXPECT_FLOAT_EQ(hero.atkTimer, 0.25f - 16.0f / 64);
  Step();
  EXPECT_EQ(Casts().size(), 1u) << "at 0 the unit acts again";
}

TEST_F(AiMoveTest, ATargetCloserThanTheUnitsWidthMakesItStepBackBeforeCasting) {
  // Width 2 with a target 0.5 away. The unit moves to z = 0.5 - 2 = -1.5, which is still within
  // its reach of 2 + 0.5, so it casts in the same frame.
  StatusInfo& hero = Unit("friend", {0, 0, 0}, {100}, 2, 2);
  Body("enemy", {0, 0, 0.5f});
  Step();
  ASSERT_EQ(Casts().size(), 1u);
  const Vector3 at = hero.transform()->position();
  EXPECT_NEAR(at.z, 0.5f - 2, 1e-5f) << "its centre one own width from the target's";
  EXPECT_NEAR(at.x, 0, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(hero.transform()->forward(), Vector3::forward()), 0, 1e-3f) << "it faces the target";
}

TEST_F(AiMoveTest, ADeadTargetIsDroppedAndTheSkillGivenUpForTheFrame) {
  StatusInfo& hero = Unit("friend", {0, 0, 0});
  GameObject& foe = Body("enemy", {0, 0, 1});
  Step();
  ASSERT_EQ(Casts().size(), 1u);
  // Only the tag changes; the body stays in the enemy list. The AI must therefore look at the tag
  // and not rely on the list.
  foe.set_tag("death");
  Step();
  // Casts() counts from the beginning of the test, so 1 means that no cast was added.
  EXPECT_EQ(Casts().size(), 1u);
  EXPECT_FALSE(hero.GetComponent<AIControl>()->target);
  EXPECT_FALSE(hero.skillReady);
}

TEST_F(AiMoveTest, ATotemCastsWithoutWalkingAndStopsWhenItsMasterDies) {
  StatusInfo& master = Unit("friend", {0, 0, 0});
  // The master's own AI is off, so every cast seen belongs to the totem.
  master.GetComponent<AIControl>()->set_enabled(false);
  // For a totem the entry is an index into its master's slots, not a skill number.
  StatusInfo& totem = Unit("friend", {0, 0, 4}, {0});  // the master's basic attack, reach 2
  totem.NPCtype = "spellTotem";
  totem.master = master.gameObject();
  totem.master_Status = &master;
  // Unit() has already built the rows, but without a master. They must be built again once the
  // type and the master are known.
  totem.GetSkillsConfigList();
  GameObject& foe = Body("enemy", {0, 0, 6});
  Step();
  ASSERT_EQ(Casts().size(), 1u);
  EXPECT_EQ(Casts()[0].caster, &totem);
  EXPECT_EQ(Casts()[0].target, &foe);
  Step();
  EXPECT_EQ(Casts().size(), 2u) << "it casts again in the next frame";

  // A target out of its reach: the totem neither casts nor walks.
  foe.transform()->set_position({0, 0, 30});
  RunFor(0.5);
  EXPECT_EQ(Casts().size(), 2u);
  EXPECT_EQ(totem.transform()->position(), Vector3(0, 0, 4));
  EXPECT_FALSE(Move(totem).m_Run);
  EXPECT_FALSE(Anim(totem).GetBool("Run"));

  foe.transform()->set_position({0, 0, 6});
  // The foe is back in reach, so the dead master is the only reason left for not casting.
  master.gameObject()->set_tag("death");
  RunFor(0.5);
  EXPECT_FALSE(totem.master);
  EXPECT_EQ(Casts().size(), 2u) << "without a living master it does nothing";
}

// ---------------------------------------------------------------------------------------------------------
// Target search.

TEST_F(AiMoveTest, EqualDistancesKeepTheEarlierEntryAndOnlyAStrictlyNearerOneReplacesIt) {
  StatusInfo& hero = Unit("friend", {0, 0, 0});
  // The search is called by hand here, and the AI must not change the unit in between.
  hero.GetComponent<AIControl>()->set_enabled(false);
  GameObject& east = Body("enemy", {3, 0, 0});
  GameObject& north = Body("enemy", {0, 0, 3});
  GameObject& west = Body("enemy", {-4, 0, 0});
  const struct {
    std::vector<GameObject*> order;
    GameObject* chosen;
  } cases[] = {
      {{&east, &north, &west}, &east},
      {{&north, &east, &west}, &north},
      {{&west, &north, &east}, &north},  // the far first entry gives way to a nearer one, not to an equal one
  };
  // The same three foes at distances 3, 3 and 4; only their order in the list differs from case to
  // case.
  for (const auto& c : cases) {
    ObjectList& foes = GameManager::config().enemyList;
    foes.assign(c.order.begin(), c.order.end());
    EXPECT_EQ(Move(hero).TargetFinding(0, "enemy"), c.chosen);
    // Slot -1 stands for a search without a skill row.
    EXPECT_EQ(Move(hero).TargetFinding(-1, "self"), c.chosen) << "a self skill still aims at a foe";
  }

  // The AI casts at the earlier of two foes equally near.
  hero.GetComponent<AIControl>()->set_enabled(true);
  // North comes first now, although east was created first: the list decides, not the age of the
  // objects.
  GameManager::config().enemyList = {&north, &east};
  north.transform()->set_position({0, 0, 1});
  east.transform()->set_position({1, 0, 0});
  Step();
  ASSERT_EQ(Casts().size(), 1u);
  EXPECT_EQ(Casts()[0].target, &north);
}

TEST_F(AiMoveTest, AHealerNeverPicksItselfAndAloneFindsNoFriend) {
  // Sides are relative: for a unit tagged "enemy", a target type of "friend" means the enemy list,
  // in which the healer itself is the first entry.
  StatusInfo& healer = Unit("enemy", {0, 0, 0}, {101});
  healer.GetComponent<AIControl>()->set_enabled(false);
  Body("friend", {0, 0, 1});  // a foe, nearer than any friend
  GameObject& friendly = Body("enemy", {6, 0, 0});
  EXPECT_EQ(Move(healer).TargetFinding(0, "friend"), &friendly) << "first in its side list, the healer skips itself";
  // A search also leaves the row of its skill behind, where the cast can find it.
  EXPECT_EQ(Move(healer).m_currentSkillsList, healer.skillsList_Dictionary[0]);

  // The healer is now the only one on its side, so there is no valid target.
  GameManager::config().enemyList = {healer.gameObject()};
  // Set by hand, so that the search has a run to end.
  Anim(healer).SetBool("Run", true);
  EXPECT_EQ(Move(healer).TargetFinding(0, "friend"), nullptr);
  EXPECT_FALSE(Anim(healer).GetBool("Run")) << "finding nothing ends the run";
  EXPECT_EQ(Move(healer).TargetFinding(-1, "nothing"), nullptr);
  EXPECT_EQ(Move(healer).m_currentSkillsList, nullptr) << "a search without a skill has no row";
}

TEST_F(AiMoveTest, AHealerAloneOnItsSidePassesOverItsHealAndAttacks) {
  // The higher slot is considered first, so the heal in slot 1 comes before the attack in slot 0.
  StatusInfo& hero = Unit("friend", {0, 0, 0}, {100, 101});
  GameObject& foe = Body("enemy", {0, 0, 2});
  Step();
  std::vector<testing::SeenCast> casts = Casts();
  ASSERT_EQ(casts.size(), 1u) << "with no friend to heal the unit must still fight";
  EXPECT_EQ(casts[0].target, &foe);
  EXPECT_EQ(casts[0].slot, 0);

  // With a friend beside it the heal above the attack is chosen again.
  hero.atkTimer = 0;
  GameObject& friendly = Body("friend", {1, 0, 0});
  hero.FindNextSkill();
  EXPECT_TRUE(hero.skillReady);
  EXPECT_EQ(hero.nextSkillNum, 1);
  EXPECT_EQ(Move(hero).TargetFinding(hero.nextSkillNum, hero.targetType), &friendly);
}

TEST_F(AiMoveTest, ATotemSearchesWithItsMastersSlotAndItsSelfCardsLandOnTheMaster) {
  StatusInfo& master = Unit("friend", {0, 0, 0}, {100, 103});
  // The totem's only entry, 1, points at the master's slot 1, which is card 103.
  StatusInfo& totem = Unit("friend", {2, 0, 0}, {1});
  for (StatusInfo* unit : {&master, &totem}) unit->GetComponent<AIControl>()->set_enabled(false);
  totem.NPCtype = "spellTotem";
  totem.master = master.gameObject();
  totem.master_Status = &master;
  GameObject& foe = Body("enemy", {5, 0, 0});

  // The 0 is the totem's own slot. Its entry 1 leads to the master's card 103, whose effect target
  // "self" means the master and not the totem.
  EXPECT_EQ(Move(totem).TargetFinding(0, "enemy"), master.gameObject()) << "card 103 lands on the master";
  EXPECT_EQ(Move(totem).m_currentSkillsList, master.skillsList_Dictionary[1]);
  // Slot 0 now leads to the master's slot 0, the basic attack, so the same call finds the foe.
  totem.skillsList = {0};  // now the master's basic attack
  EXPECT_EQ(Move(totem).TargetFinding(0, "enemy"), &foe);
  EXPECT_EQ(Move(totem).m_currentSkillsList, master.skillsList_Dictionary[0]);
}

TEST_F(AiMoveTest, ARaisingSkillTakesTheStrongestCorpseWithinTwiceItsReach) {
  StatusInfo& raiser = Unit("friend", {0, 0, 0}, {102});
  raiser.GetComponent<AIControl>()->set_enabled(false);
  // Each body's ID names a row of the unit table, and strength is that row's damage times health:
  // row 4 is half as strong as rows 1 and 2, and row 3 is far above them all.
  const auto corpse = [](int32_t id, float distance) -> GameObject& {
    GameObject* body = GameObject::Create("Corpse");
    body->set_tag("corpse");
    body->transform()->set_position({distance, 0, 0});
    body->AddComponent<Corpse>()->ID = id;
    GameManager::config().corpseList.emplace_back(body);
    return *body;
  };
  corpse(4, 1);                             // 0.1, the first one found
  GameObject& atBound = corpse(1, 4);       // 0.2, at twice the reach of 2
  corpse(2, 3);                             // 0.2 as well, later in the list
  GameObject& beyond = corpse(3, 4.0625f);  // far the strongest, just out of reach
  // The reach of 2 is doubled, and 4 itself still counts. Row 2 is equally strong and nearer, yet
  // the earlier entry stays: distance decides who is in reach, not who is chosen.
  EXPECT_EQ(Move(raiser).TargetFinding(0, "corpse"), &atBound);

  // The same corpse at exactly 4 is now allowed and wins by its strength, though it is the last in
  // the list.
  beyond.transform()->set_position({-4, 0, 0});
  EXPECT_EQ(Move(raiser).TargetFinding(0, "corpse"), &beyond);
}

// ---------------------------------------------------------------------------------------------------------
// Walking on the navigation mesh.

class AiWalkTest : public AiMoveTest {
 protected:
  // A 30 x 16 floor with a wall across its middle (x in [-1, 1], z in [-4, 4]).
  static constexpr engine::NavBox kWall{{0, 1, 0}, {1, 1, 4}};

  // The mesh is baked here, so it exists before a test adds its first agent.
  void SetUp() override {
    AiMoveTest::SetUp();
    engine::NavBuildInput input;
    input.AddFloorRect(-15, -8, 15, 8);
    input.boxes.push_back(kWall);
    ASSERT_TRUE(GameObject::Create("Navigation")->AddComponent<engine::NavMeshSurface>()->Bake(input));
  }
  // Looks at the floor plan only and ignores height. A point exactly on a face of the wall does
  // not count as inside.
  static bool InWall(Vector3 p) {
    return std::fabs(p.x - kWall.center.x) < kWall.halfExtents.x && std::fabs(p.z - kWall.center.z) < kWall.halfExtents.z;
  }
  static float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(AiWalkTest, AUnitWalksRoundAnObstacleToItsTargetAndStopsWithinReach) {
  StatusInfo& hero = Unit("friend", {-6, 0, 0}, {100}, 1.5f, 1, true);
  GameObject& foe = Body("enemy", {6, 0, 0});
  auto& agent = *hero.GetComponent<NavMeshAgent>();
  // Own reach plus half the target's width of 1, the same limit as in the decision tests.
  const float reach = 1.5f + 0.5f;

  float walked = 0;
  float widest = 0;  // how far off the straight line the walk went
  Vector3 last = hero.transform()->position();
  int frames = 0;
  // Ends with the first cast, or after 640 frames, 10 s, if the target cannot be reached.
  while (Casts().empty() && frames < 64 * 10) {
    Step();
    ++frames;
    const Vector3 now = hero.transform()->position();
    ASSERT_FALSE(InWall(now)) << "frame " << frames;
    walked += Flat(now, last);
    widest = std::max(widest, std::fabs(now.z));
    last = now;
    // In the frame of the cast the unit has already stopped, so running is expected only before
    // it.
    if (Casts().empty()) {
      EXPECT_TRUE(Move(hero).m_Run);
      EXPECT_FALSE(agent.isStopped);
    }
  }
  ASSERT_FALSE(Casts().empty()) << "the target was never reached";
  EXPECT_GT(widest, kWall.halfExtents.z) << "it went round an end of the wall";
  // The straight way is 12 long. Round a corner of the wall it is about 6.4 + 2 + 6.4 = 14.8, and
  // less the reach of 2 still 12.8.
  EXPECT_GT(walked, 12.0f);
  const float distance = Vector3::Distance(hero.transform()->position(), foe.transform()->position());
  EXPECT_LE(distance, reach + 0.05f);
  // At speed 4 a frame covers 4 / 64 = 0.0625, so the margin of 0.2 allows about three frames of
  // walking too far.
  EXPECT_GT(distance, reach - 0.2f) << "it stops as soon as it is in reach";
  EXPECT_TRUE(agent.isStopped);
  EXPECT_FALSE(Move(hero).m_Run);

  // Stopped, it holds its ground and keeps casting.
  const Vector3 stood = hero.transform()->position();
  const std::size_t casts = Casts().size();
  RunFor(1);
  EXPECT_LT(Flat(hero.transform()->position(), stood), 0.01f);
  EXPECT_GT(Casts().size(), casts);

  // The target walks off: the unit follows again.
  foe.transform()->set_position({12, 0, 6});
  Step();
  EXPECT_FALSE(agent.isStopped);
  EXPECT_TRUE(Move(hero).m_Run);
}

TEST_F(AiWalkTest, TwoWalkersBoundForOneTargetDoNotWalkThroughEachOther) {
  // The two start 1 apart, side by side, and are drawn towards the same point, so they would meet
  // if they ignored each other.
  StatusInfo& first = Unit("friend", {-6, 0, -0.5f}, {100}, 1.5f, 1, true);
  StatusInfo& second = Unit("friend", {-6, 0, 0.5f}, {100}, 1.5f, 1, true);
  Body("enemy", {6, 0, 0});
  for (int frame = 0; frame < 64 * 6; ++frame) {
    Step();
    // Stops at the first bad frame, so one meeting is not reported once for every frame that
    // follows.
    ASSERT_GT(Flat(first.transform()->position(), second.transform()->position()), 0.8f) << "frame " << frame;
  }
}

// ---------------------------------------------------------------------------------------------------------
// The run animation.

TEST_F(AiWalkTest, WalkingFiresTheRunTriggerOnceAndRunsUntilNoFoeIsLeft) {
  StatusInfo& hero = Unit("friend", {-6, 0, 0}, {100}, 1.5f, 1, true);
  GameObject& foe = Body("enemy", {6, 0, 6});
  Animator& anim = Anim(hero);
  // Different from the expected 1, so the test sees that walking sets the speed.
  anim.speed = 2;
  Step(2);
  EXPECT_EQ(anim.currentState(), "Run");
  EXPECT_TRUE(anim.GetBool("Run"));
  EXPECT_FALSE(anim.IsTriggerSet("Run_1")) << "the run state used it up";
  EXPECT_EQ(anim.speed, 1.0f) << "walking plays at speed 1";
  Step(30);
  EXPECT_EQ(anim.currentState(), "Run");
  EXPECT_FALSE(anim.IsTriggerSet("Run_1")) << "fired once, while the run lasts";
  // Starting the state again would put its time back to 0, so a trigger fired during these 30
  // frames would show as a smaller value.
  EXPECT_GE(anim.stateTime(), 30.0f / 64) << "and never restarted";

  // The foe is gone: within the next renewal of the choice the unit stops running.
  GameManager::config().enemyList.clear();
  engine::Object::Destroy(&foe);
  RunFor(0.25);
  EXPECT_FALSE(anim.GetBool("Run"));
  EXPECT_EQ(anim.currentState(), "Idle");
  // The unit must also stay without a chosen skill, and not pick one that has nobody to aim at.
  for (int frame = 0; frame < 8; ++frame) {
    Step();
    EXPECT_FALSE(hero.skillReady);
  }
}

TEST_F(AiMoveTest, TheControllersCastStatesLastAsLongAsTheAnimationTableSays) {
  StatusInfo& hero = Unit("friend", {0, 0, 0});
  hero.GetComponent<AIControl>()->set_enabled(false);
  Animator& anim = Anim(hero);
  EXPECT_FLOAT_EQ(anim.StateLength("Attack"), 0.5f);
  EXPECT_FLOAT_EQ(anim.StateLength("Magic"), 0.8f);
  EXPECT_FLOAT_EQ(anim.StateLength("Sing"), 2.0f);
  // The table has no length for this state, which the end of the test relies on.
  EXPECT_EQ(anim.StateLength("Death"), 0.0f);

  // Frames are length / speed * 64, rounded up: 0.5 * 64 = 32, half of that at speed 2, and 0.8 /
  // 0.5 * 64 = 102.4, hence 103.
  const struct {
    const char* state;
    float speed;
    int frames;  // until it is back to "Idle"
  } cases[] = {{"Attack", 1, 32}, {"Attack", 2, 16}, {"Magic", 0.5f, 103}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    anim.speed = c.speed;
    anim.Play(c.state);
    // One frame short of the end, so the two checks below pin down the exact frame of the change.
    Step(c.frames - 1);
    EXPECT_EQ(anim.currentState(), c.state);
    Step();
    EXPECT_EQ(anim.currentState(), "Idle");
  }
  // Both requests for a run are set before the death, which must win over them.
  anim.SetBool("Run", true);
  anim.SetTrigger("Run_1");
  anim.Play("Death");
  // Longer than the longest cast state of 2 s, so no length borrowed from another state could
  // explain the result.
  RunFor(3);
  EXPECT_EQ(anim.currentState(), "Death") << "a state without a length holds, and a run asked for before it is off";
}

TEST_F(AiMoveTest, TheRunTriggerWaitsWhileTheRunIsOffAndANewControllerRunsAgain) {
  StatusInfo& hero = Unit("friend", {0, 0, 0});
  hero.GetComponent<AIControl>()->set_enabled(false);
  Animator& anim = Anim(hero);
  // The trigger without the bool must neither start the run nor be used up.
  anim.SetTrigger("Run_1");
  Step();
  EXPECT_EQ(anim.currentState(), "Idle") << "a cast switched the run off in the same frame";
  EXPECT_TRUE(anim.IsTriggerSet("Run_1"));
  anim.SetBool("Run", true);
  Step();
  EXPECT_EQ(anim.currentState(), "Run");
  anim.SetBool("Run", false);
  Step();
  EXPECT_EQ(anim.currentState(), "Idle");
  anim.SetBool("Run", true);
  Step();
  EXPECT_EQ(anim.currentState(), "Run") << "standing, the bool alone starts the run";
  anim.Play("Attack");
  // One frame less than the attack's 32, with the run asked for the whole time.
  Step(31);
  EXPECT_EQ(anim.currentState(), "Attack") << "a cast is not cut short by the bool";
  // The first of these frames ends the attack; the second leaves time to enter the run.
  Step(2);
  EXPECT_EQ(anim.currentState(), "Run") << "after it, the run goes on";

  // A model form gives the unit a new controller; a running unit starts the run on it.
  GameObject* form = GameObject::Create("Form", hero.transform());
  auto* formAnim = form->AddComponent<Animator>();
  // The name selects the row of the animation table, so the new controller gets its state lengths
  // from there.
  formAnim->controllerName = "Runner";
  hero.anim = formAnim;
  Move(hero).m_Run = true;
  // Must come before RunAgain(): the movement keeps its own link to the controller, and the
  // trigger would otherwise go to the old one.
  Move(hero).AnimRebound();
  Move(hero).RunAgain();
  EXPECT_EQ(Move(hero).anim.get(), formAnim);
  EXPECT_FLOAT_EQ(formAnim->StateLength("Attack"), 0.5f);
  EXPECT_TRUE(formAnim->IsTriggerSet("Run_1"));
  Move(hero).m_Run = false;
  // Cleared, so that the trigger from the call above cannot be taken for a new one.
  formAnim->ResetTrigger("Run_1");
  Move(hero).RunAgain();
  EXPECT_FALSE(formAnim->IsTriggerSet("Run_1")) << "a unit standing still does not";
}

}  // namespace
}  // namespace game
