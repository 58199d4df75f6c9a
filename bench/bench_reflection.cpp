// Cost of one frame of the main screen's backdrop at 1280x720, drawn to the software surface: the runtime's
// step, the cameras' and canvases' draw list and its rasterisation. BM_MainScreenFrame/1 with the pond's
// reflection (its mirrored camera drawing into the reflection texture, which is rasterised and laid on the
// water), /0 with it switched off; run side by side. Counter: the draw commands of a frame, the reflection
// texture's own included.
#include <benchmark/benchmark.h>

#include <fstream>

#include "bench_support.h"
#include "engine/core/draw_sources.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/surface_render_backend.h"
#include "engine/render/texture.h"
#include "engine/ui/screen.h"
#include "game/dressing/reflection_pass.h"
#include "game/scenes/scenes.h"
#include "game/scenes/startup_scenes.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The game booted headless to its main screen, the main tutorial already played.
class MainScreen {
 public:
  MainScreen() {
    bench::UseThrowawayDataFolder();
    std::ofstream(engine::DataFolder() / "TutorialProgress.VASK") << R"({"key_List":[0],"value_List":[true]})";
    engine::Runtime::Reset();
    engine::Debug::SetConsoleEnabled(false);
    engine::Screen::SetSize(kWidth, kHeight);
    engine::SceneManager::ClearRegistry();
    engine::SceneManager::SetBackgroundLoadSeconds(0);
    game::RegisterScenes();
    engine::SceneManager::LoadScene(game::kSplashScene);
    for (int frame = 0; frame < 20000 && engine::SceneManager::GetActiveScene().name() != game::kMainScreenScene;
         ++frame)
      engine::Runtime::Get().Step(1.0 / 60.0);
    for (int frame = 0; frame < 10; ++frame) engine::Runtime::Get().Step(1.0 / 60.0);
    if (engine::GameObject* water = engine::GameObject::Find("Water")) pass_ = water->GetComponent<game::Reflection_pass>();
  }
  ~MainScreen() {
    engine::Runtime::Reset();
    engine::SceneManager::ClearRegistry();
    engine::Debug::SetConsoleEnabled(true);
  }
  MainScreen(const MainScreen&) = delete;
  MainScreen& operator=(const MainScreen&) = delete;

  game::Reflection_pass* pass() const { return pass_; }

 private:
  game::Reflection_pass* pass_ = nullptr;
};

void BM_MainScreenFrame(benchmark::State& state) {
  const MainScreen screen;
  if (!screen.pass()) {
    state.SkipWithError("the main screen has no reflecting water");
    return;
  }
  screen.pass()->activated = state.range(0) != 0;
  engine::SurfaceRenderBackend backend(kWidth, kHeight);
  engine::DrawList frame;
  size_t commands = 0;
  for (auto _ : state) {
    engine::Runtime::Get().Step(1.0 / 60.0);
    frame.Clear();
    engine::DrawSources::DrawAll(frame, backend.OutputSize());
    backend.Present(frame);
    commands = frame.commands.size();
    if (screen.pass()->activated && screen.pass()->m_ReflectionTexture)
      commands += screen.pass()->m_ReflectionTexture->drawing().commands.size();
  }
  state.counters["draw_commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_MainScreenFrame)->ArgName("reflection")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
