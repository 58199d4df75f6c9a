// Drawing, fonts and screenshots, through the software surface backend: it needs no display and gives the
// same pixels on every machine.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/render/font_library.h"
#include "engine/render/lru_cache.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/render_backend.h"
#include "engine/render/sprite_image.h"
#include "engine/render/surface_render_backend.h"
#include "support/write_file.h"

namespace engine {
namespace {

// Builds short lists of draw commands, paints them into an offscreen frame and compares the pixels
// that come back with what was asked for. Shape and SpriteAt make commands, ListOn puts them on a
// background, Render presents the list and captures it, and Region, CountChanged and ChangedBounds
// reduce the frame to something easy to compare. Other tests call the font library, the PNG reader
// and writer, the backend factory and the cache directly. A ScopedResources must outlive the draws
// and file work that depend on it, because its destructor deletes the folder and resets the
// resources root.
constexpr int kWidth = 320, kHeight = 200;

// Maps 0..255 to 0..1, so a byte of 51 becomes 0.2. The alpha defaults to opaque.
Color FromBytes(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255,
          static_cast<float>(a) / 255};
}

// The three colour channels differ, so a frame with swapped channels cannot pass for this
// background.
constexpr Rgba8 kBackground{0, 51, 102, 255};
constexpr Rgba8 kBlack{0, 0, 0, 255};

Color ToColor(Rgba8 p) { return FromBytes(p.r, p.g, p.b, p.a); }

// Each call makes its own backend, so two renders of one list share no backend state. The capture
// is checked with EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value; after a failure the caller still gets whatever the frame holds.
PixelBuffer Render(const DrawList& list, int width = kWidth, int height = kHeight) {
  SurfaceRenderBackend backend(width, height);
  backend.Present(list);
  PixelBuffer frame;
  EXPECT_TRUE(backend.CaptureFrame(frame)) << backend.LastError();
  return frame;
}

// Commands are painted in list order, so a later one covers or blends over an earlier one.
DrawList ListOn(Rgba8 background, std::vector<DrawCommand> commands) {
  DrawList list;
  list.clearColor = ToColor(background);
  list.commands = std::move(commands);
  return list;
}

// The thickness matters to outlines and lines; the other shapes here leave it at 1.
DrawCommand Shape(DrawShape shape, RectF rect, Color color, float thickness = 1) {
  DrawCommand c;
  c.shape = shape;
  c.rect = rect;
  c.color = color;
  c.thickness = thickness;
  return c;
}

// The uv rect is x, y, width and height as fractions of the image, so the default takes the whole
// of it. A white tint leaves the image's colours as they are.
DrawCommand SpriteAt(const std::string& name, RectF rect, RectF uv = {0, 0, 1, 1}, Color tint = Color::white()) {
  DrawCommand c = Shape(DrawShape::Sprite, rect, tint);
  c.sprite = name;
  c.uv = uv;
  return c;
}

// Pixels of `frame` inside `region`, row by row.
std::vector<Rgba8> Region(const PixelBuffer& frame, RectF region) {
  // Left and top are included, right and bottom are not: {25, 25, 30, 10} yields columns 25 to 54
  // of rows 25 to 34, 300 pixels. Nothing is clipped here, so the region has to lie inside the
  // frame.
  std::vector<Rgba8> out;
  for (int y = static_cast<int>(region.y); y < static_cast<int>(region.y + region.h); ++y)
    for (int x = static_cast<int>(region.x); x < static_cast<int>(region.x + region.w); ++x)
      out.push_back(frame.at(x, y));
  return out;
}

struct Counts {
  int changedInside = 0, changedOutside = 0;
};

// Splits the pixels that differ from the background by whether they lie in the rect, so a test can
// ask both that something was drawn and that nothing spilled over.
Counts CountChanged(const PixelBuffer& frame, RectF rect, Rgba8 background) {
  Counts counts;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.at(x, y) == background) continue;
      // Tests the pixel's centre, which never falls on a whole-number edge: with a rect starting
      // at x = 40, pixel 39 has its centre at 39.5 and is outside, pixel 40 at 40.5 is inside.
      const bool inside = rect.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      ++(inside ? counts.changedInside : counts.changedOutside);
    }
  }
  return counts;
}

