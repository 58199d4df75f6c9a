// A small JSON value for the game's tables, saves and settings, so that only json.cpp compiles the JSON
// library. Objects keep their members in file order and look keys up through a hash index once they grow
// past a handful of members. Numbers keep their text as written ("0.1" stays "0.1"), so a float read from a
// table is parsed once, straight from the decimal text, and a file written back keeps its numbers (except that
// integers are normalised: "-0" reads as "0").
//
// The reader refuses arrays and objects nested deeper than kMaxDepth (a parse error, not a crash): copying,
// comparing, dumping and destroying a value recurse once per level, so an unbounded depth from a hostile or
// broken file would overflow the stack. Values built in code are not checked; keep them within the limit too,
// or their dump does not read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/numbers.h"

namespace engine {

class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };
  using Member = std::pair<std::string, JsonValue>;

  JsonValue() = default;  // null
  JsonValue(std::nullptr_t) {}
  JsonValue(bool value) : data_(value) {}
  template <class Int>
    requires(std::is_integral_v<Int> && !std::is_same_v<Int, bool>)
  JsonValue(Int value) : data_(NumberLiteral{IntegerText(value)}) {}
  // Shortest text that reads back as the same float (or double). Infinity and NaN have no JSON form: null.
  JsonValue(float value);
  JsonValue(double value);
  JsonValue(const char* text) : data_(std::string(text)) {}
  JsonValue(std::string_view text) : data_(std::string(text)) {}
  JsonValue(std::string text) : data_(std::move(text)) {}

  // Deepest nesting of arrays and objects the reader accepts: a file holding "[[1]]" has depth 2. Far more than
  // any table, save or settings file needs, and shallow enough for a thread's stack even in a sanitizer build.
  static constexpr std::size_t kMaxDepth = 256;

  static JsonValue MakeArray();
  static JsonValue MakeObject();

  // Nullopt on malformed text; `error` (if given) then reads like
  // "parse error at line 3, column 7: syntax error while parsing object - unexpected '}'; ...", or for a file
  // nested too deep "parse error: arrays and objects nested deeper than 256 levels".
  static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);
  // Compact with indent < 0; otherwise one member or item per line, indented by `indent` spaces a level.
  // Strings are written as UTF-8; a byte that is not valid UTF-8 is written as U+FFFD.
  std::string Dump(int indent = -1) const;

  Type type() const { return static_cast<Type>(data_.index()); }
  bool IsNull() const { return type() == Type::Null; }
  bool IsBool() const { return type() == Type::Bool; }
  bool IsNumber() const { return type() == Type::Number; }
  bool IsString() const { return type() == Type::String; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsObject() const { return type() == Type::Object; }

  // Accessors give the fallback when the value is of another type.
  bool AsBool(bool fallback = false) const;
  const std::string& AsString() const;  // empty if not a string
  std::string_view NumberText() const;  // empty if not a number
  double AsDouble(double fallback = 0) const;
  float AsFloat(float fallback = 0) const;  // parsed from the text, so "0.1" gives exactly 0.1f
  // Integral numbers in any notation ("3", "3.0", "3e2"); a fraction or a value out of range gives the fallback.
  int64_t AsInt64(int64_t fallback = 0) const;
  int32_t AsInt32(int32_t fallback = 0) const;

  // Items of an array or members of an object; 0 for anything else.
  std::size_t size() const;
  // Array items; throws std::out_of_range for a bad index or a value that is not an array.
  const JsonValue& operator[](std::size_t index) const;
  JsonValue& operator[](std::size_t index);
  const std::vector<JsonValue>& items() const;  // empty if not an array
  const std::vector<Member>& members() const;   // in file order; empty if not an object

  // The member's value, or nullptr if absent or this is not an object.
  const JsonValue* Find(std::string_view key) const;
  JsonValue* Find(std::string_view key);
  // Replaces the value of an existing key in place (keeping its position) or appends a new member. A null
  // value becomes an empty object first; on anything else but an object this throws std::logic_error.
  JsonValue& Set(std::string_view key, JsonValue value);
  // Appends an item. A null value becomes an empty array first; anything else but an array throws.
  JsonValue& Push(JsonValue value);

  // Structural equality; numbers compare by their text, objects by their members in order.
  bool operator==(const JsonValue& other) const;

 private:
  friend class JsonBuilder;

  struct NumberLiteral {
    std::string text;
    bool operator==(const NumberLiteral&) const = default;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct Object {
    std::vector<Member> members;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index;  // built once large
    bool operator==(const Object& other) const { return members == other.members; }
  };

  template <class Int>
  static std::string IntegerText(Int value) {
    if constexpr (std::is_signed_v<Int>) return numbers::FormatInt(static_cast<int64_t>(value));
    else return UnsignedText(static_cast<uint64_t>(value));
  }
  static std::string UnsignedText(uint64_t value);
  static JsonValue FromNumberText(std::string text);
  std::optional<std::size_t> MemberIndex(std::string_view key) const;

  // The order of the alternatives matches Type.
  std::variant<std::monostate, bool, NumberLiteral, std::string, std::vector<JsonValue>, Object> data_;
};

}  // namespace engine
