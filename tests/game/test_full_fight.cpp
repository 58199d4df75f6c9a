// A seeded fight from end to end with the shipped tables: a hero with a full deployed row (pets with an endow
// card below their summon, a totem over the skill it casts, a trigger card between two projectile skills, and
// enough cards of one bond for a tier) against a monster group. An observer polls every unit each frame, logs
// what happens (units appearing, damage and healing, shots, deaths, buffs given and taken) and checks what a player
// relies on throughout: no health or shield above its maximum, no dead unit left on a side list or among its
// master's pets, and, a few seconds after the end, every pooled object that is no longer in use back in its pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/battle/buffs/buff_base.h"
#include "game/battle/buffs/buff_config.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/skills/bullet.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/scenes/fight_scene.h"
#include "support/battle_scene.h"
#include "support/fight_scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using testing::Listed;

using ObjectList = std::vector<Ref<GameObject>>;

// The deployed row, first card first: the first card holds the highest slot, so each card's "below" is the card
// after it.
constexpr int32_t kGuardPassive = 30290;  // a passive card, at the top
constexpr int32_t kPetSummon = 10060;     // summon: ordinary pets (bonds "summon" and "nature")
constexpr int32_t kEndow = 10530;         // endow: gives the slot below it to the pets of the summon above it
constexpr int32_t kEndowedBullet = 10010;  // the slot the pets get
constexpr int32_t kTotem = 10510;          // totem: casts the slot below it (bonds "nature" and "summon")
constexpr int32_t kTotemSkill = 10230;     // the projectile skill the totem casts (the hero leaves it to the totem)
constexpr int32_t kTriggerHit = 10020;     // a projectile skill whose hits charge the trigger card below it...
constexpr int32_t kHitCast = 30300;        // ...which fires the skill below itself
constexpr int32_t kTriggered = 10240;      // the fired projectile skill (of longer reach), in the lowest slot
const std::vector<int32_t> kRow = {kGuardPassive, kPetSummon, kEndow,       kEndowedBullet, kTotem,
                                   kTotemSkill,   kTriggerHit, kHitCast, kTriggered};
constexpr int32_t kHero = 106;   // the beastmaster
constexpr int32_t kGroup = 29;   // a mini-boss with two skeletons
constexpr int32_t kPet = 401;        // the summon's pet
constexpr int32_t kTotemUnit = 601;  // the totem's unit
// Slots: 0 is the basic attack, then the row from its last card up, so the totem card is slot 5.
constexpr int32_t kTotemSkillSlot = 4;

// Polls the units and the scene once per frame; `log` is what happened, `violations` what must never happen.
class FightObserver {
 public:
  std::vector<std::string> log;
  std::vector<std::string> violations;

  void Watch(double seconds) {
    now_ = seconds;
    const GameManager& config = GameManager::config();
    for (const ObjectList* side : {&config.friendList, &config.enemyList, &config.friendSkeletonsList,
                                   &config.enemySkeletonsList})
      for (const Ref<GameObject>& entry : *side) {
        GameObject* unit = entry.get();
        if (!unit) continue;
        if (unit->CompareTag("death")) {
          Violation("dead unit " + Name(*unit) + " is still on a side list");
          continue;
        }
        // A pooled unit object comes back for another life: a new unit.
        const auto current = current_.find(unit->GetInstanceID());
        if (current == current_.end() || units_[current->second].dead) Appear(*unit);
      }
    for (UnitSeen& seen : units_) Poll(seen);
    if (config.startFighting) CheckPetLists();
    WalkScene();
    ++frame_;
  }

  // Each pooled object taken during the fight: back in its pool (or destroyed by it), unless a living unit or
  // the corpse list still holds it.
  void CheckPoolsSettled() {
    const GameManager& config = GameManager::config();
    for (const auto& [id, copy] : poolCopies_) {
      GameObject* object = copy.object.get();
      if (!object || InUse(*object, config)) continue;
      const bool parked = std::any_of(copy.pools.begin(), copy.pools.end(), [&](const std::string& pool) {
        const GameObjectPool* found = GameObjectPoolManager::FindPool(pool);
        return found && found->IsQueued(object);
      });
      if (!parked || object->activeSelf())
        Violation("pooled object " + object->name() + " (pool " + copy.pools.front() + ") is not back in its pool");
    }
  }

