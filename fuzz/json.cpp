// The JSON reader and writer: any bytes parse or fail without harm, and a parsed value survives a write and a
// second read unchanged, in both the compact and the indented form. Every number's accessors agree with the
// number parsers on its text.
#include <cmath>

#include "engine/core/numbers.h"
#include "engine/io/json.h"
#include "support/fuzz_support.h"

namespace {

namespace numbers = engine::numbers;

void CheckNumber(const engine::JsonValue& number) {
  const std::string_view text = number.NumberText();
  double wide = 0;
  fuzz::Check(numbers::TryParseDouble(text, wide) && (number.AsDouble(1) == wide || std::isnan(wide)),
              "a number's AsDouble is not its text's value");
  float single = 0;
  fuzz::Check(numbers::TryParseFloat(text, single) && (number.AsFloat(1) == single || std::isnan(single)),
              "a number's AsFloat is not its text's value");
  // AsInt64 gives the fallback exactly when the value is no int64; try two fallbacks to tell.
  const int64_t a = number.AsInt64(1), b = number.AsInt64(2);
  if (int64_t exact = 0; numbers::TryParseInt64(text, exact))
    fuzz::Check(a == exact && b == exact, "an integer's AsInt64 is not its value");
  else if (a == b)
    fuzz::Check(static_cast<double>(a) == wide, "AsInt64 of a number in another notation is not its value");
  const int32_t small = number.AsInt32(1);
  if (a == b && a >= INT32_MIN && a <= INT32_MAX) fuzz::Check(small == a, "AsInt32 differs from AsInt64 in range");
  else fuzz::Check(small == 1, "AsInt32 gave a value out of its range");
}

// Depth is bounded by the reader's nesting limit.
void CheckNumbers(const engine::JsonValue& value) {
  if (value.IsNumber()) CheckNumber(value);
  for (const engine::JsonValue& item : value.items()) CheckNumbers(item);
  for (const auto& member : value.members()) CheckNumbers(member.second);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<engine::JsonValue> value = engine::JsonValue::Parse(fuzz::AsText(data, size));
  if (!value) return 0;
  for (const int indent : {-1, 2}) {
    const std::string text = value->Dump(indent);
    std::string error;
    const std::optional<engine::JsonValue> again = engine::JsonValue::Parse(text, &error);
    fuzz::Check(again.has_value(), "the writer's text does not parse: " + error);
    fuzz::Check(*again == *value, "the value read back differs from the one written");
    fuzz::Check(again->Dump(indent) == text, "writing the value read back gives another text");
  }
  CheckNumbers(*value);
  return 0;
}
