#include "engine/ui/text.h"

namespace engine {

void Text::Populate(DrawList& out, RectF screenRect, float alpha, float pixelsPerUnit) {
  if (text_.empty()) return;
  DrawCommand cmd;
  cmd.shape = DrawShape::Text;
  cmd.rect = screenRect;
  cmd.color = DrawColor(alpha);
  cmd.text = text_;
  cmd.fontSize = fontSize * pixelsPerUnit;
  cmd.align = alignment;
  cmd.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  cmd.language = language;
  out.Add(std::move(cmd));
}

}  // namespace engine
