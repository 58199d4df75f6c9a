// The command line of the executable: good flags, and bad ones refused with a message naming the problem.
#include <gtest/gtest.h>

#include "engine/platform/app_options.h"

namespace engine {
namespace {

// Values are given both as the next argument and joined with "=", and an option left out must
// leave its field empty instead of holding a default.
TEST(AppOptions, ReadsEveryFlag) {
  std::string error;
  auto o = ParseAppOptions({"--headless", "--seed", "42", "--data-dir", "/tmp/x", "--frames", "120", "--time-step",
                            "0.015625", "--screenshot", "shot.png"},
                           error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->dataDir, "/tmp/x");
  EXPECT_EQ(o->frames, 120);
  // 0.015625 is 1/64, which a double holds exactly.
  EXPECT_DOUBLE_EQ(*o->timeStep, 0.015625);
  EXPECT_EQ(o->screenshot, "shot.png");
  auto joined = ParseAppOptions({"--seed=7", "--data-dir=--odd name", "--headless"}, error);
  ASSERT_TRUE(joined) << error;
  EXPECT_EQ(joined->seed, 7u);
  EXPECT_EQ(joined->dataDir, "--odd name");  // after "=", a value may start with "--"
  EXPECT_TRUE(joined->headless);
  auto none = ParseAppOptions({}, error);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->headless);
  EXPECT_FALSE(none->seed);
  EXPECT_FALSE(none->frames);
}

// Each message is a fragment looked for inside the error, so the wording around it may change
// without breaking the case.
TEST(AppOptions, BadValuesAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // 4294967296 is 2^32, one more than 32 unsigned bits can hold, and must be refused instead of
  // wrapping to 0. A bare "--seed" lacks a value, while "--seed=" has one that is not a number, so
  // their messages differ.
  const Case cases[] = {
      {{"--seed"}, "--seed needs a value"},
      {{"--seed", "-1"}, "--seed needs a whole number"},
      {{"--seed", "4294967296"}, "4294967296"},
      {{"--frames", "0"}, "--frames needs a whole number above 0"},
      {{"--frames", "1.5"}, "\"1.5\""},
      {{"--time-step", "0"}, "--time-step needs seconds"},
      {{"--time-step", "2"}, "at most 1"},
      {{"--time-step", "NaN"}, "NaN"},
      {{"--data-dir", ""}, "--data-dir needs a folder"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--windowed"}, "unknown option \"--windowed\""},
      {{"stray"}, "unknown option \"stray\""},
      {{"--\x1b[2J"}, "unknown option \"--\\x1B[2J\""},  // quoted bytes cannot drive the terminal
      {{"--frames", "\x9b"}, "not \"\\x9B\""},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed="}, "--seed needs a whole number"},
      // The next option is never taken as a value: the forgotten value is reported for its own option.
      {{"--data-dir", "--frames", "3"}, "--data-dir needs a value (DIR), and \"--frames\" is an option"},
      {{"--frames", "2", "--data-dir"}, "--data-dir needs a value (DIR)"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case keeps an earlier message from satisfying a later check.
    std::string error;
    EXPECT_FALSE(ParseAppOptions(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// The program's own options go through the same parser, in the same pass, in any order with the engine's.
TEST(AppOptions, ProgramOptionsAreReadInTheSamePass) {
  std::string level;
  bool loud = false;
  // The second field names the value in the usage text; left empty, as for "--loud", the option
  // takes none. The callback returns an empty string to accept a value, or words for what it
  // needs, which the parser puts into its own message. Here the value is stored before it is
  // judged, so a refused "bad" still ends up in level.
  const std::vector<AppOption> more = {
      {"--level", "NAME", "the level to load",
       [&](const std::string& value) { return level = value, std::string(value == "bad" ? "a level name" : ""); }},
      {"--loud", "", "play loud", [&](const std::string&) { return loud = true, std::string(); }},
  };
  std::string error;
  auto o = ParseAppOptions({"--data-dir", "d", "--level", "cave", "--seed", "3", "--loud"}, error, more);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->dataDir, "d");
  EXPECT_EQ(o->seed, 3u);
  EXPECT_EQ(level, "cave");
  EXPECT_TRUE(loud);

  // An option known only from the program's list must not be swallowed as the folder either.
  EXPECT_FALSE(ParseAppOptions({"--data-dir", "--level", "cave"}, error, more));
  EXPECT_NE(error.find("--data-dir needs a value"), std::string::npos) << error;
  EXPECT_FALSE(ParseAppOptions({"--level", "bad"}, error, more));
  EXPECT_EQ(error, "--level needs a level name, not \"bad\"");

  // Engine and program options share one layout, with descriptions starting after 22 characters,
  // and the notes follow the last program option directly.
  const std::string usage = AppUsage("game", more, "Notes.\n");
  EXPECT_NE(usage.find("  --data-dir DIR      keep settings and saves in DIR\n"), std::string::npos) << usage;
  EXPECT_NE(usage.find("  --level NAME        the level to load\n"), std::string::npos) << usage;
  EXPECT_TRUE(usage.ends_with("  --loud              play loud\nNotes.\n")) << usage;
}

}  // namespace
}  // namespace engine
