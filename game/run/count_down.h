// A mm:ss label counting 13 seconds of game time down to 00:00, on the object of its label; placed in a scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class CountDown : public engine::Component {
 public:
  static constexpr int32_t kSeconds = 13;

  int32_t initialTime = 0;  // whole seconds of game time at the start
  float nowTime = 0;        // game time of the last step
  int32_t countTime = kSeconds;
  engine::Ref<engine::Text> textTime;

  void Start() override;
  void Update() override;

  // "mm:ss", each part two digits.
  static std::string Format(int32_t seconds);
};

}  // namespace game
