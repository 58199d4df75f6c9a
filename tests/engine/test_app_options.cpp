// The command line of the executable: good flags, and bad ones refused with a message naming the problem.
#include <gtest/gtest.h>

#include "engine/platform/app_options.h"

namespace engine {
namespace {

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
  EXPECT_DOUBLE_EQ(*o->timeStep, 0.015625);
  EXPECT_EQ(o->screenshot, "shot.png");
  auto none = ParseAppOptions({}, error);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->headless);
  EXPECT_FALSE(none->seed);
  EXPECT_FALSE(none->frames);
}

TEST(AppOptions, BadValuesAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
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
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseAppOptions(c.args, error)) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace engine
