// Set-up shared by the benchmarks that build units from the shipped tables.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/io/data_folder.h"
#include "engine/io/prefs.h"

namespace bench {

// The player's own data folder is never touched: settings go to a throwaway one.
inline void UseThrowawayDataFolder() {
  static const bool once = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("brawnel-bench-" + std::to_string(::getpid()));
    engine::SetDataFolder(dir);
    engine::PlayerPrefs::Open(dir / "prefs.json");
    return true;
  }();
  static_cast<void>(once);
}

}  // namespace bench
