#include "engine/render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/render/utf8.h"
#include "engine/render/word_breaks.h"

namespace engine {

namespace {

// Glyph coverage does not depend on size: one font per file at this size answers "has a glyph?".
constexpr int kProbeSize = 16;

// A line as wide as the box fits in it, whatever rounding turning canvas units into pixels left behind.
constexpr float kWrapTolerance = 0.01f;

// Each missing font is reported once per process, however many libraries are created.
void WarnOnce(const std::string& key, const std::string& message) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  std::lock_guard lock(mutex);
  if (warned.insert(key).second) Debug::LogWarning(message);
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == 0x3000 || c == 0xA0; }

bool IsCombiningMark(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
         (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x3099 && c <= 0x309A);
}

bool IsThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }

// Scripts written without spaces between words: a line may break between any two of their characters (inside
// Thai, only between words: see BreakThaiBetweenWords).
bool IsWideScript(char32_t c) {
  return (c >= 0x0E00 && c <= 0x0E7F) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Punctuation that must not start a line, and punctuation that must not end one.
bool IsClosingPunctuation(char32_t c) {
  static constexpr char32_t kClosing[] = {
      ',', '.', '!', '?', ';', ':', ')', ']', '}', 0x2026, 0x3001, 0x3002, 0x3009, 0x300B, 0x300D, 0x300F,
      0x3011, 0x30FC, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F};
  return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}
bool IsOpeningPunctuation(char32_t c) {
  static constexpr char32_t kOpening[] = {'(', '[', '{', 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0xFF08};
  return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

bool BreakAllowedBetween(char32_t before, char32_t after) {
  if (IsSpace(after)) return false;  // spaces hang at the end of the line
  if (IsSpace(before)) return true;
  if (IsClosingPunctuation(after) || IsOpeningPunctuation(before)) return false;
  return IsWideScript(before) || IsWideScript(after);
}

// A base character with its combining marks: never split across lines or fonts.
struct Cluster {
  std::size_t byteBegin = 0, byteEnd = 0;
  char32_t base = 0;
  int codePoints = 0;
  int slot = 0;
  TextStyle style;
  float width = 0;
  bool breakBefore = false;
};

// The style of each byte position, read in increasing order of position.
class StyleCursor {
 public:
  explicit StyleCursor(const std::vector<TextStyleSpan>& spans) : spans_(spans) {}
  TextStyle At(std::size_t byte) {
    while (next_ < spans_.size() && spans_[next_].end <= byte) ++next_;
    if (next_ < spans_.size() && spans_[next_].begin <= byte) return spans_[next_].style;
    return {};
  }

 private:
  const std::vector<TextStyleSpan>& spans_;
  std::size_t next_ = 0;
};

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Draws a glyph surface (any format; its alpha is the coverage) over `out` at (left, top), in `color` with its
// alpha multiplied in. Straight-alpha "over", so a coloured glyph on transparent pixels keeps its colour at
// its edges instead of blending towards what lies underneath.
void Composite(PixelBuffer& out, SDL_Surface* glyphs, int left, int top, Rgba8 color) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const int oy = top + y;
    if (oy < 0 || oy >= out.height) continue;
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      const int ox = left + x;
      if (ox < 0 || ox >= out.width) continue;
      const float sa = static_cast<float>(row[x * 4 + 3]) / 255.0f * static_cast<float>(color.a) / 255.0f;
      if (sa <= 0) continue;
      Rgba8& d = out.at(ox, oy);
      const float da = static_cast<float>(d.a) / 255.0f;
      const float a = sa + da * (1 - sa);
      auto mix = [&](Uint8 src, Uint8 dst) {
        return ToByte((static_cast<float>(src) * sa + static_cast<float>(dst) * da * (1 - sa)) / (255.0f * a));
      };
      d = {mix(color.r, d.r), mix(color.g, d.g), mix(color.b, d.b), ToByte(a)};
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

}  // namespace

std::vector<FontFile> DefaultFontFiles() {
  return {{FontKind::Cjk, "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
           "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"},
          {FontKind::Thai, "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
           "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf"},
          {FontKind::DejaVu, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}};
}

FontLibrary& SharedFontLibrary() {
  // Never destroyed: labels and renderers may use it until the very end of the process.
  static FontLibrary* shared = new FontLibrary();
  return *shared;
}

int CjkFaceForLanguage(const std::string& language) {
  if (language == "japanese") return 0;
  if (language == "korea") return 1;
  if (language == "traditional_chinese") return 3;
  return 2;
}

float HorizontalAnchor(TextAlign align) {
  switch (align) {
    case TextAlign::UpperLeft: case TextAlign::MiddleLeft: case TextAlign::LowerLeft: return 0;
    case TextAlign::UpperCenter: case TextAlign::MiddleCenter: case TextAlign::LowerCenter: return 0.5f;
    default: return 1;
  }
}

float VerticalAnchor(TextAlign align) {
  switch (align) {
    case TextAlign::UpperLeft: case TextAlign::UpperCenter: case TextAlign::UpperRight: return 0;
    case TextAlign::MiddleLeft: case TextAlign::MiddleCenter: case TextAlign::MiddleRight: return 0.5f;
    default: return 1;
  }
}

int TextLayout::CharactersWithin(float boxHeight) const {
  int count = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (static_cast<float>(i + 1) * lineHeight > boxHeight + 0.001f) break;
    count += lines[i].characters;
  }
  return count;
}