// A throwaway folder, removed afterwards; the resources root while it lives.
class ScopedResources {
 public:
  // The process id in the name keeps test processes running side by side out of each other's
  // folder. Two of these alive in one process would share both the folder and the root, so a test
  // holds one at a time.
  ScopedResources() : root_(std::filesystem::temp_directory_path() / ("brawnel-render-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(root_);
    Resources::SetRoot(root_);
  }
  // The root is reset before the folder goes, so it does not name a deleted folder. The error_code
  // overload reports a failed removal through ec instead of throwing out of the destructor.
  ~ScopedResources() {
    Resources::SetRoot({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

TEST(RenderFrame, RedRectCoversExactlyItsPixels) {
  const RectF rect{40, 30, 100, 50};
  const PixelBuffer frame = Render(ListOn(kBackground, {Shape(DrawShape::Rect, rect, Color::red())}));
  // These two checks must stop the test on failure, since the loops below index the frame by the
  // expected size.
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Half-open edges: the rect starts at 40 and is 100 wide, so column 139 is red and column
      // 140 is background again. ASSERT in the loop ends the test at the first wrong pixel instead
      // of reporting up to 64000 of them.
      const bool inside = x >= 40 && x < 140 && y >= 30 && y < 80;
      ASSERT_EQ(frame.at(x, y), inside ? (Rgba8{255, 0, 0, 255}) : kBackground) << x << "," << y;
    }
  }
}

// Half-transparent red leaves half of what is below. Over white, green falls from 255 to about
// 127.5 while red stays at 255; over black, red rises to about 127.5. The tolerance of 1 allows
// for rounding either way.
TEST(RenderFrame, TranslucentRectBlendsOverWhatIsBelow) {
  const PixelBuffer frame =
      Render(ListOn(kBlack, {Shape(DrawShape::Rect, {0, 0, 50, 50}, Color(1, 1, 1, 1)),
                             Shape(DrawShape::Rect, {0, 0, 100, 100}, Color(1, 0, 0, 0.5f))}));
  // The first point lies in both rects, the second only in the larger red one.
  const Rgba8 overWhite = frame.at(10, 10), overBlack = frame.at(80, 80);
  EXPECT_EQ(overWhite.r, 255);
  EXPECT_NEAR(overWhite.g, 127, 1);
  EXPECT_NEAR(overBlack.r, 128, 1);
  EXPECT_EQ(overBlack.g, 0);
}

// One command with points that must have exactly its colour and points that must still be
// background. The points sit just either side of the edges, which pins down position and
// thickness.
struct ShapeCase {
  const char* name;
  DrawCommand command;
  std::vector<Vector2> drawn, untouched;
};

// The cases also fix how the rect is read. An outline grows inwards: 4 thick from x = 20 it covers
// columns 20 to 23, so 23 is green and 25 is not. A line starts at the rect's corner and runs by
// its width and height, with the thickness spread to both sides: at y = 100 and 6 thick it covers
// rows 97 to 102, and from x = 10 it ends at 210.
TEST(RenderFrame, ShapesCoverTheirOwnPixels) {
  DrawCommand clipped = Shape(DrawShape::Rect, {0, 0, kWidth, kHeight}, Color::green());
  // The rect would fill the frame, so only the clip can keep pixels 49 and 70 black.
  clipped.clip = {50, 50, 20, 20};
  DrawCommand quad = Shape(DrawShape::Polygon, {}, Color::green());
  // The left side moves from x = 100 at y = 20 to x = 60 at y = 120. At y = 25 the polygon
  // therefore spans 98 to 202, so 110 is inside while 70 and 230 are not; at y = 115 it spans 62
  // to 238 and both 70 and 230 are inside.
  quad.points = {{100, 20}, {200, 20}, {240, 120}, {60, 120}};  // a floor seen in perspective
  const std::vector<ShapeCase> cases = {
      {"outline", Shape(DrawShape::RectOutline, {20, 20, 100, 60}, Color::green(), 4),
       {{21, 21}, {118, 50}, {70, 78}, {23, 50}}, {{70, 50}, {25, 50}, {10, 10}}},
      {"ellipse", Shape(DrawShape::Ellipse, {20, 20, 100, 60}, Color::green()),
       {{70, 50}, {22, 50}, {117, 50}, {70, 22}}, {{22, 22}, {118, 78}, {70, 85}}},
      {"horizontal line", Shape(DrawShape::Line, {10, 100, 200, 0}, Color::green(), 6),
       {{100, 98}, {100, 101}, {15, 100}}, {{100, 94}, {100, 106}, {220, 100}}},
      {"diagonal line", Shape(DrawShape::Line, {10, 10, 100, 100}, Color::green(), 3),
       {{50, 50}, {90, 90}}, {{50, 80}, {80, 50}}},
      {"clipped rect", clipped, {{50, 50}, {69, 69}}, {{49, 60}, {70, 60}, {10, 10}}},
      {"polygon", quad, {{150, 70}, {70, 115}, {230, 115}, {110, 25}}, {{70, 25}, {230, 25}, {150, 125}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const PixelBuffer frame = Render(ListOn(kBlack, {c.command}));
    for (Vector2 p : c.drawn)
      EXPECT_EQ(frame.at(static_cast<int>(p.x), static_cast<int>(p.y)), (Rgba8{0, 255, 0, 255})) << p.x << "," << p.y;
    for (Vector2 p : c.untouched)
      EXPECT_EQ(frame.at(static_cast<int>(p.x), static_cast<int>(p.y)), kBlack) << p.x << "," << p.y;
  }
}

struct LanguageSample {
  const char* language;
  const char* text;
};

// The language strings are the keys the text code is given, so they have to match its spelling,
// such as "korea".
const std::vector<LanguageSample> kLanguageSamples = {
    {"english", "Hello"},          {"chinese", "你好，世界"},           {"traditional_chinese", "繁體中文"},
    {"japanese", "こんにちは"},    {"korea", "안녕하세요"},             {"russian", "Привет"},
    {"polish", "Cześć, świat"},    {"turkish", "Merhaba dünya"},        {"thai", "สวัสดี"},
    {"german", "Grüß Gott"},       {"french", "Ça va"},                 {"spanish", "¡Hola, señor!"},
    {"portuguese", "Olá, coração"}, {"italian", "Ciao"},
};

// The rect leaves 40 pixels free at the left and right and 60 above and below in the 480 x 200
// frame, so glyphs that spill over have somewhere to show up.
TEST(RenderText, EveryDisplayLanguageDrawsInsideItsRectOnly) {
  const RectF rect{40, 60, 400, 80};
  for (const LanguageSample& sample : kLanguageSamples) {
    SCOPED_TRACE(sample.language);
    DrawCommand text = Shape(DrawShape::Text, rect, Color::green());
    text.text = sample.text;
    text.fontSize = 32;
    text.language = sample.language;
    const PixelBuffer frame = Render(ListOn(kBlack, {text}), 480, 200);
    const Counts counts = CountChanged(frame, rect, kBlack);
    // Asks for more than a few stray pixels, so text that came out blank fails.
    EXPECT_GT(counts.changedInside, 100);
    EXPECT_EQ(counts.changedOutside, 0);
    // White glyphs tinted green over black: no red or blue anywhere.
    for (const Rgba8& p : frame.pixels) ASSERT_TRUE(p.r == 0 && p.b == 0);
  }
}

struct Bounds {
  int left, top, right, bottom;  // inclusive
};

// The smallest box holding every pixel that is not the background.
Bounds ChangedBounds(const PixelBuffer& frame, Rgba8 background) {
  // Starts inside out, so the first changed pixel sets all four sides. If nothing changed, right
  // and bottom stay at -1, which tells an empty frame from a box of one pixel.
  Bounds b{frame.width, frame.height, -1, -1};
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      if (frame.at(x, y) == background) continue;
      b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
    }
  }
  return b;
}

// The rect spans x 20 to 460 and y 20 to 180, so its middle is (240, 100). The corner checks allow
// some distance from the edges because glyphs need not touch their line box. The vertical
// tolerance is the wider one: "Ciao" has no descender, so its ink need not sit in the middle of
// its line.
TEST(RenderText, AlignmentPlacesTextInTheRect) {
  const RectF rect{20, 20, 440, 160};
  auto bounds = [&](TextAlign align) {
    DrawCommand text = Shape(DrawShape::Text, rect, Color::white());
    text.text = "Ciao";
    text.align = align;
    return ChangedBounds(Render(ListOn(kBlack, {text}), 480, 200), kBlack);
  };
  const Bounds upperLeft = bounds(TextAlign::UpperLeft);
  const Bounds middleCenter = bounds(TextAlign::MiddleCenter);
  const Bounds lowerRight = bounds(TextAlign::LowerRight);
  EXPECT_LT(upperLeft.left, 30);
  EXPECT_LT(upperLeft.top, 40);
  EXPECT_GT(lowerRight.right, 440);
  EXPECT_GT(lowerRight.bottom, 160);
  EXPECT_NEAR((middleCenter.left + middleCenter.right) / 2.0, 240, 4);
  EXPECT_NEAR((middleCenter.top + middleCenter.bottom) / 2.0, 100, 8);
}

TEST(FontLibrary, EachCharacterComesFromTheFirstFontThatHasIt) {
  const FontLibrary fonts;
  // The expectations below name these fonts, so the test stops here on a machine that lacks one of
  // them.
  ASSERT_TRUE(fonts.Provides(FontKind::Cjk) && fonts.Provides(FontKind::Thai) && fonts.Provides(FontKind::DejaVu));
  const std::vector<TextRun> runs = fonts.SplitRuns("Hello สวัสดี 你好");
  // At least three rather than exactly three leaves open which run the spaces join.
  ASSERT_GE(runs.size(), 3u);
  // Looks for the whole part inside a single run. A word split between two runs is not found and
  // gives nullopt, so the checks below also prove that each word stays together.
  auto fontOf = [&](const std::string& part) -> std::optional<FontKind> {
    for (const TextRun& run : runs)
      if (run.text.find(part) != std::string::npos) return run.font;
    return std::nullopt;
  };
  EXPECT_EQ(fontOf("Hello"), FontKind::Cjk);  // the CJK fonts carry Latin letters too
  EXPECT_EQ(fontOf("สวัสดี"), FontKind::Thai);
  EXPECT_EQ(fontOf("你好"), FontKind::Cjk);
  // Joining the runs must give the text back: nothing lost, repeated or moved.
  std::string joined;
  for (const TextRun& run : runs) joined += run.text;
  EXPECT_EQ(joined, "Hello สวัสดี 你好");
}

TEST(FontLibrary, MissingFontFileWarnsAndOthersTakeItsCharacters) {
  // Has to exist before the FontLibrary is built, since the warning comes from its constructor.
  LogCapture log;
  // A new path each run: the library warns once per file for the whole process.
  static int run = 0;
  // The counter matters when gtest repeats the test within one process, where the process id stays
  // the same.
  const std::string missing =
      "/nonexistent/brawnel-test-cjk-" + std::to_string(::getpid()) + "-" + std::to_string(++run) + ".ttc";
  std::vector<FontFile> files = DefaultFontFiles();
  // Relies on the CJK font being the first default file; the Provides check below fails if that
  // order changes.
  files[0].path = missing;
  const FontLibrary fonts(files);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, missing));
  EXPECT_FALSE(fonts.Provides(FontKind::Cjk));
  const std::vector<TextRun> runs = fonts.SplitRuns("Hello สวัสดี");
  // With the CJK font gone, the Latin letters fall through to DejaVu and the Thai word keeps its
  // own font.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].font, FontKind::DejaVu);
  EXPECT_EQ(runs[1].font, FontKind::Thai);
  EXPECT_GT(fonts.Layout("Hello", 24, "english", 0).width, 0);
}

TEST(FontLibrary, WithoutAnyFontTextIsEmptyButSafe) {
  LogCapture log;
  const FontLibrary fonts({{FontKind::DejaVu, "/nonexistent/brawnel-no-font.ttf"}});
  EXPECT_FALSE(fonts.HasFonts());
  EXPECT_TRUE(fonts.SplitRuns("Hello").empty());
  // With no font to measure by, the layout has no lines and counts no characters, and Rasterize
  // turns that into an empty image, so callers need no check of their own first.
  const TextLayout layout = fonts.Layout("Hello", 24, "english", 100);
  EXPECT_EQ(layout.lineCount(), 0);
  EXPECT_EQ(layout.characterCount, 0);
  EXPECT_TRUE(fonts.Rasterize(layout, TextAlign::MiddleCenter).empty());
}

struct WrapCase {
  const char* language;
  std::string text;
  float narrowWidth;
  std::string joiner;  // what the line breaks took out
};

// Lays each text out twice, once unlimited and once narrow, and checks that wrapping changes only
// where lines end. Chinese, Japanese and Thai have no spaces to break at, so their lines must join
// up again with nothing between them, while English gives up one space per break.
TEST(FontLibrary, NarrowWidthWrapsIntoMoreLines) {
  const FontLibrary fonts;
  const std::vector<WrapCase> cases = {
      {"english", "The quick brown fox jumps over the lazy dog", 130, " "},
      {"chinese", "你好，世界。今天天气很好。", 70, ""},
      {"japanese", "こんにちは、元気ですか。", 70, ""},
      {"thai", "สวัสดีครับยินดีต้อนรับ", 60, ""},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.text);
    // A width of 0 means no limit, hence the single line.
    const TextLayout wide = fonts.Layout(c.text, 24, c.language, 0);
    const TextLayout narrow = fonts.Layout(c.text, 24, c.language, c.narrowWidth);
    EXPECT_EQ(wide.lineCount(), 1);
    EXPECT_GE(narrow.lineCount(), 3);
    // The count must not depend on the width, or text revealed by character count would change
    // when it wraps.
    EXPECT_EQ(narrow.characterCount, wide.characterCount);
    EXPECT_FLOAT_EQ(narrow.height, static_cast<float>(narrow.lineCount()) * narrow.lineHeight);
    std::string joined;
    for (const TextLine& line : narrow.lines) {
      // One pixel of slack for rounding in the measured widths.
      EXPECT_LE(line.width, c.narrowWidth + 1) << line.text;
      EXPECT_FALSE(line.text.starts_with("，") || line.text.starts_with("。") || line.text.starts_with("、"))
          << "closing punctuation starts a line: " << line.text;
      // The joiner goes between lines, not before the first one.
      joined += (joined.empty() ? "" : c.joiner) + line.text;
    }
    EXPECT_EQ(joined, c.text);
    // Room for one line height admits exactly the first line's characters, and the full height
    // admits them all.
    EXPECT_EQ(narrow.CharactersWithin(narrow.lineHeight), narrow.lines[0].characters);
    EXPECT_EQ(narrow.CharactersWithin(narrow.height), narrow.characterCount);
  }
}

