// Keeps its object alive across scene loads (the shop object carries it).
#pragma once

#include "engine/core/component.h"
#include "engine/core/runtime.h"

namespace game {

class DontDestory : public engine::Component {
 public:
  void Start() override { engine::DontDestroyOnLoad(gameObject()); }
};

}  // namespace game
