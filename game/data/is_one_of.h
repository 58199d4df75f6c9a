// Whether a table's text is one of a few values the code switches on.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace game {

inline bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> values) {
  return std::find(values.begin(), values.end(), text) != values.end();
}

}  // namespace game