TEST(FontLibrary, LongWordBreaksWhereItMustAndNewlinesAlwaysBreak) {
  const FontLibrary fonts;
  // A word with no place to break that is wider than the limit is split between letters instead of
  // running past the edge.
  const TextLayout word = fonts.Layout("Supercalifragilistic", 24, "english", 60);
  EXPECT_GE(word.lineCount(), 3);
  for (const TextLine& line : word.lines) EXPECT_LE(line.width, 61) << line.text;

  // Unlimited width, so only the newlines break. The one at the end opens a third, blank line, and
  // the count is 3 + 3 = 6 because newlines are not counted.
  const TextLayout lines = fonts.Layout("one\ntwo\n", 24, "english", 0);
  ASSERT_EQ(lines.lineCount(), 3);
  EXPECT_EQ(lines.lines[0].text, "one");
  EXPECT_EQ(lines.lines[1].text, "two");
  EXPECT_EQ(lines.lines[2].text, "");
  EXPECT_EQ(lines.characterCount, 6);

  const TextLayout empty = fonts.Layout("", 24, "english", 0);
  EXPECT_EQ(empty.lineCount(), 0);
  // The line height comes from the font and size, so it is there even when there are no lines.
  EXPECT_GT(empty.lineHeight, 0);
}

TEST(FontLibrary, ACombiningMarkAfterALineBreakStartsTheNextLine) {
  const FontLibrary fonts;
  // A Thai consonant, a newline, then a vowel mark that would normally sit on the consonant before
  // it, and another consonant. The newline must win: the mark stays on the second line rather than
  // joining the letter on the first. Without a base letter it still counts, which makes 3.
  const TextLayout layout = fonts.Layout("\u0E01\n\u0E31\u0E02", 24, "thai", 0);
  ASSERT_EQ(layout.lineCount(), 2);
  EXPECT_EQ(layout.lines[1].text, "\u0E31\u0E02");
  EXPECT_EQ(layout.characterCount, 3);
}

