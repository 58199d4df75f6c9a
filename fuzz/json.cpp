// The JSON reader and writer: any bytes parse or fail without harm, and a parsed value survives a write and a
// second read unchanged, in both the compact and the indented form.
#include "engine/io/json.h"
#include "support/fuzz_support.h"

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
  return 0;
}
