#include "engine/io/bounded_read.h"

#include <system_error>

#include "engine/io/atomic_file.h"

namespace engine {

namespace {

std::string TooLarge(std::uintmax_t bytes, std::uintmax_t maxBytes) {
  return "is " + std::to_string(bytes) + " bytes, more than the " + std::to_string(maxBytes) + " read";
}

}  // namespace

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string& why) {
  std::error_code error;
  // Asked first so that a huge file is never read; checked again after the read, as the file may have grown.
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > maxBytes) {
    why = TooLarge(size, maxBytes);
    return std::nullopt;
  }
  std::optional<std::string> contents = ReadFile(path, &error);
  if (!contents) {
    why = "cannot be read: " + error.message();
    return std::nullopt;
  }
  if (contents->size() > maxBytes) {
    why = TooLarge(contents->size(), maxBytes);
    return std::nullopt;
  }
  return contents;
}

}  // namespace engine