  std::size_t PoolCopiesSeen() const { return poolCopies_.size(); }

  // One life of a unit, as the observer saw it.
  struct UnitSeen {
    Ref<GameObject> object;
    Ref<StatusInfo> status;
    std::string name;
    int32_t npcId = 0;
    int32_t masterId = 0;
    int64_t hp = 0;
    bool dead = false;
    int64_t diedAtFrame = 0;
    std::set<int32_t> buffs;       // ids of the buffs it holds
    std::vector<int32_t> skills;   // its slots as last seen (ids; a totem's are its master's slot numbers)
  };
  // The lives seen of units of NpcConfig row `npcId`, in order of appearance.
  std::vector<const UnitSeen*> Units(int32_t npcId) const {
    std::vector<const UnitSeen*> found;
    for (const UnitSeen& seen : units_)
      if (seen.npcId == npcId) found.push_back(&seen);
    return found;
  }

 private:
  struct PoolCopy {
    Ref<GameObject> object;
    std::vector<std::string> pools;  // the pools whose template makes objects of its name
  };

  std::string Stamp() const {
    char text[32];
    std::snprintf(text, sizeof text, "%7.3f ", now_);
    return text;
  }
  void Event(const std::string& what) { log.push_back(Stamp() + what); }
  void Violation(const std::string& what) { violations.push_back(Stamp() + what); }

  std::string Name(const GameObject& unit) const {
    if (const auto found = current_.find(unit.GetInstanceID()); found != current_.end())
      return units_[found->second].name;
    const StatusInfo* status = unit.GetComponent<StatusInfo>();
    return unit.tag() + " " + std::to_string(status ? status->ID : 0);
  }

  void Appear(GameObject& unit) {
    UnitSeen seen;
    seen.object = &unit;
    seen.status = unit.GetComponent<StatusInfo>();
    StatusInfo* status = seen.status.get();
    seen.name = unit.tag() + " " + std::to_string(status ? status->ID : 0) + "#" + std::to_string(units_.size() + 1);
    if (status) {
      seen.npcId = status->ID;
      seen.hp = status->HP;
      seen.skills = status->skillsList;
      if (StatusInfo* master = status->master_Status.get()) seen.masterId = master->ID;
    }
    std::string line = seen.name + " appears";
    if (status && !status->NPCtype.empty()) line += " as " + status->NPCtype;
    if (seen.masterId) line += ", summoned by " + std::to_string(seen.masterId);
    current_[unit.GetInstanceID()] = units_.size();
    units_.push_back(std::move(seen));
    Event(line);
  }

  void Poll(UnitSeen& seen) {
    GameObject* unit = seen.object.get();
    StatusInfo* status = seen.status.get();
    if (!unit || !status || seen.dead) return;
    if (status->HP > status->maxHP)
      Violation(seen.name + " has " + std::to_string(status->HP) + " health, above its maximum " +
                std::to_string(status->maxHP));
    if (status->ES > status->maxES)
      Violation(seen.name + " has a shield of " + std::to_string(status->ES) + ", above its maximum " +
                std::to_string(status->maxES));
    seen.skills = status->skillsList;
    if (status->HP != seen.hp) {
      const int64_t change = status->HP - seen.hp;
      Event(seen.name + (change < 0 ? " takes " + std::to_string(-change) : " heals " + std::to_string(change)) +
            " (" + std::to_string(status->HP) + "/" + std::to_string(status->maxHP) + ")");
      seen.hp = status->HP;
    }
    std::set<int32_t> buffs;
    if (const BuffConfig* container = status->buff.get())
      for (const auto& buff : container->m_Buffs)
        if (buff) buffs.insert(buff->m_Id);
    for (int32_t id : buffs)
      if (!seen.buffs.count(id)) Event(seen.name + " gains buff " + std::to_string(id));
    for (int32_t id : seen.buffs)
      if (!buffs.count(id)) Event(seen.name + " loses buff " + std::to_string(id));
    seen.buffs = std::move(buffs);
    if (unit->CompareTag("death")) {
      seen.dead = true;
      seen.diedAtFrame = frame_;
      Event(seen.name + " dies");
    }
  }

