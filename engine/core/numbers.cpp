/*
 * Converts numbers to and from text independently of the locale, and doubles to integers with
 * saturation. The parsers trim white space, check the spelling themselves and only then call
 * std::from_chars, reporting a ParseStatus. The TryParse functions reduce that status to a bool
 * and leave the output untouched on failure, while the Parse functions turn it into a value or a
 * FormatError. Out-of-range integers are an error, whereas out-of-range floating-point literals
 * become infinity or zero.
 */
#include "engine/core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::numbers {
namespace {

// Overflow comes only from the integer parser; ParseOrThrow uses it to pick the message.
enum class ParseStatus { Ok, BadFormat, Overflow };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Only ASCII letters of `s` are folded; `lowerWord` must already be in lower case.
bool EqualsIgnoreCase(std::string_view s, std::string_view lowerWord) {
  return s.size() == lowerWord.size() && std::equal(s.begin(), s.end(), lowerWord.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

// For an unsigned type "-5" passes the digit check, but from_chars takes no minus sign there, so
// it ends as BadFormat.
template <class Int>
ParseStatus ParseInteger(std::string_view text, Int& out) {
  const std::string_view s = Trim(text);
  const std::size_t digitsStart = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  // Also rejects empty text (0 == 0) and a lone sign (1 == 1), so s[0] exists below. Without the
  // digit check "+-5" would be read as -5 once the plus is skipped.
  if (digitsStart == s.size() || !std::all_of(s.begin() + static_cast<std::ptrdiff_t>(digitsStart), s.end(), IsDigit))
    return ParseStatus::BadFormat;
  // from_chars reads a leading '-' itself but not a '+'.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  const char* last = s.data() + s.size();
  Int value{};
  const auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec == std::errc::result_out_of_range) return ParseStatus::Overflow;
  if (ec != std::errc{} || ptr != last) return ParseStatus::BadFormat;
  out = value;
  return ParseStatus::Ok;
}

// digits [. digits] [(e|E) [sign] digits], with at least one mantissa digit.
bool IsDecimalLiteral(std::string_view s) {
  std::size_t i = 0, mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  // "5." and ".5" pass; "." and "e5" do not.
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < s.size() && IsDigit(s[i])) ++i;
    if (i == exponentStart) return false;
  }
  return i == s.size();
}

// For a literal too large or too small for the type: true when it is too large. The decimal order of magnitude
// (position of the first non-zero digit plus the exponent) is positive exactly for the too-large ones.
bool OverflowsRatherThanUnderflows(std::string_view literal) {
  // The value lies between 10^(magnitude - 1) and 10^magnitude. "123e400" counts three digits and
  // adds 400, giving 403: too large. "0.001e-400" counts two zeros after the point as -2 and ends
  // at -402: too small.
  int64_t magnitude = 0;
  std::size_t i = 0;
  bool seenNonZero = false, afterPoint = false;
  for (; i < literal.size() && literal[i] != 'e' && literal[i] != 'E'; ++i) {
    const char c = literal[i];
    if (c == '.') {
      afterPoint = true;
    } else if (!seenNonZero && c == '0') {
      if (afterPoint) --magnitude;
    } else if (!seenNonZero) {
      seenNonZero = true;
      if (!afterPoint) ++magnitude;
    } else if (!afterPoint) {
      ++magnitude;
    }
  }
  if (i < literal.size()) {
    ++i;
    const bool negativeExponent = i < literal.size() && literal[i] == '-';
    if (i < literal.size() && (literal[i] == '+' || literal[i] == '-')) ++i;
    int64_t exponent = 0;
    // Capped so that a very long exponent cannot overflow the int64; the cap is still far beyond
    // the range of a double.
    for (; i < literal.size(); ++i) exponent = std::min<int64_t>(exponent * 10 + (literal[i] - '0'), 1'000'000'000);
    magnitude += negativeExponent ? -exponent : exponent;
  }
  return magnitude > 0;
}

template <class Float>
ParseStatus ParseFloating(std::string_view text, Float& out) {
  std::string_view s = Trim(text);
  bool negative = false;
  // The sign is taken off first, so "-infinity" matches the word below and one path serves both
  // signs.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  Float value{};
  if (EqualsIgnoreCase(s, "infinity")) {
    value = std::numeric_limits<Float>::infinity();
  } else if (EqualsIgnoreCase(s, "nan")) {
    value = std::numeric_limits<Float>::quiet_NaN();
  } else {
    // from_chars alone would also accept "inf" or a second minus, as in "--5".
    if (!IsDecimalLiteral(s)) return ParseStatus::BadFormat;
    const char* last = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), last, value, std::chars_format::general);
    // from_chars leaves `value` unchanged when out of range, so the result is chosen here: as a
    // double, "1e400" gives infinity and "1e-400" gives zero.
    if (ec == std::errc::result_out_of_range)
      value = OverflowsRatherThanUnderflows(s) ? std::numeric_limits<Float>::infinity() : Float{0};
    else if (ec != std::errc{} || ptr != last)
      return ParseStatus::BadFormat;
  }
  out = negative ? -value : value;
  return ParseStatus::Ok;
}

