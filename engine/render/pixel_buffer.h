// An image in memory, 8-bit RGBA, rows top to bottom. What a backend captures from a frame, what the
// sprite generator and the text rasteriser produce, and what PNG files load into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<Rgba8> pixels;  // width * height, row-major

  PixelBuffer() = default;
  PixelBuffer(int w, int h, Rgba8 fill = {});
  bool empty() const { return width <= 0 || height <= 0; }
  Rgba8& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x]; }
  const Rgba8& at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
  }
};

// PNG files. On failure they return false and set *error. Loading decodes PNG and nothing else, whatever
// the bytes resemble, and refuses before decoding a file over 32 MB or one whose header fails CheckPngHeader
// (png_header.h).
bool SavePng(const PixelBuffer& image, const std::string& path, std::string* error);
bool LoadImageFile(const std::string& path, PixelBuffer& out, std::string* error);

}  // namespace engine
