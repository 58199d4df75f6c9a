/*
 * Start gathers the children and their phases in two lists matched by index; Update nudges each
 * child along the world's up axis by a sine of time.
 */
#include "game/dressing/float_on_water.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace game {

void Float_on_water::Start() {
  for (engine::Transform* child : transform()->children()) {
    Floating_objects.emplace_back(child);
    Randoms.push_back(static_cast<float>(engine::Random::Range(0, 90)));
  }
  engine::Debug::Log(std::to_string(Floating_objects.size()));
}

void Float_on_water::Update() {
  const float t = engine::Time::time();
  for (std::size_t i = 0; i < Floating_objects.size(); ++i) {
    engine::Transform* child = Floating_objects[i].get();
    // A missing child keeps its slot, so the later phases still match.
    if (!child) continue;
    const float b = std::sin(Speed * t + Randoms[i]);
    // Adds to the current height; at Range 1 a step is at most 0.0002 units.
    child->set_position(child->position() + engine::Vector3::up() * (b / 5000 * Range));
  }
}

}  // namespace game
