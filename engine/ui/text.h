// A label. It lays its text out for its rectangle with the shared font library (headless too: no window is
// needed to know how many lines it takes) and hands the renderer the lines it shows, so what the readings say
// is what is drawn. fontSize is in canvas units: the text is laid out at the canvas's scale (its output pixels
// per unit) and drawn at that times the localScales above, with the same lines, so a label that pulses or
// grows in a tween keeps its lines, its fitted size and its readings.
//
// Rich text (on by default): <b>, <color=#RRGGBB> and <color=#RRGGBBAA>, nested; other tags show as typed.
#pragma once

#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };
  enum class FontStyle { Normal, Bold };

  const std::string& text() const { return text_; }
  void set_text(std::string utf8) { text_ = std::move(utf8); }
  float fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAlign alignment = TextAlign::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Truncate shows only the lines that fit wholly in the rectangle (and counts only those as visible).
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  bool supportRichText = true;
  // Fits the font size to the rectangle: the largest whole size in [min, max] that shows every character.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  std::string language;  // display language code; picks the CJK face ("japanese", "korea", ...)

  // The generation for the current text, settings and rectangle, brought up to date when asked: visible
  // characters and lines, the size best fit chose.
  const TextGenerator& cachedTextGenerator() const;
  // What the text asks of a layout, in the units of its rectangle: its widest line unwrapped, and its height
  // wrapped at the rectangle's current width (so a layout that sets the width first gets the wrapped height).
  // No minimum and no share of spare room.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }
  float flexibleWidth() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  // Output pixels per canvas unit of the root canvas, at which the text is laid out (1 without a canvas).
  float pixelsPerUnit() const;
  // The settings of this label for a box of `extents` canvas units.
  TextGenerationSettings GetGenerationSettings(Vector2 extents) const;

  void Populate(DrawList& out, RectF screenRect, float alpha, float pixelsPerUnit) override;

 protected:
  // Lays the text out into `generator` for `settings` (the label's own, for its rectangle). A label with its
  // own way of fitting its size replaces this.
  virtual void GenerateText(TextGenerator& generator, const TextGenerationSettings& settings) const;

 private:
  // Where the label lies: pixels per canvas unit and its rectangle's size (none without a rect transform).
  struct Placement {
    float pixelsPerUnit;
    Vector2 rectSize;
  };
  Placement Place() const;
  TextGenerationSettings SettingsAt(float pixelsPerUnit, Vector2 extents) const;
  // Regenerates when the text or the settings differ from the last generation's.
  const TextGenerator& Generated(const TextGenerationSettings& settings) const;

  // A measurement kept with what it was measured for, since layouts ask again and again.
  struct Measured {
    bool valid = false;
    std::string text;
    TextGenerationSettings settings;
    float value = 0;
  };

  std::string text_;  // UTF-8
  mutable TextGenerator generator_;
  mutable Measured generated_;  // value unused: the generation itself is in generator_
  mutable StyledText shown_;    // the generation's lines as handed to the renderer
  mutable Measured preferredWidth_, preferredHeight_;
};

}  // namespace engine
