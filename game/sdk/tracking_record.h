// The file the local analytics services record to: one JSON object per line, appended, for every event,
// property and revenue report they are given ("service", "kind", "name", "parameters": [{"name", "type":
// "text" | "int" | "real", "value"}], in the order given, and "time": UTC, ISO 8601 with milliseconds).
// Bounded: once the file would grow past its limit it is moved to "<file>.1" (replacing an older one) and a new
// file is started, so the record never holds more than twice the limit. Nothing is sent anywhere.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/tracking_services.h"

namespace game {

class TrackingRecord {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static constexpr std::uintmax_t kDefaultMaxBytes = 4u << 20;

  TrackingRecord(std::filesystem::path file, std::function<TimePoint()> now,
                 std::uintmax_t maxBytes = kDefaultMaxBytes);

  // Appends one line (nothing for a record without a file). A failed write is logged once per record and the line is lost (analytics never stop
  // the game).
  void Append(std::string_view service, std::string_view kind, std::string_view name,
              const std::vector<TrackingParameter>& parameters);

  const std::filesystem::path& file() const { return file_; }
  // The older half, where the file goes when it is full.
  std::filesystem::path RotatedFile() const;

  // "2026-01-02T03:04:05.678Z".
  static std::string UtcText(TimePoint time);

 private:
  void RotateIfFull(std::uintmax_t lineBytes);

  std::filesystem::path file_;
  std::function<TimePoint()> now_;
  std::uintmax_t maxBytes_;
  bool failureLogged_ = false;
};

}  // namespace game
