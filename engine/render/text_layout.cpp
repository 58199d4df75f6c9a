#include "engine/render/text_layout.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

enum class TagKind { Bold, Color };

// A piece of the markup: text shown as typed, or a tag that may turn out to pair with another.
struct Token {
  std::size_t begin = 0, end = 0;  // bytes of the markup
  bool tag = false;
  bool closing = false;
  TagKind kind = TagKind::Bold;
  Color color;
  bool paired = false;
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "RRGGBB" or "RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The tag from markup[at] (a '<') to markup[close] (the first '>' after it), when it is one this text knows.
std::optional<Token> ReadTag(std::string_view markup, std::size_t at, std::size_t close) {
  const std::string_view inner = markup.substr(at + 1, close - at - 1);
  Token t;
  t.begin = at;
  t.end = close + 1;
  t.tag = true;
  if (inner == "b" || inner == "/b") {
    t.kind = TagKind::Bold;
    t.closing = inner[0] == '/';
    return t;
  }
  if (inner == "/color") {
    t.kind = TagKind::Color;
    t.closing = true;
    return t;
  }
  constexpr std::string_view kColor = "color=#";
  if (inner.starts_with(kColor)) {
    if (const std::optional<Color> c = ParseHexColor(inner.substr(kColor.size()))) {
      t.kind = TagKind::Color;
      t.color = *c;
      return t;
    }
  }
  return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view markup) {
  std::vector<Token> tokens;
  std::size_t literalStart = 0, at = 0;
  // The first '>' after the current '<', found again only once passed: a text full of '<' stays linear.
  std::size_t close = 0;
  auto flushLiteral = [&](std::size_t end) {
    if (end <= literalStart) return;
    Token literal;
    literal.begin = literalStart;
    literal.end = end;
    tokens.push_back(literal);
  };
  while (at < markup.size()) {
    if (markup[at] == '<') {
      if (close != std::string_view::npos && close <= at) close = markup.find('>', at + 1);
      if (close == std::string_view::npos) break;  // no tag can close any more
      if (std::optional<Token> tag = ReadTag(markup, at, close)) {
        flushLiteral(at);
        tokens.push_back(*tag);
        at = literalStart = tag->end;
        continue;
      }
    }
    ++at;
  }
  flushLiteral(markup.size());
  return tokens;
}

// A closing tag pairs with the innermost open tag when it is of the same kind; the rest stay as typed.
void PairTags(std::vector<Token>& tokens) {
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (!t.tag) continue;
    if (!t.closing) {
      open.push_back(i);
    } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
      t.paired = tokens[open.back()].paired = true;
      open.pop_back();
    }
  }
}

void Append(StyledText& out, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  const std::size_t begin = out.plain.size();
  out.plain.append(text);
  if (!out.spans.empty() && out.spans.back().style == style) {
    out.spans.back().end = out.plain.size();
    return;
  }
  out.spans.push_back({begin, out.plain.size(), style});
}

}  // namespace

StyledText UnstyledText(std::string_view text, TextStyle base) {
  StyledText out;
  Append(out, text, base);
  return out;
}

StyledText ParseRichText(std::string_view markup, TextStyle base) {
  std::vector<Token> tokens = Tokenize(markup);
  PairTags(tokens);
  StyledText out;
  std::vector<TextStyle> styles{base};  // the style inside each paired tag open at this point, innermost last
  for (const Token& t : tokens) {
    if (!t.tag || !t.paired) {
      Append(out, markup.substr(t.begin, t.end - t.begin), styles.back());
    } else if (t.closing) {
      styles.pop_back();
    } else {
      TextStyle inner = styles.back();
      if (t.kind == TagKind::Bold) {
        inner.bold = true;
      } else {
        inner.colored = true;
        inner.color = t.color;
      }
      styles.push_back(inner);
    }
  }
  return out;
}

namespace {

constexpr float kFitTolerance = 0.01f;  // pixels: layout sizes are sums of whole-pixel advances

// The first lines of a layout, with its sizes and counts made to match them.
TextLayout FirstLines(const TextLayout& layout, std::size_t count) {
  TextLayout shown = layout;
  shown.lines.resize(std::min(count, layout.lines.size()));
  shown.width = 0;
  shown.characterCount = 0;
  for (const TextLine& line : shown.lines) {
    shown.width = std::max(shown.width, line.width);
    shown.characterCount += line.characters;
  }
  shown.height = static_cast<float>(shown.lines.size()) * shown.lineHeight;
  return shown;
}

std::size_t LinesWithin(const TextLayout& layout, float height) {
  if (layout.lineHeight <= 0) return layout.lines.size();
  const auto fitting = static_cast<std::size_t>((height + kFitTolerance) / layout.lineHeight);
  return std::min(fitting, layout.lines.size());
}

TextStyle BaseStyle(const TextGenerationSettings& s) {
  TextStyle base;
  base.bold = s.bold;
  return base;
}

StyledText Styled(const std::string& text, const TextGenerationSettings& s) {
  const TextStyle base = BaseStyle(s);
  return s.richText ? ParseRichText(text, base) : UnstyledText(text, base);
}

bool HasBox(const TextGenerationSettings& s) { return s.generationExtents.x > 0 && s.generationExtents.y > 0; }

}  // namespace

