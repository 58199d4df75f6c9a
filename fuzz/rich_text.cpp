// Label text: markup read into styled stretches, then laid out for a box with the label's settings. Any text
// (UTF-8 or not) and any box, size and best-fit range lay out without harm, and the readings agree: the stretches
// tile the shown text, markup only ever takes characters away, what is visible is at most what there is, the lines
// shown fit the box when they are truncated, and the lines handed to the renderer lay out into the same lines.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>

#include "engine/render/text_layout.h"
#include "engine/render/utf8.h"
#include "support/fuzz_support.h"

namespace {

void CheckTiles(const engine::StyledText& styled) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < styled.spans.size(); ++i) {
    const engine::TextStyleSpan& span = styled.spans[i];
    fuzz::Check(span.begin == at && span.end > span.begin, "the stretches do not tile the text");
    fuzz::Check(i == 0 || !(styled.spans[i - 1].style == span.style), "two stretches side by side share a style");
    at = span.end;
  }
  fuzz::Check(at == styled.plain.size(), "the stretches do not reach the end of the text");
}

int LaidOutCharacters(const std::string& text) {
  const auto points = engine::DecodeUtf8(text);
  return static_cast<int>(std::count_if(points.begin(), points.end(), [](const auto& p) { return p.value != '\n'; }));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  fuzz::Check(engine::SharedFontLibrary().HasFonts(),
              "no system font opened (install fonts-noto-cjk, fonts-noto-core, fonts-dejavu-core)");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kLanguages[] = {"english", "japanese", "thai", "chinese", "russian"};
  FuzzedDataProvider in(data, size);
  engine::TextGenerationSettings s;
  s.language = kLanguages[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kLanguages) - 1)];
  s.fontSize = in.ConsumeFloatingPointInRange(1.f, 80.f);
  s.pixelsPerUnit = in.ConsumeFloatingPointInRange(0.1f, 3.f);
  s.generationExtents = {in.ConsumeFloatingPointInRange(-10.f, 800.f), in.ConsumeFloatingPointInRange(-10.f, 400.f)};
  s.richText = in.ConsumeBool();
  s.bold = in.ConsumeBool();
  s.wrap = in.ConsumeBool();
  s.truncate = in.ConsumeBool();
  s.resizeTextForBestFit = in.ConsumeBool();
  s.resizeTextMinSize = in.ConsumeIntegralInRange(-5, 60);
  s.resizeTextMaxSize = in.ConsumeIntegralInRange(-5, 60);
  const std::string markup = in.ConsumeRandomLengthString(256);

  const engine::StyledText styled = engine::ParseRichText(markup);
  CheckTiles(styled);
  fuzz::Check(styled.plain.size() <= markup.size(), "reading the markup added text");
  if (markup.find('<') == std::string::npos) fuzz::Check(styled.plain == markup, "text without markup changed");
  fuzz::Check(engine::UnstyledText(markup).plain == markup, "unstyled text is not the text");

  engine::TextGenerator generator;
  generator.Populate(markup, s);
  const int characters = LaidOutCharacters(s.richText ? styled.plain : markup);
  fuzz::Check(generator.characterCount() == characters, "the generation lost or added characters");
  fuzz::Check(generator.characterCountVisible() >= 0 && generator.characterCountVisible() <= characters,
              "more characters visible than there are");
  const engine::TextLayout& shown = generator.layout();
  const bool box = s.generationExtents.x > 0 && s.generationExtents.y > 0;
  if (s.truncate && box)
    fuzz::Check(shown.height <= s.generationExtents.y * s.pixelsPerUnit + 0.01f, "truncated lines overflow the box");
  if (s.resizeTextForBestFit) {
    const float used = generator.fontSizeUsedForBestFit();
    fuzz::Check(used >= 1 && used >= std::min(s.resizeTextMinSize, s.resizeTextMaxSize) &&
                    used <= std::max({1, s.resizeTextMinSize, s.resizeTextMaxSize}),
                "best fit left its range");
  }

  const engine::StyledText handed = generator.ShownText();
  CheckTiles(handed);
  const engine::TextLayout again = engine::SharedFontLibrary().Layout(handed.plain, handed.spans,
                                                                      static_cast<float>(shown.pixelSize), s.language, 0);
  fuzz::Check(again.characterCount <= generator.characterCountVisible(), "the renderer gets characters not shown");
  if (!handed.plain.empty())  // lines of nothing but spaces hand nothing to draw
    fuzz::Check(again.lineCount() == generator.lineCount(), "the renderer's lines are not the lines shown");
  return 0;
}
