// Spaces a horizontal row by how full it is: the more children `container` holds, the closer the horizontal
// layout group on this object sets them (1 to 6 children, 7, 8, 9 and more). An empty row keeps the spacing
// it had.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Transform;
}

namespace game {

class AutoSpacingLayout : public engine::Component {
 public:
  engine::Ref<engine::Transform> container;  // the row's element whose children are counted
  int item_6 = 180, item_7 = 150, item_8 = 130, item_9 = 110;  // spacing in UI units

  void OnEnable() override;
  // The children are counted every frame, before the canvas lays the row out: a new count sets the spacing.
  void Update() override;
  void UpdateLayout();

 private:
  int counted_ = 0;
};

}  // namespace game
