// A machine without a sound card: the game says so in one line and runs muted, instead of letting the sound
// library print a page of its own errors on the console.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Everything written to the process's standard error (file descriptor 2) while it lives, by any library.
class StderrCapture {
 public:
  StderrCapture() : path_(std::filesystem::path(testing::TempDir()) / ("stderr-" + std::to_string(::getpid()))) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, 2);
    ::close(file);
  }
  ~StderrCapture() { Restore(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string Text() {
    Restore();
    std::ostringstream text;
    text << std::ifstream(path_).rdbuf();
    std::filesystem::remove(path_);
    return text.str();
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::filesystem::path path_;
  int saved_ = -1;
};

TEST(NoSoundDevice, OneLineAndNoSoundLibraryErrors) {
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has sound devices";
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);  // the driver that prints when opened without a card
  StderrCapture console;
  const std::unique_ptr<AudioDevice> device = CreateAudioDevice();
  const std::string printed = console.Text();
  if (saved) ::setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
  else ::unsetenv("SDL_AUDIODRIVER");

  EXPECT_TRUE(device->IsMuted());
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
  EXPECT_LE(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  if (!printed.empty()) {
    EXPECT_NE(printed.find("No sound device available ("), std::string::npos) << printed;
  }
}

}  // namespace
}  // namespace engine
