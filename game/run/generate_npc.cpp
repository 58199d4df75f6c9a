/*
 * Decides when and where units enter a fight. `Start` reads the mode and, for the streaming modes,
 * the layer's stream settings; `Update` waits for the fight to begin, runs down `timer` and steps
 * two independent streams. A due batch goes through `Generate`, which draws a point around the
 * hero and has `TakeUnit` build a pooled unit there. In battle mode `Update` calls the online
 * match once instead.
 */
#include "game/run/generate_npc.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/io/prefs.h"
#include "engine/nav/nav_mesh_surface.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/pref_keys.h"
#include "game/run/battle_match.h"
#include "game/run/map_config.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector3;

// A FastMode cell as a whole number; 0 when the row or cell is missing or not a number.
int32_t CellInt(const DictionaryRow* row, std::string_view column) {
  int32_t value = 0;
  return engine::numbers::TryParseInt32(MyReadCSV::FindInList(row, column), value) ? value : 0;
}

// The table holds times in thousandths of a second: a cell of 1500 gives 1.5.
float Seconds(const DictionaryRow* row, std::string_view column) {
  return static_cast<float>(CellInt(row, column)) * 0.001f;
}

// A point uniformly inside the unit ball.
Vector3 InsideUnitSphere() {
  // Points of the enclosing cube are redrawn until one lies in the ball, which keeps the spread
  // even. About 52% of the draws pass (pi / 6), so two rounds are the usual cost.
  for (;;) {
    const Vector3 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                    engine::Random::Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1) return p;
  }
}

}  // namespace

void GenerateNPC::Start() {
  map = gameObject()->GetComponent<MapConfig>();
  m_layer = engine::PlayerPrefs::GetInt(pref_keys::kLayer);
  // Modes without streams keep this one second; `ReadStreams` overwrites it for the other two.
  timer = 1;
  mode_ = engine::PlayerPrefs::GetString(pref_keys::kMode);
  // Rows are keyed by difficulty and layer: difficulty 2 on layer 5 reads "2_5". The tutorial uses
  // 0 as its difficulty.
  if (mode_ == pref_keys::kModeFast)
    ReadStreams(engine::numbers::FormatInt(engine::PlayerPrefs::GetInt(pref_keys::kDifficultyLevel)) + "_" +
                engine::numbers::FormatInt(m_layer));
  else if (mode_ == pref_keys::kModeTutorial)
    ReadStreams("0_" + engine::numbers::FormatInt(m_layer));
}

void GenerateNPC::ReadStreams(const std::string& key) {
  m_FastMode = MyReadCSV::FindInDictionary(GameManager::config().fastModeList, key);
  if (!m_FastMode) engine::Debug::LogWarning("FastMode has no row \"" + key + "\": this layer streams nothing");
  // Without a row this becomes 0, so `Update` returns before it steps either stream.
  timer = Seconds(m_FastMode, "time");
  monsterID_1 = CellInt(m_FastMode, "monsterID_1");
  interval_1 = Seconds(m_FastMode, "interval_1");
  monsterNum_1 = CellInt(m_FastMode, "monsterNum_1");
  intervalTimer_1 = interval_1;  // the first batch comes on the first frame of the fight
  monsterID_2 = CellInt(m_FastMode, "monsterID_2");
  interval_2 = Seconds(m_FastMode, "interval_2");
  monsterNum_2 = CellInt(m_FastMode, "monsterNum_2");
  intervalTimer_2 = 0;  // one full interval into the fight
}

void GenerateNPC::Update() {
  if (!GameManager::config().startFighting) return;
  if (mode_ == pref_keys::kModeBattle && !battle_Bool) {
    // Set before the match is looked up, so the rival is tried once per component, even when there
    // is no current match.
    battle_Bool = true;
    if (BattleMatch* match = BattleMatch::Current()) match->SpawnRival(*this);
  }
  const float dt = engine::Time::deltaTime();
  // The time is taken off before the test, so the frame that uses up the timer spawns nothing
  // more.
  timer -= dt;
  if ((mode_ != pref_keys::kModeFast && mode_ != pref_keys::kModeTutorial) || timer <= 0) return;
  StepStream(monsterID_1, interval_1, intervalTimer_1, monsterNum_1, dt);
  StepStream(monsterID_2, interval_2, intervalTimer_2, monsterNum_2, dt);
}

