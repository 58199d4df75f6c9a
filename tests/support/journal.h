// A shared journal that test components write what happened to them into, one line an event, in order.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace engine::testing {

struct Journal {
  std::vector<std::string> lines;
  // How many times `line` was written.
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

}  // namespace engine::testing
