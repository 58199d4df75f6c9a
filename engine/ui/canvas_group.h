// Fades and switches off a whole UI subtree at once. Panels are shown and hidden through alpha + interactable
// + blocksRaycasts; a group at alpha 0 that still blocks raycasts is an invisible wall, as UI kits expect.
// Groups combine down the hierarchy (alphas multiply, the flags AND together) unless a group ignores the
// groups above it. Disabled CanvasGroup components have no effect.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the groups on `go` and above let controls there be interacted with.
  static bool AllowsInteraction(const GameObject& go);
};

}  // namespace engine
