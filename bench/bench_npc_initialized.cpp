// NpcInitialized for one unit of each kind, from the shipped tables: the row check, the model and bar taken
// from their pools, the stats and level scaling, the fight multipliers and the skill rebuild. Between two builds
// (outside the measured time) the model and bar go back to their pools and the side lists are emptied, as the
// death timeline would do, so every build finds warm pools and short lists.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"
#include "engine/core/game_object.h"
#include "game/battle/pools/game_object_pool_manager.h"
#include "game/battle/units/status_info.h"
#include "game/data/game_manager.h"

namespace {

using engine::GameObject;
using game::GameManager;
using game::GameObjectPoolManager;
using game::StatusInfo;

struct Kind {
  int32_t id;
  const char* tag;
  const char* levelType;
  int32_t level;
  bool summoned;  // built with the hero (row 101) as master
};

// Args index this table.
constexpr Kind kKinds[] = {
    {101, "friend", "star", 12, false},  // hero
    {201, "enemy", "layer", 40, false},  // monster
    {251, "enemy", "layer", 45, false},  // mini-boss
    {111, "enemy", "star", 60, false},   // boss record's hero
    {401, "friend", "star", 12, true},   // pet
    {501, "friend", "star", 12, true},   // skeleton
    {601, "friend", "star", 12, true},   // totem
    {701, "friend", "star", 12, true},   // cannibal
    {801, "friend", "star", 12, true},   // summon strike
    {901, "friend", "star", 12, true},   // trigger elf
};

void ReturnBuild(GameObjectPoolManager& pools, StatusInfo& unit) {
  pools.RemoveGameObject(unit.modelName, unit.model.get());
  unit.model = nullptr;
  pools.RemoveGameObject("Slider", unit.slider.get());
  unit.slider = nullptr;
  GameManager& config = GameManager::config();
  config.friendList.clear();
  config.enemyList.clear();
  config.friendSkeletonsList.clear();
  config.enemySkeletonsList.clear();
}

void BM_NpcInitialized(benchmark::State& state) {
  const Kind& kind = kKinds[state.range(0)];
  const bench::UnitScene scene;

  GameObject* master = nullptr;
  if (kind.summoned) {
    StatusInfo& hero = scene.TakeUnit();
    hero.NpcInitialized(101, "friend", "star", 12, nullptr);
    master = hero.gameObject();
  }
  StatusInfo& unit = scene.TakeUnit();
  for (auto _ : state) {
    unit.NpcInitialized(kind.id, kind.tag, kind.levelType, kind.level, master);
    benchmark::DoNotOptimize(unit.maxHP);
    state.PauseTiming();
    ReturnBuild(scene.pools(), unit);
    state.ResumeTiming();
  }
  state.SetLabel(unit.NPCtype);
}
BENCHMARK(BM_NpcInitialized)->DenseRange(0, std::size(kKinds) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace
