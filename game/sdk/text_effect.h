// A text whose colour swings forth and back over a gradient, in step with the game's clock.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

// Colours at points of 0..1, blended linearly between them and held flat before the first and after the last.
// Without keys it is white.
struct Gradient {
  struct Key {
    float time;
    engine::Color color;
  };
  std::vector<Key> keys;  // in rising time

  engine::Color Evaluate(float t) const;
};

class TextEffect : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  Gradient ColorTransition;  // scene data
  float speed = 3.5f;

  void Start() override;
  void Update() override;
};

// t folded onto 0..1 and back: t mod 2 while that is at most 1, else 2 - (t mod 2).
float PingPong01(float t);

}  // namespace game
