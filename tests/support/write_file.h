// Test files written byte for byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

namespace test_support {

// Writes `bytes` to `path` as they are, making its folder first.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace test_support