// Wrapping needs only a width: a box without height still wraps at it.
TextLayout TextGenerator::LayoutAt(const StyledText& text, const TextGenerationSettings& s, float fontSize,
                                   bool wrap) const {
  const float wrapWidth = wrap && s.generationExtents.x > 0 ? s.generationExtents.x * s.pixelsPerUnit : 0;
  return fonts_->Layout(text.plain, text.spans, fontSize * s.pixelsPerUnit, s.language, wrapWidth);
}

void TextGenerator::Populate(const std::string& text, const TextGenerationSettings& settings) {
  if (populated_ && text == text_ && settings == settings_) return;
  populated_ = true;
  text_ = text;
  settings_ = settings;
  pixelsPerUnit_ = settings.pixelsPerUnit > 0 ? settings.pixelsPerUnit : 1;
  TextGenerationSettings s = settings;
  s.pixelsPerUnit = pixelsPerUnit_;

  const StyledText styled = Styled(text, s);
  const bool box = HasBox(s);
  const float boxWidth = s.generationExtents.x * pixelsPerUnit_, boxHeight = s.generationExtents.y * pixelsPerUnit_;
  TextLayout full;
  if (s.resizeTextForBestFit) {
    // Each size tried is laid out once: the layout of the size chosen is the one kept.
    TextLayout tried;
    auto fitsAt = [&](int size) {
      tried = LayoutAt(styled, s, static_cast<float>(size), s.wrap);
      return !box || (tried.height <= boxHeight + kFitTolerance && tried.width <= boxWidth + kFitTolerance);
    };
    // A size below 1 is no size: a range given upside down or below 1 still gives one to use.
    const int smallest = std::max(1, std::min(s.resizeTextMinSize, s.resizeTextMaxSize));
    const int largest = std::max({smallest, s.resizeTextMinSize, s.resizeTextMaxSize});
    // Larger text takes more room, so halving the range finds the largest size that fits; the size above the
    // one chosen has always been tried and did not fit. When none fits, the smallest is tried last of all.
    int best = largest;
    const bool largestFits = fitsAt(largest);
    full = std::move(tried);
    if (!largestFits) {
      best = smallest;
      for (int low = smallest, high = largest - 1; low <= high;) {
        const int mid = low + (high - low) / 2;
        const bool fits = fitsAt(mid);
        if (fits || mid == smallest) full = std::move(tried);
        if (fits) {
          best = mid;
          low = mid + 1;
        } else {
          high = mid - 1;
        }
      }
    }
    fontSizeUsed_ = static_cast<float>(best);
  } else {
    full = LayoutAt(styled, s, s.fontSize, s.wrap);
    fontSizeUsed_ = s.fontSize;
  }
  characterCount_ = full.characterCount;
  shown_ = s.truncate && box ? FirstLines(full, LinesWithin(full, boxHeight)) : std::move(full);
  characterCountVisible_ = shown_.characterCount;
}

Vector2 TextGenerator::size() const { return {shown_.width / pixelsPerUnit_, shown_.height / pixelsPerUnit_}; }

StyledText TextGenerator::ShownText() const {
  StyledText out;
  for (std::size_t l = 0; l < shown_.lines.size(); ++l) {
    const TextLine& line = shown_.lines[l];
    if (l > 0) Append(out, "\n", out.spans.empty() ? BaseStyle(settings_) : out.spans.back().style);
    for (const TextRun& run : line.runs) Append(out, run.text, run.style);
  }
  return out;
}

float TextGenerator::GetPreferredWidth(const std::string& text, const TextGenerationSettings& settings) const {
  if (text.empty()) return 0;
  TextGenerationSettings s = settings;
  if (s.pixelsPerUnit <= 0) s.pixelsPerUnit = 1;
  return LayoutAt(Styled(text, s), s, s.fontSize, false).width / s.pixelsPerUnit;
}

float TextGenerator::GetPreferredHeight(const std::string& text, const TextGenerationSettings& settings) const {
  if (text.empty()) return 0;
  TextGenerationSettings s = settings;
  if (s.pixelsPerUnit <= 0) s.pixelsPerUnit = 1;
  return LayoutAt(Styled(text, s), s, s.fontSize, s.wrap).height / s.pixelsPerUnit;
}

}  // namespace engine
