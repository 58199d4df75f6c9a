// Whole-file reads and crash-safe whole-file writes: the new contents go to "<name>.tmp" beside the target,
// are flushed to the disk, and then renamed over the target, so a reader sees either the old file or the new
// one, never half of each.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Returns false and logs an error (path and reason) on failure; the old file is then untouched. The folder
// must exist.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);

// The whole file, or nullopt if it cannot be opened or read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

namespace testing_hooks {
// Fault injection for tests. Called with the target path after the temporary file is written and synced;
// returning false stops the write there, as if the process died just before the rename: the ".tmp" file stays
// behind, the target is untouched, and WriteFileAtomic returns false.
extern std::function<bool(const std::filesystem::path& target)> beforeRename;
}  // namespace testing_hooks

}  // namespace engine
