// Rendered text as textures, keyed by what changes the glyphs (text and its styles, size, CJK face, wrap width,
// horizontal alignment) but not by alpha: the backend tints with colour and alpha mod, so fading a label does
// not render it again. Text all in the command's colour renders white and is tinted, so recolouring it does not
// either; text with coloured stretches renders its plain stretches in the command's colour (part of the key).
// Bounded by a byte budget, least recently used out first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/lru_cache.h"
#include "engine/render/pixel_buffer.h"
#include "engine/render/sdl_texture.h"

namespace engine {

class FontLibrary;

struct TextTextureKey {
  std::string text;
  std::vector<TextStyleSpan> styles;
  int pixelSize = 0, cjkFace = 0, wrapWidth = 0, horizontalAlign = 0;
  Rgba8 plainColor{255, 255, 255, 255};
  bool operator==(const TextTextureKey&) const = default;
};

struct TextTextureKeyHash {
  std::size_t operator()(const TextTextureKey& k) const;
};

struct TextTexture {
  TexturePtr texture;  // null when the text draws nothing (only spaces, or no fonts)
  int width = 0, height = 0;
  bool tinted = true;  // false: its colours are final and only the command's alpha applies
};

class TextTextureCache {
 public:
  static constexpr std::size_t kDefaultBudgetBytes = 48u << 20;

  TextTextureCache(SDL_Renderer* renderer, const FontLibrary& fonts, std::size_t budgetBytes = kDefaultBudgetBytes)
      : renderer_(renderer), fonts_(fonts), cache_(budgetBytes) {}

  const TextTexture& Get(const DrawCommand& text);

 private:
  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;
  LruCache<TextTextureKey, TextTexture, TextTextureKeyHash> cache_;
};

}  // namespace engine
