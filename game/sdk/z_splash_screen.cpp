/*
 * Starts a background scene load and checks it once a frame, holding activation back until
 * progress and the countdown both allow it.
 */
#include "game/sdk/z_splash_screen.h"

#include "engine/core/time.h"

namespace game {

void ZSplashScreen::Start() { StartCoroutine(LoadAsync(startSceneName)); }

void ZSplashScreen::Update() { loadingTime -= engine::Time::deltaTime(); }

engine::Routine ZSplashScreen::LoadAsync(std::string sceneName) {
  load_ = engine::SceneManager::LoadSceneAsync(sceneName);
  if (!load_) co_return;  // unknown scene: already logged by the scene manager
  load_->allowSceneActivation = false;
  for (;;) {
    // With loadingTime 3 and a load ready after 1 second, the splash stays 2 more.
    if (load_->progress() >= 0.9f && loadingTime <= 0) {
      load_->allowSceneActivation = true;
      co_return;
    }
    co_await engine::NextFrame();
  }
}

}  // namespace game
