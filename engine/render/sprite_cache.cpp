#include "engine/render/sprite_cache.h"

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/render/icon_set.h"
#include "engine/render/sprite_image.h"

namespace engine {

SDL_Texture* SpriteCache::Get(const std::string& name, float drawnSize) {
  if (const std::optional<std::string_view> icon = IconNameOf(name); icon && IconSet::Shared().Has(*icon))
    return Icon(name, *icon, drawnSize);
  return Named(name);
}

SDL_Texture* SpriteCache::Named(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
  PixelBuffer image;
  if (const auto file = Resources::FindFile(name, {".png"})) {
    std::string error;
    if (!LoadImageFile(file->string(), image, &error))
      Debug::LogWarning("sprite '" + name + "': " + error + "; drawing a generated image instead.");
  }
  if (image.empty()) image = GenerateSpriteImage(name, &fonts_);
  return textures_.emplace(name, MakeTexture(renderer_, image)).first->second.get();
}

SDL_Texture* SpriteCache::Icon(const std::string& name, std::string_view icon, float drawnSize) {
  const int size = IconRasterSize(drawnSize);
  const std::string key = std::string(icon) + "@" + std::to_string(size);
  if (TexturePtr* cached = icons_.Find(key)) return cached->get();
  const PixelBuffer image = IconSet::Shared().Rasterize(icon, size);
  if (image.empty()) return Named(name);
  const std::size_t bytes = image.pixels.size() * sizeof(Rgba8);
  return icons_.Insert(key, MakeTexture(renderer_, image), bytes).get();
}

}  // namespace engine
