// The tutorial's explanation window: the title and text labels the shop's explanation button fills.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace game {

class TutorialExplain : public engine::Component {
 public:
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> text;

  bool takesUpdates() const override { return false; }
};

}  // namespace game
