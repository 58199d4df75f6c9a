#include "engine/render/sdl_texture.h"

namespace engine {

TexturePtr MakeTexture(SDL_Renderer* renderer, const PixelBuffer& image) {
  if (image.empty()) return nullptr;
  TexturePtr texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width,
                                       image.height));
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture.get(), nullptr, image.pixels.data(), image.width * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);  // sprites are drawn at many sizes
  return texture;
}

}  // namespace engine
