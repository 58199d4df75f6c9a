// Culture-independent parsing and formatting, saturating conversion and ties-to-even rounding.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/numbers.h"
#include "engine/core/random.h"

namespace engine::numbers {
namespace {

constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of a parsing table. Each test presets its output variable, and a row without an expected
// value requires both a false return and that variable left as it was.
template <class T>
struct ParseCase {
  const char* text;
  std::optional<T> expected;  // nullopt: must fail
};

// Same value including the sign of zero; NaN equals NaN.
template <class T>
bool SameValue(T a, T b) {
  // NaN compares unequal even to itself, so it has to be settled before ==. If only one side is
  // NaN the result is false.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // == takes 0.0 and -0.0 for equal; the sign bit is what tells them apart.
  return a == b && std::signbit(a) == std::signbit(b);
}

TEST(Numbers, TryParseInt32) {
  // Surrounding whitespace, a single leading sign and leading zeros are accepted. Both limits of
  // the type parse, and one step past either fails instead of wrapping: 2147483647 is read,
  // 2147483648 is refused.
  const ParseCase<int32_t> cases[] = {
      {" 12", 12},       {"+7", 7},          {"-0", 0},          {"007", 7},
      {"\t42\r\n", 42},  {"2147483647", INT32_MAX},               {"-2147483648", INT32_MIN},
      {"1.5", {}},       {"1,5", {}},        {"", {}},           {" ", {}},
      {"12a", {}},       {"1 2", {}},        {"2147483648", {}}, {"-2147483649", {}},
      {"+-1", {}},       {"-", {}},          {"+", {}},          {"1e3", {}},
      {"0x10", {}},      {"١٢", {}},  // Arabic-Indic digits are not decimal digits here
  };
  for (const auto& c : cases) {
    // No row expects -99, so finding it afterwards shows that the failed parse wrote nothing.
    int32_t value = -99;
    EXPECT_EQ(TryParseInt32(c.text, value), c.expected.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(value, c.expected.value_or(-99)) << '"' << c.text << '"';
  }
}

TEST(Numbers, TryParseInt64) {
  // The first row is one past INT32_MAX, so it would fail if the value went through 32 bits on the
  // way.
  const ParseCase<int64_t> cases[] = {
      {"2147483648", 2147483648LL},   {" -12 ", -12},
      {"9223372036854775807", INT64_MAX}, {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", {}},    {"1.0", {}},     {"", {}},
  };
  for (const auto& c : cases) {
    int64_t value = -99;
    EXPECT_EQ(TryParseInt64(c.text, value), c.expected.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(value, c.expected.value_or(-99)) << '"' << c.text << '"';
  }
}

TEST(Numbers, TryParseUInt64) {
  // A minus sign is refused even for "-0", whose value would fit, while a plus sign and leading
  // zeros are fine. 18446744073709551616 is 2^64, one past the top.
  const ParseCase<uint64_t> cases[] = {
      {"18446744073709551615", UINT64_MAX}, {" +0076561 ", 76561u}, {"18446744073709551616", {}},
      {"99999999999999999999", {}},         {"-0", {}},             {"-1", {}},
      {"12a", {}},                          {"", {}},
  };
  for (const auto& c : cases) {
    uint64_t value = 99;
    EXPECT_EQ(TryParseUInt64(c.text, value), c.expected.has_value()) << '"' << c.text << '"';
    EXPECT_EQ(value, c.expected.value_or(99)) << '"' << c.text << '"';
  }
}

TEST(Numbers, TryParseFloat) {
  // Unlike the integers, a number out of range still succeeds: "1e39" becomes infinity and
  // "-1e-50" becomes zero with its sign kept. A comma is refused in any role, and "inf" is too,
  // though the full word is read with either a capital or a small first letter.
  const ParseCase<float> cases[] = {
      {"1.5", 1.5f},        {" 12", 12.0f},       {"+7", 7.0f},         {"-0", -0.0f},
      {"1e3", 1000.0f},     {"1E-2", 0.01f},      {"2.5e+1", 25.0f},    {".5", 0.5f},
      {"5.", 5.0f},         {" 2.5 ", 2.5f},      {"0.1", 0.1f},        {"3.4028235e38", 3.4028235e38f},
      {"Infinity", kInfF},  {"-Infinity", -kInfF}, {"infinity", kInfF}, {"NaN", std::nanf("")},
      {"1e39", kInfF},      {"-1e39", -kInfF},    {"1e-50", 0.0f},      {"-1e-50", -0.0f},
      {"1,5", {}},          {"", {}},             {" ", {}},            {".", {}},
      {"inf", {}},          {"0x10", {}},         {"1e", {}},           {"e5", {}},
      {"1.5.2", {}},        {"--1", {}},          {"1 000", {}},        {"1.5f", {}},
  };
  for (const auto& c : cases) {
    float value = -99.0f;
    EXPECT_EQ(TryParseFloat(c.text, value), c.expected.has_value()) << '"' << c.text << '"';
    // EXPECT_EQ would not do here: it fails on the NaN row and would let a lost sign of "-0" pass.
    EXPECT_TRUE(SameValue(value, c.expected.value_or(-99.0f))) << '"' << c.text << "\" gave " << value;
  }
}

TEST(Numbers, TryParseDouble) {
  // The exponents 400 and -400 lie beyond a double, so they show the same overflow to infinity and
  // underflow to zero. The sign in "-NaN" is accepted and not compared.
  const ParseCase<double> cases[] = {
      {"0.1", 0.1},   {"-2.5e-3", -0.0025}, {"1e400", kInf}, {"1e-400", 0.0},
      {"-NaN", kNaN}, {"1,5", {}},          {"", {}},
  };
  for (const auto& c : cases) {
    double value = -99.0;
    EXPECT_EQ(TryParseDouble(c.text, value), c.expected.has_value()) << '"' << c.text << '"';
    EXPECT_TRUE(SameValue(value, c.expected.value_or(-99.0))) << '"' << c.text << "\" gave " << value;
  }
}

TEST(Numbers, ThrowingFormsNameTheText) {
  EXPECT_EQ(ParseInt32(" -5"), -5);
  EXPECT_EQ(ParseInt64("9000000000"), 9000000000LL);
  EXPECT_EQ(ParseFloat("0.25"), 0.25f);
  // Takes the parse function as an argument and hands back the text of its error. A call that does
  // not throw yields "no exception", which then shows up as a plain mismatch; an exception of
  // another type passes through and fails the test.
  const auto message = [](auto parse, const char* text) -> std::string {
    try {
      parse(text);
    } catch (const FormatError& e) {
      return e.what();
    }
    return "no exception";
  };
  EXPECT_EQ(message(ParseInt32, "1.5"), "Input string was not in a correct format: \"1.5\"");
  EXPECT_EQ(message(ParseFloat, "1,5"), "Input string was not in a correct format: \"1,5\"");
  EXPECT_EQ(message(ParseInt64, ""), "Input string was not in a correct format: \"\"");
  // Well-formed text that does not fit gets its own wording, but it must still arrive as a
  // FormatError to be caught above.
  EXPECT_EQ(message(ParseInt32, "2147483648"), "Value was either too large or too small for an Int32: \"2147483648\"");
  // FormatError is a runtime_error, so a generic barrier catches it too.
  EXPECT_THROW(ParseDouble("x"), std::runtime_error);
}

TEST(Numbers, FormatFloatIsShortestWithAPoint) {
  // The text holds the fewest digits that identify the float, so 0.1f gives "0.1" and not the
  // longer decimal value actually stored. Very large and very small values switch to an exponent
  // with a sign and at least two digits, as in "1E-07".
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {1.5f, "1.5"},     {0.1f, "0.1"},        {100.0f, "100"},           {-0.0f, "-0"},
      {0.3f, "0.3"},     {123456.7f, "123456.7"}, {-2.75f, "-2.75"},      {1e20f, "1E+20"},
      {1e-7f, "1E-07"},  {kInfF, "Infinity"},  {-kInfF, "-Infinity"},     {std::nanf(""), "NaN"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text);
  EXPECT_EQ(FormatDouble(0.1), "0.1");
  EXPECT_EQ(FormatDouble(2.5), "2.5");
  EXPECT_EQ(FormatDouble(1e300), "1E+300");
  EXPECT_EQ(FormatInt(0), "0");
  EXPECT_EQ(FormatInt(-42), "-42");
  // The magnitude of INT64_MIN does not fit an int64_t, so negating it before writing the digits
  // would overflow.
  EXPECT_EQ(FormatInt(INT64_MIN), "-9223372036854775808");
}

TEST(Numbers, FormattedFloatsParseBackBitForBit) {
  // A fixed seed makes a failing value come up again on the next run.
  Random::InitState(2024);
  for (int i = 0; i < 100000; ++i) {
    // Drawing bit patterns instead of values spreads the samples over the exponents, so tiny and
    // huge floats of both signs get tested, not just those of ordinary size.
    const auto bits = static_cast<uint32_t>(Random::Range(INT32_MIN, INT32_MAX));
    const float value = std::bit_cast<float>(bits);
    // Many bit patterns are NaN but they share one text, so the original bits cannot be recovered
    // from it.
    if (std::isnan(value)) continue;
    const std::string text = FormatFloat(value);
    float back = 0;
    ASSERT_TRUE(TryParseFloat(text, back)) << text;
    // Comparing bits also catches a lost sign of zero, which == on the floats would miss.
    ASSERT_EQ(std::bit_cast<uint32_t>(back), bits) << text;
    ASSERT_EQ(text.find(','), std::string::npos) << text;
  }
}

TEST(Numbers, SaturatingToInt32) {
  // The fraction is cut towards zero, not rounded: 2147483646.9 gives 2147483646 and -1.9 gives
  // -1. Values beyond the range stop at the nearer limit, and NaN becomes 0. A plain cast would be
  // undefined for those out of range.
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {1.9, 1},           {-1.9, -1},         {-0.5, 0},          {kNaN, 0},
      {kInf, INT32_MAX},  {-kInf, INT32_MIN}, {1e20, INT32_MAX},  {-1e20, INT32_MIN},
      {2147483647.5, INT32_MAX},              {2147483648.0, INT32_MAX},
      {-2147483648.9, INT32_MIN},             {2147483646.9, 2147483646},
  };
  for (const auto& c : cases) EXPECT_EQ(SaturatingToInt32(c.value), c.expected) << c.value;
}

TEST(Numbers, SaturatingToInt64) {
  // 9.3e18 is just above 2^63, about 9.22e18, so it stops at the limit. The lower limit, -2^63, is
  // exact as a double and needs no clamping.
  const struct {
    double value;
    int64_t expected;
  } cases[] = {
      {12345678901.7, 12345678901LL}, {-12345678901.7, -12345678901LL}, {kNaN, 0},
      {9.3e18, INT64_MAX},            {-9.3e18, INT64_MIN},
      {9223372036854775807.0, INT64_MAX},  // that literal rounds to 2^63, one past the top
      {-9223372036854775808.0, INT64_MIN}, {kInf, INT64_MAX}, {-kInf, INT64_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(SaturatingToInt64(c.value), c.expected) << c.value;
}

TEST(Numbers, RoundHalfToEven) {
  // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. Results that reach zero from
  // below keep their sign, as -0.4 does. 0.49999999999999994 is the largest double under 0.5:
  // adding 0.5 and taking the floor would give 1, because the sum itself rounds up to 1.0.
  const struct {
    double value, expected;
  } cases[] = {
      {0.5, 0.0},   {1.5, 2.0},   {2.5, 2.0},   {3.5, 4.0},   {-0.5, -0.0}, {-1.5, -2.0}, {-2.5, -2.0},
      {1.4, 1.0},   {1.6, 2.0},   {-1.6, -2.0}, {-0.4, -0.0}, {0.49999999999999994, 0.0},
      {4503599627370497.0, 4503599627370497.0},  // 2^52 + 1: already whole
      {kInf, kInf}, {-kInf, -kInf}, {kNaN, kNaN},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(SameValue(RoundHalfToEven(c.value), c.expected)) << c.value << " gave " << RoundHalfToEven(c.value);
}

TEST(Numbers, RoundToInt) {
  // Joins the two behaviours tested above: ties go to even, so 2.5f gives 2, and results that do
  // not fit stop at the int32_t limits, so 1e10f gives INT32_MAX. NaN gives 0.
  const struct {
    float value;
    int32_t expected;
  } cases[] = {
      {0.5f, 0},  {1.5f, 2},          {2.5f, 2},           {-0.5f, 0},          {-1.5f, -2},
      {3.49f, 3}, {-3.51f, -4},       {1e10f, INT32_MAX},  {-kInfF, INT32_MIN}, {std::nanf(""), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace engine::numbers
