// The engine's log: one line per message to the console (stderr) and, once opened, to the log file in the
// data folder. Safe to call from any thread. Tests record what was logged with LogCapture.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the word used in the line prefix ("[warning] ...").
std::string_view LogLevelName(LogLevel level);

struct LogEntry {
  LogLevel level;
  std::string message;
};

class Debug {
 public:
  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Starts appending every line to `path`, truncating it first; a file opened before is closed. Returns false
  // (and logs an error) if the file cannot be opened. Each line is flushed, so a crash loses nothing.
  static bool OpenLogFile(const std::filesystem::path& path);
  static void CloseLogFile();

  // The console is on by default; the log file and captures are not affected by this switch.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
};

// Records every line logged while it is alive, from any thread. Captures may nest; each one sees all lines.
// By default the console is silenced while it lives, so expected errors in a test do not clutter the output.
class LogCapture {
 public:
  enum class Console { Silence, Keep };

  explicit LogCapture(Console console = Console::Silence);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> entries() const;
  // True if a line of `level` contains `text`.
  bool Contains(LogLevel level, std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear();

 private:
  friend class Debug;
  void Record(LogLevel level, std::string_view message);

  std::vector<LogEntry> entries_;
  bool silences_;
};

}  // namespace engine
