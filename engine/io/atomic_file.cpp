#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/core/numbers.h"

namespace engine {

namespace testing_hooks {
std::function<bool(const std::filesystem::path&)> beforeRename;
}  // namespace testing_hooks

namespace {

bool Fail(std::string_view what, const std::filesystem::path& path, int error) {
  Debug::LogError("Cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(error));
  return false;
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    contents.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Makes the rename itself durable. Best effort: some file systems refuse to sync a folder.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsRegularFile(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Opens the usual "<name>.tmp" for writing without following a link or waiting on a pipe; when that name is
// held by anything but a plain writable file, a fresh unique name beside it. Returns the descriptor (or -1 with
// errno from the usual name) and sets `temp` to the name opened (or tried).
int OpenTemporary(const std::filesystem::path& path, std::filesystem::path& temp) {
  temp = path;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd >= 0 && IsRegularFile(fd)) return fd;
  if (fd >= 0) ::close(fd);
  const int usualError = fd >= 0 ? EINVAL : errno;
  if (usualError == ENOENT || usualError == ENOTDIR) return -1;  // no folder to write in: no other name helps
  const std::string unique = temp.string() + "." + std::to_string(::getpid()) + ".";
  for (int n = 0; n < 100; ++n) {
    fd = ::open((unique + std::to_string(n)).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      temp = unique + std::to_string(n);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  errno = usualError;
  return -1;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::path temp;
  const int fd = OpenTemporary(path, temp);
  if (fd < 0) return Fail("create", temp, errno);
  if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail("write", temp, error);
  }
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail("write", temp, error);
  }
  if (testing_hooks::beforeRename && !testing_hooks::beforeRename(path)) {
    Debug::LogError("Write of " + path.string() + " stopped before its rename by a test hook");
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    return Fail("replace", path, error);
  }
  SyncFolder(path.parent_path());
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::error_code* error) {
  auto failed = [error](std::error_code reason) -> std::optional<std::string> {
    if (error) *error = reason;
    return std::nullopt;
  };
  // Non-blocking, so that opening a pipe returns at once; plain files read the same either way.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return failed(std::error_code(errno, std::generic_category()));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const bool folder = S_ISDIR(info.st_mode);
    ::close(fd);
    return failed(std::make_error_code(folder ? std::errc::is_a_directory : std::errc::invalid_argument));
  }
  std::string contents;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      const int reason = errno;
      ::close(fd);
      return failed(std::error_code(reason, std::generic_category()));
    }
    contents.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  if (error) error->clear();
  return contents;
}

std::filesystem::path FreeCorruptName(const std::filesystem::path& file) {
  constexpr int kMaxCopies = 1000;
  for (int n = 0; n < kMaxCopies; ++n) {
    std::filesystem::path aside = file;
    aside += n == 0 ? std::string(".corrupt") : ".corrupt." + numbers::FormatInt(n);
    std::error_code error;
    if (std::filesystem::symlink_status(aside, error).type() == std::filesystem::file_type::not_found) return aside;
  }
  return {};
}

std::filesystem::path MoveFileAside(const std::filesystem::path& file, std::string& why) {
  const std::filesystem::path aside = FreeCorruptName(file);
  if (aside.empty()) {
    why = "too many copies beside it";
    return {};
  }
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) {
    why = error.message();
    return {};
  }
  return aside;
}

}  // namespace engine
