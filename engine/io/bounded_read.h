// Reading a file from outside whole, but only up to a size its kind can sensibly have, so that a huge or
// endless file is refused before it is read rather than filling memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The whole file, or nullopt with `why` saying what is wrong: it cannot be read (the reason), it is not a
// regular file, or it holds more than `maxBytes` ("is 40000000 bytes, more than the 33554432 read").
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& path, std::uintmax_t maxBytes,
                                           std::string& why);

}  // namespace engine
