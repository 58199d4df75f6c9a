/*
 * Turns resource names from game data into files under a root folder and reads them as text.
 * FindFile is the common path: it checks the name, joins it to the root and tries the extensions
 * in turn, and both Exists and LoadText go through it. The root is the only shared state; it is
 * chosen on first use and kept under a mutex.
 */
#include "engine/io/resources.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/io/atomic_file.h"

namespace engine {
namespace {

struct ResourcesState {
  std::mutex mutex;
  std::filesystem::path root;  // empty until chosen
};

ResourcesState& State() {
  static ResourcesState state;
  return state;
}

// The error-code overload does not throw on a failed lookup; such a path simply counts as no
// folder.
bool IsFolder(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::filesystem::path DefaultRoot() {
  // A variable that is set but empty counts as not set.
  if (const char* fromEnvironment = std::getenv("BRAWNEL_RESOURCES"); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && IsFolder(executable.parent_path() / "resources")) return executable.parent_path() / "resources";
#ifdef BRAWNEL_RESOURCE_DIR
  return BRAWNEL_RESOURCE_DIR;
#else
  return "resources";
#endif
}

// The relative path with '/' separators, or nullopt (and an error) for a path that could leave the root.
std::optional<std::filesystem::path> SafeRelativePath(std::string_view name) {
  std::string normalised(name);
  for (char& c : normalised)
    if (c == '\\') c = '/';  // a name written on another platform
  const std::filesystem::path path(normalised);
  // An embedded zero byte is refused because system calls take the path as a C string and would
  // stop at it.
  bool escapes = normalised.empty() || path.is_absolute() || normalised.find('\0') != std::string::npos;
  // Compares whole components, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : path) escapes = escapes || part == "..";
  if (escapes) {
    Debug::LogError("Refusing resource path \"" + std::string(name) + "\": it must be relative and stay inside " +
                    "the resources folder");
    return std::nullopt;
  }
  return path;
}

}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) {
  ResourcesState& state = State();
  std::lock_guard lock(state.mutex);
  state.root = root;
}

std::filesystem::path Resources::Root() {
  ResourcesState& state = State();
  std::lock_guard lock(state.mutex);
  // The default is worked out once and then kept, so a later change to the environment has no
  // effect until SetRoot is given an empty path.
  if (state.root.empty()) state.root = DefaultRoot();
  return state.root;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path,
                                                         std::initializer_list<std::string_view> extensions) {
  const std::optional<std::filesystem::path> relative = SafeRelativePath(path);
  if (!relative) return std::nullopt;
  const std::filesystem::path base = Root() / *relative;
  for (const std::string_view extension : extensions) {
    std::filesystem::path candidate = base;
    // Appends plain text with no separator, and keeps dots already in the name: "Config/a.b" with
    // ".json" becomes "Config/a.b.json".
    candidate += extension;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

bool Resources::Exists(std::string_view path, std::string_view extension) {
  return FindFile(path, {extension}).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  // The order decides when several exist: "Config/NpcConfig.json" wins over
  // "Config/NpcConfig.txt".
  const std::optional<std::filesystem::path> file = FindFile(path, {".json", ".txt", ""});
  if (!file) return std::nullopt;
  std::optional<std::string> text = ReadFile(*file);
  if (!text) {
    Debug::LogError("Cannot read resource " + file->string());
    return std::nullopt;
  }
  // These three bytes are the UTF-8 byte order mark; left in, they would reach the caller as part
  // of the text.
  if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

}  // namespace engine
