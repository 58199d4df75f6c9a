/*
 * Builds a badge picture from nothing but a sprite name. The name's hash picks the colours, a
 * distance function shapes a rounded square with smooth edges, and the initials are blended on top
 * when fonts are given. No state is kept between calls.
 */
#include "engine/render/sprite_image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/font_library.h"
#include "engine/render/utf8.h"

namespace engine {

namespace {

// FNV-1a: stable across platforms and runs, unlike std::hash.
std::uint32_t HashName(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

struct Rgb {
  float r, g, b;
};

// Expects a hue in [0, 360). Hue 120, saturation 0.5 and value 0.8 give c 0.4, h 2 and x 0, hence
// (0, 0.4, 0); adding m 0.4 yields (0.4, 0.8, 0.4).
Rgb FromHsv(float hueDegrees, float s, float v) {
  const float c = v * s;
  const float h = hueDegrees / 60.0f;
  const float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
  Rgb rgb{0, 0, 0};
  if (h < 1) rgb = {c, x, 0};
  else if (h < 2) rgb = {x, c, 0};
  else if (h < 3) rgb = {0, c, x};
  else if (h < 4) rgb = {0, x, c};
  else if (h < 5) rgb = {x, 0, c};
  else rgb = {c, 0, x};
  const float m = v - c;
  return {rgb.r + m, rgb.g + m, rgb.b + m};
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Signed distance from p to a rounded square centred on the origin (negative inside).
float RoundedSquareDistance(float px, float py, float halfSize, float radius) {
  // Measures from the inner square that remains once the corner radius is taken off. With half
  // size 30.5 and radius 14, the point (30.5, 0) has qx 14 and qy -16.5, so the distance is 14 + 0
  // - 14 = 0, exactly on the edge.
  const float qx = std::fabs(px) - (halfSize - radius);
  const float qy = std::fabs(py) - (halfSize - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

bool IsWordSeparator(char32_t c) { return c == '_' || c == '-' || c == ' ' || c == '.'; }

// Y counts as a vowel. A multi-byte character never does, so SecondLetter may pick it, as it may a
// digit.
bool IsAsciiVowel(const std::string& character) {
  return character.size() == 1 && std::string_view("aeiouyAEIOUY").find(character[0]) != std::string_view::npos;
}

bool IsNumber(const std::vector<std::string>& word) {
  return std::all_of(word.begin(), word.end(),
                     [](const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; });
}

// The second letter of a single word's badge: its first consonant after the first letter, which tells apart
// words sharing their first two letters ("beastmaster" -> "BS", "berserker" -> "BR"); its second character
// when it has no such consonant.
std::string SecondLetter(const std::vector<std::string>& word) {
  for (std::size_t i = 1; i < word.size(); ++i)
    if (!IsAsciiVowel(word[i])) return word[i];
  return word.size() > 1 ? word[1] : std::string();
}

std::string UpperAscii(std::string s) {
  // Bytes of multi-byte UTF-8 characters lie outside a to z, so they pass through unchanged.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Lays the initials over the badge in near-white, only where the badge is.
void DrawInitials(PixelBuffer& badge, const std::string& initials, const FontLibrary& fonts) {
  const TextLayout layout = fonts.Layout(initials, 28, "", 0);
  const PixelBuffer glyphs = fonts.Rasterize(layout, TextAlign::MiddleCenter);
  if (glyphs.empty()) return;
  const int left = (badge.width - glyphs.width) / 2;
  const int top = (badge.height - glyphs.height) / 2;
  for (int y = 0; y < glyphs.height; ++y) {
    for (int x = 0; x < glyphs.width; ++x) {
      const int bx = left + x, by = top + y;
      // Glyphs larger than the badge make left or top negative; the overhang is cropped.
      if (bx < 0 || by < 0 || bx >= badge.width || by >= badge.height) continue;
      Rgba8& d = badge.at(bx, by);
      const float a = glyphs.at(x, y).a / 255.0f;
      // Only colour is blended and the badge's alpha is kept, so its smooth outline survives under
      // the letters.
      if (d.a == 0 || a <= 0) continue;
      d.r = ToByte(Mix(d.r / 255.0f, 0.96f, a));
      d.g = ToByte(Mix(d.g / 255.0f, 0.96f, a));
      d.b = ToByte(Mix(d.b / 255.0f, 0.96f, a));
    }
  }
}

}  // namespace

std::string SpriteInitials(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  std::vector<std::vector<std::string>> words;  // the characters of each word
  bool inWord = false;
  for (const DecodedCodePoint& cp : DecodeUtf8(last)) {
    // A word starts only at a character that follows a separator or the beginning, so "a__b" gives
    // two words and no empty one. The indexing of words[0][0] below depends on that.
    inWord = inWord && !IsWordSeparator(cp.value);
    if (IsWordSeparator(cp.value)) continue;
    if (!inWord) words.emplace_back();
    words.back().push_back(last.substr(cp.offset, cp.length));
    inWord = true;
  }
  // A trailing number names a variant of the same picture ("knight_1", a hero's boss form): it keeps the
  // initials of the words before it.
  if (words.size() >= 2 && IsNumber(words.back())) words.pop_back();
  // Happens for an empty name, one ending in a slash, or one made of separators; the badge then
  // has no letters.
  if (words.empty()) return {};
  if (words.size() >= 2) return UpperAscii(words[0][0] + words[1][0]);
  return UpperAscii(words[0][0] + SecondLetter(words[0]));
}

PixelBuffer GenerateSpriteImage(const std::string& name, const FontLibrary* fonts) {
  const std::uint32_t h = HashName(name);
  // Different parts of the hash drive hue, saturation (0.45 to 0.74) and value (0.62 to 0.85), so
  // names that share a hue can still differ.
  const float hue = static_cast<float>(h % 360u);
  const float saturation = 0.45f + static_cast<float>((h >> 9) % 30u) / 100.0f;
  const float value = 0.62f + static_cast<float>((h >> 17) % 24u) / 100.0f;
  const Rgb fill = FromHsv(hue, saturation, value);
  const Rgb border = FromHsv(hue, std::min(1.0f, saturation + 0.15f), value * 0.5f);

  constexpr int size = kGeneratedSpriteSize;
  constexpr float half = size / 2.0f - 1.5f, radius = 14, borderWidth = 4;
  PixelBuffer image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampled at the pixel's centre, relative to the middle of the image.
      const float d = RoundedSquareDistance(static_cast<float>(x) + 0.5f - size / 2.0f,
                                            static_cast<float>(y) + 0.5f - size / 2.0f, half, radius);
      // Turns distance into a one pixel wide soft edge: full at -0.5 or less, half at 0, none from
      // 0.5 on.
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage <= 0) continue;
      // The same ramp moved 4 pixels inward: 0 in the border, 1 once d reaches -4.5, and a mix of
      // both colours between.
      const float inner = std::clamp(0.5f - (d + borderWidth), 0.0f, 1.0f);
      image.at(x, y) = {ToByte(Mix(border.r, fill.r, inner)), ToByte(Mix(border.g, fill.g, inner)),
                        ToByte(Mix(border.b, fill.b, inner)), ToByte(coverage)};
    }
  }
  const std::string initials = SpriteInitials(name);
  if (fonts && !initials.empty()) DrawInitials(image, initials, *fonts);
  return image;
}

}  // namespace engine
