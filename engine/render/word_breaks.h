// Where a line may break inside a script written without spaces between words (Thai): between words, which
// only a dictionary knows, so the platform's Unicode line breaker (ICU) finds them.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Byte offsets in `text` (well-formed UTF-8) where a word starts after the first, in increasing order; none
// when the line breaker is not available, so callers keep a rule of their own.
std::optional<std::vector<std::size_t>> ThaiWordStarts(std::string_view text);

}  // namespace engine
