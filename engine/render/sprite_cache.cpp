/*
 * Resolves sprite names to SDL textures, creating each on first use. Named textures stay in a map,
 * while icon rasters go into a cache with a byte budget and may have to be made again.
 */
#include "engine/render/sprite_cache.h"

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/render/icon_set.h"
#include "engine/render/sprite_image.h"

namespace engine {

SDL_Texture* SpriteCache::Named(const std::string& name) {
  if (auto it = textures_.find(std::string_view(name)); it != textures_.end()) return it->second.get();
  PixelBuffer image;
  if (const auto file = Resources::FindFile(name, {".png"})) {
    std::string error;
    if (!LoadImageFile(file->string(), image, &error))
      Debug::LogWarning("sprite '" + name + "': " + error + "; drawing a generated image instead.");
  }
  if (image.empty()) image = GenerateSpriteImage(name, &fonts_);
  // The result is stored even when it is null, so a name is resolved once.
  return textures_.emplace(name, MakeTexture(renderer_, image)).first->second.get();
}

SpriteCache::IconEntry& SpriteCache::EntryOf(std::string_view icon) {
  if (auto it = iconEntries_.find(icon); it != iconEntries_.end()) return it->second;
  // Entries are never erased, so the map's size is an unused number.
  const IconEntry entry{static_cast<std::uint32_t>(iconEntries_.size()), IconSet::Shared().Has(icon)};
  return iconEntries_.emplace(std::string(icon), entry).first->second;
}

SDL_Texture* SpriteCache::Icon(std::string_view icon, float drawnSize) {
  IconEntry& entry = EntryOf(icon);
  if (!entry.drawable) return nullptr;
  const int size = IconRasterSize(drawnSize);
  // Number in the high half, raster size in the low: icon 3 at 64 pixels is 3 << 32 | 64, so sizes
  // never collide across icons.
  const std::uint64_t key = std::uint64_t{entry.number} << 32 | static_cast<std::uint32_t>(size);
  if (TexturePtr* cached = icons_.Find(key)) return cached->get();
  const PixelBuffer image = IconSet::Shared().Rasterize(icon, size);
  if (image.empty()) {
    entry.drawable = false;  // it will not decode at another size either
    return nullptr;
  }
  const std::size_t bytes = image.pixels.size() * sizeof(Rgba8);
  return icons_.Insert(key, MakeTexture(renderer_, image), bytes).get();
}

}  // namespace engine
