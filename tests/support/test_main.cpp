// Test entry point: every test binary runs against a throwaway data folder, never the player's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/io/data_folder.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const auto dir = std::filesystem::temp_directory_path() / ("brawnel-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::SetDataFolder(dir);
  const int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
