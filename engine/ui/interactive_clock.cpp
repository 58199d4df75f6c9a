/*
 * Installs two frame hooks that share one state: the end-of-frame hook counts frames until the
 * named scene is active with a pressable control, and the hook before the next update logs the
 * elapsed time once. Afterwards both return at once.
 */
#include "engine/ui/interactive_clock.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_locator.h"

namespace engine {

void InstallInteractiveClock(std::string scene, std::chrono::steady_clock::time_point launch) {
  struct Watch {
    std::string scene;
    std::chrono::steady_clock::time_point launch;
    long frames = 0;
    bool seen = false;  // the frame just stepped is the first interactive one
    bool done = false;
  };
  // Both hooks outlive this call, so each holds a share of the state instead of a reference to a
  // local.
  auto watch = std::make_shared<Watch>(Watch{std::move(scene), launch});
  Runtime& rt = Runtime::Get();
  rt.AddHook(Runtime::HookPhase::BeforeUpdate, [watch] {
    if (!watch->seen || watch->done) return;
    watch->done = true;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                          watch->launch);
    Debug::Log("start-up: " + watch->scene + " interactive after " + std::to_string(ms.count()) + " ms (frame " +
               std::to_string(watch->frames) + ")");
  });
  rt.AddHook(Runtime::HookPhase::EndOfFrame, [watch] {
    if (watch->seen) return;
    // Counted before the checks, so the logged number includes the interactive frame itself.
    ++watch->frames;
    if (SceneManager::GetActiveScene().name() != watch->scene) return;
    const std::vector<UiElement> controls = LocateUiElements();
    watch->seen = std::ranges::any_of(controls, [](const UiElement& e) { return e.hit && e.kind != "area"; });
  });
}

}  // namespace engine
