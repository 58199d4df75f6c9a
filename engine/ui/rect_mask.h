// Clips what is drawn under its object, and where it can be hit, to the object's rectangle (a scroll view's
// viewport). Masks nest: under two masks only their overlap shows. The canvas applies it while it walks the
// hierarchy; drawn commands carry the clip rectangle, and a graphic wholly outside it is not drawn at all.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask2D : public Component {
 public:
  bool takesUpdates() const override { return false; }
};

}  // namespace engine
