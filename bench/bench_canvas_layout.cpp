// The frame's layout pass over settled screens: `canvases` root canvases (a scene's screen, its windows, the
// health bars...), each holding 40 rows (a horizontal layout group of four cells) under a plain panel. Nothing
// changes between frames, so the figure is what finding and walking the layouts costs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"

namespace {

constexpr int kRowsPerCanvas = 40;
constexpr int kCellsPerRow = 4;

engine::GameObject* UiObject(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  static_cast<engine::RectTransform*>(go->transform())->set_sizeDelta({400, 40});
  return go;
}

void BM_SettledLayoutFrame(benchmark::State& state) {
  engine::Runtime::Reset();
  engine::Screen::SetSize(1280, 720);
  const auto canvases = static_cast<int>(state.range(0));
  for (int c = 0; c < canvases; ++c) {
    engine::GameObject* canvas = UiObject("Canvas " + std::to_string(c), nullptr);
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = UiObject("Panel", canvas->transform());
    for (int r = 0; r < kRowsPerCanvas; ++r) {
      engine::GameObject* row = UiObject("Row", panel->transform());
      row->AddComponent<engine::HorizontalLayoutGroup>();
      for (int i = 0; i < kCellsPerRow; ++i) UiObject("Cell", row->transform());
    }
  }
  engine::Runtime& rt = engine::Runtime::Get();
  rt.Step(1.0 / 60);
  for (auto _ : state) rt.Step(1.0 / 60);
  state.counters["controllers"] = static_cast<double>(canvases * kRowsPerCanvas);
  engine::Runtime::Reset();
}
BENCHMARK(BM_SettledLayoutFrame)->ArgName("canvases")->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