TEST(FontLibrary, LanguagePicksTheCjkFace) {
  // Languages without a CJK face of their own share face 2 with Chinese, as English does.
  const std::vector<std::pair<const char*, int>> faces = {
      {"japanese", 0}, {"korea", 1}, {"traditional_chinese", 3}, {"chinese", 2}, {"english", 2}, {"", 2}};
  for (const auto& [language, face] : faces) EXPECT_EQ(CjkFaceForLanguage(language), face) << language;
  // The same character is drawn differently in the Japanese and the Simplified Chinese faces.
  const FontLibrary fonts;
  // Text, size and alignment are fixed, so a difference in the pixels can come only from the face
  // the language picks.
  auto glyphs = [&](const char* language) {
    return fonts.Rasterize(fonts.Layout("骨直", 48, language, 0), TextAlign::UpperLeft).pixels;
  };
  EXPECT_NE(glyphs("japanese"), glyphs("chinese"));
  EXPECT_EQ(glyphs("chinese"), glyphs("english"));
}

TEST(RenderSprite, MissingFileDrawsAnImageGeneratedFromTheName) {
  const ScopedResources resources;  // an empty folder: no sprite has a file
  const RectF at{10, 10, 64, 64};
  // Returns only the sprite's own square, so two results compare as plain pixel lists.
  auto draw = [&](const std::string& name) {
    return Region(Render(ListOn(kBlack, {SpriteAt(name, at)})), at);
  };
  const std::vector<Rgba8> first = draw("Icons/fire_ball");
  const std::vector<Rgba8> again = draw("Icons/fire_ball");
  const std::vector<Rgba8> other = draw("Icons/ice_shard");
  // Each draw has a new backend, so equal pixels mean the image follows from the name and not from
  // an image that backend kept.
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  int drawn = 0;
  for (const Rgba8& p : first) drawn += p == kBlack ? 0 : 1;
  EXPECT_GT(drawn, 64 * 64 * 3 / 4);  // a badge nearly filling its square
}

