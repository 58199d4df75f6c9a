// The UTF-8 decoder, case by case, and the JSON writer keeping and replacing exactly the bytes it does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "engine/io/json.h"
#include "engine/render/utf8.h"

namespace engine {
namespace {

// The byte strings come from plain literals, so a view ends at the first zero byte; a case with an
// embedded NUL would need an explicit length.
struct Utf8Case {
  const char* name;
  std::string_view bytes;
  std::u32string decoded;
};

constexpr char32_t R = 0xFFFD;

// Each malformed byte gets its own R, not one R per broken sequence: E2 82 cut off by z decodes to
// R, R, z.
const Utf8Case kCases[] = {
    {"ASCII", "Az", U"Az"},
    {"two bytes", "\xC3\xA9", U"\u00E9"},
    {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
    {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
    {"last scalar value", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
    {"last before the surrogates", "\xED\x9F\xBF", U"\uD7FF"},
    {"first after the surrogates", "\xEE\x80\x80", U"\uE000"},
    {"lead F8 with three-byte tail", "\xF8\x80\x80", {R, R, R}},
    {"five-byte form", "\xFB\xBF\xBF\xBF\xBF", {R, R, R, R, R}},
    {"lead FF", "\xFF", {R}},
    {"lead FE", "\xFEz", {R, U'z'}},
    {"lead F5: past U+10FFFF", "\xF5\x80\x80\x80", {R, R, R, R}},
    {"F4 90: past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    {"overlong two bytes", "\xC0\xAF", {R, R}},
    {"overlong two bytes via C1", "\xC1\xBF", {R, R}},
    {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
    {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
    {"surrogate", "\xED\xA0\x80", {R, R, R}},
    {"stray continuation", "\x80z", {R, U'z'}},
    {"cut off at the end", "\xE2\x82", {R, R}},
    {"cut off by ASCII", "\xE2\x82z", {R, R, U'z'}},
    {"lead before a lead", "\xC3\xC3\xA9", {R, U'\u00E9'}},
};

class Utf8Cases : public testing::TestWithParam<Utf8Case> {};

// For E2 82 z the loop sees offsets 0, 1 and 2, each of length 1, and builds two EF BF BD triples
// followed by z.
TEST_P(Utf8Cases, DecodeEachByteOnceAndAgreeWithTheJsonWriter) {
  const Utf8Case& c = GetParam();
  std::u32string decoded;
  std::string kept;  // the text with each replaced byte written as U+FFFD, as the JSON writer must write it
  std::size_t next = 0;
  for (const DecodedCodePoint& cp : DecodeUtf8(c.bytes)) {
    // Each code point must start where the one before ended, so no byte is skipped or read twice.
    EXPECT_EQ(cp.offset, next);
    next += cp.length;
    decoded += cp.value;
    const std::string_view bytes = c.bytes.substr(cp.offset, cp.length);
    kept += cp.value == R ? std::string_view("\xEF\xBF\xBD") : bytes;
  }
  // Catches a tail dropped after the last code point, which the offset check cannot see.
  EXPECT_EQ(next, c.bytes.size());
  EXPECT_EQ(decoded, c.decoded);
  // The text goes between the quotes unescaped, so a case holding a quote, backslash or control
  // character would need escaping here.
  EXPECT_EQ(JsonValue(c.bytes).Dump(), "\"" + kept + "\"");
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Utf8Case.
void PrintTo(const Utf8Case& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Utf8, Utf8Cases, testing::ValuesIn(kCases));

TEST(Utf8, NoLeadByteFromF5UpStartsASequence) {
  // The counter is an int because an unsigned char could never exceed 0xFF and end the loop.
  for (int lead = 0xF5; lead <= 0xFF; ++lead) {
    const std::string bytes = {static_cast<char>(lead), '\x80', '\x80', '\x80'};
    EXPECT_EQ(Utf8SequenceLength(bytes, 0), 0u) << std::hex << lead;
    EXPECT_EQ(DecodeUtf8(bytes).size(), 4u) << std::hex << lead;
  }
}

}  // namespace
}  // namespace engine
