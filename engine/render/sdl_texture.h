// SDL textures owned by unique pointers, made from our pixel buffers. Internal to the SDL backends.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/pixel_buffer.h"

namespace engine {

struct TextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

// A static, alpha-blended texture with the image's pixels; null when the image is empty or SDL refuses.
TexturePtr MakeTexture(SDL_Renderer* renderer, const PixelBuffer& image);

// The pixels of a decoded surface in our RGBA layout; false with *error set when SDL cannot convert it. The
// surface stays the caller's.
bool CopySurface(SDL_Surface* surface, PixelBuffer& out, std::string* error);

}  // namespace engine
