// Culture-independent number parsing and formatting (the point is the only decimal separator, never a comma,
// whatever the C locale says), plus the one saturating float-to-int and the one ties-to-even rounding helper
// the game's arithmetic relies on. Free functions in engine::numbers.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Thrown by the numbers::Parse* functions; the message names the text that failed.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace numbers {

// Integers: optional white space around, one optional '+' or '-', then decimal digits only.
// "1.5", "", " ", "12a", "1 2", "--1" and values outside the type fail; " 12", "+7", "-0", "007" parse.
bool TryParseInt32(std::string_view text, int32_t& out);
bool TryParseInt64(std::string_view text, int64_t& out);
// The same for an unsigned 64-bit value, where a '-' sign fails ("-0" too).
bool TryParseUInt64(std::string_view text, uint64_t& out);

// Floats: optional white space around, optional sign, digits with an optional '.' fraction (".5" and "5." are
// fine), an optional exponent ("1e3", "2.5E-4"); or "Infinity" / "NaN" in any letter case, with a sign.
// Values too large become +-Infinity and values too small become zero, as IEEE parsing does. "1,5", hex and
// "inf" fail. `out` is left untouched on failure.
bool TryParseFloat(std::string_view text, float& out);
bool TryParseDouble(std::string_view text, double& out);

// The same rules; throw FormatError, e.g. `Input string was not in a correct format: "1.5"`.
int32_t ParseInt32(std::string_view text);
int64_t ParseInt64(std::string_view text);
float ParseFloat(std::string_view text);
double ParseDouble(std::string_view text);

// Shortest text that parses back to the same value: "1.5", "0.1", "100", "-0", "1E+20" (the exponent form
// appears only when it is shorter), "Infinity", "-Infinity", "NaN". Never a comma, never a trailing ".0".
std::string FormatFloat(float value);
std::string FormatDouble(double value);
std::string FormatInt(int64_t value);

// Truncates toward zero; NaN gives 0, values beyond the range give the type's min or max.
int32_t SaturatingToInt32(double value);
int64_t SaturatingToInt64(double value);

// Rounds to the nearest integer, ties to the even one: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -1.5 -> -2.
// Infinities and NaN come back unchanged; the sign of a zero result follows the input (-0.4 -> -0).
double RoundHalfToEven(double value);
// RoundHalfToEven, saturated into int32.
int32_t RoundToInt(float value);

}  // namespace numbers
}  // namespace engine
