#include "engine/render/sprite_cache.h"

#include "engine/core/log.h"
#include "engine/io/resources.h"
#include "engine/render/sprite_image.h"

namespace engine {

SDL_Texture* SpriteCache::Get(const std::string& name) {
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

}  // namespace engine
