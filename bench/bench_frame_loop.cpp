// Cost of one frame of the runtime with N active objects, each carrying one component with an Update.
// The per-component figure is reported as the counter "s_per_component".
#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

class Ticker : public engine::Component {
 public:
  void Update() override { benchmark::DoNotOptimize(++ticks_); }

 private:
  long ticks_ = 0;
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  engine::Runtime::Reset();
  const auto n = state.range(0);
  for (int64_t i = 0; i < n; ++i) engine::GameObject::Create("unit")->AddComponent<Ticker>();
  engine::Runtime& rt = engine::Runtime::Get();
  rt.Step(1.0 / 60.0);  // runs every Start once
  for (auto _ : state) rt.Step(1.0 / 60.0);
  state.counters["s_per_component"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::Runtime::Reset();
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