struct FontLibrary::Impl {
  struct Slot {
    FontKind kind;
    std::string path, boldPath;
    TTF_Font* probe;
  };
  bool ttfReady = false;
  std::vector<Slot> slots;  // only the files that opened, in fallback order
  // Fonts opened at each pixel size on first use: (slot, face, size, bold) -> font.
  mutable std::map<std::tuple<int, int, int, bool>, TTF_Font*> sized;
  static constexpr std::size_t kMaxOpenFonts = 96;
  static constexpr std::size_t kMaxKnownWidths = 8192;
  mutable std::unordered_map<TTF_Font*, std::unordered_map<std::string, float>> advances;

  ~Impl() {
    CloseSized();
    for (auto& slot : slots) TTF_CloseFont(slot.probe);
    if (ttfReady) TTF_Quit();
  }

  void CloseSized() const {
    for (auto& [key, font] : sized) TTF_CloseFont(font);
    sized.clear();
    advances.clear();
  }

  static TTF_Font* Open(const std::string& path, int pixelSize, int face) {
    if (path.empty()) return nullptr;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, face);
    if (!font && face != 0) font = TTF_OpenFontIndex(path.c_str(), pixelSize, 0);  // a single-face file
    return font;
  }

  TTF_Font* Sized(int slot, int cjkFace, int pixelSize, bool bold) const {
    const Slot& s = slots[static_cast<std::size_t>(slot)];
    const int face = s.kind == FontKind::Cjk ? cjkFace : 0;
    const auto key = std::make_tuple(slot, face, pixelSize, bold);
    if (auto it = sized.find(key); it != sized.end()) return it->second;
    TTF_Font* font = bold ? Open(s.boldPath, pixelSize, face) : nullptr;
    if (!font) {
      font = Open(s.path, pixelSize, face);
      if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);  // no bold file: embolden the regular one
    }
    if (!font) {
      WarnOnce(s.path + "@" + std::to_string(pixelSize),
               "font '" + s.path + "' cannot be opened at size " + std::to_string(pixelSize) + ": " +
                   TTF_GetError());
      return nullptr;
    }
    // Every open font holds its file open: a window resized again and again asks for ever new pixel sizes,
    // so past a bound the fonts start afresh (no caller keeps a font across a call that opens one).
    if (sized.size() >= kMaxOpenFonts) CloseSized();
    sized.emplace(key, font);
    return font;
  }

  bool SlotProvides(int slot, char32_t c) const {
    return TTF_GlyphIsProvided32(slots[static_cast<std::size_t>(slot)].probe, static_cast<Uint32>(c)) != 0;
  }

  // The first font with a glyph for c. Spaces, line breaks and combining marks stay with the font
  // before them when it has them, so they do not split runs. A character no font has stays with the font
  // before it (or the first), which draws its "missing glyph" box.
  int SlotFor(char32_t c, std::optional<int> previous) const {
    if (previous && (c == '\n' || ((IsSpace(c) || IsCombiningMark(c)) && SlotProvides(*previous, c))))
      return *previous;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
      if (SlotProvides(i, c)) return i;
    return previous.value_or(0);
  }

  std::vector<Cluster> Clusters(std::string_view text, const std::vector<TextStyleSpan>& styles = {}) const {
    std::vector<Cluster> clusters;
    std::optional<int> previous;
    StyleCursor style(styles);
    for (const DecodedCodePoint& cp : DecodeUtf8(text)) {
      const int slot = SlotFor(cp.value, previous);
      previous = slot;
      // A mark after a line break belongs to the next line: the break's cluster is never laid out.
      if (!clusters.empty() && IsCombiningMark(cp.value) && clusters.back().slot == slot &&
          clusters.back().base != '\n') {
        clusters.back().byteEnd = cp.offset + cp.length;
        ++clusters.back().codePoints;
        continue;
      }
      Cluster c;
      c.byteBegin = cp.offset;
      c.byteEnd = cp.offset + cp.length;
      c.base = cp.value;
      c.codePoints = 1;
      c.slot = slot;
      c.style = style.At(cp.offset);
      c.breakBefore = !clusters.empty() && BreakAllowedBetween(clusters.back().base, cp.value);
      clusters.push_back(c);
    }
    BreakThaiBetweenWords(text, clusters);
    return clusters;
  }

  // Inside a stretch of Thai a line breaks between words only (where the line breaker knows them), not
  // between any two letters; the stretch's first letter keeps the rule it had against what came before.
  static void BreakThaiBetweenWords(std::string_view text, std::vector<Cluster>& clusters) {
    for (std::size_t first = 0; first < clusters.size();) {
      std::size_t end = first;
      while (end < clusters.size() && IsThai(clusters[end].base)) ++end;
      if (end - first >= 2) {
        const std::size_t begin = clusters[first].byteBegin;
        const auto starts = ThaiWordStarts(text.substr(begin, clusters[end - 1].byteEnd - begin));
        if (!starts) return;
        for (std::size_t i = first + 1; i < end; ++i)
          clusters[i].breakBefore =
              std::binary_search(starts->begin(), starts->end(), clusters[i].byteBegin - begin);
      }
      first = end > first ? end : first + 1;
    }
  }

  // Widths are asked again and again (every size best fit tries, every label relaid out), so each font keeps
  // the widths it measured, a bounded number of them.
  float Measure(TTF_Font* font, const std::string& utf8) const {
    if (!font || utf8.empty()) return 0;
    auto& known = advances[font];
    if (auto it = known.find(utf8); it != known.end()) return it->second;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) w = 0;
    if (known.size() >= kMaxKnownWidths) known.clear();
    known.emplace(utf8, static_cast<float>(w));
    return static_cast<float>(w);
  }
};

