// What the fuzz targets share: a failed invariant aborts with its message (libFuzzer then keeps the input), the
// engine's console log is silenced, and files that a loader must read from disk go to a folder of this process.
#pragma once

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/io/data_folder.h"

namespace fuzz {

// Aborts with `what` when `holds` is false. Use for the target's own invariants, never for expected failures.
inline void Check(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

// A scratch folder for this process (created on first use, removed at exit), also the engine's data folder, so
// nothing a target does reaches the player's own settings.
inline const std::filesystem::path& ScratchFolder() {
  // Never destroyed, so the clean-up at exit can still read it.
  static const std::filesystem::path* folder = [] {
    auto* dir = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                          ("brawnel-fuzz-" + std::to_string(::getpid())));
    std::filesystem::create_directories(*dir);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return dir;
  }();
  return *folder;
}

// Once per process, before the first input: quiet console, data folder in the scratch folder.
inline void QuietEngine() {
  engine::Debug::SetConsoleEnabled(false);
  engine::SetDataFolder(ScratchFolder() / "data");
}

// Writes `bytes` to `name` in the scratch folder and returns its path.
inline std::filesystem::path WriteScratchFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = ScratchFolder() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Environment variables from an input: the text split at NUL bytes into the values of `names`, in order. A
// value with no characters, and every one the text does not reach, is unset; what follows the last NUL is left.
template <std::size_t N>
class Environment {
 public:
  Environment(const std::array<const char*, N>& names, std::string_view text) : names_(names) {
    std::size_t next = 0;
    for (const char c : text) {
      if (next == N) break;
      if (c == '\0') ++next;
      else values_[next] = values_[next].value_or("") + c;
    }
  }

  // The value of names[i], nullopt when unset.
  const std::optional<std::string>& operator[](std::size_t i) const { return values_[i]; }
  const std::array<std::optional<std::string>, N>& values() const { return values_; }
  // A getenv over these variables: null for one unset or not among the names.
  std::function<const char*(const char*)> Getenv() const {
    return [this](const char* name) -> const char* {
      for (std::size_t i = 0; i < N; ++i)
        if (std::string_view(name) == names_[i]) return values_[i] ? values_[i]->c_str() : nullptr;
      return nullptr;
    };
  }

 private:
  std::array<const char*, N> names_;
  std::array<std::optional<std::string>, N> values_;
};

}  // namespace fuzz
