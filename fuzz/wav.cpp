// The WAV loader on any file contents: it loads or fails with a message, without harm and within the fuzzer's
// time and memory limits; a loaded clip is in the clip format, whole frames of interleaved stereo.
#include "engine/audio/audio_clip.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path file = fuzz::WriteScratchFile("sound.wav", fuzz::AsText(data, size));
  std::string error;
  const std::optional<engine::AudioClip> clip = engine::AudioClip::LoadFile(file.string(), &error);
  if (!clip) {
    fuzz::Check(!error.empty(), "a refused sound has no message");
    return 0;
  }
  fuzz::Check(clip->sampleRate() == engine::AudioClip::kSampleRate && clip->channels() == engine::AudioClip::kChannels &&
                  clip->samples().size() % engine::AudioClip::kChannels == 0,
              "a loaded sound is not whole frames in the clip format");
  return 0;
}
