// Laying a card's explanation out: once at its size, with best fit over a range of sizes, and asked again
// unchanged (what a label does every frame); reading the markup of a long hostile text (typed or received).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/text_layout.h"

namespace {

const std::string kExplain =
    "<color=#000000><b>Every 3 s: throws a fire bomb at the nearest enemy, dealing 120% of attack as fire damage "
    "to all enemies within 2 m and burning them for 3 s.</b></color>";

engine::TextGenerationSettings CardBox(bool bestFit) {
  engine::TextGenerationSettings s;
  s.language = "english";
  s.fontSize = 22;
  s.pixelsPerUnit = 0.6667f;
  s.generationExtents = {230, 120};
  s.truncate = true;
  s.resizeTextForBestFit = bestFit;
  s.resizeTextMinSize = 14;
  s.resizeTextMaxSize = 30;
  return s;
}

// Arg 0: laid out once at its size; arg 1: best fit over 14..30.
void BM_TextLayout(benchmark::State& state) {
  const engine::TextGenerationSettings s = CardBox(state.range(0) != 0);
  for (auto _ : state) {
    engine::TextGenerator g;
    g.Populate(kExplain, s);
    benchmark::DoNotOptimize(g.fontSizeUsedForBestFit());
  }
}
BENCHMARK(BM_TextLayout)->ArgName("bestFit")->Arg(0)->Arg(1);

void BM_TextUnchanged(benchmark::State& state) {
  const engine::TextGenerationSettings s = CardBox(true);
  engine::TextGenerator g;
  g.Populate(kExplain, s);
  for (auto _ : state) {
    g.Populate(kExplain, s);
    benchmark::DoNotOptimize(g.lineCount());
  }
}
BENCHMARK(BM_TextUnchanged);

void BM_RichTextHostileMarkup(benchmark::State& state) {
  std::string markup;
  while (markup.size() < static_cast<std::size_t>(state.range(0))) markup += "<<b><color=#FF0000><i>";
  for (auto _ : state) benchmark::DoNotOptimize(engine::ParseRichText(markup).plain.size());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RichTextHostileMarkup)->Range(1 << 10, 1 << 18)->Complexity();

}  // namespace
