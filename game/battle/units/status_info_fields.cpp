/*
 * Turns a field name given as text into a typed pointer to a StatusInfo member, then reads, sets
 * or adds to that field. The header's macro lists expand into one constant table; FindField looks
 * names up in an index built from it, and FindBuffField filters that result. A FieldRef is bound
 * to no unit, so one lookup serves any StatusInfo passed to the read and write functions.
 */
#include "game/battle/units/status_info_fields.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/core/numbers.h"

namespace game {
namespace {

// The explicit member type makes each entry fail to compile unless the field exists with the listed type.
template <class T>
constexpr FieldRef Entry(std::string_view name, T StatusInfo::*member, bool byBuffName) {
  return FieldRef{name, FieldRef::Member(member), byBuffName};
}

#define GAME_STATUS_INFO_BUFF_ENTRY(type, name) Entry<type>(#name, &StatusInfo::name, true),
#define GAME_STATUS_INFO_OTHER_ENTRY(type, name) Entry<type>(#name, &StatusInfo::name, false),
const FieldRef kFields[] = {
    GAME_STATUS_INFO_BUFF_FIELDS(GAME_STATUS_INFO_BUFF_ENTRY)
    GAME_STATUS_INFO_OTHER_NUMERIC_FIELDS(GAME_STATUS_INFO_OTHER_ENTRY)};
#undef GAME_STATUS_INFO_BUFF_ENTRY
#undef GAME_STATUS_INFO_OTHER_ENTRY

// Built on the first call; its keys and pointers refer into kFields, which has static storage and
// never moves.
const std::unordered_map<std::string_view, const FieldRef*>& Index() {
  static const auto index = [] {
    std::unordered_map<std::string_view, const FieldRef*> byName;
    for (const FieldRef& field : kFields) byName.emplace(field.name, &field);
    return byName;
  }();
  return index;
}

int64_t RoundToInt64(double value) {
  return engine::numbers::SaturatingToInt64(engine::numbers::RoundHalfToEven(value));
}

int32_t ClampToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// a + b without wrapping: the sum stops at the type's range.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Overflow needs both operands to have the same sign, so the sign of b alone tells which limit
  // was passed.
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

std::span<const FieldRef> AllFields() { return kFields; }

std::optional<FieldRef> FindField(std::string_view name) {
  const auto& index = Index();
  auto it = index.find(name);
  if (it == index.end()) return std::nullopt;
  return *it->second;
}

std::optional<FieldRef> FindBuffField(std::string_view name) {
  std::optional<FieldRef> field = FindField(name);
  // An unlisted name and a field closed to buffs, such as HP, both give an empty result.
  if (field && !field->byBuffName) return std::nullopt;
  return field;
}

// A double has 53 significant bits, so an int64_t field beyond 2^53 may read back rounded.
double ReadField(const StatusInfo& status, const FieldRef& field) {
  return std::visit([&](auto member) { return static_cast<double>(status.*member); }, field.member);
}

void WriteField(StatusInfo& status, const FieldRef& field, double value) {
  // type() is the variant's index, so FieldType must keep the order of Member's alternatives, or
  // std::get throws.
  switch (field.type()) {
    case FieldType::Int32:
      status.*std::get<int32_t StatusInfo::*>(field.member) = ClampToInt32(RoundToInt64(value));
      break;
    case FieldType::Int64:
      status.*std::get<int64_t StatusInfo::*>(field.member) = RoundToInt64(value);
      break;
    case FieldType::Float:
      status.*std::get<float StatusInfo::*>(field.member) = static_cast<float>(value);
      break;
  }
}

void AddToField(StatusInfo& status, const FieldRef& field, float amount) {
  switch (field.type()) {
    case FieldType::Int32: {
      int32_t& target = status.*std::get<int32_t StatusInfo::*>(field.member);
      // Widening first keeps the sum from wrapping: 2147483647 + 5 becomes 2147483652 and is
      // clamped back to 2147483647.
      target = ClampToInt32(int64_t{target} + engine::numbers::RoundToInt(amount));
      break;
    }
    case FieldType::Int64: {
      int64_t& target = status.*std::get<int64_t StatusInfo::*>(field.member);
      // Adding as integers keeps the low digits of a large total, which a trip through double
      // could lose.
      target = SaturatingAdd(target, RoundToInt64(amount));
      break;
    }
    case FieldType::Float:
      status.*std::get<float StatusInfo::*>(field.member) += amount;
      break;
  }
}

}  // namespace game
