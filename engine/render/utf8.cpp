#include "engine/render/utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::vector<DecodedCodePoint> DecodeUtf8(std::string_view text) {
  std::vector<DecodedCodePoint> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    char32_t value = lead;
    char32_t minimum = 0;
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4, value = lead & 0x07u, minimum = 0x10000;
    } else if (lead >= 0xE0) {
      length = 3, value = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xC0) {
      length = 2, value = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0x80) {
      length = 0;  // stray continuation byte
    }
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      valid = IsContinuation(c);
      value = (value << 6) | (c & 0x3Fu);
    }
    valid = valid && value >= minimum && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
    if (!valid) {
      out.push_back({kReplacement, i, 1});
      ++i;
      continue;
    }
    out.push_back({value, i, length});
    i += length;
  }
  return out;
}

}  // namespace engine
