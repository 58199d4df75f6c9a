// The stored-time text form: a local time's 64-bit binary form in decimal, read back on the local wall clock;
// a text that does not parse reads as no time.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/io/prefs.h"
#include "test_services_fixture.h"

namespace game {
namespace {

using StoredTimeTest = testing::ServicesTest;

constexpr int64_t kYear2000Ticks = 630'822'816'000'000'000;  // 2000-01-01 00:00 UTC, counted from year 1
// A tick is 100 nanoseconds: ten million a second, times 3600.
constexpr int64_t kTicksPerHour = 36'000'000'000;

// The cast to signed makes a value with the top bit set print as a negative number, which is the
// form the stored text has.
std::string Text(uint64_t bits) { return std::to_string(static_cast<int64_t>(bits)); }

TEST_F(StoredTimeTest, ALocalTimeIsWrittenAsItsUtcTicksWithTheTopBitSet) {
  // The signed reading is the tick count less 2^63: 630822816000000000 - 9223372036854775808 =
  // -8592549220854775808.
  EXPECT_EQ(EncodeStoredTime(Utc(2000, 1, 1, 0)), "-8592549220854775808");
}

TEST_F(StoredTimeTest, ReadBackItIsTheSameInstantOnTheLocalWallClock) {
  // The October instant falls in the hour that a Central European clock runs through twice. It
  // survives because the text keeps UTC ticks, not the ambiguous wall time. The last two instants
  // lie near the ends of the calendar's range.
  for (const UtcTime instant : {Utc(2000, 1, 1, 0), Utc(2026, 6, 10, 20, 15), Utc(2026, 10, 25, 0, 30),
                                Utc(1, 1, 1, 0), Utc(9999, 12, 31, 12)}) {
    const std::string text = EncodeStoredTime(instant);
    SCOPED_TRACE(text);
    EXPECT_EQ(DecodeStoredTime(text), ToLocal(instant));
  }
  EXPECT_EQ(DecodeStoredTime("-8592549220854775808"), LocalDateTime{kYear2000Ticks + kTicksPerHour});  // 01:00 CET
}

TEST_F(StoredTimeTest, SummerTimeCountsOnTheWallClock) {
  const UtcTime winter = Utc(2026, 1, 10, 20), summer = Utc(2026, 6, 10, 20);
  // The time that really passed. Clocks go forward once between the two dates, so the wall-clock
  // difference is one hour more.
  const double realHours = std::chrono::duration<double, std::ratio<3600>>(summer - winter).count();
  EXPECT_DOUBLE_EQ(HoursBetween(ToLocal(winter), ToLocal(summer)), realHours + 1);
}

TEST_F(StoredTimeTest, TheReadingFollowsTheTimeZoneOfTheMomentOfReading) {
  const std::string text = EncodeStoredTime(Utc(2000, 1, 1, 0));
  // In this notation the sign is reversed: -9 means nine hours ahead of UTC. The text was written
  // before the switch, so only the reading can apply the new zone.
  const test_support::ScopedVariable tokyo("TZ", "JST-9");
  EXPECT_EQ(DecodeStoredTime(text), LocalDateTime{kYear2000Ticks + 9 * kTicksPerHour});
}

TEST_F(StoredTimeTest, TheUtcAndPlainFormsReadToo) {
  // Bit 62 marks ticks that are UTC and get converted, here by one hour. With neither top bit set
  // the ticks are taken as wall-clock time and stay as they are.
  EXPECT_EQ(DecodeStoredTime(Text((uint64_t{1} << 62) | kYear2000Ticks)), LocalDateTime{kYear2000Ticks + kTicksPerHour});
  EXPECT_EQ(DecodeStoredTime(std::to_string(kYear2000Ticks)), LocalDateTime{kYear2000Ticks});  // a wall-clock reading
}

TEST_F(StoredTimeTest, ATextThatDoesNotParseReadsAsNoTime) {
  // These ticks are the first moment of the year 10000, one past the last valid tick. The text is
  // a well-formed number and fails on its range alone.
  const std::string pastTheYear9999 = Text((uint64_t{1} << 63) | 3'155'378'976'000'000'000);
  // Parsing is strict: blanks at either end, a leading plus, an exponent and a number too large
  // for 64 bits are all refused.
  for (const std::string& text : {std::string(), std::string("yesterday"), std::string(" -8592549220854775808"),
                                  std::string("-8592549220854775808 "), std::string("+630822816000000000"),
                                  std::string("6.3e17"), std::string("-99999999999999999999"), pastTheYear9999}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DecodeStoredTime(text), std::nullopt);
    engine::PlayerPrefs::SetString("lastimePlay", text);
    EXPECT_EQ(ReadStoredTime("lastimePlay"), std::nullopt);
  }
  engine::PlayerPrefs::SetInt("lastimeWatch", 5);  // a number, not a text
  EXPECT_EQ(ReadStoredTime("lastimeWatch"), std::nullopt);
  EXPECT_EQ(ReadStoredTime("neverWritten"), std::nullopt);
}

TEST_F(StoredTimeTest, WrittenAndReadThroughThePreferences) {
  WriteStoredTime("lastimePlay", now_);
  Restart();
  // Reading gives a wall-clock time, so the expected value is the converted one and not now_
  // itself.
  EXPECT_EQ(ReadStoredTime("lastimePlay"), ToLocal(now_));
}

}  // namespace
}  // namespace game