// The initials come from the part after the last slash or backslash. Several words give the first
// letter of the first two, with number words passed over: "star5_Button_1" gives SB. A single word
// gives its first letter and the next consonant, so "hero" is HR; "aeiou" has none and falls back
// to AE. A name made only of numbers gives its first two digits.
TEST(RenderSprite, NameGivesTheBadgeItsInitials) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Icons/fire_ball", "FB"}, {"Sprites/hero", "HR"}, {"2001", "20"}, {"a", "A"}, {"Cards\\card-back", "CB"},
      {"", ""}, {"Heroes/勇者", "勇者"}, {"Heroes/aeiou", "AE"}, {"Heroes/knight_1", "KN"}, {"star5_Button_1", "SB"},
      {"Icons/10_2", "10"}};
  for (const auto& [name, initials] : cases) EXPECT_EQ(SpriteInitials(name), initials) << name;
}

TEST(RenderSprite, FileUnderResourcesIsDrawnWithItsUvPartAndTint) {
  const ScopedResources resources;
  // Top half white, bottom half blue.
  PixelBuffer image(8, 8, Rgba8{255, 255, 255, 255});
  for (int y = 4; y < 8; ++y)
    for (int x = 0; x < 8; ++x) image.at(x, y) = {0, 0, 255, 255};
  // SavePng is given a path inside this folder, so the folder has to exist first.
  std::filesystem::create_directories(resources.root() / "Sprites");
  std::string error;
  ASSERT_TRUE(SavePng(image, (resources.root() / "Sprites" / "halves.png").string(), &error)) << error;

  struct Case {
    const char* name;
    RectF uv;
    Color tint;
    Rgba8 expected;
    bool flipped = false;
  };
  // The tint multiplies the image, so white under green becomes (0, 255, 0). The flipped case
  // draws the whole image, which puts the blue half on top.
  const std::vector<Case> cases = {
      {"top half", {0, 0, 1, 0.5f}, Color::white(), {255, 255, 255, 255}},
      {"bottom half", {0, 0.5f, 1, 0.5f}, Color::white(), {0, 0, 255, 255}},
      {"top half tinted", {0, 0, 1, 0.5f}, Color::green(), {0, 255, 0, 255}},
      {"upside down: the bottom half on top", {0, 0, 1, 1}, Color::white(), {0, 0, 255, 255}, true},
  };
  const RectF at{20, 20, 40, 40};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawCommand sprite = SpriteAt("Sprites/halves", at, c.uv, c.tint);
    sprite.flipVertical = c.flipped;
    const PixelBuffer frame = Render(ListOn(kBlack, {sprite}));
    // Stays 5 pixels inside the sprite, clear of its edges. When flipped, blue fills only the
    // upper half, y 20 to 40, so just rows 25 to 34 are read.
    for (const Rgba8& p : Region(frame, {25, 25, 30, c.flipped ? 10.0f : 30.0f})) ASSERT_EQ(p, c.expected);
    EXPECT_EQ(frame.at(15, 40), kBlack);
  }
}

