// The UTF-8 decoder. Every byte of any text belongs to exactly one decoded code point, in order; a decoded
// sequence is the shortest encoding of a Unicode scalar value; anything else is U+FFFD one byte at a time. The
// JSON writer, which also replaces bytes that are not UTF-8, must keep and replace the same ones.
#include <string>

#include "engine/io/json.h"
#include "engine/render/utf8.h"
#include "support/fuzz_support.h"

namespace {

std::string Encode(char32_t c) {
  std::string out;
  const auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
  if (c < 0x80) {
    out += byte(c);
  } else if (c < 0x800) {
    out += byte(0xC0 | (c >> 6));
    out += byte(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += byte(0xE0 | (c >> 12));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  } else {
    out += byte(0xF0 | (c >> 18));
    out += byte(0x80 | ((c >> 12) & 0x3F));
    out += byte(0x80 | ((c >> 6) & 0x3F));
    out += byte(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  std::size_t next = 0;
  std::string reencoded;
  for (const engine::DecodedCodePoint& cp : engine::DecodeUtf8(text)) {
    fuzz::Check(cp.offset == next && cp.length >= 1 && cp.length <= 4 && cp.offset + cp.length <= size,
                "decoded code points do not tile the text");
    const std::string_view bytes = text.substr(cp.offset, cp.length);
    fuzz::Check(cp.value <= 0x10FFFF && !(cp.value >= 0xD800 && cp.value <= 0xDFFF), "not a Unicode scalar value");
    const bool replaced = cp.value == 0xFFFD && bytes != "\xEF\xBF\xBD";
    if (replaced) fuzz::Check(cp.length == 1 && static_cast<unsigned char>(bytes[0]) >= 0x80,
                              "a replacement that is not one non-ASCII byte");
    else fuzz::Check(Encode(cp.value) == bytes, "a decoded code point is not the shortest encoding of its bytes");
    reencoded += Encode(cp.value);
    next += cp.length;
  }
  fuzz::Check(next == size, "decoded code points do not cover the text");

  const std::optional<engine::JsonValue> written = engine::JsonValue::Parse(engine::JsonValue(text).Dump());
  fuzz::Check(written && written->AsString() == reencoded,
              "the JSON writer keeps or replaces other bytes than the decoder");
  return 0;
}
