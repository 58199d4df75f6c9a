// A search for a child by name that a test scene tries out: CubeFind finds "C1" below its object when it
// starts and holds it at (0, 10, 0) from then on.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Transform;
}

namespace game {

// The direct child of `parent` named `childName` when there is one; otherwise the subtrees of the children from
// the second one on, each searched the same way, the first match winning. The first child's subtree is left out
// of the search. Null when nothing matches.
engine::Transform* FindChild(const engine::Transform* parent, std::string_view childName);

class CubeFind : public engine::Component {
 public:
  static constexpr std::string_view kChildName = "C1";

  engine::Ref<engine::Transform> Child;

  void Start() override;
  void Update() override;
};

}  // namespace game
