// Text from outside (file contents, environment values) made safe to show in the log and on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// `bytes` with every byte that would not print as itself written as \xNN: control characters (C0, DEL and
// C1, which can drive a terminal) and bytes that are not valid UTF-8. A backslash becomes "\\", so the result
// reads back unambiguously. Printable UTF-8 is kept as it is.
std::string PrintableText(std::string_view bytes);

}  // namespace engine