// PNG files made by hand: a chunk is its length, type, data and the CRC of type and data.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  // Unsigned on purpose: where char is signed, a byte such as 0x9C would be widened to a negative
  // number and flip the upper bits of the sum too.
  for (unsigned char b : bytes) {
    crc ^= b;
    // The bracket is all ones when the lowest bit is set and zero otherwise, so the polynomial is
    // applied only when a 1 is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores numbers with the highest byte first: 100000 is 0x000186A0 and becomes 00 01 86 A0.
std::string BigEndian(std::uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}

// The length counts the data alone, while the CRC covers type and data, so a chunk without data
// still takes 12 bytes.
std::string PngChunk(const std::string& type, const std::string& data) {
  return BigEndian(std::uint32_t(data.size())) + type + data + BigEndian(Crc32(type + data));
}

// An RGBA PNG whose header claims `width` x `height` and whose image data is one small zlib stream.
std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  // Eight bits per channel, colour type 6 (RGBA), then three zero bytes. The explicit length of 5
  // keeps those zeros, which would otherwise end the string.
  const std::string header = BigEndian(width) + BigEndian(height) + std::string("\x08\x06\0\0\0", 5);
  // The 8-byte signature and the 25-byte IHDR chunk make 33 bytes, the offset at which one bad
  // file is cut. The CRCs are right, so a refusal is about the claimed size and not about a
  // damaged chunk.
  return std::string("\x89PNG\r\n\x1A\n") + PngChunk("IHDR", header) +
         PngChunk("IDAT", std::string("\x78\x9C\x63\x60\0\0", 6)) + PngChunk("IEND", "");
}