FontLibrary::FontLibrary() : FontLibrary(DefaultFontFiles()) {}

FontLibrary::FontLibrary(std::vector<FontFile> files) : impl_(std::make_unique<Impl>()) {
  impl_->ttfReady = TTF_Init() == 0;
  if (!impl_->ttfReady) {
    WarnOnce("TTF_Init", std::string("the font library cannot start (") + TTF_GetError() +
                             "): text will not be drawn.");
    return;
  }
  for (FontFile& file : files) {
    if (Provides(file.kind)) continue;
    const long face = file.kind == FontKind::Cjk ? CjkFaceForLanguage("") : 0;
    TTF_Font* probe = TTF_OpenFontIndex(file.path.c_str(), kProbeSize, face);
    if (!probe) {
      WarnOnce(file.path, "font file '" + file.path + "' cannot be opened (" + TTF_GetError() +
                              "); using the other fonts for its characters.");
      continue;
    }
    impl_->slots.push_back({file.kind, std::move(file.path), std::move(file.boldPath), probe});
  }
  if (impl_->slots.empty()) WarnOnce("no fonts", "no font could be opened: text will not be drawn.");
}

FontLibrary::~FontLibrary() = default;

bool FontLibrary::HasFonts() const { return !impl_->slots.empty(); }

bool FontLibrary::Provides(FontKind kind) const {
  return std::any_of(impl_->slots.begin(), impl_->slots.end(),
                     [kind](const Impl::Slot& s) { return s.kind == kind; });
}

std::vector<TextRun> FontLibrary::SplitRuns(const std::string& utf8) const {
  std::vector<TextRun> runs;
  if (!HasFonts()) return runs;
  int runSlot = -1;
  for (const Cluster& c : impl_->Clusters(utf8)) {
    if (c.slot != runSlot) {
      runs.push_back({impl_->slots[static_cast<std::size_t>(c.slot)].kind, {}, 0, 0, {}});
      runSlot = c.slot;
    }
    runs.back().text.append(utf8, c.byteBegin, c.byteEnd - c.byteBegin);
  }
  return runs;
}

