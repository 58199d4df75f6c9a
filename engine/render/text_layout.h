// Text as the UI lays it out: rich-text markup, font size fitting and the readings a label's layout gives
// (visible characters and lines, preferred size). Everything here is measured with a FontLibrary alone, so it
// works without a window; the renderer draws what a generation shows with the same library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_library.h"

namespace engine {

// Text with its markup taken out: the characters shown and how each stretch of them is drawn.
struct StyledText {
  std::string plain;                  // UTF-8
  std::vector<TextStyleSpan> spans;   // over `plain`, in order, without gaps; empty for empty text
  bool operator==(const StyledText&) const = default;
};

// Reads the markup: <b>..</b>, <color=#RRGGBB>..</color> and <color=#RRGGBBAA>..</color>, nested in any order
// as long as each closing tag closes the innermost open one. Anything else between < and >, a closing tag
// that closes nothing and an opening tag never closed stay in the text as typed. `base` is the style
// outside every tag (a bold label stays bold).
StyledText ParseRichText(std::string_view markup, TextStyle base = {});
// The text as it stands, all in one style.
StyledText UnstyledText(std::string_view text, TextStyle base = {});

// What a label asks of a generation. Sizes are in canvas units; pixelsPerUnit turns them into the output
// pixels the glyphs are measured at, so what is measured is what is drawn.
struct TextGenerationSettings {
  std::string language;             // picks the CJK face
  float fontSize = 14;
  float pixelsPerUnit = 1;
  Vector2 generationExtents;        // the label's box
  bool richText = true;
  bool bold = false;                // the whole text (tags may add bold, not take it away)
  bool wrap = true;                 // break lines at the box's width; else lines run past it
  bool truncate = false;            // show only the lines that fit wholly in the box's height
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  bool operator==(const TextGenerationSettings&) const = default;
};

// Lays a text out for a box and keeps the result, like a label's cached generation: asking again with the
// same text and settings costs nothing.
class TextGenerator {
 public:
  explicit TextGenerator(const FontLibrary& fonts = SharedFontLibrary()) : fonts_(&fonts) {}

  // Best fit picks the largest whole size from resizeTextMaxSize down to resizeTextMinSize at which every
  // character shows inside the box (all lines within its height, none wider than it); when none does, the
  // minimum. Without best fit the text is laid out at fontSize.
  void Populate(const std::string& text, const TextGenerationSettings& settings);

  // Characters of the text once markup is taken out (line breaks not counted).
  int characterCount() const { return characterCount_; }
  // Characters on the lines shown: all of them unless `truncate` drops lines below the box.
  int characterCountVisible() const { return characterCountVisible_; }
  // Lines shown.
  int lineCount() const { return static_cast<int>(shown_.lines.size()); }
  // The size the text was laid out at, in canvas units (the fitted one under best fit).
  float fontSizeUsedForBestFit() const { return fontSizeUsed_; }
  // Size of the lines shown, in canvas units.
  Vector2 size() const;
  // The lines shown, in output pixels, with their runs of font and style.
  const TextLayout& layout() const { return shown_; }
  // The lines shown as one styled text with a line break between lines: laid out without wrapping, it
  // gives these lines again (what the label hands the renderer).
  StyledText ShownText() const;

  // Width of the widest line when nothing wraps, and height of the text wrapped at the box's width (when
  // the settings wrap), both at fontSize and in canvas units; 0 for empty text.
  float GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings) const;
  float GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings) const;

 private:
  TextLayout LayoutAt(const StyledText& text, const TextGenerationSettings& s, float fontSize, bool wrap) const;

  const FontLibrary* fonts_;
  bool populated_ = false;
  std::string text_;
  TextGenerationSettings settings_;
  TextLayout shown_;
  float pixelsPerUnit_ = 1;
  float fontSizeUsed_ = 0;
  int characterCount_ = 0, characterCountVisible_ = 0;
};

}  // namespace engine
