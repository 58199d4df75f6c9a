// Navigation costs on a 60 x 40 arena with ten obstacles: baking its mesh, and one frame of the crowd with 10,
// 100 and 1000 agents, either wandering (a new random destination on arrival) or fighting (two sides, every
// unit re-aiming at a foe every frame, as the game's AI does). The per-agent figure is "s_per_agent".
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_surface.h"

namespace {

using engine::Vector3;

engine::NavBuildInput Arena() {
  engine::NavBuildInput input;
  input.AddFloorRect(-30, -20, 30, 20);
  for (int i = 0; i < 5; ++i) {
    const float x = -24.0f + 12.0f * static_cast<float>(i);
    input.boxes.push_back({{x, 1, (i % 2 ? 8.0f : -8.0f)}, {1.5f, 1, 3}});
    input.cylinders.push_back({{x + 6, 0, (i % 2 ? -6.0f : 6.0f)}, 1.5f, 2});
  }
  return input;
}

// A point on the mesh drawn the way the game places units: uniform in the arena, kept when the mesh is near.
Vector3 SpawnPoint(std::mt19937& rng) {
  std::uniform_real_distribution<float> x(-29, 29), z(-19, 19);
  for (;;) {
    const Vector3 p{x(rng), 0, z(rng)};
    if (engine::NavMesh::SamplePosition(p, 1)) return p;
  }
}

class Wanderer : public engine::Component {
 public:
  explicit Wanderer(std::mt19937& rng) : rng_(rng) {}
  void Update() override {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (!agent->hasPath()) agent->SetDestination(SpawnPoint(rng_));
  }

 private:
  std::mt19937& rng_;
};

class Fighter : public engine::Component {
 public:
  engine::Ref<engine::GameObject> foe;
  void Update() override {
    if (foe) GetComponent<engine::NavMeshAgent>()->SetDestination(foe->transform()->position());
  }
};

void BakeArena() {
  auto* surface = engine::GameObject::Create("navigation")->AddComponent<engine::NavMeshSurface>();
  surface->Bake(Arena());
}

engine::NavMeshAgent* AddUnit(std::mt19937& rng, float speed) {
  engine::GameObject* go = engine::GameObject::Create("unit");
  go->transform()->set_position(SpawnPoint(rng));
  auto* agent = go->AddComponent<engine::NavMeshAgent>();
  agent->speed = speed;
  return agent;
}

void Report(benchmark::State& state) {
  state.counters["s_per_agent"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_NavBakeArena(benchmark::State& state) {
  const engine::NavBuildInput input = Arena();
  engine::NavMeshData mesh;
  for (auto _ : state) benchmark::DoNotOptimize(mesh.Bake(input));
  state.counters["polygons"] = mesh.polygonCount();
}
BENCHMARK(BM_NavBakeArena)->Unit(benchmark::kMillisecond);

void BM_NavCrowdWandering(benchmark::State& state) {
  engine::Runtime::Reset();
  std::mt19937 rng(7);
  BakeArena();
  for (int64_t i = 0; i < state.range(0); ++i) {
    engine::NavMeshAgent* agent = AddUnit(rng, 3.5f);
    agent->gameObject()->AddComponent<Wanderer>(rng);
  }
  engine::Runtime& rt = engine::Runtime::Get();
  for (int i = 0; i < 60; ++i) rt.Step(1.0 / 60.0);  // get everyone walking
  for (auto _ : state) rt.Step(1.0 / 60.0);
  Report(state);
  engine::Runtime::Reset();
}
BENCHMARK(BM_NavCrowdWandering)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_NavCrowdFighting(benchmark::State& state) {
  engine::Runtime::Reset();
  std::mt19937 rng(11);
  BakeArena();
  std::vector<engine::GameObject*> units;
  for (int64_t i = 0; i < state.range(0); ++i) units.push_back(AddUnit(rng, 2.5f)->gameObject());
  std::uniform_int_distribution<size_t> pick(0, units.size() / 2 - 1);
  for (size_t i = 0; i < units.size(); ++i) {
    // Even units fight odd ones.
    const size_t foe = 2 * pick(rng) + (i % 2 ? 0 : 1);
    units[i]->AddComponent<Fighter>()->foe = units[foe < units.size() ? foe : 0];
  }
  engine::Runtime& rt = engine::Runtime::Get();
  for (int i = 0; i < 60; ++i) rt.Step(1.0 / 60.0);
  for (auto _ : state) rt.Step(1.0 / 60.0);
  Report(state);
  engine::Runtime::Reset();
}
BENCHMARK(BM_NavCrowdFighting)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
