// The layer's spawn on the map scenes: boss flags and spawn sets, the hero, carried pets, the monster groups,
// the fight streams of the streamed modes and the spawn point draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/io/prefs.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/world/camera.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/pref_keys.h"
#include "game/run/battle_match.h"
#include "game/run/camera_control.h"
#include "game/run/generate_npc.h"
#include "game/run/map_config.h"
#include "game/scenes/map_scenes.h"
#include "game/scenes/prefabs.h"
#include "support/nav_floor.h"
#include "support/scene_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;

// Runs whole map scenes with the real prefabs and tables. A test sets hero_ or the config first,
// calls StartLayer, and then reads the outcome from the MapConfig, the spawner and the shared unit
// lists.
class SpawnTest : public engine::testing::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::SceneManager::ClearRegistry();
    RegisterPrefabs();
    RegisterMapScenes();
    PlayerPrefs::DeleteAll();
    // A fixed seed makes the draws of spawn set, monster set and positions repeat from run to run.
    engine::Random::InitState(11);
  }
  void TearDown() override {
    // The config outlives a single test, so whatever a test changes in it has to be undone here or
    // the next layer would start with fighting on or with carried pets.
    GameManager& config = GameManager::config();
    config.startFighting = false;
    config.m_PetList = PetList{};
    SceneTest::TearDown();  // destroys every unit first, so the lists hold no live entry
    config.enemyList.clear();
    config.friendList.clear();
    PlayerPrefs::DeleteAll();
    engine::SceneManager::ClearRegistry();
  }

  // Loads the map scene for a layer of `mode` and runs its first frame: the layer start has spawned.
  MapConfig& StartLayer(const char* scene, std::string_view mode, int32_t layer, int32_t difficulty = 1) {
    // The layer start takes its mode, layer, difficulty and hero from these preferences, so they
    // must be written before the scene is loaded.
    PlayerPrefs::SetString(pref_keys::kMode, mode);
    PlayerPrefs::SetInt(pref_keys::kLayer, layer);
    PlayerPrefs::SetInt(pref_keys::kDifficultyLevel, difficulty);
    PlayerPrefs::SetString(pref_keys::kPlayer, hero_);
    engine::SceneManager::LoadScene(scene);
    Step(2);  // the load at the end of the first frame, the starts in the second
    return *GameObject::FindWithTag("MainCamera")->GetComponent<MapConfig>();
  }

  static GenerateNPC& Spawner() { return *GameObject::FindWithTag("MainCamera")->GetComponent<GenerateNPC>(); }

  // Point p of spawn set s (the sets are hidden after the spawn, their parent is not).
  static Vector3 SpawnPoint(int set, int point) {
    return GameObject::FindWithTag("refreshPoint")->transform()->GetChild(set)->GetChild(point)->position();
  }
  static int SpawnSetCount() { return GameObject::FindWithTag("refreshPoint")->transform()->childCount(); }

  // The NpcConfig ids of the living enemies, sorted.
  static std::vector<int32_t> EnemyIds() {
    // Entries whose unit is gone or inactive are skipped. Sorting makes the result independent of
    // spawn order, while repeated ids stay in, so comparing two lists also compares how many of
    // each monster there are.
    std::vector<int32_t> ids;
    for (const auto& unit : GameManager::config().enemyList)
      if (unit && unit->activeSelf()) ids.push_back(unit->GetComponent<StatusInfo>()->ID);
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // For every MapMonster set of `mapKey`: the sorted monster ids of its groups 1 to `groups`.
  static std::vector<std::vector<int32_t>> ExpectedEnemies(const std::string& mapKey, int groups) {
    const GameManager& config = GameManager::config();
    // Holds one candidate list per set of the map key. The layer uses just one of these sets, so
    // tests ask whether the spawned ids equal any candidate.
    std::vector<std::vector<int32_t>> choices;
    for (const std::string& set : MyReadCSV::GetListOfType(config.mapMonsterList, "map", mapKey, "ID")) {
      std::vector<int32_t> ids;
      for (int j = 1; j <= groups; ++j) {
        const std::string& group = MyReadCSV::FindInList(config.mapMonsterList, set, "group" + std::to_string(j));
        if (group.empty() || group == "0") break;
        for (int i = 1; i <= 99; ++i) {
          const std::string& monster =
              MyReadCSV::FindInList(config.mapMonsterGroupList, group, "monster" + std::to_string(i));
          // The first empty or "0" cell ends the group, and later cells are not read: cells 201,
          // 201, 0, 205 give 201 and 201. The 99 is only an upper limit for the column number.
          if (monster.empty() || monster == "0") break;
          ids.push_back(engine::numbers::ParseInt32(monster));
        }
      }
      std::sort(ids.begin(), ids.end());
      choices.push_back(ids);
    }
    return choices;
  }

  // Looks at each set's own active flag, and one visible set is enough to fail.
  static bool EverySpawnSetHidden() {
    engine::Transform* sets = GameObject::FindWithTag("refreshPoint")->transform();
    for (int s = 0; s < sets->childCount(); ++s)
      if (sets->GetChild(s)->gameObject()->activeSelf()) return false;
    return true;
  }

  // Ignores height, so a unit's own y does not matter when it is compared with a spawn point: (0,
  // 3, 0) and (3, 9, 4) are 5 apart.
  static float Flat(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

  std::string hero_ = "knight";
  engine::LogCapture quiet_;  // the map fallbacks of a store-less run are expected here
};

// Whole lists must match, counts included: {201, 201} is not found among {{201}}. Both sides have
// to be sorted beforehand.
bool Contains(const std::vector<std::vector<int32_t>>& choices, const std::vector<int32_t>& ids) {
  return std::find(choices.begin(), choices.end(), ids) != choices.end();
}

// Every spawn point stands on the mesh, and with the camera settled over a set's hero the whole set is on the
// screen: the monsters are seen from the start of the layer.
TEST_F(SpawnTest, EverySpawnSetIsOnTheMeshAndInViewOfTheCameraOverItsHero) {
  for (const char* scene : {MapConfig::kDefaultMap, MapConfig::kFastMap}) {
    // Each map is examined in a fresh runtime, so the tag lookups cannot find the sets or the
    // camera of the map before it.
    engine::Runtime::Reset();
    engine::SceneManager::LoadScene(scene);
    Step();  // built; nothing has started, so the sets are still shown
    ASSERT_GE(SpawnSetCount(), 2) << scene;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera) << scene;
    const engine::Vector2 screen{1280, 720};
    for (int s = 0; s < SpawnSetCount(); ++s) {
      // Point 0 is the hero's place and points 1 to 6 are those of the monster groups, so a set
      // with another number of children breaks the indexing used throughout these tests.
      ASSERT_EQ(GameObject::FindWithTag("refreshPoint")->transform()->GetChild(s)->childCount(), 7) << scene;
      // Puts the camera where it settles over a hero standing on point 0: 18 units above it and
      // shifted by kOffset along both x and z. The camera's rotation stays as the scene built it.
      camera->transform()->set_position(SpawnPoint(s, 0) + Vector3{CameraControl::kOffset, 18, CameraControl::kOffset});
      for (int p = 0; p < 7; ++p) {
        const Vector3 point = SpawnPoint(s, p);
        // The small search radius of 0.1 means the point itself has to be on the mesh, not merely
        // near it.
        const auto onMesh = engine::NavMesh::SamplePosition(point, 0.1f);
        EXPECT_TRUE(onMesh) << scene << " set " << s << " point " << p;
        const auto seen = camera->WorldToScreenPoint(point, screen);
        // There may be no screen position at all, so this must hold before `seen` is dereferenced
        // below.
        ASSERT_TRUE(seen) << scene << " set " << s << " point " << p;
        EXPECT_TRUE(seen->x > 0 && seen->x < screen.x && seen->y > 0 && seen->y < screen.y)
            << scene << " set " << s << " point " << p << " at " << seen->x << ", " << seen->y;
      }
    }
  }
}

