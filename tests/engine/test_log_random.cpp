// The log (console, file, captures, threads) and the process-wide random source (seeding, ranges, scripts).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/write_file.h"

namespace engine {
namespace {

// Opens its own stream, so it sees only what the logger has already passed to the system, not what
// might still sit in a buffer. A file that can't be opened gives an empty string.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id keeps two test processes running at the same time from truncating or removing
// each other's file.
std::filesystem::path TempLogPath(const char* name) {
  return std::filesystem::path(testing::TempDir()) / (std::string(name) + "-" + std::to_string(::getpid()) + ".log");
}

TEST(Log, CaptureRecordsEachLevelWithItsMessage) {
  LogCapture log;
  Debug::Log("loading scene");
  Debug::LogWarning("missing sprite 'hero'");
  Debug::LogError("table row 12 is broken");
  Debug::LogError("second failure");

  const std::vector<LogEntry> entries = log.entries();
  // An ASSERT, because the indexing below would read out of bounds on a shorter list.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].level, LogLevel::Info);
  EXPECT_EQ(entries[0].message, "loading scene");
  EXPECT_EQ(entries[1].level, LogLevel::Warning);
  EXPECT_EQ(entries[2].level, LogLevel::Error);
  EXPECT_EQ(log.Count(LogLevel::Info), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'hero'"));
  EXPECT_FALSE(log.Contains(LogLevel::Error, "'hero'"));  // right text, wrong level

  log.Clear();
  EXPECT_TRUE(log.entries().empty());
}

TEST(Log, NestedCapturesBothSeeLinesAndStopWhenGone) {
  LogCapture outer;
  {
    LogCapture inner;
    Debug::Log("both");
    EXPECT_TRUE(inner.Contains(LogLevel::Info, "both"));
  }
  Debug::Log("outer only");
  // Two, because "both" reached this capture as well as the inner one; an inner capture does not
  // take lines away from the outer.
  EXPECT_EQ(outer.Count(LogLevel::Info), 2u);
  EXPECT_TRUE(outer.Contains(LogLevel::Info, "outer only"));
}

TEST(Log, ConsoleGetsPrefixedLinesUnlessSilenced) {
  {
    LogCapture keep(LogCapture::Console::Keep);
    // Each CaptureStderr needs its GetCapturedStderr, which ends the capture and returns the text.
    // The Keep mode is what lets the lines through to stderr while a capture is alive.
    testing::internal::CaptureStderr();
    Debug::Log("a");
    Debug::LogWarning("b");
    Debug::LogError("c");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] a\n[warning] b\n[error] c\n");
  }
  {
    LogCapture silent;  // silences by default
    testing::internal::CaptureStderr();
    Debug::LogError("hidden");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(silent.Contains(LogLevel::Error, "hidden"));
  }
  // Neither capture is alive here, so the switch alone accounts for the silence.
  Debug::SetConsoleEnabled(false);
  testing::internal::CaptureStderr();
  Debug::Log("off");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(Debug::ConsoleEnabled());
  // The switch is process-wide and outlives the test, so it has to go back on for the tests that
  // follow.
  Debug::SetConsoleEnabled(true);
}

TEST(Log, FileIsTruncatedOnOpenAndHasEveryLineAtOnce) {
  const std::filesystem::path path = TempLogPath("brawnel-log");
  // Old content has to be there first, or truncation on open could not be told from appending to
  // an empty file.
  test_support::WriteFile(path, "lines from the previous run\n");
  // Silences the console only; the lines still have to reach the file.
  LogCapture quiet;

  ASSERT_TRUE(Debug::OpenLogFile(path));
  Debug::Log("first");
  Debug::LogWarning("second");
  // Read while the file is still open: each line is flushed as it is written.
  EXPECT_EQ(ReadWholeFile(path), "[info] first\n[warning] second\n");
  Debug::CloseLogFile();
  Debug::Log("after close");
  EXPECT_EQ(ReadWholeFile(path), "[info] first\n[warning] second\n");
  std::filesystem::remove(path);
}

TEST(Log, OpeningAnImpossibleFileIsAnError) {
  LogCapture log;
  EXPECT_FALSE(Debug::OpenLogFile("/nonexistent-folder/brawnel.log"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent-folder/brawnel.log"));
}

TEST(Log, LinesFromManyThreadsStayWhole) {
  const std::filesystem::path path = TempLogPath("brawnel-threads");
  constexpr int kThreads = 8, kLines = 200;
  LogCapture log;
  ASSERT_TRUE(Debug::OpenLogFile(path));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) Debug::Log("thread " + std::to_string(t) + " line " + std::to_string(i));
    });
  // All writers must have finished before the file is closed, or late lines would miss it.
  for (std::thread& thread : threads) thread.join();
  Debug::CloseLogFile();

