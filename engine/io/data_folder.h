// The persistent data folder for settings, saves and the log: --data-dir if the app was given one, else
// $XDG_DATA_HOME/brawnel, else $HOME/.local/share/brawnel.
#pragma once

#include <filesystem>
#include <functional>

namespace engine {

// Overrides the folder (the app's --data-dir); an empty path goes back to the default.
void SetDataFolder(const std::filesystem::path& folder);

// The folder, created (with its parents) the first time it is asked for. If it cannot be created an error
// naming it is logged once and the path is still returned; writes into it then fail with their own errors.
std::filesystem::path DataFolder();

// The default folder from an environment read through `getenv` (a function like std::getenv). XDG_DATA_HOME
// counts only when absolute, as the XDG rules say. Empty when neither it nor HOME is usable.
std::filesystem::path DefaultDataFolder(const std::function<const char*(const char*)>& getenv);

}  // namespace engine
