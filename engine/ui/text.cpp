/*
 * Lays out a label's text and hands the result to the draw list. The label's fields are gathered
 * into a settings value, which together with the text is the key of three caches: the generation,
 * the preferred width and the preferred height. Each cache is checked when it is asked for, so
 * setters need not mark anything as changed. Populate draws from the cached generation.
 */
#include "engine/ui/text.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Text::pixelsPerUnit() const {
  const Canvas* root = rectTransform() ? rectTransform()->canvas() : nullptr;
  const float scale = root ? root->scaleFactor() : 1;
  // A scale of zero or less falls back to 1, so the layout is never asked for at such a scale.
  return scale > 0 ? scale : 1;
}

Text::Placement Text::Place() const {
  const Vector2 rectSize = rectTransform() ? LayoutChild(ParentFrameOf(*transform()), *transform()).rectSize : Vector2{};
  return {pixelsPerUnit(), rectSize};
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
  return SettingsAt(pixelsPerUnit(), extents);
}

// The caches compare these settings, so any new field that affects the layout has to be copied
// here, or changing it would leave old lines in use. Alignment is absent because it only goes into
// the draw command.
TextGenerationSettings Text::SettingsAt(float pixelsPerUnit, Vector2 extents) const {
  TextGenerationSettings s;
  s.language = language;
  s.fontSize = fontSize;
  s.pixelsPerUnit = pixelsPerUnit;
  s.generationExtents = extents;
  s.richText = supportRichText;
  s.bold = fontStyle == FontStyle::Bold;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  s.resizeTextForBestFit = resizeTextForBestFit;
  s.resizeTextMinSize = resizeTextMinSize;
  s.resizeTextMaxSize = resizeTextMaxSize;
  return s;
}

void Text::GenerateText(TextGenerator& generator, const TextGenerationSettings& settings) const {
  generator.Populate(text_, settings);
}

const TextGenerator& Text::Generated(const TextGenerationSettings& settings) const {
  // The valid flag forces the first generation, when an empty text could match the empty key. An
  // override of GenerateText is likewise rerun only when the text or settings differ.
  if (!generated_.valid || generated_.text != text_ || !(generated_.settings == settings)) {
    GenerateText(generator_, settings);
    generated_ = {true, text_, settings, 0};
    shown_ = generator_.ShownText();
  }
  return generator_;
}

const TextGenerator& Text::cachedTextGenerator() const {
  const Placement at = Place();
  return Generated(SettingsAt(at.pixelsPerUnit, at.rectSize));
}

float Text::preferredWidth() const {
  // Measured with zero extents, so resizing the rectangle does not invalidate the cached width.
  const TextGenerationSettings s = GetGenerationSettings({});
  if (!preferredWidth_.valid || preferredWidth_.text != text_ || !(preferredWidth_.settings == s))
    preferredWidth_ = {true, text_, s, generator_.GetPreferredWidth(text_, s)};
  return preferredWidth_.value;
}

float Text::preferredHeight() const {
  const Placement at = Place();
  // Only the width goes into the key: a layout that then sets the height from this result does not
  // trigger a new measurement.
  const TextGenerationSettings s = SettingsAt(at.pixelsPerUnit, {at.rectSize.x, 0});
  if (!preferredHeight_.valid || preferredHeight_.text != text_ || !(preferredHeight_.settings == s))
    preferredHeight_ = {true, text_, s, generator_.GetPreferredHeight(text_, s)};
  return preferredHeight_.value;
}

void Text::Populate(DrawList& out, RectF screenRect, float alpha, float drawnPixelsPerUnit) {
  if (text_.empty()) return;
  const TextGenerator& generated = cachedTextGenerator();
  if (generated.lineCount() == 0) return;
  // Read after cachedTextGenerator(), which refreshes shown_, and copied because the tinting and
  // moves below would otherwise spoil the cached lines for the next draw.
  StyledText shown = shown_;
  // A selectable's tint colours the tagged stretches too; their own alpha multiplies the label's.
  for (TextStyleSpan& span : shown.spans)
    if (span.style.colored) {
      const Color t = tint();
      span.style.color = {span.style.color.r * t.r, span.style.color.g * t.g, span.style.color.b * t.b,
                          span.style.color.a};
    }
  DrawCommand cmd;
  cmd.shape = DrawShape::Text;
  cmd.rect = screenRect;
  cmd.color = DrawColor(alpha);
  cmd.text = std::move(shown.plain);
  cmd.textStyles = std::move(shown.spans);
  // Drawn at the size the scales above make it, with the lines laid out at the canvas's scale.
  cmd.fontSize = generated.fontSizeUsedForBestFit() * drawnPixelsPerUnit;
  cmd.align = alignment;
  cmd.wrap = false;  // the lines are already broken where the layout broke them
  cmd.language = language;
  out.Add(std::move(cmd));
}

}  // namespace engine
