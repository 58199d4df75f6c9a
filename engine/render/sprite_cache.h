// Sprite textures by name for one renderer. An icon sprite ("icon:<name>", icon_set.h) is rasterised from the
// icon set at a size near the one it is drawn at and kept in a bounded cache per size. Any other name is
// "<resources>/<name>.png" when that file exists (found through Resources), an image generated from the name
// otherwise; each such name is resolved once and kept for the renderer's lifetime (the set of sprite names is
// bounded by the game's data). An icon the set lacks, or any icon without the set, is generated from its name too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/lru_cache.h"
#include "engine/render/sdl_texture.h"

namespace engine {

class FontLibrary;

class SpriteCache {
 public:
  static constexpr std::size_t kIconBudgetBytes = 32u << 20;

  SpriteCache(SDL_Renderer* renderer, const FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

  // The icon of the set named `icon` (an icon sprite's name without its prefix) rasterised for `drawnSize`, the
  // larger side of the rectangle it is drawn into in pixels; null when the set cannot draw it (it lacks the
  // icon, or the icon does not decode).
  SDL_Texture* Icon(std::string_view icon, float drawnSize);
  // The file's image or the picture generated from the name; never null unless SDL cannot create textures.
  SDL_Texture* Named(const std::string& name);

 private:
  // Names are looked up by view, so a draw allocates no string to find its texture.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  // An icon name met by this renderer: a small number for the texture keys, or none when the set cannot draw
  // it. The set is asked once per name (the game's icons are a bounded set), not at every draw.
  struct IconEntry {
    std::uint32_t number = 0;
    bool drawable = false;
  };
  IconEntry& EntryOf(std::string_view icon);

  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;
  std::unordered_map<std::string, TexturePtr, NameHash, std::equal_to<>> textures_;
  std::unordered_map<std::string, IconEntry, NameHash, std::equal_to<>> iconEntries_;
  LruCache<std::uint64_t, TexturePtr> icons_{kIconBudgetBytes};  // by icon number and raster size
};

}  // namespace engine
