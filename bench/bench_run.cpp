// A whole normal run of 100 layers simulated headless by the bot (game/run/bot), as `brawnel --autoplay` plays
// it: start-up road, start screen, every layer's shop and fight at the bot's speed factor 4, a fixed step of
// 1/60 s. The save slot holds a record at every boss layer (the hero with its own skills), so beating a boss
// layer does not end the run there; the bot gets `gold` more at each shop opening when the argument says so.
//
// BM_NormalRun100/<hero>/<gold>: wall time of the run (the benchmark's time), "game_s" (game time played),
// "game_per_wall" (game seconds per wall second), "layer_reached"; the slowest layers are printed.
// BM_LayerReached/<hero>/<seed>: the same run without help, for a first look at balance ("layer_reached"); one
// run says little, as a fight decided by a few hits sends a run another way, hence three seeds per hero.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "game/data/game_manager.h"
#include "game/data/my_read_csv.h"
#include "game/meta/pref_keys.h"
#include "game/run/bot/autoplay.h"
#include "game/run/map_config.h"
#include "game/scenes/scenes.h"
#include "game/scenes/startup_scenes.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr const char* kHeroes[] = {"knight",      "ranger",      "pyromancer", "frostwitch",
                                   "stormcaller", "beastmaster", "berserker",  "druid"};

// A bare record at every boss layer: the hero with only its basic attack.
std::vector<std::pair<std::string, std::string>> BareRecords(const std::string& hero) {
  const game::GameManager& config = game::GameManager::config();
  const std::string& npcId =
      config.talentList.Cell(config.talentList.RowOf(hero), config.talentList.DataColumnOf("id"));
  const std::string& attack = game::MyReadCSV::FindInList(config.npcList.Find(npcId), "attackSkill");
  std::vector<std::pair<std::string, std::string>> records;
  for (int32_t layer : game::MapConfig::kBossLayers) {
    records.emplace_back(game::pref_keys::BossPlayerKey(layer), hero);
    records.emplace_back(game::pref_keys::BossSkillKey(layer, 0), attack);
  }
  return records;
}

// Plays one run from program start on an empty save slot; the bot's report.
game::AutoplayReport PlayNormalRun(const std::string& hero, int32_t gold, uint32_t seed) {
  bench::UseThrowawayDataFolder();
  for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder()))
    if (entry.path().extension() == ".VASK" || entry.path().string().find(".VASK.") != std::string::npos)
      std::filesystem::remove(entry.path());
  engine::PlayerPrefs::DeleteAll();
  engine::Runtime::Reset();
  engine::SceneManager::ClearRegistry();
  engine::SceneManager::SetBackgroundLoadSeconds(0);
  game::RegisterScenes();
  engine::Time::set_timeScale(1);
  engine::Random::InitState(seed);
  game::GameManager::config().startFighting = false;
  game::GameManager::config().m_PetList = game::PetList{};

  game::AutoplaySetup setup;
  setup.mode = "normal";
  setup.hero = hero;
  setup.botGold = gold;
  setup.slotValues = BareRecords(hero);
  setup.printLines = false;
  game::Autoplay* bot = game::Autoplay::Create(setup);
  engine::Ref<game::Autoplay> ref(bot);
  engine::SceneManager::LoadScene(game::kSplashScene);
  while (ref && !ref->over()) engine::Runtime::Get().Step(kFrame);
  game::AutoplayReport report = ref ? ref->report() : game::AutoplayReport{};
  game::GameManager::config().startFighting = false;
  engine::Runtime::Reset();
  return report;
}

void PrintSlowestLayers(const std::string& hero, const game::AutoplayReport& report) {
  std::vector<game::AutoplayLayer> layers = report.layers;
  std::sort(layers.begin(), layers.end(), [](const auto& a, const auto& b) { return a.wallSeconds > b.wallSeconds; });
  std::printf("%s: %s; slowest layers:", hero.c_str(), report.end.c_str());
  for (std::size_t i = 0; i < std::min<std::size_t>(5, layers.size()); ++i)
    std::printf(" %d (%.2f s wall, %.1f s fight)", layers[i].layer, layers[i].wallSeconds, layers[i].fightSeconds);
  std::printf("\n");
}

void Report(benchmark::State& state, const std::string& hero, const game::AutoplayReport& report, double wall) {
  state.counters["layer_reached"] = report.layerReached;
  state.counters["game_s"] = report.gameSeconds;
  state.counters["game_per_wall"] = wall > 0 ? report.gameSeconds / wall : 0;
  state.counters["revives"] = report.revivesUsed;
  state.SetLabel(hero + ": " + report.end);
  PrintSlowestLayers(hero, report);
}

void BM_NormalRun100(benchmark::State& state) {
  const std::string hero = kHeroes[state.range(0)];
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const game::AutoplayReport report = PlayNormalRun(hero, static_cast<int32_t>(state.range(1)), 1);
    Report(state, hero, report, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_NormalRun100)->Args({2, 100})->Iterations(1)->Unit(benchmark::kSecond);

void BM_LayerReached(benchmark::State& state) {
  const std::string hero = kHeroes[state.range(0)];
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const game::AutoplayReport report = PlayNormalRun(hero, 0, static_cast<uint32_t>(state.range(1)));
    Report(state, hero, report, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}
BENCHMARK(BM_LayerReached)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3}})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
