// The first scene's component: loads the next scene in the background while the splash shows, and lets it
// take over once the load is nearly done and the minimum showing time has run out.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace game {

class ZSplashScreen : public engine::Component {
 public:
  std::string startSceneName;  // the scene to load
  float loadingTime = 0;       // minimum showing time in seconds; keeps counting down below 0

  void Start() override;
  void Update() override;
  engine::Routine LoadAsync(std::string sceneName);

 private:
  std::shared_ptr<engine::AsyncOperation> load_;
};

}  // namespace game
