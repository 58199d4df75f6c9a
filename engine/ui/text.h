// A label. It emits one text command over its rectangle; measuring and laying out the glyphs is the render
// backend's job (the font library). fontSize is in canvas units, so text scales with the canvas and with the
// localScale of the objects above it.
#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  enum class HorizontalWrapMode { Wrap, Overflow };

  const std::string& text() const { return text_; }
  void set_text(std::string utf8) { text_ = std::move(utf8); }
  float fontSize = 14;
  TextAlign alignment = TextAlign::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  std::string language;  // display language code; picks the CJK face ("japanese", "korea", ...)

  void Populate(DrawList& out, RectF screenRect, float alpha, float pixelsPerUnit) override;

 private:
  std::string text_;  // UTF-8
};

}  // namespace engine