// Set 0 is the boss set, which mini-boss layers use as well, so the hero is expected at its point
// 0.
TEST_F(SpawnTest, NormalLayerTwentyIsAMiniBossLayerOnTheBossSet) {
  MapConfig& map = StartLayer(MapConfig::kDefaultMap, pref_keys::kModeNormal, 20);
  EXPECT_TRUE(map.thisIsMiniBoss);
  EXPECT_FALSE(map.thisIsBoss);
  ASSERT_TRUE(map.player);
  EXPECT_LT(Flat(map.player->transform()->position(), SpawnPoint(0, 0)), 0.6f);
  EXPECT_EQ(map.player->tag(), "friend");
  // Six group points: groups 1 to 6 of one of the mini-boss sets.
  EXPECT_TRUE(Contains(ExpectedEnemies("2001_MiniBoss", 6), EnemyIds()));
  EXPECT_TRUE(EverySpawnSetHidden());
  // Each monster heads for a spot within 5 units (on each axis) of one of the set's group points.
  for (const auto& unit : GameManager::config().enemyList) {
    const Vector3 goal = unit->GetComponent<engine::NavMeshAgent>()->destination();
    bool nearAGroupPoint = false;
    for (int j = 1; j < 7; ++j) {
      const Vector3 point = SpawnPoint(0, j);
      // The extra 0.5 is slack on top of the 5 units. Each axis is tested by itself, so the area
      // is a square: a goal 5 off on both x and z passes although it is about 7.07 away.
      nearAGroupPoint |= std::abs(goal.x - point.x) <= 5.5f && std::abs(goal.z - point.z) <= 5.5f;
    }
    EXPECT_TRUE(nearAGroupPoint) << goal.x << ", " << goal.z;
  }
}