template <class T>
T ParseOrThrow(std::string_view text, ParseStatus (*parse)(std::string_view, T&), const char* typeName) {
  T value{};
  switch (parse(text, value)) {
    case ParseStatus::Ok: return value;
    case ParseStatus::Overflow:
      throw FormatError("Value was either too large or too small for an " + std::string(typeName) + ": \"" +
                        std::string(text) + "\"");
    case ParseStatus::BadFormat: break;
  }
  throw FormatError("Input string was not in a correct format: \"" + std::string(text) + "\"");
}

// Without a precision, to_chars writes the shortest text that reads back as the same value, so
// 0.1f gives "0.1". The words for NaN and the infinities are ones ParseFloating accepts.
template <class Float>
std::string FormatFloating(Float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The shortest form of a double needs at most 24 characters, so the conversion always fits.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // NaN and the infinities have returned by now, so an 'e' can only mark an exponent: "1e+20"
  // becomes "1E+20".
  std::replace(text.begin(), text.end(), 'e', 'E');
  return text;
}

}  // namespace

bool TryParseInt32(std::string_view text, int32_t& out) { return ParseInteger(text, out) == ParseStatus::Ok; }
bool TryParseInt64(std::string_view text, int64_t& out) { return ParseInteger(text, out) == ParseStatus::Ok; }
bool TryParseUInt64(std::string_view text, uint64_t& out) { return ParseInteger(text, out) == ParseStatus::Ok; }
bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out) == ParseStatus::Ok; }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out) == ParseStatus::Ok; }

int32_t ParseInt32(std::string_view text) { return ParseOrThrow<int32_t>(text, ParseInteger<int32_t>, "Int32"); }
int64_t ParseInt64(std::string_view text) { return ParseOrThrow<int64_t>(text, ParseInteger<int64_t>, "Int64"); }
float ParseFloat(std::string_view text) { return ParseOrThrow<float>(text, ParseFloating<float>, "Single"); }
double ParseDouble(std::string_view text) { return ParseOrThrow<double>(text, ParseFloating<double>, "Double"); }

std::string FormatFloat(float value) { return FormatFloating(value); }
std::string FormatDouble(double value) { return FormatFloating(value); }

std::string FormatInt(int64_t value) {
  // The longest value, the int64 minimum, takes 20 characters.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Casting an out-of-range double to an integer is undefined, so NaN and both limits are handled
// before the cast. In range the fraction is dropped towards zero: -2.7 gives -2.
int32_t SaturatingToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int64_t SaturatingToInt64(double value) {
  constexpr double kTwoTo63 = 9223372036854775808.0;  // int64 max + 1, the first double out of range
  if (std::isnan(value)) return 0;
  // The int64 maximum has no exact double and would round up to 2^63, hence the comparison with
  // the constant.
  if (value >= kTwoTo63) return std::numeric_limits<int64_t>::max();
  if (value <= -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

double RoundHalfToEven(double value) {
  // value - trunc(value) is exact, so the tie test is exact; std::round keeps the sign of a zero result.
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return std::round(value);
}

// Widening to double is exact, so a tie in the float is still a tie. NaN gives 0 and values beyond
// the int32 range give the nearer limit.
int32_t RoundToInt(float value) { return SaturatingToInt32(RoundHalfToEven(static_cast<double>(value))); }

}  // namespace engine::numbers
