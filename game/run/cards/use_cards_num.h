// The used-cards counter of the shop: "<Language row 37> num/maxNum" (deployed cards against the row's length).
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class UseCardsNum : public engine::Component {
 public:
  static constexpr int32_t kCaptionRow = 37;  // the Language row before the numbers

  engine::Ref<engine::Text> m_text;  // the text display on this object when not set

  bool takesUpdates() const override { return false; }
  void ShowUseCardsNum(int32_t num, int32_t maxNum);
};

// The counter's text in the display language.
std::string UseCardsNumText(int32_t num, int32_t maxNum);

}  // namespace game