TEST_F(SpawnTest, LayerThreeSpawnsGroupsOneToThreeOnANormalSet) {
  MapConfig& map = StartLayer(MapConfig::kDefaultMap, pref_keys::kModeNormal, 3);
  EXPECT_FALSE(map.thisIsBoss || map.thisIsMiniBoss);
  const std::vector<int32_t> enemies = EnemyIds();
  EXPECT_TRUE(Contains(ExpectedEnemies("2001", 3), enemies));
  // Shows that the fourth group stayed out. This relies on the table: for a set with only three
  // groups, ExpectedEnemies would return the same list for 3 and 4, and this check would fail.
  EXPECT_FALSE(Contains(ExpectedEnemies("2001", 4), enemies));
  // The hero stands on a set other than the boss set.
  ASSERT_TRUE(map.player);
  // -1 stands for a hero on no set at all, so the check for at least 1 rejects both a misplaced
  // hero and one on boss set 0.
  int heroSet = -1;
  for (int s = 0; s < SpawnSetCount(); ++s)
    if (Flat(map.player->transform()->position(), SpawnPoint(s, 0)) < 0.6f) heroSet = s;
  EXPECT_GE(heroSet, 1);
}

// The streams run only during the fight, so the enemy list is checked twice: empty after the layer
// start, then filled by the first fight frame.
TEST_F(SpawnTest, FastLayerThirtyIsABossLayerWhoseEnemiesComeOnlyFromTheStreams) {
  MapConfig& map = StartLayer(MapConfig::kFastMap, pref_keys::kModeFast, 30);
  EXPECT_TRUE(map.thisIsBoss);
  ASSERT_TRUE(map.player);
  EXPECT_LT(Flat(map.player->transform()->position(), SpawnPoint(0, 0)), 0.6f);
  EXPECT_TRUE(EnemyIds().empty());
  EXPECT_TRUE(EverySpawnSetHidden());

  // Row "1_30": stream 1 sends one 301 at the first fight frame, stream 2 (five 205) one interval later.
  const GenerateNPC& spawner = Spawner();
  EXPECT_FLOAT_EQ(spawner.timer, 60);
  GameManager::config().startFighting = true;
  Step();
  // The exact list also proves that no 205 of the second stream has come yet.
  EXPECT_EQ(EnemyIds(), std::vector<int32_t>{301});
  for (const auto& unit : GameManager::config().enemyList) {
    const float distance = Flat(unit->transform()->position(), map.player->transform()->position());
    // The spawner draws a point in a ring around the hero. One unit of slack on both limits allows
    // for small shifts of the unit or the hero within the frame.
    EXPECT_GE(distance, spawner.minDistance - 1);
    EXPECT_LE(distance, spawner.maxDistance + 1);
  }
}