// The file is made by a function rather than kept as bytes, so a very large one can be written
// without holding it in memory.
struct BadPng {
  const char* name;
  std::function<void(const std::filesystem::path&)> write;
  std::string reason;  // what the warning says after the path
};

// gtest finds this by argument type, so it has to stay in BadPng's namespace. It shows the case
// name in place of a dump of the struct's bytes.
void PrintTo(const BadPng& c, std::ostream* out) { *out << c.name; }

// Captures its own copy of the bytes, because the writer runs long after the table is built.
std::function<void(const std::filesystem::path&)> Bytes(std::string bytes) {
  return [bytes](const std::filesystem::path& path) { test_support::WriteFile(path, bytes); };
}

class BadSpriteFiles : public testing::TestWithParam<BadPng> {};

// Draws the sprite once with no file and once with the bad file in place. Equal pixels show that
// the bad file had no effect on the picture, and the log shows why it was refused.
TEST_P(BadSpriteFiles, AreRefusedBeforeDecodingAndTheGeneratedImageIsDrawn) {
  const ScopedResources resources;
  const RectF at{10, 10, 64, 64};
  const auto draw = [&] { return Region(Render(ListOn(kBlack, {SpriteAt("Sprites/bad", at)})), at); };
  // Must come before the file is written, since this is the picture the second draw is held
  // against.
  const std::vector<Rgba8> generated = draw();
  std::filesystem::create_directories(resources.root() / "Sprites");
  const std::filesystem::path file = resources.root() / "Sprites" / "bad.png";
  GetParam().write(file);

  // Starts after the first draw, so the log holds only what the bad file causes.
  LogCapture log;
  EXPECT_EQ(draw(), generated);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "sprite 'Sprites/bad': cannot read '" + file.string() + "': " +
                                                  GetParam().reason + "; drawing a generated image instead."))
      << (log.entries().empty() ? "nothing logged" : log.entries().front().message);
}

// Each case breaks one rule. 100000 x 8 is few pixels but too long a side; 16384 x 16384 has
// allowed sides but 268435456 pixels. 2560 x 2000 is within both limits, yet needs 20480000 bytes
// at 4 per pixel and brings 6. The cut chunk has 16 bytes after its type, of which 4 are for the
// CRC, so 12 are left for data.
const BadPng kBadPngs[] = {
    {"XpmNamedPng", Bytes("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n"),
     "is not a PNG file"},
    {"SvgNamedPng", Bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect/></svg>)"),
     "is not a PNG file"},
    {"NoImageHeader", Bytes(std::string("\x89PNG\r\n\x1A\n") + PngChunk("IEND", "")),
     "does not start with an image header"},
    {"SideOverTheLimit", Bytes(PngClaiming(100000, 8)),
     "its header claims a 100000 x 8 image, more than the 16384 a side and 16777216 pixels read"},
    {"PixelsOverTheLimit", Bytes(PngClaiming(16384, 16384)),
     "its header claims a 16384 x 16384 image, more than the 16384 a side and 16777216 pixels read"},
    {"ClaimsNineteenMegabytesOfPixels", Bytes(PngClaiming(2560, 2000)),
     "its 6 bytes of image data cannot fill the 2560 x 2000 image its header claims"},
    {"ChunkClaimsMoreThanTheFile",
     Bytes(PngClaiming(8, 8).substr(0, 33) + BigEndian(20'447'232) + "IDAT" + std::string(16, '\0')),
     "its \"IDAT\" chunk claims 20447232 bytes but the file holds only 12"},
    {"FileOverTheLimit",
     [](const std::filesystem::path& path) {
       std::ofstream out(path, std::ios::binary);
       out << PngClaiming(8, 8);
       // Seeks to one byte before 33 MiB, so the byte written next makes the file 34603008 bytes,
       // just over the 32 MiB that is read.
       out.seekp((33 << 20) - 1);  // a sparse file: the test writes next to nothing
       out.put('\0');
     },
     "is 34603008 bytes, more than the 33554432 read"},
};

INSTANTIATE_TEST_SUITE_P(RenderSprite, BadSpriteFiles, testing::ValuesIn(kBadPngs));

