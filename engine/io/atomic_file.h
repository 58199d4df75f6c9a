// Whole-file reads and crash-safe whole-file writes: the new contents go to a temporary file beside the target,
// are flushed to the disk, and then renamed over the target, so a reader sees either the old file or the new
// one, never half of each. The temporary is "<name>.tmp" (a crash leaves it behind; the next write reuses it);
// when something else holds that name (a folder, a link, a file that cannot be written), a unique
// "<name>.tmp.<pid>.<n>" beside it is used instead, so a leftover never blocks a write.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// Returns false and logs an error (path and reason) on failure; the old file is then untouched. The folder
// must exist.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);

// The whole file, or nullopt if it cannot be opened or read, or is not a regular file (a folder; a pipe or a
// device, whose read could block or never end). `error`, when given, says why: no_such_file_or_directory for a
// file that is not there, is_a_directory for a folder, invalid_argument for other kinds of file, else the
// system's reason.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::error_code* error = nullptr);

// The first of "<file>.corrupt", "<file>.corrupt.1", "<file>.corrupt.2", ... that nothing holds (not even a
// dangling link), where a file that cannot be taken in is moved aside so every such copy is kept; empty when
// all of them are taken.
std::filesystem::path FreeCorruptName(const std::filesystem::path& file);

// Moves a file that cannot be taken in to its free ".corrupt" name, so nothing written later replaces it, and
// returns that name. Empty when it could not be moved, with `why` saying why: the caller must then leave the
// file unwritten.
std::filesystem::path MoveFileAside(const std::filesystem::path& file, std::string& why);

namespace testing_hooks {
// Fault injection for tests. Called with the target path after the temporary file is written and synced;
// returning false stops the write there, as if the process died just before the rename: the ".tmp" file stays
// behind, the target is untouched, and WriteFileAtomic returns false.
extern std::function<bool(const std::filesystem::path& target)> beforeRename;
}  // namespace testing_hooks

}  // namespace engine
