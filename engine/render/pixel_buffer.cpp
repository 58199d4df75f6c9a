/*
 * Moves images between memory and PNG files through SDL surfaces. Loading runs in stages, a
 * bounded read, a header check, decoding and a copy into the buffer, and a failure at one stage
 * skips the later ones.
 */
#include "engine/render/pixel_buffer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <optional>

#include "engine/io/bounded_read.h"
#include "engine/render/png_header.h"
#include "engine/render/sdl_texture.h"

namespace engine {

namespace {

constexpr std::uintmax_t kMaxPngFileBytes = 32u << 20;  // far above any sprite

}  // namespace

// Both sides are widened before multiplying, so the product is not computed in int. Neither may be
// negative, as the cast would make it huge.
PixelBuffer::PixelBuffer(int w, int h, Rgba8 fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

bool SavePng(const PixelBuffer& image, const std::string& path, std::string* error) {
  if (image.empty()) {
    if (error) *error = "nothing to save: the image is empty";
    return false;
  }
  // The surface only borrows the pixels; IMG_SavePNG does not write through it.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<Rgba8*>(image.pixels.data()), image.width, image.height, 32, image.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!ok && error) *error = "cannot write '" + path + "': " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

bool LoadImageFile(const std::string& path, PixelBuffer& out, std::string* error) {
  std::string why;
  const std::optional<std::string> file = ReadBoundedFile(path, kMaxPngFileBytes, why);
  // Stays null when reading or the header check fails, so these and a failed decode share one
  // error exit, with the reason in why.
  SDL_Surface* loaded = nullptr;
  if (file && CheckPngHeader(*file, why)) {
    // The PNG decoder itself, never IMG_Load's guess from the bytes (IMG_LoadTyped_RW guesses too).
    SDL_RWops* stream = SDL_RWFromConstMem(file->data(), static_cast<int>(file->size()));
    loaded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (!loaded) why = IMG_GetError();
  }
  if (!loaded) {
    if (error) *error = "cannot read '" + path + "': " + why;
    return false;
  }
  // The surface is freed whether or not the copy succeeds.
  const bool copied = CopySurface(loaded, out, error);
  SDL_FreeSurface(loaded);
  return copied;
}

}  // namespace engine
