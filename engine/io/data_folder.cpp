#include "engine/io/data_folder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

struct DataFolderState {
  std::mutex mutex;
  std::filesystem::path override;
  std::filesystem::path ensured;  // the last folder DataFolder() created or reported
};

DataFolderState& State() {
  static DataFolderState state;
  return state;
}

std::filesystem::path ChooseFolder(const std::filesystem::path& override) {
  if (!override.empty()) return override;
  std::filesystem::path folder = DefaultDataFolder(std::getenv);
  if (folder.empty()) {
    folder = std::filesystem::temp_directory_path() / "brawnel";
    Debug::LogError("Neither XDG_DATA_HOME nor HOME is set; keeping data in " + folder.string());
  }
  return folder;
}

}  // namespace

void SetDataFolder(const std::filesystem::path& folder) {
  DataFolderState& state = State();
  std::lock_guard lock(state.mutex);
  state.override = folder;
}

std::filesystem::path DataFolder() {
  DataFolderState& state = State();
  std::lock_guard lock(state.mutex);
  std::filesystem::path folder = ChooseFolder(state.override);
  if (folder != state.ensured) {
    state.ensured = folder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
      Debug::LogError("Cannot create the data folder " + folder.string() + ": " +
                      (error ? error.message() : "a file of that name is in the way"));
  }
  return folder;
}

std::filesystem::path DefaultDataFolder(const std::function<const char*(const char*)>& getenv) {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "brawnel";
  const char* home = getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "brawnel";
  return {};
}

}  // namespace engine
