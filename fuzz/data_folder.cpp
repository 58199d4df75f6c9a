// The default data folder from the environment. The input gives XDG_DATA_HOME and HOME (split at a NUL byte; a
// missing one is unset). The folder is an absolute path ending in "brawnel", or there is none; and there is
// none exactly when neither variable holds an absolute path.
#include <array>
#include <optional>
#include <string>

#include "engine/io/data_folder.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Environment<2> environment({"XDG_DATA_HOME", "HOME"}, fuzz::AsText(data, size));
  const std::filesystem::path folder = engine::DefaultDataFolder(environment.Getenv());
  const auto absolute = [](const std::optional<std::string>& value) { return value && value->starts_with('/'); };
  fuzz::Check(folder.empty() == !(absolute(environment[0]) || absolute(environment[1])),
              "a data folder without an absolute XDG_DATA_HOME or HOME, or none with one");
  if (!folder.empty())
    fuzz::Check(folder.is_absolute() && folder.filename() == "brawnel", "the data folder is not an absolute .../brawnel");
  return 0;
}
