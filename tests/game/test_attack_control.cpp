// The attack component: cast timing from the animation lengths and the unit's speeds, the casting modes, the
// attack types reaching their running skills, repeated hits, cast chains, simultaneous casting, and the
// per-frame walk over the running skills and attack jobs. Fixture tables give exact numbers; instant casts are
// observed through the skills they create, summon casts through the pet groups they open on the caster and buff
// casts through the buffs they put on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/battle/skills/attack_control.h"
#include "game/battle/skills/attack_on_update.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/skills/bullet_skill.h"
#include "game/battle/skills/instant_skill.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/buffs/buff_skill.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/skills/skill_base.h"
#include "game/battle/units/status_info.h"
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

// Lengths in ms. "Quick" has a magic animation shorter than the 1 s a skill-speed cast may take.
constexpr std::string_view kAnims = R"({
  "Hero": {"ATK": "1000", "MAG": "1200", "SING": "2000"},
  "Quick": {"ATK": "1000", "MAG": "800", "SING": "2000"}
})";
// Cooldowns and lengths in ms, reaches in thousandths. 111, 121 and 112 are of other card families than 101.
constexpr std::string_view kSkills = R"({
  "404": {"CD": "999000"},
  "100": {INSTANT, "specialType": "attack", "atkSpeedType": "attack", "animTrigger": "ATK",
          "target": "enemy", "CD": "0"},
  "101": {INSTANT, "atkSpeedType": "skill", "animTrigger": "MAG", "target": "enemy", "CD": "3000"},
  "102": {"attackType": "instant", "damageRatio": "1000", "specialType": "sing", "atkSpeedType": "skill", "animTrigger": "SING",
          "target": "enemy", "length": "3000", "CD": "6000"},
  "103": {"attackType": "instant", "damageRatio": "1000", "specialType": "cyclone", "atkSpeedType": "attack", "animTrigger": "ATK",
          "target": "enemy", "length": "2000", "CD": "5000"},
  "105": {"attackType": "summon", "atkSpeedType": "skill", "animTrigger": "SING", "target": "enemy", "CD": "8000",
          "petID": "0", "petNum": "1", "petMaxNum": "1"},
  "106": {INSTANT, "specialType": "moonfire", "atkSpeedType": "skill", "animTrigger": "MAG",
          "target": "enemy", "range": "4000", "CD": "4000"},
  "107": {"atkSpeedType": "skill", "animTrigger": "MAG", "target": "enemy", "CD": "4000"},
  "108": {INSTANT, "animTrigger": "ATK", "target": "enemy", "CD": "0"},
  "111": {INSTANT, "atkSpeedType": "skill", "animTrigger": "MAG", "target": "enemy", "CD": "3000"},
  "112": {INSTANT, "atkSpeedType": "skill", "animTrigger": "MAG", "target": "enemy", "CD": "3000"},
  "121": {INSTANT, "atkSpeedType": "skill", "animTrigger": "MAG", "target": "enemy", "CD": "3000"},
  "130": {BULLET, "CD": "2000"},
  "131": {BULLET, "CD": "2000"},
  "132": {BULLET, "CD": "2000"},
  "140": {BULLET, "CD": "2000", "satellite": "1", "bulletNum": "3"},
  "11000": {INSTANT, "atkSpeedType": "skill", "animTrigger": "MAG", "target": "enemy",
            "range": "3000", "CD": "0"}
})";
// The damage columns of an instant skill, with one bounce: every cast stays among its caster's running skills
// for the quarter second to its bounce, where the tests see it.
constexpr std::string_view kInstantColumns =
    R"("attackType": "instant", "effectTarget": "enemy", "damageType": "AP", "damageRatio": "1000", "catapult": "1",
    "catapultNum": "1")";
// Every column a bullet skill requires, one projectile aimed at the enemy.
constexpr std::string_view kBulletColumns =
    R"("attackType": "bullet", "atkSpeedType": "skill", "animTrigger": "MAG", "target": "enemy",
    "effectTarget": "enemy", "damageType": "AP", "damageRatio": "1000", "bulletNum": "1", "offsetAngle": "0", "vector3Up": "1000",
    "explode_vector3Up": "0", "skillSize": "1000", "speed": "10000", "range": "10000", "dealyDestroy": "100")";
// Combo cards of grades 0 and 2, and buff skills that buff their caster.
constexpr std::string_view kBuffs = R"({
  "20010": {"specialType": "bullet_Combo", "CD": "999000"},
  "20012": {"specialType": "bullet_Combo", "CD": "999000"},
  "20040": {"attackType": "buff", "atkSpeedType": "skill", "animTrigger": "MAG", "target": "self", "CD": "4000",
            "property1": "hit", "propertyNum1": "100", "length": "999000", "maxLayer": "0", "buffSole": "0",
            "independent": "1"},
  "20050": {"attackType": "buff", "atkSpeedType": "skill", "animTrigger": "MAG", "target": "self", "CD": "0",
            "property1": "hit", "propertyNum1": "100", "length": "999000", "maxLayer": "0", "buffSole": "0",
            "independent": "1"}
})";

