// Rendered text as white textures, keyed by what changes the glyphs (text, size, CJK face, wrap width,
// horizontal alignment) but not by colour: the backend tints with colour and alpha mod, so fading or
// recolouring a label does not render it again. Bounded by a byte budget, least recently used out first.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/lru_cache.h"
#include "engine/render/sdl_texture.h"

namespace engine {

class FontLibrary;

struct TextTextureKey {
  std::string text;
  int pixelSize = 0, cjkFace = 0, wrapWidth = 0, horizontalAlign = 0;
  bool operator==(const TextTextureKey&) const = default;
};

struct TextTextureKeyHash {
  std::size_t operator()(const TextTextureKey& k) const;
};

struct TextTexture {
  TexturePtr texture;  // null when the text draws nothing (only spaces, or no fonts)
  int width = 0, height = 0;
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
