#include "engine/io/printable_text.h"

#include "engine/render/utf8.h"

namespace engine {

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    out += "\\x";
    out += kHex[value >> 4];
    out += kHex[value & 0xF];
  }
}

}  // namespace

std::string PrintableText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const DecodedCodePoint& point : DecodeUtf8(bytes)) {
    const std::string_view sequence = bytes.substr(point.offset, point.length);
    // The decoder gives one-byte U+FFFD for a byte that is not valid UTF-8; a real U+FFFD takes three.
    const bool invalid = point.value == 0xFFFD && point.length == 1;
    if (invalid || IsControl(point.value))
      AppendEscaped(out, sequence);
    else if (point.value == '\\')
      out += "\\\\";
    else
      out += sequence;
  }
  return out;
}

}  // namespace engine
