/*
 * Climbs from an object towards the root until an enabled group forbids interaction; a group that
 * ignores its parents ends the climb after its own object.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const GameObject& go) {
  for (const Transform* t = go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->interactable) return false;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return true;
  }
  return true;
}

}  // namespace engine
