// A crowded fight, simulated headless at 60 frames per second: the hero with a full row of nine cards
// (hero_row.h) against N monsters and everything they fire. Each iteration sets a fight up (not timed), lets
// the sides meet (not timed) and times the next two seconds of the fight. Reports the machine time of one frame
// ("s_per_frame", in seconds with the usual prefixes) and how many frames a second of machine time simulates
// ("sim_fps", frames per second; 60 is real time).
#include <benchmark/benchmark.h>

#include "bench/hero_row.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/data/game_manager.h"
#include "game/scenes/fight_scene.h"
#include "game/scenes/prefabs.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void StartFight(int monsters) {
  engine::Runtime::Reset();
  engine::SceneManager::ClearRegistry();
  game::RegisterPrefabs();
  game::RegisterFightScene();
  engine::Random::InitState(7);
  game::FightSetup setup;
  setup.heroId = bench::kHeroId;
  setup.cards = bench::HeroRow();
  // A mix of melee and ranged monsters, with the boss among them so that the hero does not win at once.
  const int32_t kinds[] = {201, 202, 203, 204, 205};
  for (int i = 0; i < monsters; ++i) setup.monsters.push_back(kinds[i % 5]);
  setup.timeLimit = 1e9f;
  game::SetFightSetup(setup);
  engine::SceneManager::LoadScene(game::kFightScene);
  engine::Runtime::Get().Step(kFrame);
  // Let the two sides meet before measuring.
  for (int i = 0; i < 180; ++i) engine::Runtime::Get().Step(kFrame);
}

constexpr int kTimedFrames = 120;

void BM_CrowdedFight(benchmark::State& state) {
  double objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StartFight(static_cast<int>(state.range(0)));
    objects = static_cast<double>(engine::Runtime::Get().objectCount());
    state.ResumeTiming();
    for (int i = 0; i < kTimedFrames; ++i) engine::Runtime::Get().Step(kFrame);
  }
  const double frames = static_cast<double>(state.iterations()) * kTimedFrames;
  state.counters["sim_fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["s_per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["objects"] = objects;
  game::GameManager::config().startFighting = false;
  engine::Runtime::Reset();
}
BENCHMARK(BM_CrowdedFight)->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
