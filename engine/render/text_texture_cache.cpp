/*
 * Gives a text draw command its texture, laying out and rasterising only when no equal key is
 * cached. Get builds the key first and then rasterises with the key's own plain colour, so picture
 * and key agree on it. With no coloured stretch that colour is white, which lets commands
 * differing only in colour share an entry.
 */
#include "engine/render/text_texture_cache.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/font_library.h"

namespace engine {

namespace {

// Clamping comes first so an out-of-range channel cannot wrap in the cast; 0.5 gives 127.5, which
// rounds to 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

bool HasColoredStretch(const std::vector<TextStyleSpan>& styles) {
  return std::any_of(styles.begin(), styles.end(), [](const TextStyleSpan& s) { return s.style.colored; });
}

}  // namespace

std::size_t TextTextureKeyHash::operator()(const TextTextureKey& k) const {
  std::size_t h = std::hash<std::string>{}(k.text);
  auto mix = [&h](std::size_t part) { h = h * 1000003u ^ part; };
  for (int part : {k.pixelSize, k.cjkFace, k.wrapWidth, k.horizontalAlign}) mix(std::hash<int>{}(part));
  mix(std::hash<std::size_t>{}(k.styles.size()));
  // Doubling the end frees the low bit for bold: a bold span ending at 5 mixes in 11. Span colours
  // are left out, which can only add collisions, as equal keys still hash equally.
  for (const TextStyleSpan& s : k.styles) mix(s.end * 2u + (s.style.bold ? 1u : 0u));
  mix(static_cast<std::size_t>(k.plainColor.r) << 16 | static_cast<std::size_t>(k.plainColor.g) << 8 |
      k.plainColor.b);
  return h;
}

const TextTexture& TextTextureCache::Get(const DrawCommand& cmd) {
  const float wrapWidth = cmd.wrap ? cmd.rect.w : 0;
  const bool tinted = !HasColoredStretch(cmd.textStyles);
  TextTextureKey key{cmd.text,
                     cmd.textStyles,
                     static_cast<int>(std::lround(cmd.fontSize)),
                     CjkFaceForLanguage(cmd.language),
                     static_cast<int>(std::lround(wrapWidth)),
                     static_cast<int>(HorizontalAnchor(cmd.align) * 2),
                     tinted ? Rgba8{255, 255, 255, 255}
                            : Rgba8{ToByte(cmd.color.r), ToByte(cmd.color.g), ToByte(cmd.color.b), 255}};
  if (const TextTexture* hit = cache_.Find(key)) return *hit;

  const TextLayout layout = fonts_.Layout(cmd.text, cmd.textStyles, cmd.fontSize, cmd.language, wrapWidth);
  const Rgba8 plain = key.plainColor;
  const PixelBuffer pixels = fonts_.Rasterize(layout, cmd.align, Color{plain.r / 255.0f, plain.g / 255.0f,
                                                                        plain.b / 255.0f, 1});
  TextTexture entry{MakeTexture(renderer_, pixels), pixels.width, pixels.height, tinted};
  // The flat 64 gives even a texture without pixels a cost.
  const std::size_t cost = pixels.pixels.size() * sizeof(Rgba8) + key.text.size() +
                           key.styles.size() * sizeof(TextStyleSpan) + 64;
  return cache_.Insert(key, std::move(entry), cost);
}

}  // namespace engine
