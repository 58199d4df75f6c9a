// The talent tooltip: the talent's name, its explanation and a line saying what a click would do, in a frame
// sized to them. The shop opens it (ShopConfig::ShowTalentExplain) with its content hidden and a little small;
// the content shows once `timer` runs out, and then the tooltip grows to full size.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class TalentExplain : public engine::Component {
 public:
  static constexpr float kContentDelay = 0.2f;  // seconds after opening before the content shows
  static constexpr float kOpenScale = 0.9f;
  static constexpr float kGrowPerSecond = 3.5f;

  int32_t ID = 0;           // the talent, a BuffConfig row
  float timer = 0;          // seconds until the content shows
  int32_t talentState = 0;  // 1..4, as TalenIcon::TalentState
  engine::Ref<engine::Text> m_name, explain, state;

  void Update() override;
  // The texts of talent `ID` and of `talentState` in the display language, the frame fitted to them.
  void Initialized();
};

// The tooltip's line for a talent state: Language row 3, 4, 5 or 6 for state 1, 2, 3 or 4 in its colour; empty
// for any other state.
std::string TalentStateLine(int32_t talentState);

}  // namespace game