// All 40 * 30 = 1200 pixels must be filled, so no generated badge with its margins may appear
// here.
TEST(RenderSprite, ImageWithoutSpriteNameIsAPlainRectOfItsTint) {
  const RectF at{20, 20, 40, 30};
  const PixelBuffer frame = Render(ListOn(kBlack, {SpriteAt("", at, {0, 0, 1, 1}, Color::blue())}));
  const Counts counts = CountChanged(frame, at, kBlack);
  EXPECT_EQ(counts.changedInside, 40 * 30);
  EXPECT_EQ(counts.changedOutside, 0);
  EXPECT_EQ(frame.at(30, 30), (Rgba8{0, 0, 255, 255}));
}

TEST(RenderScreenshot, WritesThePresentedFrameAsPng) {
  const ScopedResources folder;
  const std::string path = (folder.root() / "shot.png").string();
  SurfaceRenderBackend backend(kWidth, kHeight);
  // A screenshot saves the last presented frame, so without one it must fail and say why.
  EXPECT_FALSE(backend.SaveScreenshot(path));  // nothing presented yet
  EXPECT_FALSE(backend.LastError().empty());

  backend.Present(ListOn(kBackground, {Shape(DrawShape::Ellipse, {10, 10, 200, 100}, Color::yellow())}));
  ASSERT_TRUE(backend.SaveScreenshot(path)) << backend.LastError();
  PixelBuffer loaded, captured;
  std::string error;
  ASSERT_TRUE(LoadImageFile(path, loaded, &error)) << error;
  ASSERT_TRUE(backend.CaptureFrame(captured));
  EXPECT_EQ(loaded.width, kWidth);
  EXPECT_EQ(loaded.height, kHeight);
  // PNG is lossless, so the file must match the captured frame pixel for pixel.
  EXPECT_EQ(loaded.pixels, captured.pixels);

  // Missing folders are not created; the error has to name the path so the user can see what went
  // wrong.
  EXPECT_FALSE(backend.SaveScreenshot((folder.root() / "no-such-folder" / "shot.png").string()));
  EXPECT_NE(backend.LastError().find("no-such-folder"), std::string::npos);
}

TEST(RenderBackendFactory, OptionsPickTheBackend) {
  struct Case {
    bool headless, wantScreenshot;
    const char* name;
  };
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // as the tests always run: no display
  // The null backend is picked only when there is neither a window nor a screenshot to make. A
  // headless run that wants a screenshot needs real pixels, and a windowed run falls back to the
  // surface backend here because there is no display.
  const std::vector<Case> cases = {{true, false, "null"}, {true, true, "surface"}, {false, true, "surface"},
                                   {false, false, "surface"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set up before the factory runs, which logs its choice while creating the backend.
    LogCapture log;
    RenderOptions options;
    options.headless = c.headless;
    options.wantScreenshot = c.wantScreenshot;
    options.width = 200;
    options.height = 100;
    const auto backend = CreateRenderBackend(options);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(backend->Name(), c.name);
    EXPECT_EQ(backend->OutputSize(), Vector2(200, 100));
    EXPECT_TRUE(backend->PumpEvents());
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("Render backend: ") + c.name));
    // A windowed run with no display says why it draws offscreen.
    EXPECT_EQ(log.Contains(LogLevel::Info, "No display available (video driver 'dummy')"), !c.headless);
  }
}

// Presenting is accepted, but there are no pixels to save, so the request must fail with a message
// and leave no file behind.
TEST(RenderBackendFactory, NullBackendHasNoScreenshot) {
  const ScopedResources folder;
  const auto path = folder.root() / "never-written.png";
  NullRenderBackend backend(64, 32);
  backend.Present(ListOn(kBlack, {Shape(DrawShape::Rect, {0, 0, 10, 10}, Color::red())}));
  EXPECT_FALSE(backend.SaveScreenshot(path.string()));
  EXPECT_FALSE(backend.LastError().empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Two entries of cost 4 fit the budget of 10. Find marks "a" as used, so when "c" brings the total
// to 12 it is "b" that goes, which leaves 8.
TEST(LruCache, EvictsLeastRecentlyUsedOverBudget) {
  LruCache<std::string, int> cache(10);
  cache.Insert("a", 1, 4);
  cache.Insert("b", 2, 4);
  ASSERT_NE(cache.Find("a"), nullptr);  // now "b" is the oldest
  cache.Insert("c", 3, 4);
  EXPECT_EQ(cache.Find("b"), nullptr);
  ASSERT_NE(cache.Find("a"), nullptr);
  EXPECT_EQ(*cache.Find("a"), 1);
  EXPECT_EQ(*cache.Find("c"), 3);
  EXPECT_EQ(cache.totalCost(), 8u);

  cache.Insert("huge", 4, 50);  // alone over budget: kept, everything else goes
  // The newest entry survives even at cost 50, so a caller can use what it has just inserted.
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(*cache.Find("huge"), 4);
}

}  // namespace
}  // namespace engine
