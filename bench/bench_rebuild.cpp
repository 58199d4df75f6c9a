// The full skill-and-buff rebuild of a hero with a row of nine cards (hero_row.h), as it runs on every change
// of the deployed row: StatusInfo::GetSkillsConfigList, which reads the slots' rows, throws the unit's whole
// buff set away and builds it again (bonds, passive chains of talents and cards), and sets up cooldowns,
// ranges and trigger casts. The hero is built once; each iteration deploys the row again and rebuilds.
// Reported in microseconds per rebuild.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_support.h"
#include "bench/hero_row.h"
#include "engine/core/runtime.h"
#include "game/battle/units/status_info.h"
#include "game/data/star_level.h"

namespace {

using game::StatusInfo;

void BM_HeroSkillRebuild(benchmark::State& state) {
  const bench::UnitScene scene;
  StatusInfo& hero = scene.TakeUnit();
  hero.NpcInitialized(bench::kHeroId, "friend", "star", 1, nullptr);

  // The hero's own slots, then the deployed cards from the last to the first, as the fight deploys them.
  std::vector<int32_t> slots = hero.GetSkillsList();
  const std::vector<int32_t>& row = bench::HeroRow();
  slots.insert(slots.end(), row.rbegin(), row.rend());
  hero.SetLevelAdd("star", game::StarLevelOf(row));
  for (auto _ : state) {
    hero.skillsList = slots;
    hero.GetSkillsConfigList();
    benchmark::DoNotOptimize(hero.skillsList_Dictionary.data());
    // A frame between two rebuilds (not timed), as in the game: what a rebuild ends or starts settles there.
    state.PauseTiming();
    engine::Runtime::Get().Step(1.0 / 60.0);
    state.ResumeTiming();
  }
  state.counters["slots"] = static_cast<double>(hero.skillsList.size());
}
BENCHMARK(BM_HeroSkillRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