TextLayout FontLibrary::Layout(const std::string& utf8, const std::vector<TextStyleSpan>& styles, float fontSize,
                               const std::string& language, float wrapWidth) const {
  TextLayout layout;
  layout.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
  layout.cjkFace = CjkFaceForLanguage(language);
  if (!HasFonts()) return layout;
  const Impl& im = *impl_;
  auto font = [&](int slot, bool bold) { return im.Sized(slot, layout.cjkFace, layout.pixelSize, bold); };

  std::vector<Cluster> clusters = im.Clusters(utf8, styles);
  std::set<int> usedSlots;
  for (Cluster& c : clusters) {
    usedSlots.insert(c.slot);
    if (c.base != '\n')
      c.width = im.Measure(font(c.slot, c.style.bold), utf8.substr(c.byteBegin, c.byteEnd - c.byteBegin));
  }
  if (usedSlots.empty()) usedSlots.insert(0);
  for (int slot : usedSlots) {
    if (TTF_Font* f = font(slot, false)) {
      layout.ascent = std::max(layout.ascent, static_cast<float>(TTF_FontAscent(f)));
      layout.lineHeight = std::max(layout.lineHeight, static_cast<float>(TTF_FontAscent(f) - TTF_FontDescent(f)));
    }
  }

  // Emits clusters [begin, end) as one line: trailing spaces count as characters but take no width.
  auto emit = [&](std::size_t begin, std::size_t end) {
    TextLine line;
    std::size_t visibleEnd = end;
    while (visibleEnd > begin && IsSpace(clusters[visibleEnd - 1].base)) --visibleEnd;
    for (std::size_t i = begin; i < end; ++i) line.characters += clusters[i].codePoints;
    for (std::size_t i = begin; i < visibleEnd; ++i) {
      const Cluster& c = clusters[i];
      const FontKind kind = im.slots[static_cast<std::size_t>(c.slot)].kind;
      auto sameRun = [&](const Cluster& other) { return other.slot == c.slot && other.style == c.style; };
      if (line.runs.empty() || !sameRun(clusters[i - 1])) line.runs.push_back({kind, {}, 0, 0, c.style});
      line.runs.back().text.append(utf8, c.byteBegin, c.byteEnd - c.byteBegin);
      line.text.append(utf8, c.byteBegin, c.byteEnd - c.byteBegin);
      if (i + 1 == visibleEnd || !sameRun(clusters[i + 1])) {
        TextRun& run = line.runs.back();
        run.x = line.width;
        run.width = im.Measure(font(c.slot, c.style.bold), run.text);
        line.width += run.width;
      }
    }
    // Wrapping adds up the characters' own advances, which kerning within a run can make a little more than
    // the run's: the line claims the larger, so a box as wide as the text never wraps it.
    float advances = 0;
    for (std::size_t i = begin; i < visibleEnd; ++i) advances += clusters[i].width;
    line.width = std::max(line.width, advances);
    layout.characterCount += line.characters;
    layout.width = std::max(layout.width, line.width);
    layout.lines.push_back(std::move(line));
  };

  // Greedy wrapping: a line takes clusters until the next visible one would pass the wrap width, then
  // breaks at the last opportunity on the line, or right there when a word alone is wider than the line.
  std::size_t lineStart = 0, lastBreak = 0;
  float lineWidth = 0;
  for (std::size_t i = 0; i < clusters.size(); ++i) {
    const Cluster& c = clusters[i];
    if (c.base == '\n') {
      emit(lineStart, i);
      lineStart = lastBreak = i + 1;
      lineWidth = 0;
      continue;
    }
    if (i > lineStart && c.breakBefore) lastBreak = i;
    while (wrapWidth > 0 && !IsSpace(c.base) && i > lineStart && lineWidth + c.width > wrapWidth + kWrapTolerance) {
      const std::size_t breakAt = lastBreak > lineStart ? lastBreak : i;
      emit(lineStart, breakAt);
      lineStart = lastBreak = breakAt;
      lineWidth = 0;
      for (std::size_t k = lineStart; k < i; ++k) lineWidth += clusters[k].width;
    }
    lineWidth += c.width;
  }
  if (!utf8.empty()) emit(lineStart, clusters.size());
  layout.height = static_cast<float>(layout.lines.size()) * layout.lineHeight;
  return layout;
}

PixelBuffer FontLibrary::Rasterize(const TextLayout& layout, TextAlign align, Color plainColor) const {
  const int width = static_cast<int>(std::ceil(layout.width));
  const int height = static_cast<int>(std::ceil(layout.height));
  if (!HasFonts() || width <= 0 || height <= 0) return {};
  PixelBuffer out(width, height, Rgba8{255, 255, 255, 0});
  const float anchor = HorizontalAnchor(align);
  for (std::size_t l = 0; l < layout.lines.size(); ++l) {
    const TextLine& line = layout.lines[l];
    const float lineX = std::round((static_cast<float>(width) - line.width) * anchor);
    const float lineTop = static_cast<float>(l) * layout.lineHeight;
    for (const TextRun& run : line.runs) {
      int slot = 0;
      while (impl_->slots[static_cast<std::size_t>(slot)].kind != run.font) ++slot;
      TTF_Font* font = impl_->Sized(slot, layout.cjkFace, layout.pixelSize, run.style.bold);
      if (!font || run.text.find_first_not_of(" \t") == std::string::npos) continue;
      SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
      if (!glyphs) continue;
      const Color c = run.style.colored ? run.style.color : plainColor;
      Composite(out, glyphs, static_cast<int>(lineX + std::round(run.x)),
                static_cast<int>(lineTop + layout.ascent) - TTF_FontAscent(font),
                {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
      SDL_FreeSurface(glyphs);
    }
  }
  return out;
}

}  // namespace engine
