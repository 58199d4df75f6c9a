// The loading scene's component: fixes the frame rate and number format, restores the master volume, hides
// the shop, forgets the last game mode and loads "Main Screen" in the background behind a percentage display.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace game {

class Initialize : public engine::Component {
 public:
  float timer = 5;  // seconds before the load starts; 0.5 from Start
  engine::Ref<engine::Text> percentageText;
  engine::Ref<engine::Image> percentageImageFill;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Shows a fraction 0..1: the text as a percentage of the fraction rounded to two decimals, the bar unrounded.
  void SetLoadingPercentage(float percentage);
  engine::Routine LoadMainScreen();

  // The display before the load starts: rises from 0 to the 80 % at which the load phase begins.
  static constexpr float kWaitSeconds = 0.5f;
  static constexpr float kLoadPhaseStart = 0.8f;

 private:
  std::shared_ptr<engine::AsyncOperation> load_;
};

}  // namespace game
