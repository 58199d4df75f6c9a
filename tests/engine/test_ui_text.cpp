// Labels: rich-text markup, visible characters and lines in a box, best fit, preferred sizes for layouts, and
// what a label hands the renderer, all measured headless with the shared font library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/surface_render_backend.h"
#include "engine/render/text_layout.h"
#include "engine/render/word_breaks.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/text.h"
#include "test_ui_layout_fixture.h"

namespace engine {
namespace {

// Checks text from markup to pixels. ParseRichText turns markup into plain text with style spans;
// TextGenerator wraps, fits and truncates it in a box; the Text component feeds it from a
// rectangle; and a software backend draws the result. Expected sizes are mostly measured with
// FontLibrary at the same size, language and width rather than written as numbers, so the tests do
// not depend on exact glyph metrics. The helpers near the top build expected spans and settings,
// and those near the end count pixels by colour.
constexpr Color kRed{1, 0, 0, 1};

TextStyle Plain() { return {}; }
TextStyle Bold() {
  TextStyle s;
  s.bold = true;
  return s;
}
// The `colored` flag separates a stretch with a colour of its own from one that takes the label's
// colour.
TextStyle Colored(Color c, bool bold = false) {
  TextStyle s;
  s.bold = bold;
  s.colored = true;
  s.color = c;
  return s;
}

// A stretch of expected output: its text and style.
struct Piece {
  std::string text;
  TextStyle style;
};

// Lays the pieces end to end, with spans as half-open byte ranges. `Gold` in bold and ` 3` plain
// give the text `Gold 3` with spans 0 to 4 and 4 to 6. Plain stretches get a span too, and no
// pieces give no spans.
StyledText Pieces(const std::vector<Piece>& pieces) {
  StyledText out;
  for (const Piece& p : pieces) {
    out.spans.push_back({out.plain.size(), out.plain.size() + p.text.size(), p.style});
    out.plain += p.text;
  }
  return out;
}

TEST(RichText, TagsStyleTheirStretchesAndAnythingElseShowsAsTyped) {
  // The two hex digits 80 are 128, so the alpha is 128 / 255 and not exactly a half.
  const Color half{0, 1, 0, 128.0f / 255.0f};
  const struct {
    const char* name;
    std::string markup;
    std::vector<Piece> expected;
  } cases[] = {
      {"price in red", "<color=#FF0000>12</color>", {{"12", Colored(kRed)}}},
      {"colour with alpha", "a<color=#00ff0080>b</color>", {{"a", Plain()}, {"b", Colored(half)}}},
      {"bold", "<b>Gold</b> 3", {{"Gold", Bold()}, {" 3", Plain()}}},
      {"nested", "<b>x<color=#000000>y</color></b>z",
       {{"x", Bold()}, {"y", Colored(Color::black(), true)}, {"z", Plain()}}},
      {"colour inside colour", "<color=#FF0000>a<color=#000000>b</color>c</color>",
       {{"a", Colored(kRed)}, {"b", Colored(Color::black())}, {"c", Colored(kRed)}}},
      {"unknown tag", "<i>x</i>", {{"<i>x</i>", Plain()}}},
      {"comparison signs", "1 < 2 > 0", {{"1 < 2 > 0", Plain()}}},
      {"never closed", "<b>open", {{"<b>open", Plain()}}},
      {"closes nothing", "x</color>", {{"x</color>", Plain()}}},
      {"bad colour", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", Plain()}}},
      {"short colour", "<color=#F00>x</color>", {{"<color=#F00>x</color>", Plain()}}},
      {"crossed pairs keep the inner pair", "<b><color=#FF0000>x</b></color>",
       {{"<b>", Plain()}, {"x</b>", Colored(kRed)}}},
      {"a stray opening sign before a tag", "<<b>x</b>", {{"<", Plain()}, {"x", Bold()}}},
      {"no closing sign at all", "<b <color=#FF0000", {{"<b <color=#FF0000", Plain()}}},
      {"empty", "", {}},
  };
  // A tag that is unknown, malformed or without its partner stays in the text, and it joins its
  // plain neighbours in a single span. For crossed pairs the colour pair wins because it is the
  // one still open when `</b>` arrives, so both bold tags are shown as typed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseRichText(c.markup), Pieces(c.expected));
  }
}

TEST(RichText, ABoldLabelStaysBoldInsideAndOutsideItsTags) {
  // The second argument is the style the text starts from; a colour tag adds to it and does not
  // reset the bold.
  EXPECT_EQ(ParseRichText("a<color=#FF0000>b</color>", Bold()),
            Pieces({{"a", Bold()}, {"b", Colored(kRed, true)}}));
}

// The defaults of 24 and english match the direct FontLibrary calls the results are compared with.
// A width of 0 means no wrapping.
TextGenerationSettings Box(float width, float height, float fontSize = 24) {
  TextGenerationSettings s;
  s.language = "english";
  s.fontSize = fontSize;
  s.generationExtents = {width, height};
  return s;
}

const char* const kSentence = "The quick brown fox jumps over the lazy dog again and again";

TEST(TextGenerator, TruncationShowsTheLinesThatFitAndCountsTheirCharacters) {
  const FontLibrary& fonts = SharedFontLibrary();
  const TextLayout full = fonts.Layout(kSentence, 24, "english", 200);
  // Fewer than three lines would leave the two-line heights below with nothing to cut.
  ASSERT_GE(full.lineCount(), 3);
  // In whole lines these are 0, 1, 1, 2 and more than the text has: a line that fits only in part
  // is dropped, so 1.9 shows one.
  for (float lines : {0.5f, 1.0f, 1.9f, 2.0f, 100.0f}) {
    const float height = lines * full.lineHeight;
    SCOPED_TRACE(height);
    TextGenerationSettings s = Box(200, height);
    s.truncate = true;
    TextGenerator generator;
    generator.Populate(kSentence, s);
    // The total counts the whole text however much of it is cut; the visible count is the one that
    // follows the height.
    EXPECT_EQ(generator.characterCount(), full.characterCount);
    EXPECT_EQ(generator.lineCount(), std::min(full.lineCount(), static_cast<int>(lines)));
    EXPECT_EQ(generator.characterCountVisible(), full.CharactersWithin(height));
    s.truncate = false;
    generator.Populate(kSentence, s);
    EXPECT_EQ(generator.lineCount(), full.lineCount()) << "overflowing lines are all shown";
    EXPECT_EQ(generator.characterCountVisible(), full.characterCount);
  }
}

TEST(TextGenerator, MarkupTakesNoRoomAndIsNotCounted) {
  TextGenerator tagged, plain;
  tagged.Populate("<color=#FFFFFF>Gold</color> <b>7</b>", Box(0, 0));
  plain.Populate("Gold 7", Box(0, 0));
  // Four letters, a space and a digit; the tags add nothing.
  EXPECT_EQ(tagged.characterCount(), 6);
  EXPECT_EQ(tagged.characterCountVisible(), 6);
  EXPECT_EQ(tagged.lineCount(), 1);
  // Bold is a little wider, never narrower; the colour tag itself takes no room.
  EXPECT_GE(tagged.size().x, plain.size().x);
  EXPECT_LT(tagged.size().x, plain.size().x * 1.2f);
  TextGenerationSettings raw = Box(0, 0);
  raw.richText = false;
  TextGenerator typed;
  typed.Populate("<b>7</b>", raw);
  // Three characters for `<b>`, one for the digit and four for `</b>`.
  EXPECT_EQ(typed.characterCount(), 8) << "with rich text off the tags are text";
}

// Whether `text` shows whole at `size` in the box of `s` (best fit off, lines beyond the box dropped).
bool FitsAt(const std::string& text, TextGenerationSettings s, int size) {
  // The settings are taken by value, so these changes do not reach the caller's copy.
  s.resizeTextForBestFit = false;
  s.truncate = true;
  s.fontSize = static_cast<float>(size);
  TextGenerator g;
  g.Populate(text, s);
  // The counts reveal lines dropped for lack of height, but not a line that is too wide, such as
  // one holding a word longer than the box. The width is therefore checked as well, with a little
  // room for rounding.
  return g.characterCountVisible() == g.characterCount() &&
         g.size().x <= s.generationExtents.x + 0.01f;
}

TEST(TextGenerator, BestFitTakesTheLargestSizeThatShowsEveryCharacter) {
  // The scripts differ in how they break into lines, and the last box is too small even for the
  // smallest size, which covers the lower end of the range.
  const struct {
    const char* name;
    std::string text;
    std::string language;
    Vector2 box;
  } cases[] = {
      {"short label in a big box", "Gold", "english", {400, 200}},
      {"sentence in a card box", kSentence, "english", {220, 90}},
      {"sentence in a wide strip", kSentence, "english", {900, 30}},
      {"chinese", "每次攻击对周围敌人造成火焰伤害并使其燃烧三秒", "chinese", {200, 80}},
      {"thai", "โจมตีศัตรูรอบตัวด้วยไฟและทำให้ลุกไหม้สามวินาที", "thai", {200, 80}},
      {"russian", "Каждая атака наносит урон огнём врагам вокруг", "russian", {200, 80}},
      {"never fits", kSentence, "english", {40, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextGenerationSettings s = Box(c.box.x, c.box.y);
    s.language = c.language;
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 10;
    s.resizeTextMaxSize = 40;
    TextGenerator g;
    g.Populate(c.text, s);
    const int used = static_cast<int>(g.fontSizeUsedForBestFit());
    ASSERT_GE(used, 10);
    ASSERT_LE(used, 40);
    // The largest size is proved from both sides: the one used fits and the next one up does not.
    // At 10 the fit is not required, since that size is also the answer when nothing fits; at 40
    // there is no larger size in the range to try.
    if (used > 10) {
      EXPECT_TRUE(FitsAt(c.text, s, used)) << used;
    }
    if (used < 40) {
      EXPECT_FALSE(FitsAt(c.text, s, used + 1)) << used + 1;
    }
  }
}

TEST(TextGenerator, ALargerBoxNeverGetsASmallerSize) {
  float previous = 0;
  // Each box is wider and taller than the one before, so a size that fitted there must fit here
  // too.
  for (Vector2 box : {Vector2{100, 40}, Vector2{150, 60}, Vector2{200, 80}, Vector2{300, 120}, Vector2{600, 240}}) {
    SCOPED_TRACE(box.x);
    TextGenerationSettings s = Box(box.x, box.y);
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 8;
    s.resizeTextMaxSize = 60;
    TextGenerator g;
    g.Populate(kSentence, s);
    EXPECT_GE(g.fontSizeUsedForBestFit(), previous);
    previous = g.fontSizeUsedForBestFit();
  }
  // Without this, a search stuck at the smallest size would pass the loop above.
  EXPECT_GT(previous, 8);
}

TEST(TextGenerator, BestFitAtTheEndsOfItsRange) {
  TextGenerationSettings s = Box(400, 200);
  s.resizeTextForBestFit = true;
  s.resizeTextMinSize = 20;
  s.resizeTextMaxSize = 40;
  TextGenerator g;
  g.Populate("Gold", s);
  EXPECT_EQ(g.fontSizeUsedForBestFit(), 40) << "fits at the largest size";
  s.generationExtents = {30, 10};
  // Overflowing lines would otherwise count as visible, and the check that some characters are
  // missing could not hold.
  s.truncate = true;
  g.Populate(kSentence, s);
  EXPECT_EQ(g.fontSizeUsedForBestFit(), 20) << "never fits: the smallest";
  EXPECT_LT(g.characterCountVisible(), g.characterCount());

  s.generationExtents = {400, 200};
  // Swapped limits still mean 20 to 40, and the short word fits at the larger of them.
  s.resizeTextMinSize = 40;
  s.resizeTextMaxSize = 20;
  g.Populate("Gold", s);
  EXPECT_EQ(g.fontSizeUsedForBestFit(), 40) << "a range upside down is the same range";
  s.resizeTextMinSize = -5;
  s.resizeTextMaxSize = -3;
  g.Populate("Gold", s);
  EXPECT_EQ(g.fontSizeUsedForBestFit(), 1) << "a range below 1 gives the smallest size there is";
}

TEST(TextGenerator, ShownTextLaysOutUnwrappedIntoTheSameLines) {
  // Wrapping is at 180; the height of 0 drops no lines because truncation is not turned on.
  TextGenerationSettings s = Box(180, 0);
  TextGenerator g;
  g.Populate("Deal <color=#FF0000>fire damage</color> to <b>every enemy</b> nearby, twice", s);
  ASSERT_GE(g.lineCount(), 2);
  const StyledText shown = g.ShownText();
  // A width of 0 turns wrapping off, so the line breaks must already be in the shown text. Laying
  // it out again has to give the same lines, because a renderer that wrapped for itself could
  // break them elsewhere.
  const TextLayout again = SharedFontLibrary().Layout(shown.plain, shown.spans, 24, "english", 0);
  ASSERT_EQ(again.lineCount(), g.lineCount());
  for (int i = 0; i < again.lineCount(); ++i) {
    EXPECT_EQ(again.lines[i].text, g.layout().lines[i].text);
    EXPECT_FLOAT_EQ(again.lines[i].width, g.layout().lines[i].width);
  }
}

TEST(ThaiWrapping, LinesBreakBetweenWordsNotInsideThem) {
  const FontLibrary& fonts = SharedFontLibrary();
  for (const std::string text : {"พยากรณ์อากาศ: ลูกเห็บ เยอะมาก", "ทุกครั้งที่ใช้สกิล ลูกเห็บจะตกลงมาสร้างความเสียหายน้ำแข็ง"}) {
    SCOPED_TRACE(text);
    // Thai is written without spaces between words, so the breaks come from a word list or similar
    // lookup that may give no result.
    const auto starts = ThaiWordStarts(text);
    ASSERT_TRUE(starts.has_value());
    ASSERT_GE(starts->size(), 3u);
    float widestWord = 0;
    std::size_t previous = 0;
    // Runs one past the last start so that the final word, which ends with the text, is measured
    // too. Starts at 9 and 21 in a text of 30 bytes would give the stretches 0 to 9, 9 to 21 and
    // 21 to 30.
    for (std::size_t i = 0; i <= starts->size(); ++i) {
      const std::size_t end = i < starts->size() ? (*starts)[i] : text.size();
      widestWord = std::max(widestWord, fonts.Layout(text.substr(previous, end - previous), 24, "thai", 0).width);
      previous = end;
    }
    // No width is below the widest word, so a line never has to split a word to fit.
    for (float width : {widestWord, widestWord * 1.6f, widestWord * 2.5f}) {
      const TextLayout layout = fonts.Layout(text, 24, "thai", width);
      EXPECT_GE(layout.lineCount(), 2) << width;
      std::size_t at = 0;
      for (const TextLine& line : layout.lines) {
        // Finds the line's place in the source text. Searching on from the end of the previous
        // line skips spaces dropped at a break and keeps a repeated word from matching its earlier
        // occurrence.
        at = text.find(line.text, at);
        ASSERT_NE(at, std::string::npos);
        // The binary search relies on the starts being in ascending order; the beginning of the
        // text is accepted whether or not it is among them.
        EXPECT_TRUE(at == 0 || std::binary_search(starts->begin(), starts->end(), at))
            << "a line starts inside a word: " << line.text;
        at += line.text.size();
      }
    }
  }
}

TEST(FontSizes, TextMeasuresTheSameAfterManyOtherSizes) {
  // A library of its own, so sizes opened by other tests in the shared one have no influence.
  const FontLibrary fonts;
  // Covers the five letters of `Hello` and leaves the Chinese part regular, so one layout needs
  // several fonts.
  const std::vector<TextStyleSpan> bold{{0, 5, Bold()}};
  const TextLayout before = fonts.Layout("Hello 世界", 24, "chinese", 0);
  for (int size = 1; size <= 60; ++size) {  // four fonts a size: past what stays open
    ASSERT_GT(fonts.Layout("Hello 世界", bold, static_cast<float>(size), "chinese", 0).width, 0) << size;
  }
  const TextLayout after = fonts.Layout("Hello 世界", 24, "chinese", 0);
  // Compared exactly: a font that was closed and opened again must measure as it did the first
  // time.
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.lineHeight, before.lineHeight);
}

// Builds Text components on the canvas and reads their measurements, or the commands the canvas
// draws for them, without stepping the scene.
class TextLabelTest : public testing::LayoutTest {
 protected:
  // Without a parent the label goes directly on the canvas. The language is fixed so that its
  // measurements can be compared with direct english layouts.
  Text* MakeLabel(const std::string& text, Vector2 size, float fontSize = 24, GameObject* parent = nullptr) {
    GameObject* go = MakeUi("Label", parent ? parent : canvas, size);
    auto* label = go->AddComponent<Text>();
    label->set_text(text);
    label->fontSize = fontSize;
    label->language = "english";
    return label;
  }
  DrawList Draw() {
    DrawList list;
    canvas->GetComponent<Canvas>()->Draw(list, Screen::size());
    return list;
  }
};

TEST_F(TextLabelTest, PreferredSizesAreTheTextsOwnInCanvasUnits) {
  Text* label = MakeLabel(kSentence, {200, 50});
  const TextLayout oneLine = SharedFontLibrary().Layout(kSentence, 24, "english", 0);
  // The preferred width is that of the unwrapped text, whatever the rectangle's 200 would allow.
  EXPECT_FLOAT_EQ(label->preferredWidth(), oneLine.width);
  const TextLayout wrapped = SharedFontLibrary().Layout(kSentence, 24, "english", 200);
  EXPECT_FLOAT_EQ(label->preferredHeight(), wrapped.height) << "wrapped at the rectangle's width";

  // The rectangle is now exactly as wide as the text, the tightest case in which it must still
  // stay on one line.
  Rect(label->gameObject())->set_sizeDelta({label->preferredWidth(), 50});
  EXPECT_FLOAT_EQ(label->preferredHeight(), oneLine.lineHeight) << "one line once the width allows it";
  EXPECT_EQ(label->cachedTextGenerator().lineCount(), 1);

  // On a half-size screen the glyphs are measured at half the pixels, but the sizes stay in canvas units.
  Screen::SetSize(960, 540);
  // 24 units are 12 pixels here, and glyph widths at 12 need not be exactly half of those at 24,
  // hence the margin of 6 percent.
  EXPECT_NEAR(label->preferredWidth(), oneLine.width, oneLine.width * 0.06f);
  EXPECT_FLOAT_EQ(label->pixelsPerUnit(), 0.5f);
  Rect(label->gameObject())->set_sizeDelta({label->preferredWidth(), 50});
  EXPECT_EQ(label->cachedTextGenerator().lineCount(), 1) << "a rectangle as wide as the text holds it";
  label->set_text("");
  EXPECT_EQ(label->preferredWidth(), 0);
  EXPECT_EQ(label->preferredHeight(), 0);
}

TEST_F(TextLabelTest, ALayoutGroupSizesLabelsToTheirText) {
  GameObject* row = MakeUi("Row", canvas, {1000, 60});
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  // Otherwise the labels would share the rest of the row's 1000 units and end up wider than their
  // text.
  group->childForceExpandWidth = false;
  group->spacing = 10;
  // Both labels start at 10x10, so the widths checked below can only come from the group.
  Text* first = MakeLabel("Gold", {10, 10}, 24, row);
  Text* second = MakeLabel("<b>Experience</b> 4/10", {10, 10}, 24, row);
  LayoutRebuilder::ForceRebuildLayoutImmediate(Rect(row));
  EXPECT_NEAR(Within(first->gameObject(), row).w, first->preferredWidth(), 0.01f);
  EXPECT_NEAR(Within(second->gameObject(), row).w, second->preferredWidth(), 0.01f);
  // The second label starts after the first one's width and the spacing of 10.
  EXPECT_NEAR(Within(second->gameObject(), row).x, first->preferredWidth() + 10, 0.01f);
  EXPECT_GT(second->preferredWidth(), first->preferredWidth());
}

TEST_F(TextLabelTest, ReadingsFollowTheRectangleAndTheText) {
  Text* label = MakeLabel(kSentence, {200, 60});
  label->verticalOverflow = Text::VerticalWrapMode::Truncate;
  const int twoLines = label->cachedTextGenerator().lineCount();
  const TextLayout wrapped = SharedFontLibrary().Layout(kSentence, 24, "english", 200);
  // The cast drops the part of a line that does not fit in the height of 60.
  EXPECT_EQ(twoLines, static_cast<int>(60 / wrapped.lineHeight));
  EXPECT_LT(label->cachedTextGenerator().characterCountVisible(), wrapped.characterCount);

  // Each change below is followed by a reading with no step between, so the generator must notice
  // a new rectangle or text by itself.
  Rect(label->gameObject())->set_sizeDelta({200, 400});
  EXPECT_EQ(label->cachedTextGenerator().lineCount(), wrapped.lineCount());
  EXPECT_EQ(label->cachedTextGenerator().characterCountVisible(), wrapped.characterCount);
  label->set_text("Gold");
  EXPECT_EQ(label->cachedTextGenerator().characterCount(), 4);
  EXPECT_EQ(label->cachedTextGenerator().lineCount(), 1);
}

TEST_F(TextLabelTest, TheRendererGetsTheLinesShownWithTheirStyles) {
  Text* label = MakeLabel("<color=#FF0000>Burns</color> every enemy around it for three seconds", {220, 60});
  label->verticalOverflow = Text::VerticalWrapMode::Truncate;
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 14;
  label->resizeTextMaxSize = 30;
  const TextGenerator& g = label->cachedTextGenerator();
  const DrawList list = Draw();
  ASSERT_EQ(list.commands.size(), 1u);
  const DrawCommand& cmd = list.commands[0];
  EXPECT_EQ(cmd.shape, DrawShape::Text);
  // The text already carries its line breaks, so the renderer must not wrap it again.
  EXPECT_FALSE(cmd.wrap);
  EXPECT_EQ(cmd.fontSize, g.fontSizeUsedForBestFit()) << "one canvas unit is one pixel here";
  EXPECT_EQ(cmd.text, g.ShownText().plain);
  // Breaks stand between lines, not after the last, so there is one fewer than lines.
  EXPECT_EQ(std::count(cmd.text.begin(), cmd.text.end(), '\n'), g.lineCount() - 1);
  ASSERT_FALSE(cmd.textStyles.empty());
  // The span's offsets refer to the text sent to the renderer, from which the tags are already
  // gone.
  EXPECT_EQ(cmd.text.substr(cmd.textStyles[0].begin, cmd.textStyles[0].end - cmd.textStyles[0].begin), "Burns");
  EXPECT_EQ(cmd.textStyles[0].style, Colored(kRed));

  label->fontStyle = Text::FontStyle::Bold;
  const DrawList bold = Draw();
  ASSERT_EQ(bold.commands.size(), 1u);
  // The label's own style reaches the tagged stretch as well as the plain ones.
  for (const TextStyleSpan& span : bold.commands[0].textStyles) EXPECT_TRUE(span.style.bold);
}

TEST_F(TextLabelTest, AScaledParentDrawsTheSameLinesLargerOrSmaller) {
  GameObject* holder = MakeUi("Holder", canvas, {400, 400});
  Text* label = MakeLabel(kSentence, {220, 80}, 24, holder);
  label->verticalOverflow = Text::VerticalWrapMode::Truncate;
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 12;
  label->resizeTextMaxSize = 30;
  const TextGenerator& g = label->cachedTextGenerator();
  // Copied as plain values before any scaling, because `g` refers to the label's own generator,
  // which may be filled again.
  const float size = g.fontSizeUsedForBestFit();
  const int lines = g.lineCount(), visible = g.characterCountVisible();
  const float preferred = label->preferredWidth();
  const std::string shown = Draw().commands.at(0).text;
  // Scaling must act on the finished layout. Fitting again at the scaled pixel size could pick
  // another size or break the lines elsewhere.
  for (float scale : {1.17f, 0.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    holder->transform()->set_localScale({scale, scale, 1});
    EXPECT_EQ(label->cachedTextGenerator().fontSizeUsedForBestFit(), size);
    EXPECT_EQ(label->cachedTextGenerator().lineCount(), lines);
    EXPECT_EQ(label->cachedTextGenerator().characterCountVisible(), visible);
    EXPECT_EQ(label->preferredWidth(), preferred);
    const DrawList list = Draw();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].text, shown) << "the same lines";
    // A fitted size of 20 would be drawn at 10 under a scale of 0.5 and at 40 under 2.
    EXPECT_FLOAT_EQ(list.commands[0].fontSize, size * scale);
  }
}

// Pixels: a label drawn through the software backend.
PixelBuffer RenderLabel(const std::string& markup, Color labelColor, Rgba8 background, TextStyle base = {}) {
  // Fills the draw command by hand from the generator's output, so no canvas or Text component
  // takes part. The size of 40 here must match the command's below.
  TextGenerationSettings s = Box(0, 0, 40);
  s.bold = base.bold;
  TextGenerator g;
  g.Populate(markup, s);
  const StyledText shown = g.ShownText();
  DrawList list;
  list.clearColor = {background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1};
  DrawCommand cmd;
  cmd.shape = DrawShape::Text;
  cmd.rect = {0, 0, 400, 80};
  cmd.color = labelColor;
  cmd.text = shown.plain;
  cmd.textStyles = shown.spans;
  cmd.fontSize = 40;
  cmd.align = TextAlign::MiddleLeft;
  cmd.language = "english";
  list.Add(cmd);
  SurfaceRenderBackend backend(400, 80);
  backend.Present(list);
  PixelBuffer frame;
  // The capture itself runs inside the check. EXPECT is used because ASSERT cannot return from a
  // function that gives back a value.
  EXPECT_TRUE(backend.CaptureFrame(frame)) << backend.LastError();
  return frame;
}

// The counts overlap: a strong red pixel on black is changed, reddish and lighter at once.
struct Coverage {
  int reddish = 0, greenish = 0, changed = 0, lighter = 0;
};

Coverage Survey(const PixelBuffer& frame, Rgba8 background) {
  Coverage c;
  for (const Rgba8& p : frame.pixels) {
    if (p == background) continue;
    ++c.changed;
    // The limits leave out faint edge pixels blended with the background, which still count as
    // changed.
    if (p.r > 150 && p.g < 80 && p.b < 80) ++c.reddish;
    if (p.g > 150 && p.r < 80 && p.b < 80) ++c.greenish;
    // One channel above the background is enough.
    if (p.r > background.r || p.g > background.g || p.b > background.b) ++c.lighter;
  }
  return c;
}

TEST(RenderRichText, TaggedStretchesDrawInTheirColourAndTheRestInTheLabels) {
  constexpr Rgba8 kBlack{0, 0, 0, 255};
  const Coverage mixed = Survey(RenderLabel("<color=#FF0000>HHH</color>HHH", Color::green(), kBlack), kBlack);
  EXPECT_GT(mixed.reddish, 100);
  EXPECT_GT(mixed.greenish, 100);
  // Both halves are the same three letters, so their counts should be close; the margin of 20
  // percent allows for edge pixels.
  EXPECT_NEAR(mixed.reddish, mixed.greenish, mixed.greenish * 0.2);

  const Coverage hidden = Survey(RenderLabel("<color=#FF000000>HHH</color>", Color::green(), kBlack), kBlack);
  // No green may appear either, so the hidden stretch does not fall back to the label's colour.
  EXPECT_EQ(hidden.changed, 0) << "a tag's alpha of 0 hides its stretch";

  const Coverage regular = Survey(RenderLabel("HHH", Color::white(), kBlack), kBlack);
  const Coverage bold = Survey(RenderLabel("<b>HHH</b>", Color::white(), kBlack), kBlack);
  EXPECT_GT(bold.changed, regular.changed * 1.15) << "bold strokes cover more pixels";
}

TEST(RenderRichText, DarkTextHasNoLightFringeOverAMidGrey) {
  constexpr Rgba8 kGrey{128, 128, 128, 255};
  // The white label colour makes the test strict: black over grey can only darken, so a pixel
  // above 128 would show that white had leaked into the glyph edges.
  const Coverage c = Survey(RenderLabel("<color=#000000>Cooldown 3s</color>", Color::white(), kGrey), kGrey);
  EXPECT_GT(c.changed, 100);
  EXPECT_EQ(c.lighter, 0);
}

}  // namespace
}  // namespace engine
