// UTF-8 decoding for text layout and sprite initials. Invalid bytes decode to U+FFFD one byte at a time,
// so a broken string still lays out instead of vanishing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DecodedCodePoint {
  char32_t value = 0;
  std::size_t offset = 0;  // first byte in the source string
  std::size_t length = 0;  // bytes it takes
};

std::vector<DecodedCodePoint> DecodeUtf8(std::string_view text);

}  // namespace engine