TEST_F(SpawnTest, StreamsSpawnOnTheirIntervalsUntilTheStreamingTimeIsSpent) {
  StartLayer(MapConfig::kFastMap, pref_keys::kModeFast, 1);
  GenerateNPC& spawner = Spawner();
  // These values replace what the layer start read from the table, so they have to be set after
  // StartLayer and before the fight begins.
  spawner.timer = 5;
  spawner.monsterID_1 = 201;
  spawner.monsterID_2 = 202;
  spawner.interval_1 = spawner.interval_2 = 2;
  // A stream fires when its interval timer reaches the interval. Starting at the full 2 makes
  // stream 1 due at once, while stream 2 starts at 0 and waits 2 s.
  spawner.intervalTimer_1 = 2;
  spawner.intervalTimer_2 = 0;
  spawner.monsterNum_1 = spawner.monsterNum_2 = 1;

  GameManager::config().startFighting = true;
  std::vector<double> stream1, stream2;  // fight seconds of each batch
  std::size_t seen1 = 0, seen2 = 0;
  // Eight seconds of frames, three more than the streaming time, so a batch at 6 s would be
  // noticed.
  for (int frame = 1; frame <= 8 * 64; ++frame) {
    Step();
    const std::vector<int32_t> ids = EnemyIds();
    const auto count1 = static_cast<std::size_t>(std::count(ids.begin(), ids.end(), 201));
    const auto count2 = static_cast<std::size_t>(std::count(ids.begin(), ids.end(), 202));
    const double now = frame * engine::testing::kStep;
    if (count1 > seen1) stream1.push_back(now);
    if (count2 > seen2) stream2.push_back(now);
    // Keeps the highest count so far. If a monster disappears from the list, the count returning
    // to its old value is not taken for a new batch.
    seen1 = std::max(seen1, count1);
    seen2 = std::max(seen2, count2);
  }
  ASSERT_EQ(stream1.size(), 3u);  // 0, 2 and 4 s; none at 6 s, the 5 s are spent
  ASSERT_EQ(stream2.size(), 2u);  // 2 and 4 s
  // The first batch is seen after one frame, at about 0.016 s instead of 0, which the tolerance of
  // 0.05 absorbs. Stream 2 is one interval behind, hence i + 1 in its formula.
  for (std::size_t i = 0; i < stream1.size(); ++i) EXPECT_NEAR(stream1[i], 2.0 * static_cast<double>(i), 0.05);
  for (std::size_t i = 0; i < stream2.size(); ++i) EXPECT_NEAR(stream2[i], 2.0 * static_cast<double>(i + 1), 0.05);
}

// Difficulty 9 and layer 7 form the row key "9_7", which the table lacks. The layer still starts,
// with a warning and no streaming time, so even three seconds of fighting bring no enemy.
TEST_F(SpawnTest, AMissingFastModeRowStreamsNothing) {
  engine::LogCapture log;
  StartLayer(MapConfig::kFastMap, pref_keys::kModeFast, 7, /*difficulty=*/9);
  const GenerateNPC& spawner = Spawner();
  EXPECT_EQ(spawner.timer, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"9_7\""));
  GameManager::config().startFighting = true;
  RunFor(3);
  EXPECT_TRUE(EnemyIds().empty());
}

TEST_F(SpawnTest, AMapKeyWithoutMonsterRowsIsLoggedAndSpawnsNoMonsters) {
  GameManager& config = GameManager::config();
  // A full copy, because the table lives in the shared config and later tests need it back. It can
  // be restored right after StartLayer, since the spawn has read the table by then.
  const ListTable shipped = config.mapMonsterList;
  config.mapMonsterList = ListTable({shipped.header()});  // no sets at all
  engine::LogCapture log;
  MapConfig& map = StartLayer(MapConfig::kDefaultMap, pref_keys::kModeNormal, 4);
  config.mapMonsterList = shipped;
  // Missing monster rows must not stop the rest of the layer start: the hero still appears and the
  // sets are still hidden.
  EXPECT_TRUE(map.player);
  EXPECT_TRUE(EnemyIds().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"2001\""));
  EXPECT_TRUE(EverySpawnSetHidden());
}

