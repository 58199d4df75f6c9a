/*
 * Moves pixels between PixelBuffer and SDL: one function uploads a buffer into a new texture, the
 * other reads a surface back into a buffer.
 */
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

// On failure out is left untouched; error may be null.
bool CopySurface(SDL_Surface* surface, PixelBuffer& out, std::string* error) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    if (error) *error = SDL_GetError();
    return false;
  }
  out = PixelBuffer(rgba->w, rgba->h);
  // SDL may pad surface rows, while PixelBuffer rows are packed at width * 4 bytes, so the copy
  // needs both pitches.
  SDL_ConvertPixels(rgba->w, rgba->h, SDL_PIXELFORMAT_RGBA32, rgba->pixels, rgba->pitch,
                    SDL_PIXELFORMAT_RGBA32, out.pixels.data(), out.width * 4);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace engine
