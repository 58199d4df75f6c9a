/*
 * Recolours a text as time passes: Start looks the text up once, then each Update folds the scaled
 * clock into 0..1 and samples the gradient there.
 */
#include "game/sdk/text_effect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace game {

engine::Color Gradient::Evaluate(float t) const {
  if (keys.empty()) return engine::Color::white();
  if (t <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& before = keys[i - 1];
    const Key& after = keys[i];
    if (t > after.time) continue;
    const float span = after.time - before.time;
    // Passed-over keys guarantee before.time < t. With keys at 0.2 and 0.6, t = 0.3 blends a
    // quarter of the way.
    return span > 0 ? engine::Color::Lerp(before.color, after.color, (t - before.time) / span) : after.color;
  }
  return keys.back().color;
}

float PingPong01(float t) {
  const float folded = std::fmod(t, 2.0f);  // the game's clock never runs below 0
  // At speed 3.5 and 0.5 s, t is 1.75 and folds to 0.25.
  return folded <= 1.0f ? folded : 2.0f - folded;
}

void TextEffect::Start() { text = gameObject()->GetComponent<engine::Text>(); }

void TextEffect::Update() {
  if (!text || !text->gameObject()->activeInHierarchy()) return;
  text->color = ColorTransition.Evaluate(PingPong01(engine::Time::time() * speed));
}

}  // namespace game