TEST_F(SpawnTest, AHeroNameTheTalentTableLacksSpawnsNoHero) {
  // StartLayer writes this name to the preferences, so it has to be set before the call. A name
  // without a talent row must leave both map.player and the friend list empty.
  hero_ = "../../nobody";
  engine::LogCapture log;
  MapConfig& map = StartLayer(MapConfig::kDefaultMap, pref_keys::kModeNormal, 2);
  EXPECT_FALSE(map.player);
  EXPECT_TRUE(GameManager::config().friendList.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nobody"));
}

TEST_F(SpawnTest, CarriedPetsFollowTheHeroAndLeaveNoCorpse) {
  PetList carried;
  // The lists run in parallel: the outer index picks the pet group, here the single group 10250,
  // and the inner index picks the pet in it. Each inner list therefore has two entries, one for
  // 401 and one for 402.
  carried.petNameList = {10250};
  carried.petList = {{401, 402}};
  carried.pet_PetList = {{PetList{}, PetList{}}};
  carried.petList_talentList = {{{}, {}}};
  carried.petList_skillsList = {{{}, {}}};
  // Has to be in the config before the layer starts, because the pets are spawned along with the
  // hero. TearDown empties it again.
  GameManager::config().m_PetList = carried;
  MapConfig& map = StartLayer(MapConfig::kDefaultMap, pref_keys::kModeNormal, 2);
  ASSERT_TRUE(map.player);
  const StatusInfo& hero = *map.player->GetComponent<StatusInfo>();
  ASSERT_EQ(hero.PetGroupNameList, std::vector<int32_t>{10250});
  ASSERT_EQ(hero.PetGroupList.size(), 1u);
  ASSERT_EQ(hero.PetGroupList[0].size(), 2u);
  std::vector<int32_t> ids;
  for (const auto& pet : hero.PetGroupList[0]) {
    ASSERT_TRUE(pet);
    const StatusInfo& record = *pet->GetComponent<StatusInfo>();
    ids.push_back(record.ID);
    // The pets are tied to the very hero object on the map, and the order of their ids checked
    // below is the carried order.
    EXPECT_EQ(record.master.get(), map.player.get());
    EXPECT_EQ(record.corpse, 0);
    EXPECT_EQ(pet->tag(), "friend");
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{401, 402}));
}

TEST_F(SpawnTest, TheStreamedModesReadTheirLayersFastModeRow) {
  struct Case {
    std::string_view mode;
    int32_t layer, difficulty;
    const char* row;
  };
  // The row key is difficulty and layer, so layer 17 at difficulty 2 reads "2_17". The tutorial
  // uses 0 in place of the difficulty: the 4 given here must not show up in "0_3".
  const Case cases[] = {{pref_keys::kModeFast, 17, 2, "2_17"}, {pref_keys::kModeTutorial, 3, 4, "0_3"}};
  for (const Case& c : cases) {
    StartLayer(MapConfig::kFastMap, c.mode, c.layer, c.difficulty);
    const DictionaryRow* row = MyReadCSV::FindInDictionary(GameManager::config().fastModeList, c.row);
    ASSERT_TRUE(row) << c.row;
    const GenerateNPC& spawner = Spawner();
    // The table holds the time in milliseconds and the timer counts seconds, so a cell of 60000
    // becomes 60.
    EXPECT_FLOAT_EQ(spawner.timer, static_cast<float>(MyReadCSV::FindInList_Int(row, "time")) * 0.001f) << c.row;
    EXPECT_EQ(spawner.monsterID_1, MyReadCSV::FindInList_Int(row, "monsterID_1")) << c.row;
    EXPECT_EQ(spawner.monsterNum_2, MyReadCSV::FindInList_Int(row, "monsterNum_2")) << c.row;
    // Stream 1 is due at the first fight frame, stream 2 one interval in.
    EXPECT_FLOAT_EQ(spawner.intervalTimer_1, spawner.interval_1) << c.row;
    EXPECT_EQ(spawner.intervalTimer_2, 0) << c.row;
  }
}

// An online room in which the local player watches; `watched` is the hero of the player it watches.
class WatchingMatch : public BattleMatch {
 public:
  // Left empty, it means that the local player watches nobody.
  std::optional<int32_t> watched;
  // Counts the calls to SpawnRival. No unit is created by them, so the enemy list stays as the
  // spawner left it.
  int rivals = 0;
  bool IsSpectating() const override { return true; }
  int32_t CombatPlayerCount() const override { return 2; }
  std::optional<int32_t> SpectatedHeroId() const override { return watched; }
  engine::NetworkContext* Network() const override { return nullptr; }
  std::string SpectatedPlayerName() const override { return {}; }
  void EnterLayer(int32_t) override {}
  bool SurvivesLoss(int32_t) override { return true; }
  void LeaveRounds() override {}
  void Spectate(MapConfig&) override {}
  void ShowSpectatedCards(ShopConfig&) override {}
  void SpawnRival(GenerateNPC&) override { ++rivals; }
  void SendCards(ShopConfig&) override {}
  void ShopStep(ShopConfig&) override {}
};

