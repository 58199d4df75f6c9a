/*
 * Looks up a graphic's rectangle and mixes its own colour, tint and group alpha for drawing.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Color Graphic::DrawColor(float alpha) const {
  Color c = color * tint_;
  c.a *= alpha;
  return c;
}

}  // namespace engine
