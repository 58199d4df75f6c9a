// Cost of one frame with N moving trigger colliders: a third upright capsules (units), two thirds small fast
// spheres (projectiles), every object with a handler that counts its messages, at time scale 4. The field grows
// with N (4 square units per collider), so the figures show how the step scales. BM_FrameMovingOnly moves the
// same objects without colliders: the difference is the trigger step.
// Counters per frame: tested_pairs (found by the grid), all_pairs (what testing every pair would cost),
// overlapping pairs and messages.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/trigger_handler.h"

namespace {

using namespace engine;

class Counter : public Component, public ITriggerHandler {
 public:
  void OnTriggerEnter(Collider&) override { benchmark::DoNotOptimize(++messages_); }
  void OnTriggerExit(Collider&) override { benchmark::DoNotOptimize(++messages_); }

 private:
  long messages_ = 0;
};

struct Crowd {
  std::vector<Transform*> transforms;
  std::vector<Vector3> velocities;  // units per frame
  float half = 0;                   // the field is [-half, half] on x and z

  // Straight lines, turning back at the edges (a jump to the other side would be one long sweep).
  void Move() {
    for (size_t i = 0; i < transforms.size(); ++i) {
      Vector3 p = transforms[i]->position() + velocities[i];
      Vector3& v = velocities[i];
      if (std::fabs(p.x) > half) v.x = -v.x;
      if (std::fabs(p.z) > half) v.z = -v.z;
      transforms[i]->set_position(p);
    }
  }
};

Crowd MakeCrowd(int64_t n, bool withColliders) {
  std::mt19937 rng(42);
  Crowd crowd;
  crowd.half = std::sqrt(4.0f * static_cast<float>(n)) / 2;
  std::uniform_real_distribution<float> pos(-crowd.half, crowd.half), dir(-1, 1);
  for (int64_t i = 0; i < n; ++i) {
    GameObject* go = GameObject::Create("c");
    go->transform()->set_position({pos(rng), 0, pos(rng)});
    const bool unit = i % 3 == 0;
    if (withColliders) {
      if (unit) {
        go->AddComponent<CapsuleCollider>()->isTrigger = true;
      } else {
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = 0.15f;
        s->isTrigger = true;
      }
      go->AddComponent<Counter>();
    }
    crowd.transforms.push_back(go->transform());
    // Units walk 0.05 per frame; projectiles fly 1.5 per frame (time scale 4 at 60 frames per second).
    const float speed = unit ? 0.05f : 1.5f;
    crowd.velocities.push_back(Vector3{dir(rng), 0, dir(rng)}.normalized() * speed);
  }
  return crowd;
}

void RunFrames(benchmark::State& state, bool withColliders) {
  Runtime::Reset();
  Time::set_timeScale(4);
  const int64_t n = state.range(0);
  Crowd crowd = MakeCrowd(n, withColliders);
  Runtime& rt = Runtime::Get();
  rt.Step(1.0 / 60.0);
  double tested = 0, overlapping = 0, messages = 0;
  for (auto _ : state) {
    crowd.Move();
    rt.Step(1.0 / 60.0);
    const Physics::StepStats s = Physics::lastStepStats();
    tested += static_cast<double>(s.testedPairs);
    overlapping += static_cast<double>(s.overlappingPairs);
    messages += static_cast<double>(s.events);
  }
  const auto avg = benchmark::Counter::kAvgIterations;
  if (withColliders) {
    state.counters["tested_pairs"] = benchmark::Counter(tested, avg);
    state.counters["all_pairs"] = static_cast<double>(n * (n - 1) / 2);
    state.counters["overlapping"] = benchmark::Counter(overlapping, avg);
    state.counters["messages"] = benchmark::Counter(messages, avg);
  }
  Runtime::Reset();
}

void BM_FrameWithTriggerColliders(benchmark::State& state) { RunFrames(state, true); }
void BM_FrameMovingOnly(benchmark::State& state) { RunFrames(state, false); }

BENCHMARK(BM_FrameWithTriggerColliders)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMovingOnly)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
