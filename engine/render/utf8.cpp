#include "engine/render/utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

// The well-formed byte sequences of the Unicode standard: the lead byte fixes the length and the range of the
// second byte, which is what excludes overlong forms, surrogates and values past U+10FFFF; later bytes are
// plain continuations.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t offset) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(offset);
  if (lead < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead == 0xE0) length = 3, low = 0xA0;
  else if (lead == 0xED) length = 3, high = 0x9F;
  else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
  else if (lead == 0xF0) length = 4, low = 0x90;
  else if (lead == 0xF4) length = 4, high = 0x8F;
  else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
  else return 0;
  if (offset + length > text.size() || byte(offset + 1) < low || byte(offset + 1) > high) return 0;
  for (std::size_t k = offset + 2; k < offset + length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF) return 0;
  return length;
}

std::vector<DecodedCodePoint> DecodeUtf8(std::string_view text) {
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};  // value bits of the lead, by length
  std::vector<DecodedCodePoint> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      out.push_back({kReplacement, i, 1});
      ++i;
      continue;
    }
    char32_t value = static_cast<unsigned char>(text[i]) & kLeadBits[length];
    for (std::size_t k = 1; k < length; ++k) value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    out.push_back({value, i, length});
    i += length;
  }
  return out;
}

}  // namespace engine
