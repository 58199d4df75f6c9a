/*
 * Runs the program from parsed options to exit status: it prepares the data folder, log, random
 * seed and devices, loads the first scene, then repeats frames until the window closes, the frame
 * limit is reached or the game asks to quit. Each frame takes input, advances the runtime and
 * audio by the same time step, and draws if the backend can show anything. Settings are flushed by
 * an end-of-frame hook and closed on the way out.
 */
#include "engine/platform/app_runner.h"

#include <chrono>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/core/draw_sources.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"
#include "engine/render/render_backend.h"
#include "engine/ui/screen.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// Longest real time one windowed frame may advance the game (a stall must not teleport units).
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
// A constant step keeps headless game time independent of how fast the machine runs.
constexpr double kHeadlessStep = 1.0 / 60.0;

uint32_t ClockSeed() {
  return static_cast<uint32_t>(Clock::now().time_since_epoch().count());
}

// Sleeps away what is left of the frame's time: at 50 frames per second the budget is 20 ms, so a
// frame that took 5 ms waits about 15. A rate of 0 or less means no limit.
void PaceFrame(Clock::time_point frameStart) {
  const int fps = Application::targetFrameRate();
  if (fps <= 0) return;
  const auto budget = std::chrono::duration<double>(1.0 / fps);
  const auto spent = Clock::now() - frameStart;
  if (spent < budget) std::this_thread::sleep_for(budget - spent);
}

}  // namespace

int RunApp(const AppOptions& o, const std::function<int()>& beforeFirstScene) {
  // The folder has to be chosen before it is checked and before the log is opened inside it.
  if (!o.dataDir.empty()) SetDataFolder(o.dataDir);
  if (const std::string problem = DataFolderProblem(); !problem.empty()) {
    Debug::LogError(problem);
    return kStatusCannotStart;
  }
  Debug::OpenLogFile(DataFolder() / "brawnel.log");
  Random::InitState(o.seed.value_or(ClockSeed()));
  Application::set_isHeadless(o.headless);
  // Runs after seeding and the headless flag, so it sees both, but before a backend exists; a
  // nonzero status ends the program without creating one.
  if (const int status = beforeFirstScene ? beforeFirstScene() : 0; status != 0) {
    PlayerPrefs::Close();
    return status;
  }

  RenderOptions ro;
  ro.headless = o.headless;
  ro.wantScreenshot = !o.screenshot.empty();
  ro.title = "Brawnel";
  std::unique_ptr<RenderBackend> backend = CreateRenderBackend(ro);
  // Headless runs are silent and deterministic; a window gets the real device when there is one.
  Audio::Install(o.headless ? std::make_unique<MutedAudioDevice>() : CreateAudioDevice());

  const std::string first = o.startScene.empty() ? SceneManager::FirstSceneName() : o.startScene;
  if (first.empty() || !SceneManager::HasScene(first)) {
    Debug::LogError(first.empty() ? "No scene is registered; nothing to run." : "No scene named " + first);
    return 1;
  }
  SceneManager::LoadScene(first);
  Runtime& rt = Runtime::Get();
  const int prefsHook = rt.AddHook(Runtime::HookPhase::EndOfFrame, [] { PlayerPrefs::FlushIfDirty(); });

  const bool draws = backend->Name() != "null";
  // Zero marks measured time. It cannot clash with a parsed time step, which must be above 0.
  const double fixedStep = o.timeStep.value_or(o.headless ? kHeadlessStep : 0.0);
  DrawList frame;
  int64_t frames = 0;
  auto last = Clock::now();
  for (;;) {
    const auto frameStart = Clock::now();
    Input::BeginFrame();
    if (!backend->PumpEvents()) break;
    const Vector2 size = backend->OutputSize();
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    double dt = fixedStep;
    // A stall of 2 seconds advances the game by a third of a second; the rest is dropped, not
    // caught up later, because the next frame measures from this one's start.
    if (dt <= 0) dt = std::min(std::chrono::duration<double>(frameStart - last).count(), kMaxFrameSeconds);
    last = frameStart;
    rt.Step(dt);
    Audio::device().Update(dt);
    if (draws) {
      frame.Clear();
      DrawSources::DrawAll(frame, size);
      backend->Present(frame);
    }
    ++frames;
    // Tested after drawing, so a limit of 1 still gives one complete frame, and before pacing, so
    // the last frame does not sleep.
    if ((o.frames && frames >= *o.frames) || Application::quitRequested()) break;
    if (!o.headless) PaceFrame(frameStart);
  }

  int rc = 0;
  // A failed screenshot changes the exit status but does not skip the shutdown below.
  if (!o.screenshot.empty()) {
    if (backend->SaveScreenshot(o.screenshot)) {
      Debug::Log("Screenshot written to " + o.screenshot);
    } else {
      Debug::LogError("Could not write the screenshot " + o.screenshot + ": " + backend->LastError());
      rc = 1;
    }
  }
  rt.RemoveHook(prefsHook);
  Runtime::Reset();
  PlayerPrefs::Close();
  Audio::Install(nullptr);
  return rc;
}

}  // namespace engine
