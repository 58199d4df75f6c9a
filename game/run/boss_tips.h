// The boss and mini-boss banner: it flies in from the left, drifts slowly while it is read, then flies out
// and hides. On the shop canvas's `bossTips` object; the run driver starts it on boss and mini-boss layers.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class BossTips : public engine::Component {
 public:
  static constexpr float kStartX = -1000;       // local x where the banner enters
  static constexpr float kStayX = -150;         // the fast entry ends here
  static constexpr float kFastSpeed = 6000;     // units per second, entering and leaving
  static constexpr float kDriftSpeed = 100;     // units per second while it is read
  static constexpr float kStaySeconds = 1.8f;
  static constexpr float kLeaveSeconds = 0.5f;

  engine::Ref<engine::Text> tipsText;  // the banner: its object moves and hides
  bool m_Start = false, m_Stay = false, m_End = false;  // the three phases
  float timer = 0;

  // Shows the banner with `nameText` at a font size of `textSize` and starts its flight.
  void ShowBossTips(const std::string& nameText, int32_t textSize);
  void Start() override;
  void Update() override;

 private:
  void MoveRight(float distance);
  // Moves the banner at `speed` while the phase's timer lasts; false once it has run out.
  bool TimedPhase(float speed, float dt);
};

}  // namespace game