void GenerateNPC::StepStream(int32_t monsterID, float interval, float& intervalTimer, int32_t monsterNum, float dt) {
  intervalTimer += dt;
  if (intervalTimer < interval) return;
  // The remainder is kept so that batches hold their average pace: with an interval of 2, a timer
  // at 2.3 goes on from 0.3. One call spawns one batch at most; after a long frame the overdue
  // ones follow on the next frames.
  intervalTimer -= interval;
  const MapConfig* driver = map.get();
  GameObject* hero = driver ? driver->player.get() : nullptr;
  // Without a hero the ring is drawn around the world origin.
  const Vector3 centre = hero ? hero->transform()->position() : Vector3::zero();
  for (int32_t n = 0; n < monsterNum; ++n) Generate(monsterID, centre, minDistance, maxDistance, "enemy", "layer", m_layer, nullptr);
}

GameObject* TakeUnit(int32_t ID, Vector3 point, const std::string& tag, const std::string& levelType, int32_t level,
                     GameObject* master) {
  GameObjectPoolManager* pools = GameObjectPoolManager::poolManager.get();
  GameObject* unit = pools ? pools->GetGameObject("Npc", point, engine::Quaternion::identity()) : nullptr;
  auto* status = unit ? unit->GetComponent<StatusInfo>() : nullptr;
  if (!status) return nullptr;
  status->NpcInitialized(ID, tag, levelType, level, master);
  // The unit's active state tells whether the build succeeded, since one that went back to its
  // pool is inactive.
  return unit->activeSelf() ? unit : nullptr;
}

GameObject* GenerateNPC::Generate(int32_t ID, Vector3 centre, float minDist, float maxDist, const std::string& tag,
                                  const std::string& levelType, int32_t level, GameObject* master) {
  const Vector3 point = RandomPostion(centre, minDist, maxDist);
  return TakeUnit(ID, {point.x, 0, point.z}, tag, levelType, level, master);
}

Vector3 GenerateNPC::RandomPostion(Vector3 centre, float minDist, float maxDist) {
  for (int draw = 0; draw < kMaxPointDraws; ++draw) {
    const Vector3 p = InsideUnitSphere();
    // The ball point's height is dropped, so points crowd somewhat towards the centre. With
    // distances 7 and 20 and the centre on the floor, a draw of x 0.3, z 0 lands 6 units away and
    // is rejected; x 0.5 lands at 10 and passes if the mesh is near.
    const Vector3 candidate{centre.x + p.x * maxDist, 0, centre.z + p.z * maxDist};
    if (engine::NavMesh::SamplePosition(candidate, 1) && Vector3::Distance(centre, candidate) >= minDist)
      return candidate;
  }
  // No draw qualified (no mesh around the centre, or a ring too narrow): the mesh point nearest the centre.
  static bool logged = false;
  if (!logged) {
    logged = true;
    engine::Debug::LogWarning("No spawn point in the ring around the hero: units spawn at the nearest mesh point");
  }
  // Widening searches: a single search box as wide as the whole world would cost as much as the world.
  const Vector3 floor{centre.x, 0, centre.z};
  constexpr float kFarthestSearch = 1024;
  // The minimum distance no longer counts here. From a radius of 20 the searches run 20, 40, 80,
  // 160, 320 and 640, then stop because 1280 exceeds the limit.
  for (float radius = std::max(maxDist, 1.0f); radius <= kFarthestSearch; radius *= 2)
    if (auto nearest = engine::NavMesh::SamplePosition(floor, radius)) return *nearest;
  return floor;
}

}  // namespace game