// The skills table with the bullet columns filled in.
std::string SkillsTable() {
  std::string table(kSkills);
  for (std::size_t at = table.find("BULLET"); at != std::string::npos; at = table.find("BULLET"))
    table.replace(at, 6, kBulletColumns);
  for (std::size_t at = table.find("INSTANT"); at != std::string::npos; at = table.find("INSTANT"))
    table.replace(at, 7, kInstantColumns);
  return table;
}

// The slots of the standard unit: slot i holds kSlots[i].
const std::vector<int32_t> kSlots = {100, 101, 102, 103, 20040, 105, 106, 107, 108};
constexpr int32_t kAttack = 0, kMagic = 1, kSing = 2, kCyclone = 3, kBuff = 4, kSummon = 5, kMoonfire = 6,
                  kNoType = 7, kNoSpeedType = 8;

constexpr int kFrame = 64;  // frames per second of the fixed step

class AttackControlTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::Random::InitState(11);
    tables_.Set(&GameManager::skillsList, MyReadCSV::LoadDictionaryFromText(SkillsTable(), "SkillsConfig fixture"));
    tables_.Set(&GameManager::buffsList, MyReadCSV::LoadDictionaryFromText(kBuffs, "BuffConfig fixture"));
    tables_.Set(&GameManager::animList, MyReadCSV::LoadDictionaryFromText(kAnims, "AnimConfig fixture"));
    sightings_.emplace();
    ClearLists();
  }
  void TearDown() override {
    tables_.Restore();
    ClearLists();
    SceneTest::TearDown();
  }
  void ClearLists() {
    testing::ClearBattleLists();
    if (sightings_) sightings_->Clear();
  }

  // The instant skills the units' casts have started since the last clear, each as it was first seen.
  std::vector<testing::SeenCast> Instants() {
    std::vector<testing::SeenCast> instants;
    for (const testing::SeenCast& cast : sightings_->Look())
      if (cast.kind == "instant") instants.push_back(cast);
    return instants;
  }
  // Every effect of the three kinds: the instant skills, the summons (as the pet groups they opened, with the
  // caster as target: the fixture has no unit rows to build pets from), then the buffs on the listed units (as
  // "buff", with the holder as target).
  std::vector<testing::SeenCast> Effects() {
    std::vector<testing::SeenCast> effects = Instants();
    GameManager& config = GameManager::config();
    for (const auto* side : {&config.friendList, &config.enemyList})
      for (const engine::Ref<GameObject>& unit : *side)
        if (StatusInfo* record = unit ? unit->GetComponent<StatusInfo>() : nullptr)
          for (int32_t family : record->PetGroupNameList)
            effects.push_back({"summon", record, -1, family, {}, unit.get(), {}, 0});
    for (const auto* side : {&config.friendList, &config.enemyList})
      for (const engine::Ref<GameObject>& unit : *side)
        if (const BuffConfig* buffs = unit ? unit->GetComponent<BuffConfig>() : nullptr)
          for (const std::shared_ptr<BuffBase>& buff : buffs->m_Buffs)
            effects.push_back(
                {"buff", unit->GetComponent<StatusInfo>(), buff->m_nextSkillNum, buff->m_Id, {}, unit.get(), {}, 0});
    return effects;
  }

  // An object at `at` on side `tag`, listed there.
  static GameObject& Body(std::string_view tag, Vector3 at) {
    GameObject* object = GameObject::Create(std::string(tag));
    object->set_tag(std::string(tag));
    object->transform()->set_position(at);
    (tag == "enemy" ? GameManager::config().enemyList : GameManager::config().friendList).emplace_back(object);
    return *object;
  }

  // A unit of speed 1 with its record, its attack component and a model playing `controller`, reach 2, its
  // slots built from `slots`. Call Enter() before casting: the component reads the lengths when it starts.
  static StatusInfo& Unit(std::vector<int32_t> slots = kSlots, std::string_view controller = "Hero") {
    GameObject& object = Body("friend", {0, 0, 0});
    GameObject* model = GameObject::Create("Model", object.transform());
    model->AddComponent<engine::Animator>()->controllerName = std::string(controller);
    object.AddComponent<BuffSkill>();
    StatusInfo& unit = *object.AddComponent<StatusInfo>();
    unit.buff = object.AddComponent<BuffConfig>();
    unit.attack = object.AddComponent<AttackControl>();
    unit.atkSpeed = unit.atkSpeed_Base = 1;
    unit.skillSpeed = unit.skillSpeed_Base = 1;
    unit.range = 2;
    unit.size = 1;
    unit.skillsList = std::move(slots);
    unit.GetSkillsConfigList();
    return unit;
  }
  void RunFor(double seconds) { Step(static_cast<int>(seconds * kFrame + 0.5)); }

  std::optional<testing::CastSightings> sightings_;

  void Enter() {
    Step();
    sightings_->Clear();
  }

  // The projectile pools of a fight scene.
  static void Pools() {
    testing::MakeBattleScene();
  }

  static AttackControl& Attack(const StatusInfo& unit) { return *unit.GetComponent<AttackControl>(); }
  static engine::Animator& Anim(const StatusInfo& unit) {
    return *unit.gameObject()->GetComponentInChildren<engine::Animator>();
  }

  // Steps until `done` holds; the frames stepped, or -1 after `limit` frames.
  int FramesUntil(const std::function<bool()>& done, int limit = 4 * kFrame) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (done()) return frames;
      Step();
    }
    return -1;
  }
  // The frames (counted from now) at which effects are requested during the next `frames` frames.
  std::vector<int> EffectFrames(int frames) {
    std::vector<int> at;
    std::size_t seen = Effects().size();
    for (int frame = 1; frame <= frames; ++frame) {
      Step();
      for (const std::size_t now = Effects().size(); seen < now; ++seen) at.push_back(frame);
    }
    return at;
  }

 private:
  testing::SavedConfig tables_;
};

