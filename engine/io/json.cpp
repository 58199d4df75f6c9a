/*
 * Parses JSON text into a tree of JsonValue, reads and edits that tree, and writes it back as
 * text. Parsing feeds the library's events to JsonBuilder, which attaches each value to the
 * innermost open container through the same Push and Set that callers use. Numbers are held as
 * text and converted only when read, so dumping writes them as they are stored. Typed getters
 * return a fallback or an empty value on a mismatch, while indexing, Set and Push throw.
 */
#include "engine/io/json.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/render/utf8.h"

namespace engine {
namespace {

constexpr std::size_t kIndexFrom = 16;  // below this many members a linear scan beats hashing

// Shared results for AsString(), items() and members() on a value of another type; they return
// references, so the empty value has to outlive the call.
const std::string kEmptyString;
const std::vector<JsonValue> kNoItems;
const std::vector<JsonValue::Member> kNoMembers;

void DumpString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      default: break;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) {
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
      ++i;
      continue;
    }
    const std::size_t length = Utf8SequenceLength(s, i);
    if (length == 0) {
      // Only the one bad byte is replaced; scanning resumes at the next byte, so valid text after
      // it survives.
      out += "\xEF\xBF\xBD";  // U+FFFD REPLACEMENT CHARACTER
      ++i;
    } else {
      out.append(s, i, length);
      i += length;
    }
  }
  out += '"';
}

// Shortest round-trip text. "-0" would read back as the integer 0, losing the sign; "-0.0" reads as a float.
template <class Float>
std::string FloatLiteral(Float value) {
  // Both zeros compare equal to 0, so only the sign bit tells them apart.
  if (value == 0 && std::signbit(value)) return "-0.0";
  if constexpr (std::is_same_v<Float, float>) return numbers::FormatFloat(value);
  else return numbers::FormatDouble(value);
}

void NewLine(std::string& out, int indent, int depth) {
  // A negative indent means compact output on one line; an indent of 0 still breaks lines but adds
  // no spaces.
  if (indent < 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
}

// Children are written at depth + 1 and the closing bracket at depth: with an indent of 2, the 1
// in {"a":[1]} gets four spaces and its closing bracket two. Empty containers stay on one line.
void DumpValue(std::string& out, const JsonValue& value, int indent, int depth) {
  switch (value.type()) {
    case JsonValue::Type::Null: out += "null"; return;
    case JsonValue::Type::Bool: out += value.AsBool() ? "true" : "false"; return;
    case JsonValue::Type::Number: out += value.NumberText(); return;
    case JsonValue::Type::String: DumpString(out, value.AsString()); return;
    case JsonValue::Type::Array: {
      if (value.items().empty()) { out += "[]"; return; }
      out += '[';
      bool first = true;
      for (const JsonValue& item : value.items()) {
        if (!first) out += ',';
        first = false;
        NewLine(out, indent, depth + 1);
        DumpValue(out, item, indent, depth + 1);
      }
      NewLine(out, indent, depth);
      out += ']';
      return;
    }
    case JsonValue::Type::Object: {
      if (value.members().empty()) { out += "{}"; return; }
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.members()) {
        if (!first) out += ',';
        first = false;
        NewLine(out, indent, depth + 1);
        DumpString(out, key);
        out += indent < 0 ? ":" : ": ";
        DumpValue(out, member, indent, depth + 1);
      }
      NewLine(out, indent, depth);
      out += '}';
      return;
    }
  }
}

}  // namespace

// Builds a JsonValue straight from the JSON library's parse events, keeping each float's text as written.
class JsonBuilder {
 public:
  using Json = nlohmann::ordered_json;

