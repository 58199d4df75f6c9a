// The persistent data folder for settings, saves and the log: --data-dir if the app was given one, else
// $XDG_DATA_HOME/brawnel, else $HOME/.local/share/brawnel. There is no fallback: without a usable home or
// XDG_DATA_HOME (unset, empty or not an absolute path) there is no data folder, and the app refuses to start
// unless it is given one. (A shared folder such as the system's temporary one could be read, replaced or
// linked elsewhere by any user of the machine.)
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Overrides the folder (the app's --data-dir), made absolute against the current folder; an empty path goes
// back to the default.
void SetDataFolder(const std::filesystem::path& folder);

// The folder, created (with its parents) the first time it is asked for. If it cannot be created an error
// naming it is logged once and the path is still returned; writes into it then fail with their own errors.
// Empty, with the DataFolderProblem logged once, when there is none.
std::filesystem::path DataFolder();

// Why there is no data folder, for the user (it names --data-dir); empty when there is one.
std::string DataFolderProblem();

// The default folder from an environment read through `getenv` (a function like std::getenv). XDG_DATA_HOME
// and HOME count only when absolute (the XDG rules say so of the first; a relative home would move with the
// current folder). Empty when neither is usable.
std::filesystem::path DefaultDataFolder(const std::function<const char*(const char*)>& getenv);

}  // namespace engine
