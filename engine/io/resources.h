// Files under the game's resources/ folder, named the way game data names them: a relative path with '/'
// separators and usually no extension ("Config/NpcConfig", "Sprites/Cards/1001").
//
// The root is, in order: the folder given to SetRoot; $BRAWNEL_RESOURCES; "resources" beside the executable;
// the source tree's resources folder the engine was built from. Paths that are absolute or contain ".." are
// refused (logged as errors), since names can come from data files.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  // An empty path goes back to the default root (looked up again on next use).
  static void SetRoot(const std::filesystem::path& root);
  static std::filesystem::path Root();

  // The text of "<root>/<path>.json", else ".txt", else the exact name; nullopt (no log) if none exists.
  // A leading UTF-8 byte order mark is dropped.
  static std::optional<std::string> LoadText(std::string_view path);

  // The first existing regular file "<root>/<path><extension>" for the extensions in order (with their dot,
  // e.g. {".png", ".jpg"}; "" means the exact name).
  static std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                       std::initializer_list<std::string_view> extensions);
  static bool Exists(std::string_view path, std::string_view extension);
};

}  // namespace engine
