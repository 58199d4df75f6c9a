/*
 * Sends each message to stderr, to the log file if one is open, and to every live LogCapture. The
 * level helpers all go through Debug::Write, which holds one mutex for the whole delivery, so the
 * outputs receive messages in the same order. Captures join the shared list when constructed and
 * leave it when destroyed, and their queries take that same mutex. Code that already holds it must
 * not log or query a capture, because the mutex is not recursive.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

// Everything the log shares between threads, guarded by one mutex.
struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool consoleEnabled = true;
  // Not owned: each capture adds its own address on construction and erases it on destruction.
  std::vector<LogCapture*> captures;
  // A count, not a flag, so nested captures work: with two silencing captures alive it is 2, and
  // ending one leaves 1, which still keeps the console quiet.
  int silencingCaptures = 0;
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
  static LogState state;
  return state;
}

// Caller holds the mutex. Writes one whole line so lines from two threads never interleave.
void WriteLine(std::FILE* out, LogLevel level, std::string_view message) {
  std::string line;
  // The longest frame is "[warning] " plus the newline, 11 characters, so the appends need no
  // second allocation.
  line.reserve(message.size() + 12);
  line.append("[").append(LogLevelName(level)).append("] ").append(message).append("\n");
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "info";
}

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.consoleEnabled && state.silencingCaptures == 0) WriteLine(stderr, level, message);
  if (state.file) WriteLine(state.file, level, message);
  for (LogCapture* capture : state.captures) capture->Record(level, message);
}

// The new file is opened before the old one is given up, so after a failure logging continues to
// the file already open.
bool Debug::OpenLogFile(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    // Copied at once, since later library calls may change errno or reuse the buffer of strerror.
    const std::string reason = std::strerror(errno);
    // LogError locks the mutex itself, so this has to run before the lock below is taken.
    LogError("Cannot open the log file " + path.string() + ": " + reason);
    return false;
  }
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.file) std::fclose(state.file);
  state.file = file;
  return true;
}

void Debug::CloseLogFile() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.file) std::fclose(state.file);
  state.file = nullptr;
}

void Debug::SetConsoleEnabled(bool enabled) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleEnabled = enabled;
}

bool Debug::ConsoleEnabled() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.consoleEnabled;
}

LogCapture::LogCapture(Console console) : silences_(console == Console::Silence) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
  if (silences_) ++state.silencingCaptures;
}

LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
  if (silences_) --state.silencingCaptures;
}

// Called by Debug::Write with the log mutex held.
void LogCapture::Record(LogLevel level, std::string_view message) { entries_.push_back({level, std::string(message)}); }

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> LogCapture::entries() const {
  std::lock_guard lock(State().mutex);
  return entries_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(State().mutex);
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(text) != std::string::npos;
  });
}

std::size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(State().mutex);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(State().mutex);
  entries_.clear();
}

}  // namespace engine
