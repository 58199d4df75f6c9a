/*
 * Picks the data folder from the override or the environment, and creates it when it is asked for.
 * The override and the record of what was already created or logged sit in one shared state behind
 * a mutex, which each function using that state locks. The environment is read again on each
 * lookup without an override.
 */
#include "engine/io/data_folder.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/printable_text.h"

namespace engine {
namespace {

struct DataFolderState {
  std::mutex mutex;
  std::filesystem::path override;
  std::filesystem::path ensured;  // the last folder DataFolder() created or reported
  bool reportedNone = false;      // the missing folder has been logged
};

DataFolderState& State() {
  static DataFolderState state;
  return state;
}

std::filesystem::path ChooseFolder(const std::filesystem::path& override) {
  return override.empty() ? DefaultDataFolder(std::getenv) : override;
}

bool IsAbsolute(const char* path) { return path && *path && std::filesystem::path(path).is_absolute(); }

constexpr const char* kNoFolder =
    "No folder for settings and saves: neither XDG_DATA_HOME nor HOME is set to an absolute path. "
    "Give one with --data-dir DIR.";

}  // namespace

void SetDataFolder(const std::filesystem::path& folder) {
  DataFolderState& state = State();
  std::lock_guard lock(state.mutex);
  std::error_code error;
  state.override = folder.empty() ? folder : std::filesystem::absolute(folder, error);
  // When the path cannot be made absolute, it is kept as given.
  if (error) state.override = folder;
  // Lets a missing folder be logged again after the setting changes.
  state.reportedNone = false;
}

std::filesystem::path DataFolder() {
  DataFolderState& state = State();
  std::lock_guard lock(state.mutex);
  std::filesystem::path folder = ChooseFolder(state.override);
  if (folder.empty()) {
    if (!state.reportedNone) Debug::LogError(kNoFolder);
    state.reportedNone = true;
    state.ensured.clear();
    return folder;
  }
  if (folder != state.ensured) {
    // Recorded before the attempt, so a failure is logged once and not retried until the chosen
    // folder changes.
    state.ensured = folder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder))
      Debug::LogError(PrintableText("Cannot create the data folder " + folder.string() + ": " +
                                    (error ? error.message() : "a file of that name is in the way")));
  }
  return folder;
}

std::string DataFolderProblem() {
  DataFolderState& state = State();
  std::lock_guard lock(state.mutex);
  return ChooseFolder(state.override).empty() ? kNoFolder : "";
}

std::filesystem::path DefaultDataFolder(const std::function<const char*(const char*)>& getenv) {
  if (const char* xdg = getenv("XDG_DATA_HOME"); IsAbsolute(xdg)) return std::filesystem::path(xdg) / "brawnel";
  // Reached also when XDG_DATA_HOME is set but relative: "data" there with a HOME of "/home/u"
  // gives a folder under "/home/u/.local/share".
  if (const char* home = getenv("HOME"); IsAbsolute(home))
    return std::filesystem::path(home) / ".local" / "share" / "brawnel";
  return {};
}

}  // namespace engine
