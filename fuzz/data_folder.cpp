// The default data folder from the environment. The input gives XDG_DATA_HOME and HOME (split at a NUL byte; a
// missing one is unset). The folder is an absolute path ending in "brawnel", or there is none; and there is
// none exactly when neither variable holds an absolute path.
#include <array>
#include <optional>
#include <string>

#include "engine/io/data_folder.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::array<std::optional<std::string>, 2> values;  // XDG_DATA_HOME, HOME
  std::size_t next = 0;
  for (const char c : fuzz::AsText(data, size)) {
    if (c == '\0' && ++next == values.size()) break;
    if (c != '\0') values[next] = values[next].value_or("") + c;
  }
  const auto getenv = [&](const char* name) -> const char* {
    const std::string_view variable = name;
    const std::optional<std::string>* value = variable == "XDG_DATA_HOME" ? &values[0]
                                              : variable == "HOME"        ? &values[1]
                                                                          : nullptr;
    return value && *value ? (*value)->c_str() : nullptr;
  };
  const std::filesystem::path folder = engine::DefaultDataFolder(getenv);
  const auto absolute = [](const std::optional<std::string>& value) { return value && value->starts_with('/'); };
  fuzz::Check(folder.empty() == !(absolute(values[0]) || absolute(values[1])),
              "a data folder without an absolute XDG_DATA_HOME or HOME, or none with one");
  if (!folder.empty())
    fuzz::Check(folder.is_absolute() && folder.filename() == "brawnel", "the data folder is not an absolute .../brawnel");
  return 0;
}