// Adds a current match to the map fixture. It must be set before StartLayer, because the layer
// start asks it whose hero to show.
class BattleSpawnTest : public SpawnTest {
 protected:
  void SetUp() override {
    SpawnTest::SetUp();
    BattleMatch::SetCurrent(&match_);
  }
  void TearDown() override {
    // Cleared before the base class destroys the scene, so nothing torn down there can reach
    // match_, and no pointer to this member outlives the fixture.
    BattleMatch::SetCurrent(nullptr);
    SpawnTest::TearDown();
  }
  WatchingMatch match_;
};

// The hero comes from the id the match reports, not from the hero name in the preferences.
TEST_F(BattleSpawnTest, ASpectatorSeesTheWatchedPlayersHeroAndTheRivalComesOnTheFirstFightFrame) {
  match_.watched = 102;
  MapConfig& map = StartLayer(MapConfig::kFastMap, pref_keys::kModeBattle, 4);
  ASSERT_TRUE(map.player);
  EXPECT_EQ(map.player->GetComponent<StatusInfo>()->ID, 102);
  EXPECT_FALSE(map.thisIsBoss || map.thisIsMiniBoss);
  EXPECT_TRUE(EnemyIds().empty());  // no monster groups in this mode
  // A second without the fight started must not bring the rival, so the count below is still 0.
  RunFor(1);
  EXPECT_EQ(match_.rivals, 0);
  GameManager::config().startFighting = true;
  // Three frames instead of one show that the rival is asked for once and not again on each fight
  // frame.
  Step(3);
  EXPECT_EQ(match_.rivals, 1);
}

// `watched` stays empty here, and the hero name StartLayer stores must not be used as a fallback.
TEST_F(BattleSpawnTest, ASpectatorWatchingNobodySpawnsNoHero) {
  MapConfig& map = StartLayer(MapConfig::kFastMap, pref_keys::kModeBattle, 4);
  EXPECT_FALSE(map.player);
  EXPECT_TRUE(GameManager::config().friendList.empty());
}

// The draw is a static function that needs only a navigation mesh, so these tests load no map and
// each bakes its own floor.
class SpawnPointTest : public engine::testing::SceneTest {};

TEST_F(SpawnPointTest, TheDrawLandsOnTheMeshInTheRingAroundTheCentre) {
  ASSERT_TRUE(testing::BakeFloor(30));
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    engine::Random::InitState(seed);
    const Vector3 centre{2, 1, -3};
    const Vector3 point = GenerateNPC::RandomPostion(centre, 7, 20);
    EXPECT_EQ(point.y, 0) << seed;
    // The two limits are measured differently. The lower one includes the centre's height of 1, so
    // a point on the floor may be as near as about 6.93 horizontally, the root of 49 - 1. The
    // upper one is taken from the centre projected onto the floor.
    EXPECT_GE(Vector3::Distance(centre, point), 7) << seed;
    EXPECT_LE(Vector3::Distance({centre.x, 0, centre.z}, point), 20) << seed;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(point, 1)) << seed;
  }
}

// The floor begins at x = 100, far outside the ring of 7 to 20 around the origin, so no draw can
// land on it. The function must still return, with the mesh point closest to the centre.
TEST_F(SpawnPointTest, WithNoMeshNearTheCentreTheDrawStopsAtTheNearestMeshPoint) {
  engine::NavBuildInput input;
  input.AddFloorRect(100, -5, 110, 5);
  ASSERT_TRUE(GameObject::Create("Navigation")->AddComponent<engine::NavMeshSurface>()->Bake(input));
  engine::Random::InitState(3);
  const Vector3 point = GenerateNPC::RandomPostion({0, 0, 0}, 7, 20);
  EXPECT_NEAR(point.x, 100.5f, 0.3f);  // the mesh keeps an agent's radius from its edge
  EXPECT_NEAR(point.z, 0, 0.3f);
}

}  // namespace
}  // namespace game