  // A fight frame drops a living unit's dead pets, golems and trigger elves: none is still listed a frame later.
  void CheckPetLists() {
    for (const UnitSeen& owner : units_) {
      const StatusInfo* status = owner.status.get();
      if (owner.dead || !status) continue;
      std::vector<const ObjectList*> lists = {&status->golemList, &status->triggerElfList};
      for (const ObjectList& group : status->PetGroupList) lists.push_back(&group);
      for (const ObjectList* list : lists)
        for (const Ref<GameObject>& entry : *list) {
          const GameObject* pet = entry.get();
          const auto current = pet ? current_.find(pet->GetInstanceID()) : current_.end();
          if (current == current_.end()) continue;
          const UnitSeen& seen = units_[current->second];
          if (seen.dead && seen.diedAtFrame < frame_)
            Violation("dead " + seen.name + " is still listed among the pets of " + owner.name);
        }
    }
  }

  // Every active object of the scene: the projectiles in flight (a new one is a shot, logged), and each object
  // whose name is that of a pool's template, a copy taken from that pool.
  void WalkScene() {
    std::map<std::string, std::vector<std::string>> poolsByCopyName;
    std::set<const GameObject*> holders;  // where idle copies wait (named after their pools)
    for (const auto& [name, pool] : GameObjectPoolManager::poolDic) {
      if (const engine::Prefab* prefab = pool.prefab())
        poolsByCopyName[prefab->path().substr(prefab->path().rfind('/') + 1)].push_back(name);
      if (const engine::Transform* holder = pool.trans()) holders.insert(holder->gameObject());
    }
    std::set<uint64_t> flying;
    std::vector<engine::Transform*> open;
    for (GameObject* root : engine::SceneManager::GetActiveScene().rootObjects()) open.push_back(root->transform());
    while (!open.empty()) {
      engine::Transform* at = open.back();
      open.pop_back();
      GameObject* object = at->gameObject();
      if (!object->activeSelf()) continue;
      if (const Bullet* bullet = object->GetComponent<Bullet>()) {
        flying.insert(object->GetInstanceID());
        if (!flying_.count(object->GetInstanceID())) Shot(*bullet);
      }
      if (const auto pools = poolsByCopyName.find(object->name());
          pools != poolsByCopyName.end() && !holders.count(object))
        poolCopies_.try_emplace(object->GetInstanceID(), PoolCopy{object, pools->second});
      for (engine::Transform* child : at->children()) open.push_back(child);
    }
    flying_ = std::move(flying);
  }

  void Shot(const Bullet& bullet) {
    const GameObject* caster = bullet.spellCaster.get();
    Event((caster ? Name(*caster) : std::string("a gone unit")) + " shoots from slot " +
          std::to_string(bullet.nextSkillNum) + " (" + bullet.castingMode + ")");
  }

  // Held by a living unit (the unit, what hangs under it, its health bar) or by the corpse list.
  static bool InUse(const GameObject& object, const GameManager& config) {
    if (Listed(config.corpseList, &object)) return true;
    for (const ObjectList* side : {&config.friendList, &config.enemyList})
      for (const Ref<GameObject>& entry : *side) {
        const GameObject* unit = entry.get();
        if (!unit) continue;
        const StatusInfo* status = unit->GetComponent<StatusInfo>();
        if (status && status->slider.get() == &object) return true;
        for (const engine::Transform* at = object.transform(); at; at = at->parent())
          if (at->gameObject() == unit) return true;
      }
    return false;
  }

  double now_ = 0;
  int64_t frame_ = 0;
  std::set<uint64_t> flying_;  // the projectiles in flight at the last look
  std::vector<UnitSeen> units_;            // every unit seen, in order of appearance
  std::map<uint64_t, std::size_t> current_;  // object id -> its latest life in units_
  std::map<uint64_t, PoolCopy> poolCopies_;
};

