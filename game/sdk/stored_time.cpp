#include "game/sdk/stored_time.h"

#include <time.h>

#include <charconv>
#include <utility>

#include "engine/io/prefs.h"

namespace game {

namespace {

constexpr uint64_t kLocalFlag = uint64_t{1} << 63;
constexpr uint64_t kUtcFlag = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = kUtcFlag - 1;
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;       // 9999-12-31 23:59:59.9999999
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;   // 1970-01-01 00:00 counted from 0001-01-01
constexpr int64_t kTicksPerSecond = Ticks::period::den;
constexpr double kTicksPerHour = 3600.0 * static_cast<double>(kTicksPerSecond);

int64_t TicksSinceYearOne(UtcTime instant) { return instant.time_since_epoch().count() + kUnixEpochTicks; }

UtcTime FromTicksSinceYearOne(int64_t ticks) { return UtcTime(Ticks(ticks - kUnixEpochTicks)); }

std::function<UtcTime()>& TestClock() {
  static std::function<UtcTime()> clock;
  return clock;
}

}  // namespace

LocalDateTime ToLocal(UtcTime instant) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
  const time_t whole = static_cast<time_t>(seconds.time_since_epoch().count());
  // The zone is read again every time, so a zone changed while the game runs counts from then on.
  ::tzset();
  tm local{};
  const long offset = ::localtime_r(&whole, &local) ? local.tm_gmtoff : 0;
  return {TicksSinceYearOne(instant) + static_cast<int64_t>(offset) * kTicksPerSecond};
}

double HoursBetween(LocalDateTime from, LocalDateTime to) {
  return static_cast<double>(to.ticks - from.ticks) / kTicksPerHour;
}

std::string EncodeStoredTime(UtcTime instant) {
  const uint64_t bits = kLocalFlag | (static_cast<uint64_t>(TicksSinceYearOne(instant)) & kTicksMask);
  return std::to_string(static_cast<int64_t>(bits));
}

std::optional<LocalDateTime> DecodeStoredTime(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  const auto bits = static_cast<uint64_t>(value);
  const auto ticks = static_cast<int64_t>(bits & kTicksMask);
  if (ticks > kMaxTicks) return std::nullopt;
  // A local time (bit 62 beside the top one marks an hour that summer time's end made twice) or a UTC time are
  // both instants; with neither flag the ticks are a wall-clock reading already.
  if (bits & (kLocalFlag | kUtcFlag)) return ToLocal(FromTicksSinceYearOne(ticks));
  return LocalDateTime{ticks};
}

std::optional<LocalDateTime> ReadStoredTime(std::string_view key) {
  if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
  return DecodeStoredTime(engine::PlayerPrefs::GetString(key));
}

void WriteStoredTime(std::string_view key, UtcTime instant) {
  engine::PlayerPrefs::SetString(key, EncodeStoredTime(instant));
}

UtcTime ServiceClock::Now() {
  if (const auto& clock = TestClock()) return clock();
  return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

void ServiceClock::SetForTesting(std::function<UtcTime()> now) { TestClock() = std::move(now); }

}  // namespace game
