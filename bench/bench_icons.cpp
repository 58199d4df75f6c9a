// The icon set's costs: reading the whole set (once per process, on the first icon drawn), rasterising one
// icon at the sizes the game draws, and frames of icon sprites once they are cached. Needs the set that
// scripts/setup fetches; without it each benchmark says so and measures nothing.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/icon_set.h"
#include "engine/render/surface_render_backend.h"

namespace {

constexpr const char* kIcon = "crossed-swords";

bool SkipWithoutSet(benchmark::State& state) {
  if (engine::IconSet::Shared().available()) return false;
  state.SkipWithError("no icon set in the cache folder (scripts/setup fetches it)");
  return true;
}

void BM_ReadIconSet(benchmark::State& state) {
  if (SkipWithoutSet(state)) return;
  for (auto _ : state) {
    engine::IconSet icons(engine::DefaultIconDirectory());
    benchmark::DoNotOptimize(icons.size());
  }
}
BENCHMARK(BM_ReadIconSet)->Unit(benchmark::kMillisecond);

void BM_RasterizeIcon(benchmark::State& state) {
  if (SkipWithoutSet(state)) return;
  const int size = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(engine::IconSet::Shared().Rasterize(kIcon, size).pixels.data());
}
BENCHMARK(BM_RasterizeIcon)->Arg(32)->Arg(64)->Arg(128)->Arg(256)->Unit(benchmark::kMicrosecond);

// A frame of icon sprites in ten tints on a 1280x720 software frame, the textures made on the first frame:
// forty card-sized ones (96 pixels), or four hundred small ones (16 pixels, bond marks and buffs), where
// finding each sprite's texture weighs more against drawing it.
void BM_FrameOfIconSprites(benchmark::State& state) {
  if (SkipWithoutSet(state)) return;
  const auto count = static_cast<int>(state.range(0));
  const auto side = static_cast<float>(state.range(1));
  const int perRow = static_cast<int>(1200 / (side * 1.25f));
  engine::DrawList list;
  for (int i = 0; i < count; ++i) {
    engine::DrawCommand c;
    c.shape = engine::DrawShape::Sprite;
    c.sprite = engine::IconSpriteName(kIcon);
    c.rect = {20 + static_cast<float>(i % perRow) * side * 1.25f, 40 + static_cast<float>(i / perRow) * side * 1.6f,
              side, side};
    c.color = engine::Color(0.5f + 0.05f * static_cast<float>(i % 10), 0.8f, 1.0f);
    list.Add(c);
  }
  engine::SurfaceRenderBackend backend(1280, 720);
  backend.Present(list);
  for (auto _ : state) backend.Present(list);
}
BENCHMARK(BM_FrameOfIconSprites)->ArgNames({"icons", "side"})->Args({40, 96})->Args({400, 16})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
