#include "engine/render/png_header.h"

#include <optional>

namespace engine {

namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
constexpr std::size_t kChunkFrame = 12;  // length, type, then after the data its CRC
constexpr std::uint32_t kHeaderLength = 13;
// Deflate turns at most 258 bytes into 2 bits (about 1032 to 1): less compressed data than the image's rows
// divided by this can never fill them.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

std::uint32_t Big(std::string_view bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

// Samples per pixel of a PNG colour type (grey, RGB, palette, grey and alpha, RGBA); 0 for a type PNG lacks.
std::uint64_t Samples(unsigned char colourType) {
  switch (colourType) {
    case 0: case 3: return 1;
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
  }
}

struct PngSize {
  std::uint32_t width = 0, height = 0;
};

std::string Dimensions(const PngSize& size) { return std::to_string(size.width) + " x " + std::to_string(size.height); }

}  // namespace

bool CheckPngHeader(std::string_view file, std::string& why) {
  if (file.substr(0, kSignature.size()) != kSignature) {
    why = "is not a PNG file";
    return false;
  }
  std::optional<PngSize> size;
  std::uint64_t rowBytes = 0, imageData = 0;
  for (std::size_t at = kSignature.size(); at + kChunkFrame <= file.size();) {
    const std::uint32_t length = Big(file, at);
    const std::string_view type = file.substr(at + 4, 4);
    const std::size_t left = file.size() - at - kChunkFrame;
    if (length > left) {
      why = "its \"" + std::string(type) + "\" chunk claims " + std::to_string(length) +
            " bytes but the file holds only " + std::to_string(left);
      return false;
    }
    const std::string_view data = file.substr(at + 8, length);
    if (!size) {
      if (type != "IHDR" || length != kHeaderLength) break;
      size = PngSize{Big(data, 0), Big(data, 4)};
      const auto depth = static_cast<unsigned char>(data[8]);
      const std::uint64_t samples = Samples(static_cast<unsigned char>(data[9]));
      if (size->width == 0 || size->height == 0 || size->width > kMaxPngSide || size->height > kMaxPngSide ||
          std::uint64_t(size->width) * size->height > kMaxPngPixels) {
        why = "its header claims a " + Dimensions(*size) + " image, more than the " + std::to_string(kMaxPngSide) +
              " a side and " + std::to_string(kMaxPngPixels) + " pixels read";
        return false;
      }
      if (samples == 0 || depth == 0) {
        why = "its header has no valid pixel format";
        return false;
      }
      rowBytes = 1 + (size->width * samples * depth + 7) / 8;  // each row starts with its filter byte
    } else if (type == "IDAT") {
      imageData += length;
    } else if (type == "IEND") {
      break;
    }
    at += kChunkFrame + length;
  }
  if (!size) {
    why = "does not start with an image header";
    return false;
  }
  if (imageData * kMaxDeflateRatio < rowBytes * size->height) {
    why = "its " + std::to_string(imageData) + " bytes of image data cannot fill the " + Dimensions(*size) +
          " image its header claims";
    return false;
  }
  return true;
}

}  // namespace engine
