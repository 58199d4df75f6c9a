// Text layout with the system fonts, headless. Any text (UTF-8 or not), size, wrap width and language lays out
// and rasterises without harm, and the layout accounts for every character: the runs of a split give the text
// back, each line is its runs, the counts add up, and the sizes follow the lines.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/render/font_library.h"
#include "engine/render/utf8.h"
#include "support/fuzz_support.h"

namespace {

// The library is built on first use and never deleted, so the inputs share one instance and no
// destructor runs at exit.
const engine::FontLibrary& Fonts() {
  static const auto* fonts = new engine::FontLibrary();
  return *fonts;
}

std::string Joined(const std::vector<engine::TextRun>& runs) {
  std::string text;
  for (const engine::TextRun& run : runs) text += run.text;
  return text;
}

}  // namespace

// libFuzzer calls this once before the first input, so a machine without fonts is reported here,
// with the packages to install, and not as a puzzling layout failure.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  fuzz::Check(Fonts().HasFonts(), "no system font opened (install fonts-noto-cjk, fonts-noto-core, fonts-dejavu-core)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kLanguages[] = {"english", "japanese", "korea", "traditional_chinese", "thai", "chinese"};
  FuzzedDataProvider in(data, size);
  const float fontSize = in.ConsumeFloatingPointInRange(0.5f, 64.f);
  // One bit picks exactly 0, which the float range would hardly ever hit. The range starts below
  // zero so that negative and very narrow widths are tried too.
  const float wrapWidth = in.ConsumeBool() ? 0.f : in.ConsumeFloatingPointInRange(-10.f, 600.f);
  const std::string language = kLanguages[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kLanguages) - 1)];
  const auto align = static_cast<engine::TextAlign>(in.ConsumeIntegralInRange(0, 8));
  // The cap is in bytes, so it can cut a UTF-8 sequence in half. The provider takes numbers from
  // the end of the data and strings from the front, which keeps the text readable at the start of
  // a saved input.
  const std::string text = in.ConsumeRandomLengthString(256);

  fuzz::Check(Joined(Fonts().SplitRuns(text)) == text, "the runs of a split are not the text");

  const engine::TextLayout layout = Fonts().Layout(text, fontSize, language, wrapWidth);
  int characters = 0;
  float widest = 0;
  for (const engine::TextLine& line : layout.lines) {
    fuzz::Check(Joined(line.runs) == line.text, "a line is not its runs");
    fuzz::Check(line.width >= 0 && line.characters >= 0, "a line has a negative size");
    characters += line.characters;
    widest = std::max(widest, line.width);
  }
  const auto codePoints = engine::DecodeUtf8(text);
  // Only '\n' counts as a break; a '\r' still has to appear among the layout's characters. For
  // "a\nb" there are 3 code points and 1 break, so the count must be 2.
  const auto breaks = std::count_if(codePoints.begin(), codePoints.end(), [](const auto& cp) { return cp.value == '\n'; });
  fuzz::Check(characters == layout.characterCount, "the lines' characters do not add up to the count");
  fuzz::Check(layout.characterCount == static_cast<int>(codePoints.size() - static_cast<std::size_t>(breaks)),
              "the layout lost or added characters");
  // A trailing break opens a line of its own: "a\n" has one break and needs at least two lines.
  // Wrapping can only add more.
  fuzz::Check(text.empty() ? layout.lines.empty() : layout.lineCount() > breaks, "fewer lines than line breaks");
  // The floats are compared exactly, so Layout has to do this same single multiplication; adding
  // up line heights could round differently and fail.
  fuzz::Check(layout.width == widest && layout.height == static_cast<float>(layout.lineCount()) * layout.lineHeight,
              "the layout's size is not its lines'");
  fuzz::Check(layout.CharactersWithin(layout.height) == layout.characterCount, "a box of the layout's height hides text");

  const engine::PixelBuffer image = Fonts().Rasterize(layout, align);
  // An empty image is accepted for any layout; otherwise it may be larger than the layout, for
  // instance through rounding up, but never smaller.
  if (!image.empty())
    fuzz::Check(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) &&
                    static_cast<float>(image.width) >= layout.width && static_cast<float>(image.height) >= layout.height,
                "the rasterised text is not the layout's size");
  return 0;
}
