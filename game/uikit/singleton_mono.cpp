/*
 * Reduces a runtime type to its bare name by demangling it and cutting the namespaces, or cuts the
 * raw name when demangling fails.
 */
#include "game/uikit/singleton_mono.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  const std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // The last "::" outside template arguments starts the name itself.
  size_t start = 0;
  int depth = 0;
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    if (full[i] == '<') ++depth;
    if (full[i] == '>') --depth;
    // In "a::Box<b::C>" the inner "::" lies at depth 1, so start stays 3 and "Box<b::C>" is
    // returned.
    if (depth == 0 && full[i] == ':' && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace game