class FullFightTest : public testing::FightSceneTest {
 protected:
  // Fights the row to the end, watched every frame, then watches `afterSeconds` more.
  FightOutcome Fight(uint32_t seed, FightObserver& observer, double afterSeconds) {
    FightSetup setup;
    setup.heroId = kHero;
    setup.cards = kRow;
    setup.groupId = kGroup;
    FightDirector& director = StartFight(seed, setup);
    double seconds = 0;
    RunToTheEnd(director, [&] { observer.Watch(seconds += engine::testing::kStep); });
    for (int frame = 0; frame < static_cast<int>(afterSeconds * 64); ++frame) {
      Step();
      observer.Watch(seconds += engine::testing::kStep);
    }
    return director.outcome();
  }
};

std::string Lines(const std::vector<std::string>& lines, std::size_t most = 20) {
  std::string text;
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) text += "  " + lines[i] + "\n";
  return text;
}

bool Logged(const std::vector<std::string>& log, const std::string& part) {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// A line that ends with `end` (after its time stamp).
bool LoggedAtEnd(const std::vector<std::string>& log, const std::string& end) {
  return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
  });
}

TEST_F(FullFightTest, AFullRowFightsToTheEndKeepingItsInvariantsAndRepeatsExactly) {
  FightObserver observer;
  const FightOutcome outcome = Fight(23, observer, 8.0);
  ASSERT_FALSE(FightAbandoned());
  SCOPED_TRACE(outcome.report);
  observer.CheckPoolsSettled();
  EXPECT_TRUE(observer.violations.empty()) << observer.violations.size() << " violations:\n"
                                           << Lines(observer.violations);
  EXPECT_TRUE(outcome.winner == "friend" || outcome.winner == "enemy") << outcome.report;
  EXPECT_GT(observer.PoolCopiesSeen(), 0u);

  // Both sides fought: units of each side took damage, and monsters died.
  EXPECT_TRUE(Logged(observer.log, " takes ") && Logged(observer.log, "enemy ") && Logged(observer.log, " dies"));
  EXPECT_TRUE(Logged(observer.log, "friend " + std::to_string(kPet)));

  // The summon's pets came, under the hero, with the slot the endow card gives them.
  const auto pets = observer.Units(kPet);
  ASSERT_FALSE(pets.empty()) << Lines(observer.log, 60);
  for (const FightObserver::UnitSeen* pet : pets) {
    EXPECT_EQ(pet->masterId, kHero) << pet->name;
    EXPECT_NE(std::find(pet->skills.begin(), pet->skills.end(), kEndowedBullet), pet->skills.end()) << pet->name;
  }
  // The totem came, under the hero, and shot the hero's slot below the totem card.
  const auto totems = observer.Units(kTotemUnit);
  ASSERT_FALSE(totems.empty()) << Lines(observer.log, 60);
  for (const FightObserver::UnitSeen* totem : totems) {
    EXPECT_EQ(totem->masterId, kHero) << totem->name;
    EXPECT_EQ(totem->skills, std::vector<int32_t>{kTotemSkillSlot}) << totem->name;
  }
  EXPECT_TRUE(std::any_of(totems.begin(), totems.end(), [&](const FightObserver::UnitSeen* totem) {
    return Logged(observer.log, totem->name + " shoots from slot " + std::to_string(kTotemSkillSlot) + " (active)");
  })) << Lines(observer.log, 80);
  // The trigger card fired the skill below it.
  EXPECT_TRUE(Logged(observer.log, "friend " + std::to_string(kHero) + "#1 shoots from slot 1 (trigger)"))
      << Lines(observer.log, 80);
  // The bonds the row reaches gave the hero a tier buff each.
  for (const char* bond : {"summon", "nature"}) {
    const DictionaryRow* row = GameManager::config().kizunaList.Find(bond);
    ASSERT_NE(row, nullptr) << bond;
    bool reached = false;
    for (const char* tier : {"skill1", "skill2", "skill3"})
      reached = reached || LoggedAtEnd(observer.log, "friend " + std::to_string(kHero) + "#1 gains buff " +
                                                         MyReadCSV::FindInList(row, tier));
    EXPECT_TRUE(reached) << "bond " << bond << "\n" << Lines(observer.log, 12);
  }

  FightObserver again;
  const FightOutcome second = Fight(23, again, 8.0);
  EXPECT_EQ(second.report, outcome.report);
  EXPECT_EQ(again.log, observer.log);
}

}  // namespace
}  // namespace game
