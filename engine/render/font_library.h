// System fonts for all display languages, with a per-character fallback: each code point takes the first
// font in the list that has a glyph for it (Noto Sans CJK, then Noto Sans Thai, then DejaVu Sans).
// Lays text out into lines (wrapping at spaces in Latin scripts and between any two characters in CJK
// and Thai), in stretches of plain, bold and coloured text, and rasterises a layout to glyphs on transparent
// pixels: plain text white (a backend tints it) or in the colour it is given, coloured stretches in theirs.
// Bold text takes the bold file of its font, or the regular one emboldened when there is none.
// Needs no window, renderer or display. Fonts open lazily per pixel size, so use one library from one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/pixel_buffer.h"

namespace engine {

enum class FontKind { Cjk, Thai, DejaVu };

struct FontFile {
  FontFile(FontKind k, std::string regular, std::string bold = {})
      : kind(k), path(std::move(regular)), boldPath(std::move(bold)) {}
  FontKind kind;
  std::string path;      // for Cjk, a collection whose face is picked by language
  std::string boldPath;  // same layout as path; empty or missing: the regular file emboldened
};
// A library uses the first file of each kind that opens; the order of the list is the fallback order.

// The system fonts in fallback order.
std::vector<FontFile> DefaultFontFiles();

// Face index in the Noto Sans CJK collection for a display language code: "japanese" 0, "korea" 1,
// "traditional_chinese" 3, any other 2 (Simplified Chinese).
int CjkFaceForLanguage(const std::string& language);

// A stretch of text drawn with one font in one style. x and width are in pixels within its line (set by Layout).
struct TextRun {
  FontKind font;
  std::string text;
  float x = 0, width = 0;
  TextStyle style;
};

struct TextLine {
  std::string text;            // without the spaces the line was broken at
  std::vector<TextRun> runs;
  float width = 0;
  int characters = 0;          // code points placed on this line, spaces included
};

struct TextLayout {
  std::vector<TextLine> lines;
  float width = 0, height = 0;  // pixels: widest line, lines * lineHeight
  float lineHeight = 0;         // also set for empty text, so a caret has a height
  float ascent = 0;             // baseline below each line's top
  int pixelSize = 0;
  int cjkFace = 2;
  int characterCount = 0;       // code points laid out, line breaks not counted

  int lineCount() const { return static_cast<int>(lines.size()); }
  // Characters on the lines that fit entirely within `height` pixels (what a box of that height shows).
  int CharactersWithin(float height) const;
};

class FontLibrary {
 public:
  FontLibrary();  // the system fonts
  explicit FontLibrary(std::vector<FontFile> files);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // True when at least one font file could be opened; without any, text lays out empty.
  bool HasFonts() const;
  bool Provides(FontKind kind) const;

  // Splits text into runs of the same font (no measuring, no wrapping; line breaks stay in the text).
  // The language only picks a face within the CJK collection, which has the same characters in each.
  std::vector<TextRun> SplitRuns(const std::string& utf8) const;

  // Lines and sizes at `fontSize` pixels; wrapWidth <= 0 breaks only at '\n'. `styles` are spans over the
  // text's bytes (bold ones are measured bold); bytes outside them are plain.
  TextLayout Layout(const std::string& utf8, const std::vector<TextStyleSpan>& styles, float fontSize,
                    const std::string& language, float wrapWidth) const;
  TextLayout Layout(const std::string& utf8, float fontSize, const std::string& language,
                    float wrapWidth) const {
    return Layout(utf8, {}, fontSize, language, wrapWidth);
  }

  // Glyphs with coverage in alpha, lines aligned horizontally by `align` within the layout width: plain runs
  // in `plainColor` (white by default, for a backend to tint), coloured runs in their own colour.
  // Empty when the layout is empty or no font is available.
  PixelBuffer Rasterize(const TextLayout& layout, TextAlign align, Color plainColor = Color::white()) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The system fonts, opened once for the process: what the renderer draws with and what labels measure with.
FontLibrary& SharedFontLibrary();

// Horizontal and vertical anchors of an alignment: 0 (left/top), 0.5 or 1 (right/bottom).
float HorizontalAnchor(TextAlign align);
float VerticalAnchor(TextAlign align);

}  // namespace engine
