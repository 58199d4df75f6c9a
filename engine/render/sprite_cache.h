// Sprite textures by name for one renderer: "<resources>/<name>.png" when that file exists (found through
// Resources), an image generated from the name otherwise. Each name is resolved once and kept for the renderer's lifetime
// (the set of sprite names is bounded by the game's data).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/sdl_texture.h"

namespace engine {

class FontLibrary;

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, const FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

  // Never null unless SDL cannot create textures at all.
  SDL_Texture* Get(const std::string& name);

 private:
  SDL_Renderer* renderer_;
  const FontLibrary& fonts_;
  std::unordered_map<std::string, TexturePtr> textures_;
};

}  // namespace engine