// ---------------------------------------------------------------------------------------------------------
// Cast timing.

TEST_F(AttackControlTest, AnActiveCastTakesItsDelayAndTimerFromTheAnimationLengthAndTheUnitsSpeed) {
  const struct {
    const char* what;
    int32_t slot;
    float atkSpeed, skillSpeed;
    const char* controller;
    float atkTimer;     // s
    float animSpeed;
    const char* state;
    int effectFrame;    // the first frame at or after the cast delay
  } cases[] = {
      // ATK 1000 ms: delay 0.2 s, timer 1 s; twice as fast: speed 2, delay 0.1 s, timer 0.5 s.
      {"basic attack", kAttack, 1, 1, "Hero", 1.0f, 1.0f, "Attack", 13},
      {"basic attack at speed 2", kAttack, 2, 1, "Hero", 0.5f, 2.0f, "Attack", 7},
      // SING 2000 ms takes 0.75 of its length; the channel holds the unit for its 3 s at any speed.
      {"sing", kSing, 1, 1, "Hero", 3.0f, 2.0f, "Sing", 48},
      {"sing at speed 2", kSing, 1, 2, "Hero", 3.0f, 2.0f, "Sing", 48},
      // A cyclone acts at once and holds the unit for at least its 2 s.
      {"cyclone", kCyclone, 1, 1, "Hero", 2.0f, 1.0f, "Attack", 0},
      {"cyclone at speed 2", kCyclone, 2, 1, "Hero", 2.0f, 2.0f, "Attack", 0},
      // A skill-speed cast may always take 1 s: MAG 1200 ms plays at 1.2 at any skill speed (delay 0.2 s) ...
      {"magic", kMagic, 1, 1, "Hero", 1.0f, 1.2f, "Magic", 13},
      {"magic at speed 2", kMagic, 1, 2, "Hero", 0.5f, 1.2f, "Magic", 13},
      // ... and MAG 800 ms is not sped up at all (delay 0.16 s).
      {"short magic at speed 2", kMagic, 1, 2, "Quick", 0.5f, 1.0f, "Magic", 11},
      // Without a speed type a cast may take no time at all; its animation plays at speed 1, not infinitely fast,
      // and the timer is left as it was.
      {"no speed type", kNoSpeedType, 1, 1, "Hero", 0.0f, 1.0f, "Attack", 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StatusInfo& unit = Unit(kSlots, c.controller);
    unit.atkSpeed = c.atkSpeed;
    unit.skillSpeed = c.skillSpeed;
    GameObject& foe = Body("enemy", {0, 0, 1});
    Enter();

    Attack(unit).TheAttack(foe, c.slot, "active", 1);
    EXPECT_FLOAT_EQ(unit.atkTimer, c.atkTimer);
    EXPECT_FLOAT_EQ(unit.maxAtkTime, c.atkTimer);
    EXPECT_FALSE(unit.skillReady);
    const auto slot = static_cast<std::size_t>(c.slot);
    EXPECT_FLOAT_EQ(unit.currentCDList[slot], std::max(unit.maxCDList[slot], c.atkTimer));
    EXPECT_FLOAT_EQ(Anim(unit).speed, c.animSpeed);
    EXPECT_EQ(Anim(unit).currentState(), c.state);
    EXPECT_FALSE(Anim(unit).GetBool("Run"));

    EXPECT_EQ(FramesUntil([this] { return !Instants().empty(); }), c.effectFrame);
    ASSERT_EQ(Instants().size(), 1u);
    EXPECT_EQ(Instants()[0].slot, c.slot);
    EXPECT_EQ(Instants()[0].target, &foe);
    EXPECT_EQ(Instants()[0].mode, "active");
    unit.gameObject()->SetActive(false);
    foe.SetActive(false);
    ClearLists();
  }
}

TEST_F(AttackControlTest, AnActiveCastTurnsTheUnitToItsTarget) {
  StatusInfo& unit = Unit();
  GameObject& foe = Body("enemy", {3, 0, 0});
  Enter();
  Attack(unit).TheAttack(foe, kAttack, "active", 1);
  const Vector3 facing = unit.transform()->forward();
  EXPECT_NEAR(facing.x, 1, 1e-5);
  EXPECT_NEAR(facing.z, 0, 1e-5);
}

// ---------------------------------------------------------------------------------------------------------
// Casting modes.

TEST_F(AttackControlTest, TriggerAndPassiveCastsActAtOnceWithoutTimerCooldownOrAnimation) {
  for (const char* mode : {"trigger", "passive"}) {
    SCOPED_TRACE(mode);
    StatusInfo& unit = Unit();
    GameObject& foe = Body("enemy", {0, 0, 1});
    Enter();

    Attack(unit).TheAttack(foe, kMagic, mode, 1.5f);
    ASSERT_EQ(Instants().size(), 1u) << "acts within the call";
    EXPECT_EQ(Instants()[0].mode, mode);
    EXPECT_FLOAT_EQ(Instants()[0].factor, 1.5f);
    EXPECT_FLOAT_EQ(unit.atkTimer, 0);
    EXPECT_FLOAT_EQ(unit.currentCDList[kMagic], 0);
    EXPECT_EQ(Anim(unit).currentState(), "Idle");
    EXPECT_FLOAT_EQ(Anim(unit).speed, 1);
    unit.gameObject()->SetActive(false);
    foe.SetActive(false);
    ClearLists();
  }
}

TEST_F(AttackControlTest, TheCastDelayIsReturnedEvenWhenTheCastActsAtOnce) {
  StatusInfo& unit = Unit();
  GameObject& foe = Body("enemy", {0, 0, 1});
  Enter();
  const int32_t id = unit.skillsList[kAttack];
  const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().skillsList, id);
  EXPECT_FLOAT_EQ(Attack(unit).UseSkill(foe, kAttack, id, row, false, 1, "passive"), 0.2f);
  EXPECT_EQ(Instants().size(), 1u);
}

