// The dates and times the publisher services keep in the preferences store ("lastimeWatch", "lastimePlay"), and
// the clock they read.
//
// Stored form: the decimal text of a signed 64-bit number whose top bit marks a local time and whose lower 62
// bits count the same instant in UTC, in 100-nanosecond ticks since 0001-01-01 00:00 (so the text of a local
// time is negative). Read back, the instant is seen on the wall clock of the device's time zone as it is at the
// reading, and the services measure what passed between two such readings on that wall clock. The same form
// with the UTC bit (62) instead is taken as that instant too, and one with neither bit as a wall-clock reading.
// A text that is not a whole decimal 64-bit number, or whose ticks go past the year 9999, does not parse: it
// reads as no time at all.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// 100-nanosecond ticks.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
// An instant, in ticks of the system clock (which counts UTC).
using UtcTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// A reading of the local wall clock: ticks since 0001-01-01 00:00 in the time zone it was read in.
struct LocalDateTime {
  int64_t ticks = 0;
  // The reading `span` later on the same wall clock.
  LocalDateTime After(Ticks span) const { return {ticks + span.count()}; }
  auto operator<=>(const LocalDateTime&) const = default;
};

// The instant on the wall clock of the device's current time zone (its offset at that instant, so summer time
// counts where it held).
LocalDateTime ToLocal(UtcTime instant);
// Wall-clock hours (with fraction) from `from` to `to`; negative when `to` is earlier.
double HoursBetween(LocalDateTime from, LocalDateTime to);

std::string EncodeStoredTime(UtcTime instant);
// The stored time as read back on the local wall clock; nullopt when the text does not parse.
std::optional<LocalDateTime> DecodeStoredTime(std::string_view text);

// The preferences store's `key` as a stored time: nullopt when absent or not parsing.
std::optional<LocalDateTime> ReadStoredTime(std::string_view key);
void WriteStoredTime(std::string_view key, UtcTime instant);

// The services' clock: the system's, unless a test has set its own.
class ServiceClock {
 public:
  static UtcTime Now();
  static LocalDateTime LocalNow() { return ToLocal(Now()); }
  // `now` answers every later Now(); an empty function goes back to the system clock.
  static void SetForTesting(std::function<UtcTime()> now);
};

}  // namespace game
