// Test entry point: every test binary runs against a throwaway data folder, never the player's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/io/data_folder.h"

namespace {

std::filesystem::path dataFolder;
pid_t folderOwner = 0;

// Also run when a test ends its process with exit() (the child of a death test), so that no folder is left
// behind; a forked child shares its parent's folder and leaves it alone.
void RemoveDataFolder() {
  if (::getpid() != folderOwner) return;
  std::error_code ec;
  std::filesystem::remove_all(dataFolder, ec);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  folderOwner = ::getpid();
  dataFolder = std::filesystem::temp_directory_path() / ("brawnel-test-" + std::to_string(folderOwner));
  std::filesystem::create_directories(dataFolder);
  engine::SetDataFolder(dataFolder);
  std::atexit(RemoveDataFolder);
  return RUN_ALL_TESTS();
}
