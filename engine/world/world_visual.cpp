/*
 * Keeps one shared list of enabled visuals: OnEnable appends, OnDisable erases, and All() hands
 * out the list itself, not a copy.
 */
#include "engine/world/world_visual.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<WorldVisual*>& Live() {
  static std::vector<WorldVisual*> v;
  return v;
}
}  // namespace

void WorldVisual::OnEnable() { Live().push_back(this); }
void WorldVisual::OnDisable() { std::erase(Live(), this); }
const std::vector<WorldVisual*>& WorldVisual::All() { return Live(); }

}  // namespace engine