  EXPECT_EQ(log.Count(LogLevel::Info), static_cast<std::size_t>(kThreads * kLines));
  std::istringstream file(ReadWholeFile(path));
  std::set<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.insert(line);
  // Every message is unique, so 8 threads of 200 lines must leave 1600 different lines in the set.
  // A lost line lowers the count, and a line cut into by another fails the prefix check or the
  // count.
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  EXPECT_TRUE(lines.count("[info] thread 7 line 199"));
  for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("[info] thread ")) << line;
  std::filesystem::remove(path);
}

// Reseeds the process-wide source, so the result depends on the seed and count alone. Afterwards
// the generator stands just past the last value returned.
std::vector<float> Draw(uint32_t seed, int count) {
  Random::InitState(seed);
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(Random::value());
  return values;
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
  EXPECT_EQ(Draw(42, 100), Draw(42, 100));
  EXPECT_NE(Draw(42, 100), Draw(43, 100));
}

TEST(Random, ValueIsUniformInUnitInterval) {
  Random::InitState(7);
  constexpr int kDraws = 100000;
  double sum = 0;
  int buckets[10] = {};
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
    // 0.37 goes to bucket 3. A value of exactly 1.0 is allowed and would give index 10, so min
    // puts it into the last bucket.
    ++buckets[std::min(9, static_cast<int>(v * 10))];
  }
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
  // Each bucket should hold 10000, give or take 1000. The fixed seed makes the outcome repeatable.
  for (int count : buckets) EXPECT_NEAR(count, kDraws / 10, kDraws / 100);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  Random::InitState(11);
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::Range(-2.5f, 4.0f);
    ASSERT_GE(v, -2.5f);
    ASSERT_LE(v, 4.0f);
  }
}

TEST(Random, IntRangeExcludesTheTopAndReachesEveryOtherValue) {
  Random::InitState(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    seen.insert(v);
  }
  // The values -3 to 3 are seven; with 2000 draws, a missing one means it can't be reached.
  EXPECT_EQ(seen.size(), 7u);

  for (int i = 0; i < 1000; ++i) {
    // The width of this range does not fit in an int, so computing it as one would overflow. Only
    // the top is checked, since no int lies below INT_MIN.
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
  // An empty or reversed range gives back its lower argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, ScriptedValuesComeOutInOrderThroughEveryForm) {
  struct Case {
    float scripted;
    float floatMin, floatMax, expectedFloat;
    int intMin, intMax, expectedInt;
  };
  // A scripted value is a fraction of the range: 0.25 of 10 to 20 is 12.5, and 0.25 of the four
  // ints from 0 is 1. For -10 to -5, 0.7 of 5 is 3.5, rounded down to 3 steps above -10, which is
  // -7.
  const Case cases[] = {
      {0.0f, 10, 20, 10.0f, 0, 4, 0},    {0.25f, 10, 20, 12.5f, 0, 4, 1}, {0.5f, -1, 1, 0.0f, -2, 2, 0},
      {0.99f, 0, 100, 99.0f, 0, 4, 3},   {1.0f, 10, 20, 20.0f, 0, 4, 3},  // 1.0 stays below the top
      {0.7f, 5, 5, 5.0f, -10, -5, -7},
  };
  for (const Case& c : cases) {
    // One copy for each of the three calls below, so zero remaining shows that each took exactly
    // one, even the float range from 5 to 5.
    ScopedRandomScript script({c.scripted, c.scripted, c.scripted});
    EXPECT_EQ(Random::value(), c.scripted);
    EXPECT_FLOAT_EQ(Random::Range(c.floatMin, c.floatMax), c.expectedFloat) << c.scripted;
    EXPECT_EQ(Random::Range(c.intMin, c.intMax), c.expectedInt) << c.scripted;
    EXPECT_EQ(Random::ScriptRemaining(), 0u);
  }
}

TEST(Random, GeneratorResumesWhereItWasWhenTheScriptRunsOut) {
  const std::vector<float> unscripted = Draw(99, 3);
  // Back to the start of the sequence just recorded, so the script runs over a generator whose
  // next values are known.
  Random::InitState(99);
  {
    ScopedRandomScript script({0.125f, 0.875f});
    EXPECT_EQ(Random::Range(7, 7), 7);  // an empty range draws nothing
    EXPECT_EQ(Random::value(), 0.125f);
    EXPECT_EQ(Random::value(), 0.875f);
    EXPECT_EQ(Random::value(), unscripted[0]);  // script exhausted: the generator, not advanced meanwhile
    // Leaves two values unread when the scope ends, to show that the scoped script clears a script
    // set after it too.
    Random::SetScript({0.5f, 0.5f});
  }
  // The scoped script cleared what was left.
  EXPECT_EQ(Random::ScriptRemaining(), 0u);
  // The second recorded value: only the one draw past the end of the script moved the generator.
  EXPECT_EQ(Random::value(), unscripted[1]);
}

}  // namespace
}  // namespace engine