  bool null() { return Add(JsonValue()); }
  bool boolean(bool value) { return Add(JsonValue(value)); }
  bool number_integer(Json::number_integer_t value) { return Add(JsonValue(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(JsonValue(value)); }
  // The converted number is ignored in favour of the source text, so no digits are lost to
  // rounding.
  bool number_float(Json::number_float_t, const std::string& text) { return Add(JsonValue::FromNumberText(text)); }
  bool string(std::string& value) { return Add(JsonValue(std::move(value))); }
  bool binary(Json::binary_t&) { return false; }  // only binary formats produce these
  bool start_object(std::size_t) { return Open(JsonValue::MakeObject()); }
  // Held until the member's value arrives. A nested object may overwrite key_ freely, because its
  // own place in the parent was settled when it was opened.
  bool key(std::string& key) {
    key_ = std::move(key);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(JsonValue::MakeArray()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    // Drop the library's "[json.exception.parse_error.101] " prefix; the rest names line and column.
    const std::string_view message = error.what();
    const std::size_t prefixEnd = message.find("] ");
    error_ = prefixEnd == std::string_view::npos ? message : message.substr(prefixEnd + 2);
    return false;
  }

  JsonValue& root() { return root_; }
  const std::string& error() const { return error_; }

 private:
  // Open containers from the root down. Only the innermost one grows, so the pointers to it and its
  // ancestors stay valid.
  JsonValue* Insert(JsonValue value) {
    // With nothing open, the value is the document's root. Otherwise it goes into the innermost
    // container, and the returned pointer is what Open() stacks. A repeated key replaces the
    // earlier value in its original place: {"a":1,"b":2,"a":3} keeps "a" first, with the value 3.
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    JsonValue& parent = *open_.back();
    return parent.IsArray() ? &parent.Push(std::move(value)) : &parent.Set(key_, std::move(value));
  }
  bool Add(JsonValue value) {
    Insert(std::move(value));
    return true;
  }
  bool Open(JsonValue container) {
    // Tested before inserting, so exactly kMaxDepth nested containers are accepted and the next
    // one is refused.
    if (open_.size() == JsonValue::kMaxDepth) {
      // Stops the library's parser too: a false from any event ends the parse.
      error_ = "parse error: arrays and objects nested deeper than " + std::to_string(JsonValue::kMaxDepth) +
               " levels";
      return false;
    }
    open_.push_back(Insert(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  JsonValue root_;
  std::vector<JsonValue*> open_;
  std::string key_;
  std::string error_;
};

JsonValue::JsonValue(float value) {
  // JSON has no NaN or infinity, so those leave the value null. The separate float overload
  // formats at float precision, which avoids the extra digits that widening to double would bring.
  if (std::isfinite(value)) data_ = NumberLiteral{FloatLiteral(value)};
}

JsonValue::JsonValue(double value) {
  if (std::isfinite(value)) data_ = NumberLiteral{FloatLiteral(value)};
}

JsonValue JsonValue::MakeArray() {
  JsonValue value;
  value.data_ = std::vector<JsonValue>{};
  return value;
}

JsonValue JsonValue::MakeObject() {
  JsonValue value;
  value.data_ = Object{};
  return value;
}

// The text is not checked here and Dump() writes it verbatim, so callers must pass a valid JSON
// number.
JsonValue JsonValue::FromNumberText(std::string text) {
  JsonValue value;
  value.data_ = NumberLiteral{std::move(text)};
  return value;
}

std::string JsonValue::UnsignedText(uint64_t value) {
  // The largest uint64_t has 20 digits, so the conversion always fits. to_chars adds no
  // terminator, hence the explicit end pointer.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
  JsonBuilder builder;
  // Text left over after the first complete value also counts as a parse failure. The error string
  // is written only on failure.
  if (!JsonBuilder::Json::sax_parse(text.begin(), text.end(), &builder)) {
    if (error) *error = builder.error();
    return std::nullopt;
  }
  return std::move(builder.root());
}

std::string JsonValue::Dump(int indent) const {
  std::string out;
  DumpValue(out, *this, indent, 0);
  return out;
}

bool JsonValue::AsBool(bool fallback) const {
  const bool* value = std::get_if<bool>(&data_);
  return value ? *value : fallback;
}

const std::string& JsonValue::AsString() const {
  const std::string* value = std::get_if<std::string>(&data_);
  return value ? *value : kEmptyString;
}

// The view points into this value's own text, so it must not be used after the value is changed or
// destroyed. Anything but a number gives an empty view.
std::string_view JsonValue::NumberText() const {
  const auto* number = std::get_if<NumberLiteral>(&data_);
  return number ? std::string_view(number->text) : std::string_view();
}

double JsonValue::AsDouble(double fallback) const {
  double value;
  return IsNumber() && numbers::TryParseDouble(NumberText(), value) ? value : fallback;
}

float JsonValue::AsFloat(float fallback) const {
  float value;
  return IsNumber() && numbers::TryParseFloat(NumberText(), value) ? value : fallback;
}

int64_t JsonValue::AsInt64(int64_t fallback) const {
  if (!IsNumber()) return fallback;
  int64_t integer;
  // Tried first because a double cannot hold every 64-bit integer: 9007199254740993 would come
  // back as 9007199254740992.
  if (numbers::TryParseInt64(NumberText(), integer)) return integer;
  // "3.0" or "3e2": integral, just not written as one. 2^63 itself is out of range.
  double value;
  // The range test must precede the cast, which is undefined for values that do not fit. "3e2"
  // gives 300, while "3.5" gives the fallback.
  if (!numbers::TryParseDouble(NumberText(), value) || value != std::trunc(value) ||
      std::fabs(value) >= 9223372036854775808.0)
    return fallback;
  return static_cast<int64_t>(value);
}

int32_t JsonValue::AsInt32(int32_t fallback) const {
  const int64_t value = AsInt64(fallback);
  // Out of range means the fallback, not the nearest limit: 3000000000 is not clamped.
  return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int32_t>(value) : fallback;
}

std::size_t JsonValue::size() const {
  if (const auto* array = std::get_if<std::vector<JsonValue>>(&data_)) return array->size();
  if (const auto* object = std::get_if<Object>(&data_)) return object->members.size();
  return 0;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  const auto* array = std::get_if<std::vector<JsonValue>>(&data_);
  if (!array) throw std::out_of_range("JsonValue: indexing a value that is not an array");
  // at() throws std::out_of_range for a bad index, the same type as for a value that is not an
  // array.
  return array->at(index);
}

JsonValue& JsonValue::operator[](std::size_t index) {
  return const_cast<JsonValue&>(std::as_const(*this)[index]);
}

const std::vector<JsonValue>& JsonValue::items() const {
  const auto* array = std::get_if<std::vector<JsonValue>>(&data_);
  return array ? *array : kNoItems;
}

const std::vector<JsonValue::Member>& JsonValue::members() const {
  const auto* object = std::get_if<Object>(&data_);
  return object ? object->members : kNoMembers;
}

std::optional<std::size_t> JsonValue::MemberIndex(std::string_view key) const {
  const auto* object = std::get_if<Object>(&data_);
  if (!object) return std::nullopt;
  // The index is either empty or covers every member, so a miss in it is final and needs no scan.
  if (!object->index.empty()) {
    const auto found = object->index.find(key);
    if (found == object->index.end()) return std::nullopt;
    return found->second;
  }
  for (std::size_t i = 0; i < object->members.size(); ++i)
    if (object->members[i].first == key) return i;
  return std::nullopt;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  const std::optional<std::size_t> index = MemberIndex(key);
  return index ? &std::get<Object>(data_).members[*index].second : nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) { return const_cast<JsonValue*>(std::as_const(*this).Find(key)); }

// Replaces an existing member in place, or appends a new one, and turns a null value into an
// object first. The returned reference, like a pointer from Find(), can dangle once another member
// is added, since the member vector may reallocate.
JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
  if (IsNull()) data_ = Object{};
  auto* object = std::get_if<Object>(&data_);
  if (!object) throw std::logic_error("JsonValue::Set on a value that is not an object");
  if (const std::optional<std::size_t> index = MemberIndex(key)) {
    JsonValue& slot = object->members[*index].second;
    slot = std::move(value);
    return slot;
  }
  object->members.emplace_back(std::string(key), std::move(value));
  const std::size_t count = object->members.size();
  // The 16th member triggers indexing of positions 0 to 15; the 17th then adds only position 16.
  // Storing positions rather than pointers keeps the index valid when the vector reallocates.
  if (count == kIndexFrom) {
    for (std::size_t i = 0; i < count; ++i) object->index.emplace(object->members[i].first, i);
  } else if (count > kIndexFrom) {
    object->index.emplace(std::string(key), count - 1);
  }
  return object->members.back().second;
}

// A null value becomes an array first. The returned reference lasts only until the next Push,
// which may move the items.
JsonValue& JsonValue::Push(JsonValue value) {
  if (IsNull()) data_ = std::vector<JsonValue>{};
  auto* array = std::get_if<std::vector<JsonValue>>(&data_);
  if (!array) throw std::logic_error("JsonValue::Push on a value that is not an array");
  array->push_back(std::move(value));
  return array->back();
}

// Values of different types are never equal, and arrays must match item by item in order.
bool JsonValue::operator==(const JsonValue& other) const { return data_ == other.data_; }

}  // namespace engine
