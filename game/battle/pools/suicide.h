// Timed removal of a self-returning pooled object: when its timer runs out the object goes back to its pool
// through the live pool manager. If that manager has no such pool (or there is no manager) the object stays
// active and the return is tried again every frame.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

class Suicide : public engine::Component {
 public:
  std::string poolName;  // the pool to return to
  float m_timer = 0;     // seconds left

  void OnEnable() override;
  void Update() override;
};

}  // namespace game
