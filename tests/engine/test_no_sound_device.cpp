// A machine without a sound card: the game says so in one line and runs muted, instead of letting the sound
// library print a page of its own errors on the console.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_device.h"

namespace engine {
namespace {

TEST(NoSoundDevice, OneLineAndNoSoundLibraryErrors) {
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound devices";
  // The line is said once a process: the check runs in a fresh one, whatever ran before it here. Everything the
  // process writes to its standard error, by any library, must be that one line.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("SDL_AUDIODRIVER", "alsa", 1);  // the driver that prints when opened without a card
        std::exit(CreateAudioDevice()->IsMuted() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^\\[warning\\] No sound device available \\([^\n]*\\): running muted\\.\n$");
}

}  // namespace
}  // namespace engine
