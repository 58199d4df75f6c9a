// The culture-independent number parsers and formatters. Any text parses or fails without harm; what parses
// formats to a text that parses back to the same value (bit for bit for floats); every formatted value reads
// back; and the conversions keep their documented ranges.
#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/numbers.h"
#include "support/fuzz_support.h"

namespace {

namespace numbers = engine::numbers;

// Equality for round trips. Two NaNs match whatever their sign or payload, while everything else
// is compared by bits, so 0 and -0 count as different although == would call them equal.
template <class Float>
bool SameValue(Float a, Float b) {
  return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::conditional_t<sizeof(Float) == 4, uint32_t, uint64_t>>(a) ==
                                             std::bit_cast<std::conditional_t<sizeof(Float) == 4, uint32_t, uint64_t>>(b);
}

// Takes any value of the type, infinities and NaN included, so the formatter must give each a text
// that the paired parser accepts.
template <class Float>
void CheckFormatted(Float value, bool (*parse)(std::string_view, Float&), std::string (*format)(Float)) {
  const std::string text = format(value);
  fuzz::Check(text.find(',') == std::string::npos && text.find("e") == std::string::npos, "a float text has ',' or 'e'");
  Float back = 0;
  fuzz::Check(parse(text, back), "a formatted float does not parse: " + text);
  fuzz::Check(SameValue(back, value), "a formatted float reads back as another value: " + text);
  // A whole number has to be written bare: 5 must give "5", and "5.0" aborts.
  fuzz::Check(!(text.size() > 2 && text.substr(text.size() - 2) == ".0"), "a float text ends in .0: " + text);
}

// Integers: what parses formats canonically and reads back; the throwing form agrees with the trying one.
template <class Int>
void CheckIntegerText(std::string_view text, bool (*tryParse)(std::string_view, Int&), Int (*parse)(std::string_view)) {
  Int value = 0;
  const bool parsed = tryParse(text, value);
  // Only FormatError counts as a refusal. Any other exception leaves the target and ends the run.
  try {
    const Int thrown = parse(text);
    fuzz::Check(parsed && thrown == value, "Parse accepted what TryParse refused, or read another value");
  } catch (const engine::FormatError&) {
    fuzz::Check(!parsed, "Parse threw on what TryParse accepted");
  }
  // The round trip compares values, not spellings, so an accepted text may differ from its
  // canonical form.
  if (!parsed) return;
  const std::string canonical = numbers::FormatInt(value);
  Int back = 0;
  fuzz::Check(tryParse(canonical, back) && back == value, "a formatted integer reads back as another value");
}

template <class Float>
void CheckFloatText(std::string_view text, bool (*tryParse)(std::string_view, Float&), Float (*parse)(std::string_view),
                    std::string (*format)(Float)) {
  Float value = 0;
  const bool parsed = tryParse(text, value);
  try {
    // SameValue rather than ==, because a text read as NaN would otherwise fail against itself.
    const Float thrown = parse(text);
    fuzz::Check(parsed && SameValue(thrown, value), "Parse accepted what TryParse refused, or read another value");
  } catch (const engine::FormatError&) {
    fuzz::Check(!parsed, "Parse threw on what TryParse accepted");
  }
  if (parsed) CheckFormatted(value, tryParse, format);
}

void CheckConversions(double value) {
  const int32_t to32 = numbers::SaturatingToInt32(value);
  const int64_t to64 = numbers::SaturatingToInt64(value);
  if (std::isnan(value)) {
    fuzz::Check(to32 == 0 && to64 == 0, "NaN does not saturate to 0");
  } else {
    // Truncation and clamping both shrink the magnitude: 2.7 gives 2, and 3e9 gives 2147483647.
    // Widening to double before fabs is exact and avoids negating INT32_MIN, which has no int32
    // counterpart.
    fuzz::Check(std::fabs(static_cast<double>(to32)) <= std::fabs(value) || std::fabs(value) < 1,
                "SaturatingToInt32 moved away from zero");
    // The bounds keep the plain cast defined, since casting a double outside int32's range is
    // undefined behaviour.
    if (value >= 0 && value < 2147483647.0) fuzz::Check(to32 == static_cast<int32_t>(value), "int32 truncation");
  }
  const double rounded = numbers::RoundHalfToEven(value);
  if (std::isfinite(value)) {
    fuzz::Check(rounded == std::trunc(rounded), "RoundHalfToEven gave a fraction");
    const double distance = std::fabs(rounded - value);
    fuzz::Check(distance <= 0.5, "RoundHalfToEven moved more than a half");
    // For 2.5 both 2 and 3 lie 0.5 away, and only 2 leaves no remainder. For -1.5 the answer is
    // -2, where fmod gives -0, which still equals 0.
    if (distance == 0.5) fuzz::Check(std::fmod(rounded, 2.0) == 0, "a tie did not go to the even neighbour");
  } else {
    fuzz::Check(SameValue(rounded, value), "RoundHalfToEven changed an infinity or NaN");
  }
  // Both sides below start from the same narrowed value, so precision lost here cannot make them
  // differ.
  const float single = static_cast<float>(value);
  fuzz::Check(numbers::RoundToInt(single) == numbers::SaturatingToInt32(numbers::RoundHalfToEven(single)),
              "RoundToInt is not the saturated ties-to-even rounding");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The provider takes integers from the end of the input, so the last 12 bytes become the two bit
  // patterns and the text is what precedes them: 15 bytes leave 3 for the text. Changing the order
  // of these calls changes what saved inputs mean.
  FuzzedDataProvider in(data, size);
  const auto bits64 = in.ConsumeIntegral<uint64_t>();
  const auto bits32 = in.ConsumeIntegral<uint32_t>();
  const std::string text = in.ConsumeRemainingBytesAsString();

  CheckIntegerText<int32_t>(text, numbers::TryParseInt32, numbers::ParseInt32);
  CheckIntegerText<int64_t>(text, numbers::TryParseInt64, numbers::ParseInt64);
  CheckFloatText<float>(text, numbers::TryParseFloat, numbers::ParseFloat, numbers::FormatFloat);
  CheckFloatText<double>(text, numbers::TryParseDouble, numbers::ParseDouble, numbers::FormatDouble);

  // Reinterpreting raw bits reaches subnormals, infinities and NaN payloads that parsed text would
  // seldom produce.
  const auto single = std::bit_cast<float>(bits32);
  const auto wide = std::bit_cast<double>(bits64);
  CheckFormatted(single, numbers::TryParseFloat, numbers::FormatFloat);
  CheckFormatted(wide, numbers::TryParseDouble, numbers::FormatDouble);
  const auto integer = static_cast<int64_t>(bits64);
  int64_t back = 0;
  fuzz::Check(numbers::TryParseInt64(numbers::FormatInt(integer), back) && back == integer, "FormatInt round trip");
  CheckConversions(wide);
  // Widening a float is exact, so this adds a second, independent value drawn from the float
  // range.
  CheckConversions(static_cast<double>(single));
  return 0;
}
