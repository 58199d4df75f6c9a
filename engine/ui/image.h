// A coloured rectangle, or a named sprite tinted by the colour. A Filled image shows only part of itself, cut
// along one axis from an origin edge (health bars, cooldowns): the drawn rectangle shrinks and the sprite's
// uv shrinks with it, so the sprite is cropped rather than squashed. The origin is read along the fill
// method's axis: a horizontal fill uses Left or Right, a vertical one Bottom or Top; an origin of the other
// axis means the start edge (Left, Bottom).
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };
  enum class FillOrigin { Left, Right, Bottom, Top };

  std::string sprite;  // resource name; empty draws a plain rectangle
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = FillOrigin::Left;
  float fillAmount = 1;  // 0..1, for Filled

  void Populate(DrawList& out, RectF screenRect, float alpha, float pixelsPerUnit) override;
};

}  // namespace engine