TEST_F(AttackControlTest, EachAttackTypeReachesItsRunningSkillAfterTheDelay) {
  const struct {
    int32_t slot;
    const char* call;  // empty: nothing is cast
    bool atTarget;
  } cases[] = {
      {kMagic, "instant", true},
      {kSummon, "summon", false},  // the summon opens its group on the caster
      {kBuff, "buff", false},  // a buff skill of target "self" buffs its caster
      {kNoType, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    StatusInfo& unit = Unit();
    GameObject& foe = Body("enemy", {0, 0, 1});
    Enter();
    Attack(unit).TheAttack(foe, c.slot, "active", 1);
    RunFor(1);
    const std::vector<testing::SeenCast> effects = Effects();
    if (std::string_view(c.call).empty()) {
      EXPECT_TRUE(effects.empty());
    } else {
      ASSERT_EQ(effects.size(), 1u);
      EXPECT_EQ(effects[0].kind, c.call);
      EXPECT_EQ(effects[0].target, c.atTarget ? &foe : unit.gameObject());
    }
    unit.gameObject()->SetActive(false);
    foe.SetActive(false);
    ClearLists();
  }
}

TEST_F(AttackControlTest, AUnitThatDiesDuringTheCastDelayCastsNothing) {
  StatusInfo& unit = Unit();
  GameObject& foe = Body("enemy", {0, 0, 1});
  Enter();
  Attack(unit).TheAttack(foe, kAttack, "active", 1);
  Step(6);
  unit.gameObject()->set_tag("death");
  RunFor(1);
  EXPECT_TRUE(Effects().empty());
}

// ---------------------------------------------------------------------------------------------------------
// Repeated hits.

TEST_F(AttackControlTest, TheCombatBondRepeatsABasicAttackWithAGrowingBonus) {
  const struct {
    float atkSpeed;
    std::vector<int> frames;  // the first cast after 0.2 / speed s, then one repetition every 0.25 / speed s
  } cases[] = {{1, {13, 29, 45}}, {2, {7, 15, 23}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.atkSpeed);
    StatusInfo& unit = Unit();
    unit.atkSpeed = c.atkSpeed;
    unit.doubleHit = 2;
    unit.doubleHitDamage_Add = 0.5f;
    GameObject& foe = Body("enemy", {0, 0, 1});
    Enter();

    Attack(unit).TheAttack(foe, kAttack, "active", 2);
    EXPECT_EQ(Attack(unit).m_AttackOnUpdate.size(), 1u);
    EXPECT_EQ(EffectFrames(kFrame), c.frames);
    const std::vector<testing::SeenCast> casts = Instants();
    ASSERT_EQ(casts.size(), 3u);
    // Each repetition earns one more step of the bonus: x (1 + 0.5 k).
    EXPECT_FLOAT_EQ(casts[0].factor, 2);
    EXPECT_FLOAT_EQ(casts[1].factor, 3);
    EXPECT_FLOAT_EQ(casts[2].factor, 4);
    for (const testing::SeenCast& cast : casts) EXPECT_EQ(cast.target, &foe);
    EXPECT_TRUE(Attack(unit).m_AttackOnUpdate.empty()) << "the job ends itself once its repetitions are used up";
    unit.gameObject()->SetActive(false);
    foe.SetActive(false);
    ClearLists();
  }
}

TEST_F(AttackControlTest, AMoonfireRepeatsOncePerPetAtOnceAtRandomFoesInReach) {
  StatusInfo& unit = Unit();
  unit.PetGroupList = {{GameObject::Create("Pet"), GameObject::Create("Pet")}, {GameObject::Create("Pet")}};
  GameObject& near = Body("enemy", {0, 0, 5});  // within 4 x 1.5 plus half its width
  Body("enemy", {0, 0, 7});                     // beyond
  Enter();

  Attack(unit).TheAttack(near, kMoonfire, "active", 1);
  unit.atkTimer = 0;
  // The animated cast after its delay; the repetitions do not animate, so they act as they come.
  EXPECT_EQ(EffectFrames(kFrame), (std::vector<int>{13, 16, 32, 48}));
  for (const testing::SeenCast& cast : Instants()) EXPECT_EQ(cast.target, &near);
  EXPECT_FLOAT_EQ(unit.atkTimer, 0) << "an unanimated repetition sets no attack timer";
  EXPECT_TRUE(Attack(unit).m_AttackOnUpdate.empty());
}

TEST_F(AttackControlTest, ARepetitionWithNoFoeLeftEndsTheJob) {
  StatusInfo& unit = Unit();
  unit.doubleHit = 3;
  GameObject& foe = Body("enemy", {0, 0, 1});
  Enter();

  Attack(unit).TheAttack(foe, kAttack, "active", 1);
  Step(14);
  ASSERT_EQ(Instants().size(), 1u);
  foe.set_tag("death");
  GameManager::config().enemyList.clear();
  Step(2);  // the first repetition is due now
  EXPECT_TRUE(Attack(unit).m_AttackOnUpdate.empty());
  RunFor(1);
  EXPECT_EQ(Instants().size(), 1u);
}

TEST_F(AttackControlTest, ARepetitionFindsANewFoeWhenItsTargetHasDied) {
  StatusInfo& unit = Unit();
  unit.doubleHit = 1;
  GameObject& first = Body("enemy", {0, 0, 1});
  GameObject& second = Body("enemy", {0, 0, 3});  // within twice the unit's reach
  Enter();

  Attack(unit).TheAttack(first, kAttack, "active", 1);
  Step(14);
  first.set_tag("death");
  std::erase(GameManager::config().enemyList, engine::Ref<GameObject>(&first));
  RunFor(1);
  const std::vector<testing::SeenCast> casts = Instants();
  ASSERT_EQ(casts.size(), 2u);
  EXPECT_EQ(casts[1].target, &second);
}

// ---------------------------------------------------------------------------------------------------------
// Cast chains and simultaneous casting.

TEST_F(AttackControlTest, ACastChainOfDifferentFamiliesGrowsAndARepeatedFamilyStartsItAgain) {
  StatusInfo& unit = Unit({100, 101, 111, 121, 112});
  unit.cycleCasting = 1;
  unit.cycleCasting_DamageMul = 2;
  GameObject& foe = Body("enemy", {0, 0, 1});
  Enter();
  for (int32_t slot : {1, 2, 3, 4}) {
    Attack(unit).TheAttack(foe, slot, "active", 1);
    RunFor(0.5);
  }
  std::vector<float> factors;
  for (const testing::SeenCast& cast : Instants()) factors.push_back(cast.factor);
  // 101, 111, 121: x 1, x 2, x 2^2; 112 is of 111's family: the chain starts again with it alone.
  EXPECT_EQ(factors, (std::vector<float>{1, 2, 4, 1}));
  EXPECT_EQ(unit.cycleCastingList, (std::vector<int32_t>{112}));
  EXPECT_EQ(unit.cycleCastingNumber, 4);
}

TEST_F(AttackControlTest, SimultaneousCastingFiresTheReadySlotsBelowButNeverTheBasicAttack) {
  const struct {
    const char* what;
    std::vector<int32_t> busy;  // slots still cooling down
    std::vector<int32_t> cast;  // slots cast, in order
  } cases[] = {
      {"all ready", {}, {4, 3, 2, 1}},
      {"slot 2 cooling down", {2}, {4, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StatusInfo& unit = Unit({100, 101, 101, 101, 101});
    unit.simultaneousCasting = 1;
    for (int32_t slot : c.busy) unit.currentCDList[static_cast<std::size_t>(slot)] = 2;
    GameObject& foe = Body("enemy", {0, 0, 1});
    Enter();

    Attack(unit).TheAttack(foe, 4, "active", 3);
    for (int32_t slot : c.cast) {
      const auto k = static_cast<std::size_t>(slot);
      EXPECT_FLOAT_EQ(unit.currentCDList[k], std::max(unit.maxCDList[k], unit.atkTimer)) << slot;
    }
    EXPECT_FLOAT_EQ(unit.currentCDList[0], 0);
    RunFor(0.5);
    std::vector<int32_t> cast;
    for (const testing::SeenCast& request : Instants()) {
      cast.push_back(request.slot);
      EXPECT_FLOAT_EQ(request.factor, request.slot == 4 ? 3.0f : 1.0f) << "the others at multiplier 1";
    }
    EXPECT_EQ(cast, c.cast);
    unit.gameObject()->SetActive(false);
    foe.SetActive(false);
    ClearLists();
  }
}

// ---------------------------------------------------------------------------------------------------------
// Calls of the unit record and the damage rules.

TEST_F(AttackControlTest, ATriggerCastAndAnUndelayedInstantCastActAtOnce) {
  StatusInfo& unit = Unit();
  GameObject& foe = Body("enemy", {0, 0, 1});
  Enter();

  Attack(unit).TheAttack(foe, kMagic, "trigger", 1);
  ASSERT_EQ(Instants().size(), 1u);
  EXPECT_EQ(Instants()[0].slot, kMagic);

  // The fire bomb's cast: no delay, outside the slots.
  const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().skillsList, 101);
  Attack(unit).StartCoroutine(
      Attack(unit).InstantSkill(0, &foe, foe.transform()->position(), 101, row, 999, 7, 1, 1, "trigger"));
  ASSERT_EQ(Instants().size(), 2u);
  EXPECT_EQ(Instants()[1].slot, 999);
  EXPECT_FLOAT_EQ(Instants()[1].factor, 7);
}

TEST_F(AttackControlTest, ATriggerCastOfAUnitWithTriggerElvesIsCastByEveryElf) {
  StatusInfo& unit = Unit();
  GameObject& foe = Body("enemy", {0, 0, 1});
  std::vector<StatusInfo*> elves;
  for (int i = 0; i < 2; ++i) {
    GameObject* elf = GameObject::Create("Elf");
    elf->set_tag("friend");
    elves.push_back(elf->AddComponent<StatusInfo>());
    elves.back()->NPCtype = "triggerElf";
    elves.back()->master_Status = &unit;
    unit.triggerElfList.emplace_back(elf);
  }
  Enter();

  Attack(unit).TheAttack(foe, kMagic, "trigger", 1);
  ASSERT_EQ(Instants().size(), 2u);
  EXPECT_EQ(Instants()[0].caster, elves[0]);
  EXPECT_EQ(Instants()[1].caster, elves[1]);

  sightings_->Clear();
  Attack(unit).TheAttack(foe, kMagic, "active", 1);
  RunFor(0.5);
  ASSERT_EQ(Instants().size(), 1u) << "the unit's own casts are its own";
  EXPECT_EQ(Instants()[0].caster, &unit);
}

TEST_F(AttackControlTest, AMysteryBoxCastsOneOfItsSkillsAtATargetOfThatSkillsKind) {
  const struct {
    int32_t box;
    const char* call;
    bool atSelf;
  } cases[] = {{11000, "instant", false}, {20050, "buff", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    StatusInfo& unit = Unit();
    unit.mysteryBoxes_SkillsList = {c.box};
    GameObject& near = Body("enemy", {0, 0, 3});  // within the row's 3 plus half its width
    Body("enemy", {0, 0, 4});                     // beyond
    Enter();

    Attack(unit).MysteryBoxes();
    const std::vector<testing::SeenCast> effects = Effects();
    ASSERT_EQ(effects.size(), 1u) << "a trigger cast acts at once";
    EXPECT_EQ(effects[0].kind, c.call);
    EXPECT_EQ(effects[0].target, c.atSelf ? unit.gameObject() : &near);
    unit.gameObject()->SetActive(false);
    ClearLists();
  }
}

// ---------------------------------------------------------------------------------------------------------
// Bullet casts.

TEST_F(AttackControlTest, ABulletComboFiresTheReadyBulletSkillsBelowItsCardOneDelayApart) {
  struct Shot {
    int frame;
    int32_t id;
    int32_t slot;
    float damage_Mul;
    bool operator==(const Shot&) const = default;
  };
  const struct {
    const char* what;
    int32_t comboStat;
    std::vector<int32_t> slots;
    int32_t cast;
    std::vector<Shot> shots;  // the delay is 0.2 s: 13, 26 and 39 frames
  } cases[] = {
      {"without the combo stat", 0, {100, 130, 131, 20012, 132}, 4, {{13, 132, 4, 2}}},
      {"a grade-2 card chains through every ready bullet skill", 1, {100, 130, 131, 20012, 132}, 4,
       {{13, 132, 4, 2}, {26, 131, 2, 3}, {39, 130, 1, 3}}},
      {"a grade-0 card takes the next one only", 1, {100, 130, 131, 20010, 132}, 4,
       {{13, 132, 4, 2}, {26, 131, 2, 3}}},
      {"a grade-0 card chains through further combo cards", 1, {100, 130, 20010, 131, 20010, 132}, 5,
       {{13, 132, 5, 2}, {26, 131, 3, 3}, {39, 130, 1, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pools();
    StatusInfo& unit = Unit(c.slots);
    unit.bullet_Combo = c.comboStat;
    unit.bullet_Combo_Damage_Add = 0.5f;
    GameObject& foe = Body("enemy", {0, 0, 5});
    Enter();

    Attack(unit).TheAttack(foe, c.cast, "active", 2);
    for (const Shot& shot : c.shots) {
      const auto k = static_cast<std::size_t>(shot.slot);
      EXPECT_FLOAT_EQ(unit.currentCDList[k], std::max(unit.maxCDList[k], unit.atkTimer)) << "slot " << shot.slot;
    }
    // A bullet skill that does not stream ends itself at its first tick, so each is seen for one frame.
    // The skills seen are held, so that no later skill can take the place of one that ended.
    std::vector<Shot> shots;
    std::vector<std::shared_ptr<SkillBase>> seen;
    for (int frame = 1; frame <= kFrame; ++frame) {
      Step();
      for (const std::shared_ptr<SkillBase>& skill : Attack(unit).m_Skills) {
        const auto* bullet = dynamic_cast<const BulletSkill*>(skill.get());
        if (!bullet || std::find(seen.begin(), seen.end(), skill) != seen.end()) continue;
        seen.push_back(skill);
        shots.push_back({frame, bullet->ID, bullet->nextSkillNum, bullet->damage_Mul});
      }
    }
    EXPECT_EQ(shots, c.shots);
    EXPECT_TRUE(Attack(unit).m_Skills.empty());
    TearDown();
    SetUp();
  }
}

TEST_F(AttackControlTest, TheSatelliteRebuildRingsTheUnitAndTheNextRebuildRemovesTheOldRing) {
  Pools();
  StatusInfo& unit = Unit({100, 140});  // the record rebuilds its satellites with its slots
  ASSERT_EQ(unit.satelliteBulletList.size(), 3u);
  EXPECT_FLOAT_EQ(unit.currentCDList[1], 999) << "a satellite slot is never cast by choice";
  EXPECT_TRUE(Attack(unit).m_Skills.empty()) << "satellite skills are not kept";
  for (const engine::Ref<GameObject>& bullet : unit.satelliteBulletList)
    EXPECT_TRUE(bullet->GetComponent<Bullet>()->satellite);
  const std::vector<engine::Ref<GameObject>> old = unit.satelliteBulletList;

  // The combat bond adds one copy per double hit.
  unit.combatKizuna_Bool = 1;
  unit.doubleHit = 1;
  unit.GetSkillsConfigList();
  EXPECT_EQ(unit.satelliteBulletList.size(), 6u);
  for (const engine::Ref<GameObject>& bullet : old)
    EXPECT_EQ(std::count(unit.satelliteBulletList.begin(), unit.satelliteBulletList.end(), bullet), 0);
  Step(2);
  for (const engine::Ref<GameObject>& bullet : old) EXPECT_FALSE(bullet->activeSelf()) << "back in its pool";
}

// ---------------------------------------------------------------------------------------------------------
// The per-frame walk.

// Logs its name on every tick and ends itself after `ticks` ticks; the first tick may also start `spawn`.
class NamedJob : public AttackOnUpdate {
 public:
  NamedJob(AttackJobListRef list, std::string name, int ticks, std::vector<std::string>& log)
      : list_(std::move(list)), name_(std::move(name)), ticks_(ticks), log_(log) {}
  std::shared_ptr<AttackOnUpdate> spawn;

  void OnUpdate() override {
    log_.push_back(name_);
    if (spawn) {
      list_.get()->push_back(std::move(spawn));
      spawn = nullptr;
    }
    if (--ticks_ <= 0) EndJob(list_, *this);
  }

 private:
  AttackJobListRef list_;
  std::string name_;
  int ticks_;
  std::vector<std::string>& log_;
};

class NamedSkill : public SkillBase {
 public:
  NamedSkill(SkillListRef list, std::string name, int ticks, std::vector<std::string>& log)
      : list_(std::move(list)), name_(std::move(name)), ticks_(ticks), log_(log) {}

  void OnUpdate() override {
    log_.push_back(name_);
    if (--ticks_ <= 0) EndSkill(list_, *this);
  }

 private:
  SkillListRef list_;
  std::string name_;
  int ticks_;
  std::vector<std::string>& log_;
};

TEST_F(AttackControlTest, SkillsThenJobsAreTickedFromTheLastEntryAndMayEndThemselvesDuringTheWalk) {
  StatusInfo& unit = Unit();
  Enter();
  AttackControl& attack = Attack(unit);
  std::vector<std::string> log;
  const SkillListRef skills(attack, attack.m_Skills);
  const AttackJobListRef jobs(attack, attack.m_AttackOnUpdate);
  attack.m_Skills = {std::make_shared<NamedSkill>(skills, "S1", 2, log),
                     std::make_shared<NamedSkill>(skills, "S2", 1, log)};
  attack.m_AttackOnUpdate = {std::make_shared<NamedJob>(jobs, "J1", 1, log),
                             std::make_shared<NamedJob>(jobs, "J2", 3, log),
                             std::make_shared<NamedJob>(jobs, "J3", 1, log)};

  const std::vector<std::vector<std::string>> frames = {
      {"S2", "S1", "J3", "J2", "J1"}, {"S1", "J2"}, {"J2"}, {}};
  for (const std::vector<std::string>& expected : frames) {
    log.clear();
    Step();
    EXPECT_EQ(log, expected);
  }
  EXPECT_TRUE(attack.m_Skills.empty());
  EXPECT_TRUE(attack.m_AttackOnUpdate.empty());
}

TEST_F(AttackControlTest, AJobAddedDuringTheWalkIsFirstTickedInTheNextFrame) {
  StatusInfo& unit = Unit();
  Enter();
  AttackControl& attack = Attack(unit);
  std::vector<std::string> log;
  const AttackJobListRef jobs(attack, attack.m_AttackOnUpdate);
  auto parent = std::make_shared<NamedJob>(jobs, "parent", 2, log);
  parent->spawn = std::make_shared<NamedJob>(jobs, "child", 1, log);
  attack.m_AttackOnUpdate = {std::make_shared<NamedJob>(jobs, "first", 2, log), parent};

  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "first"}));
  log.clear();
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"child", "parent", "first"}));
  EXPECT_TRUE(attack.m_AttackOnUpdate.empty());
}

TEST_F(AttackControlTest, ANewLifeStartsWithoutTheSkillsAndJobsOfTheLast) {
  StatusInfo& unit = Unit();
  Enter();
  AttackControl& attack = Attack(unit);
  std::vector<std::string> log;
  attack.m_AttackOnUpdate = {std::make_shared<NamedJob>(AttackJobListRef(attack, attack.m_AttackOnUpdate), "old", 5, log)};
  attack.m_Skills = {std::make_shared<NamedSkill>(SkillListRef(attack, attack.m_Skills), "old", 5, log)};
  GameObject* form = GameObject::Create("Form", unit.transform());
  engine::Animator* controller = form->AddComponent<engine::Animator>();
  unit.anim = controller;
  unit.currentAnimTimeList = MyReadCSV::FindInDictionary(GameManager::config().animList, "Quick");

  attack.NewLife();
  EXPECT_TRUE(attack.m_Skills.empty());
  EXPECT_TRUE(attack.m_AttackOnUpdate.empty());
  EXPECT_EQ(attack.anim.get(), controller);
  EXPECT_EQ(attack.currentAnimTimeList, unit.currentAnimTimeList);
  Step();
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace game
