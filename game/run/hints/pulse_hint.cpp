/*
 * Scales an object up and down frame by frame: PulseStep takes the current direction and returns
 * the next one, which each Update stores and passes back in, so the direction flag is the pulse's
 * only memory besides the scale itself.
 */
#include "game/run/hints/pulse_hint.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

bool PulseStep(engine::Transform& transform, float minSize, float maxSize, float speed, bool growing, float deltaTime) {
  const float scale = transform.localScale().x;
  const engine::Vector3 step = engine::Vector3::one() * (speed * deltaTime);
  if (growing) {
    if (scale > maxSize) return false;
    transform.set_localScale(transform.localScale() + step);
    return true;
  }
  if (scale < minSize) return true;
  transform.set_localScale(transform.localScale() - step);
  return false;
}

void New_Hint::Start() {
  min_max = true;
  speed = 0.5f;
  minSize = 1;
  maxSize = 1.2f;
}

void New_Hint::Update() {
  min_max = PulseStep(*transform(), minSize, maxSize, speed, min_max, engine::Time::deltaTime());
}

void OnClick_Hint::ShowHint(float min, float max, float pulseSpeed) {
  minSize = min;
  maxSize = max;
  speed = pulseSpeed;
  on_off = true;
  max_min = true;
  transform()->set_localScale(engine::Vector3::one() * maxSize);
}

void OnClick_Hint::Update() {
  // max_min means shrinking while PulseStep speaks of growing, so the flag is negated both going
  // in and coming out.
  if (on_off) max_min = !PulseStep(*transform(), minSize, maxSize, speed, !max_min, engine::Time::deltaTime());
}

}  // namespace game
