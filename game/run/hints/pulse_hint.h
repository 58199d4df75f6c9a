// Scalers that pulse a button to draw the eye to it: `New_Hint` pulses from the start and never stops;
// `OnClick_Hint` starts on demand, beginning at its largest and shrinking first.
#pragma once

#include "engine/core/component.h"

namespace engine {
class Transform;
}

namespace game {

// One frame of a pulse between `minSize` and `maxSize` on every scale axis, `speed` per second. Growing, the
// scale grows while its x is at most maxSize and the pulse turns on the first frame above it (the scale left
// as it is); shrinking likewise down to minSize. Returns whether the pulse grows in the next frame.
bool PulseStep(engine::Transform& transform, float minSize, float maxSize, float speed, bool growing, float deltaTime);

class New_Hint : public engine::Component {
 public:
  float minSize = 1, maxSize = 1.2f, speed = 0.5f;
  bool min_max = true;  // growing

  void Start() override;
  void Update() override;
};

class OnClick_Hint : public engine::Component {
 public:
  float minSize = 1, maxSize = 1.2f, speed = 0.5f;
  bool on_off = false;   // pulsing
  bool max_min = false;  // shrinking

  // Starts the pulse at `max`, shrinking first.
  void ShowHint(float min, float max, float pulseSpeed);
  void Update() override;
};

}  // namespace game
