#include "engine/ui/image.h"

namespace engine {

void Image::Populate(DrawList& out, RectF screenRect, float alpha, float /*pixelsPerUnit*/) {
  DrawCommand cmd;
  cmd.rect = screenRect;
  if (type == Type::Filled) {
    const float fill = mathf::Clamp01(fillAmount);
    if (fill <= 0) return;
    const float cut = 1 - fill;
    if (fillMethod == FillMethod::Horizontal) {
      const bool fromRight = fillOrigin == FillOrigin::Right;
      cmd.rect.w *= fill;
      cmd.uv.w = fill;
      if (fromRight) {
        cmd.rect.x += screenRect.w * cut;
        cmd.uv.x = cut;
      }
    } else {
      // Screen and uv y both grow downwards, so a fill from the bottom keeps the lower part.
      const bool fromTop = fillOrigin == FillOrigin::Top;
      cmd.rect.h *= fill;
      cmd.uv.h = fill;
      if (!fromTop) {
        cmd.rect.y += screenRect.h * cut;
        cmd.uv.y = cut;
      }
    }
  }
  cmd.color = DrawColor(alpha);
  if (sprite.empty()) {
    cmd.shape = DrawShape::Rect;
  } else {
    cmd.shape = DrawShape::Sprite;
    cmd.sprite = sprite;
  }
  out.Add(std::move(cmd));
}

}  // namespace engine
