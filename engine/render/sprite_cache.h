// Sprite textures by name for one renderer. An icon sprite ("icon:<name>", icon_set.h) is rasterised from the
// icon set at a size near the one it is drawn at and kept in a bounded cache per size. Any other name is
// "<resources>/<name>.png" when that file exists (found through Resources), an image generated from the name
// otherwise; each such name is resolved once and kept for the renderer's lifetime (the set of sprite names is
// bounded by the game's data). An icon the set lacks, or any icon without the set, is generated from its name too.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/lru_cache.h"
#include "engine/render/sdl_texture.h"

namespace engine {

class FontLibrary;

class SpriteCache {
 public:
  static constexpr std::size_t kIconBudgetBytes = 32u << 20;

  SpriteCache(SDL_Renderer* renderer, const FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

  // Never null unless SDL cannot create textures at all. `drawnSize`: the larger side of the rectangle the
  // sprite is drawn into, in pixels (only icons use it).
  SDL_Texture* Get(const std::string& name, float drawnSize);

 private:
  SDL_Texture* Named(const std::string& name);
  SDL_Texture* Icon(const std::string& name, std::string_view icon, float drawnSize);

  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;
  std::unordered_map<std::string, TexturePtr> textures_;
  LruCache<std::string, TexturePtr> icons_{kIconBudgetBytes};  // "<icon>@<size>"
};

}  // namespace engine
