// UTF-8 decoding for text layout and sprite initials, and the one rule of what well-formed UTF-8 is (the JSON
// writer keeps and replaces bytes by it too). Invalid bytes decode to U+FFFD one byte at a time, so a broken
// string still lays out instead of vanishing.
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

// Bytes (1 to 4) of the well-formed UTF-8 sequence that starts at text[offset], or 0 when the bytes there are
// not one: a continuation byte or a lead byte no sequence starts with (C0, C1, F5 to FF), a continuation
// missing or out of range, an overlong form, a UTF-16 surrogate (U+D800 to U+DFFF) or a value past U+10FFFF.
// `offset` must be inside `text`.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t offset);

// Every byte of `text` belongs to exactly one decoded code point, in order: a well-formed sequence gives its
// value, any other byte U+FFFD on its own.
std::vector<DecodedCodePoint> DecodeUtf8(std::string_view text);

}  // namespace engine
