/*
 * Checks playback devices first, then the clips they play. Time moves in the device tests through
 * calls to Update with chosen frame lengths, so no test waits for sound to finish. Tests that open
 * real mixer output run on a fixture that selects SDL's dummy driver beforehand. Clip tests
 * compare samples made in memory, while the file tests build WAV bytes with WavBytes, write them
 * to a temporary folder and load them back, with correct fields or with fields that lie about the
 * contents.
 */
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/core/log.h"
#include "support/write_file.h"

namespace engine {
namespace {

using test_support::WriteFile;

// Only the length is chosen; the rest of the recipe keeps its defaults, so tests using this must
// not depend on the pitch or shape of the sound.
AudioClip Tone(float seconds) {
  SynthRecipe recipe;
  recipe.seconds = seconds;
  return AudioClip::Synthesize("tone", recipe);
}

// Samples are widened to int before abs, so -32768 gives 32768. A clip without samples gives 0.
int Peak(const AudioClip& clip) {
  int peak = 0;
  for (std::int16_t s : clip.samples()) peak = std::max(peak, std::abs(int(s)));
  return peak;
}

// ---- muted device ----

struct TimingCase {
  float pitch;
  double frameSeconds;
  // The number of the Update call on which the voice ends: clip length over pitch, divided by the
  // frame time and rounded up. At pitch 4 the half second lasts 0.125 s, or 7.5 frames of 1/60 s,
  // so it ends on frame 8.
  int framesUntilSilent;
};

TEST(MutedAudioDeviceTest, VoiceLastsClipLengthOverPitch) {
  const AudioClip clip = Tone(0.5f);
  // The frame counts below are worked out from exactly half a second.
  ASSERT_DOUBLE_EQ(clip.length(), 0.5);
  const TimingCase cases[] = {
      {1, 1.0 / 64, 32},  // 0.5 s
      {2, 1.0 / 64, 16},  // 0.25 s
      {0.5f, 1.0 / 64, 64},
      {1, 1.0 / 60, 30},  // frame times that do not add up exactly still end on the right frame
      {4, 1.0 / 60, 8},   // 0.125 s: ends on the first frame past it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", frame " << c.frameSeconds);
    MutedAudioDevice device;
    VoiceId voice = device.Play(clip, 1, c.pitch);
    ASSERT_NE(voice, 0u);
    // This stops one frame short of the end, so the checks that follow pin the exact frame: still
    // playing before the next Update, silent after it.
    for (int frame = 1; frame < c.framesUntilSilent; ++frame) device.Update(c.frameSeconds);
    EXPECT_TRUE(device.IsPlaying(voice));
    device.Update(c.frameSeconds);
    EXPECT_FALSE(device.IsPlaying(voice));
  }
}

TEST(MutedAudioDeviceTest, LoopingVoicePlaysUntilStopped) {
  MutedAudioDevice device;
  // The clip is a temporary that is gone once Play returns, so the voice has to keep its time
  // without it.
  VoiceId loop = device.Play(Tone(0.5f), 1, 1, true);
  VoiceId once = device.Play(Tone(0.5f));
  // 600 frames of 1/60 s make 10 s, twenty times the clip's length.
  for (int frame = 0; frame < 600; ++frame) device.Update(1.0 / 60);
  EXPECT_TRUE(device.IsPlaying(loop));
  EXPECT_FALSE(device.IsPlaying(once));
  device.Stop(loop);
  EXPECT_FALSE(device.IsPlaying(loop));
  device.Stop(loop);  // stopping twice is harmless
  EXPECT_FALSE(device.IsPlaying(loop));
}

TEST(MutedAudioDeviceTest, FailsOnEmptyClipsAndWhenAllVoicesAreBusy) {
  MutedAudioDevice device;
  // Play answers 0 when it cannot start a voice, and 0 never counts as a playing voice.
  EXPECT_EQ(device.Play(AudioClip()), 0u);
  EXPECT_FALSE(device.IsPlaying(0));

  const AudioClip clip = Tone(0.2f);
  std::set<VoiceId> voices;
  // A set drops duplicates, so its size reaches the limit only if all ids differ. A failed Play
  // would add 0, which is why 0 is looked for separately.
  for (int i = 0; i < AudioDevice::kVoiceLimit; ++i) voices.insert(device.Play(clip, 1, 1, true));
  EXPECT_EQ(voices.size(), std::size_t(AudioDevice::kVoiceLimit));
  EXPECT_FALSE(voices.contains(0));
  EXPECT_EQ(device.Play(clip), 0u);

  // Stopping one voice makes room for one more. The stopped id stays in the set, so the check
  // below also covers reuse of that very id.
  device.Stop(*voices.begin());
  VoiceId again = device.Play(clip);
  EXPECT_NE(again, 0u);
  EXPECT_FALSE(voices.contains(again));  // ids are never handed out twice
}

TEST(MutedAudioDeviceTest, VoiceVolumeIsClampedAndForgottenWhenStopped) {
  MutedAudioDevice device;
  VoiceId voice = device.Play(Tone(0.5f), 3);
  EXPECT_FLOAT_EQ(device.VoiceVolume(voice), 1);
  device.SetVoiceVolume(voice, 0.25f);
  EXPECT_FLOAT_EQ(device.VoiceVolume(voice), 0.25f);
  device.SetVoiceVolume(voice, -2);
  EXPECT_FLOAT_EQ(device.VoiceVolume(voice), 0);
  device.Stop(voice);
  // Setting the volume of a stopped voice must have no effect: had it been stored, the next line
  // would read 0.5 instead of 0.
  device.SetVoiceVolume(voice, 0.5f);
  EXPECT_FLOAT_EQ(device.VoiceVolume(voice), 0);
}

TEST(AudioDeviceTest, MasterVolumeClampsToZeroOne) {
  struct Case {
    float set, expected;
  };
  // NaN needs its own case because it compares false with both bounds, so a plain clamp may let it
  // through. For the master volume it means silence.
  const Case cases[] = {{0.3f, 0.3f}, {-1, 0}, {2, 1}, {1, 1}, {0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  MutedAudioDevice device;
  EXPECT_FLOAT_EQ(device.MasterVolume(), 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    device.SetMasterVolume(c.set);
    EXPECT_FLOAT_EQ(device.MasterVolume(), c.expected);
  }
}

TEST(AudioDeviceTest, PitchIsClampedAndRoundedToHundredths) {
  struct Case {
    float pitch, expected;
  };
  // 1.234 is 123.4 hundredths and rounds to 123, giving 1.23. NaN becomes the normal pitch 1 here,
  // unlike the master volume, where it becomes 0.
  const Case cases[] = {{1, 1},       {2, 2},      {1.234f, 1.23f}, {0, AudioDevice::kMinPitch},
                        {-3, AudioDevice::kMinPitch}, {10, AudioDevice::kMaxPitch},
                        {std::numeric_limits<float>::quiet_NaN(), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    EXPECT_FLOAT_EQ(AudioDevice::NormalizePitch(c.pitch), c.expected);
  }
}

// ---- factory and mixer, on SDL's dummy driver ----

class DummyDriverTest : public testing::Test {
 protected:
  // The last argument makes setenv replace a value already in the environment. The variable stays
  // set for the rest of the process, as nothing restores it.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(DummyDriverTest, FactoryRunsMutedAndSaysSoAtMostOnce) {
  LogCapture capture;
  auto first = CreateAudioDevice();
  auto second = CreateAudioDevice();
  EXPECT_TRUE(first->IsMuted());
  EXPECT_TRUE(second->IsMuted());
  std::size_t said = 0;
  // Each matching message adds 1. The check allows none as well as one, since a message given once
  // per process may have been logged by an earlier test, before this capture began.
  for (const auto& entry : capture.entries()) said += entry.message.find("running muted") != std::string::npos;
  EXPECT_LE(said, 1u);
  // The muted device still keeps time like a real one.
  VoiceId voice = first->Play(Tone(0.5f), 1, 2);
  EXPECT_TRUE(first->IsPlaying(voice));
  // Half a second at pitch 2 lasts 0.25 s, which is 16 frames of 1/64 s.
  for (int frame = 0; frame < 16; ++frame) first->Update(1.0 / 64);
  EXPECT_FALSE(first->IsPlaying(voice));
}

TEST_F(DummyDriverTest, MixerTracksVoicesByChannelOwnership) {
  auto device = OpenMixerAudioDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_FALSE(device->IsMuted());
  // The first device is still held here, so a second open must give null.
  EXPECT_EQ(OpenMixerAudioDevice(), nullptr);  // one output at a time

  const AudioClip clip = Tone(0.5f);
  // Looping voices cannot run out by themselves, so a voice that falls silent in this test was
  // stopped.
  VoiceId first = device->Play(clip, 0.5f, 1, true);
  ASSERT_NE(first, 0u);
  EXPECT_TRUE(device->IsPlaying(first));
  EXPECT_FLOAT_EQ(device->VoiceVolume(first), 0.5f);
  device->Stop(first);
  EXPECT_FALSE(device->IsPlaying(first));

  // The next voice takes the freed channel; the old id must not come back to life with it.
  VoiceId second = device->Play(clip, 1, 2, true);
  ASSERT_NE(second, 0u);
  EXPECT_TRUE(device->IsPlaying(second));
  EXPECT_FALSE(device->IsPlaying(first));
  device->Update(1.0 / 60);
  EXPECT_TRUE(device->IsPlaying(second));

  device->SetMasterVolume(7);
  EXPECT_FLOAT_EQ(device->MasterVolume(), 1);
}

TEST_F(DummyDriverTest, MixerRefusesPastTheVoiceLimitAndReopens) {
  {
    // The block ends the device's life before the reopening below; while it lives, another open
    // would be refused.
    auto device = OpenMixerAudioDevice();
    ASSERT_NE(device, nullptr);
    const AudioClip clip = Tone(0.1f);
    // Steps of 0.01 survive the rounding of pitch to hundredths, so neighbouring voices really ask
    // for different pitches.
    for (int i = 0; i < AudioDevice::kVoiceLimit; ++i) {
      // Pitches vary so several rendered copies of the clip are cached at once.
      ASSERT_NE(device->Play(clip, 1, 0.5f + 0.01f * float(i), true), 0u) << i;
    }
    // This pitch is as valid as the others, so the refusal comes from the voice limit.
    EXPECT_EQ(device->Play(clip, 1, 1, true), 0u);
  }
  EXPECT_NE(OpenMixerAudioDevice(), nullptr);  // closing released SDL_mixer
}

// ---- clips ----

TEST(AudioClipTest, SynthesizeFromNameIsStablePerNameAndDiffersAcrossNames) {
  // "Hit" and "Hit2" differ by one character and must still sound different. "UI/Close" keeps its
  // slash, because these names are not file paths to be shortened.
  const char* names[] = {"Click", "Coin", "Hit", "Hit2", "LevelUp", "UI/Close", ""};
  std::vector<AudioClip> clips;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    AudioClip clip = AudioClip::SynthesizeFromName(name);
    EXPECT_EQ(clip.name(), name);
    // A second synthesis has to give the very same samples, so a sound made from a name does not
    // change between calls.
    EXPECT_EQ(clip.samples(), AudioClip::SynthesizeFromName(name).samples());
    EXPECT_GE(clip.length(), 0.1);
    EXPECT_LE(clip.length(), 0.6);
    EXPECT_EQ(clip.sampleRate(), AudioClip::kSampleRate);
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_GT(Peak(clip), 3000);  // audible
    // Every clip is compared with all those kept before it, which by the end covers every pair of
    // names.
    for (const AudioClip& other : clips) EXPECT_NE(clip.samples(), other.samples()) << other.name();
    clips.push_back(std::move(clip));
  }
}

TEST(AudioClipTest, SynthesizedToneHasItsLengthAndEnvelope) {
  SynthRecipe recipe;
  recipe.wave = Waveform::Square;
  recipe.seconds = 0.25f;
  // Attack and decay take 0.05 s each out of 0.25 s, so the middle, at about 0.125 s, lies in the
  // flat part between them.
  recipe.attackSeconds = 0.05f;
  recipe.decaySeconds = 0.05f;
  recipe.volume = 0.5f;
  AudioClip clip = AudioClip::Synthesize("beep", recipe);
  EXPECT_EQ(clip.frames(), std::size_t(0.25 * AudioClip::kSampleRate));
  // Samples are interleaved, left then right: frame n is at 2n and 2n + 1, and size() - 2 is the
  // left sample of the last frame. A square wave is at full height on either half of its cycle, so
  // the middle can be checked without knowing its phase.
  const auto& s = clip.samples();
  const std::size_t mid = clip.frames() / 2;
  EXPECT_EQ(s[0], 0);                                   // fades in from silence
  EXPECT_NEAR(std::abs(s[2 * mid]), 0.5 * 32767, 2);   // full volume in the middle
  EXPECT_LT(std::abs(s[s.size() - 2]), 50);             // and fades out to silence
  EXPECT_EQ(s[2 * mid], s[2 * mid + 1]);                // same on both sides
}

TEST(AudioClipTest, MusicLoopsCleanlyAtTheAskedLength) {
  for (float seconds : {2.0f, 7.5f}) {
    SCOPED_TRACE(seconds);
    AudioClip tune = AudioClip::SynthesizeMusic("Battle", seconds);
    // The length may be off by one frame at most, as seconds have to become a whole number of
    // frames.
    EXPECT_NEAR(tune.length(), seconds, 1.0 / AudioClip::kSampleRate);
    EXPECT_EQ(tune.samples(), AudioClip::SynthesizeMusic("Battle", seconds).samples());
    EXPECT_GT(Peak(tune), 3000);
    // The tune starts at zero and ends close to it, so the jump from the last sample back to the
    // first is too small to click.
    EXPECT_EQ(tune.samples().front(), 0);
    EXPECT_LT(std::abs(tune.samples().back()), 50);
  }
  EXPECT_NE(AudioClip::SynthesizeMusic("Battle", 2).samples(), AudioClip::SynthesizeMusic("Menu", 2).samples());
}

TEST(AudioClipTest, RenderStereoResamplesAndSpreadsMono) {
  // Source frame i holds 100 * i, so a rendered value tells which source position it was read
  // from.
  std::vector<std::int16_t> ramp(100);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::int16_t(i * 100);
  AudioClip mono("ramp", 22050, 1, ramp);
  EXPECT_DOUBLE_EQ(mono.length(), 100.0 / 22050);

  // Doubling the rate turns 100 mono frames into 200 stereo ones, 400 samples in all. Output frame
  // 3 reads source position 1.5, between 100 and 200, hence 150.
  std::vector<std::int16_t> doubled = mono.RenderStereo(44100, 1);
  ASSERT_EQ(doubled.size(), 200u * 2);
  EXPECT_EQ(doubled[2 * 3], 150);  // half-way between source frames 1 and 2
  EXPECT_EQ(doubled[2 * 3 + 1], 150);
  EXPECT_EQ(doubled[2 * 4], 200);

  // Pitch 2 at the same rate leaves 50 frames, and output frame 10 reads source frame 20, hence
  // 2000.
  std::vector<std::int16_t> faster = mono.RenderStereo(22050, 2);
  ASSERT_EQ(faster.size(), 50u * 2);
  EXPECT_EQ(faster[2 * 10], 2000);  // every second source frame

  AudioClip stereo = Tone(0.1f);
  // At its own rate and pitch 1 a stereo clip must come back sample for sample.
  EXPECT_EQ(stereo.RenderStereo(AudioClip::kSampleRate, 1), stereo.samples());
}

// The fields of a PCM WAV file written by hand, so the tests need no sound files; a test may make any size or
// format field lie.
struct WavFields {
  static constexpr std::uint32_t kTrue = 0xFFFFFFFF;  // a size field that tells the truth

  std::uint16_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint16_t bits = 16;
  // Not derived from channels and bits: a test that changes those sets this too, unless the
  // mismatch is wanted.
  std::uint16_t blockAlign = 2;
  std::string data;  // the sample bytes the file holds
  std::uint32_t riffSize = kTrue;
  // Both the size claimed and a limit on what is written: 8 writes the first 8 bytes of the
  // format, while 40 still writes just the 16 there are.
  std::uint32_t formatSize = 16;
  std::uint32_t dataSize = kTrue;
  bool withFormat = true;
  bool withData = true;
};

std::string WavBytes(const WavFields& f) {
  std::string out;
  // Writes the lowest byte first, as WAV requires: put(16, 4) gives the bytes 16, 0, 0, 0.
  auto put = [&](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFF);
  };
  // The four dots hold the place of the RIFF size, which is filled in at the end, once the total
  // is known.
  out += "RIFF....WAVE";
  if (f.withFormat) {
    out += "fmt ";
    put(f.formatSize, 4);
    std::string fields;
    // put appends to out, so the file so far is set aside in fields and the format is collected in
    // an empty out. The second swap restores the file and leaves the format in fields, ready to be
    // cut to formatSize.
    std::swap(out, fields);
    put(1, 2);  // PCM
    put(f.channels, 2);
    put(f.rate, 4);
    put(f.rate * f.blockAlign, 4);
    put(f.blockAlign, 2);
    put(f.bits, 2);
    std::swap(out, fields);
    out += fields.substr(0, std::min<std::size_t>(fields.size(), f.formatSize));
  }
  if (f.withData) {
    out += "data";
    put(f.dataSize == WavFields::kTrue ? std::uint32_t(f.data.size()) : f.dataSize, 4);
    out += f.data;
  }
  // The RIFF size leaves out the first 8 bytes, the tag and the size itself. With a 16-byte format
  // and 256 data bytes the file has 300 bytes, so the true value is 292.
  const std::uint32_t riffSize = f.riffSize == WavFields::kTrue ? std::uint32_t(out.size() - 8) : f.riffSize;
  for (int i = 0; i < 4; ++i) out[4 + std::size_t(i)] = char((riffSize >> (8 * i)) & 0xFF);
  return out;
}

// A 16-bit PCM WAV file of `samples`.
void WriteWav(const std::filesystem::path& path, int rate, int channels, const std::vector<std::int16_t>& samples) {
  WavFields fields;
  fields.rate = std::uint32_t(rate);
  fields.channels = std::uint16_t(channels);
  fields.blockAlign = std::uint16_t(channels * 2);
  // Each sample becomes two bytes, low one first.
  for (std::int16_t s : samples) fields.data += {char(s & 0xFF), char((s >> 8) & 0xFF)};
  WriteFile(path, WavBytes(fields));
}

class AudioFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folder, which TearDown deletes whole.
    dir_ = std::filesystem::temp_directory_path() / ("brawnel_audio_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_F(AudioFileTest, LoadsWavConvertedToTheClipFormat) {
  std::vector<std::int16_t> samples(11025);  // 0.5 s of mono at 22050 Hz
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = std::int16_t(std::lround(12000 * std::sin(double(i) * 0.05)));
  // The upper-case extension must be recognised too, and the clip's name must lose both folder and
  // extension.
  WriteWav(dir_ / "Swing.WAV", 22050, 1, samples);

  std::string error;
  auto clip = AudioClip::LoadFile((dir_ / "Swing.WAV").string(), &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "Swing");
  EXPECT_EQ(clip->sampleRate(), AudioClip::kSampleRate);
  EXPECT_EQ(clip->channels(), AudioClip::kChannels);
  EXPECT_NEAR(clip->length(), 0.5, 0.01);
  // Same wave at twice the rate, on both sides (the resampler may ring a little at the cut-off end).
  for (std::size_t frame : {1000u, 10001u, 20000u}) {
    SCOPED_TRACE(frame);
    // At twice the rate, clip frame n falls on source position n / 2: frame 1000 is compared with
    // the sine at source frame 500.
    const double expected = 12000 * std::sin(double(frame) / 2 * 0.05);
    EXPECT_NEAR(clip->samples()[2 * frame], expected, 60);
    EXPECT_EQ(clip->samples()[2 * frame], clip->samples()[2 * frame + 1]);
  }
}

TEST_F(AudioFileTest, ReportsFilesItCannotLoad) {
  // Three kinds of failure: no file, a file that is not the format its extension promises, and one
  // that stops after its first four bytes. Each error has to name the path.
  WriteFile(dir_ / "broken.wav", "not a wave file");
  WriteFile(dir_ / "theme.ogg", "OggS");
  for (const char* name : {"missing.wav", "broken.wav", "theme.ogg"}) {
    SCOPED_TRACE(name);
    std::string error;
    const std::string path = (dir_ / name).string();
    EXPECT_FALSE(AudioClip::LoadFile(path, &error));
    EXPECT_NE(error.find(path), std::string::npos);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(AudioFileTest, AWavOfLessThanOneFrameLoadsAsAnEmptyClip) {
  WavFields nothing;
  WavFields halfASample;
  halfASample.data = "\x01";
  WavFields oneFrameAt96kHz;  // resampled to 44100 Hz it is no frame at all
  oneFrameAt96kHz.rate = 96000;
  oneFrameAt96kHz.data = "\x01\x02";
  WavFields halfAStereoFrame;  // one 16-bit sample of a stereo file
  halfAStereoFrame.channels = 2;
  halfAStereoFrame.rate = 44100;
  halfAStereoFrame.data = "\xe8\x03";
  // These files are short, not malformed: loading succeeds and gives a clip without samples, so
  // callers must expect an empty clip as well as no clip.
  for (const WavFields& fields : {nothing, halfASample, oneFrameAt96kHz, halfAStereoFrame}) {
    WriteFile(dir_ / "tiny.wav", WavBytes(fields));
    std::string error;
    const std::optional<AudioClip> clip = AudioClip::LoadFile((dir_ / "tiny.wav").string(), &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_TRUE(clip->samples().empty()) << clip->samples().size() << " samples";  // not even part of a frame
  }
}

struct LyingWav {
  const char* name;
  // Changes the fields of a file that is otherwise correct and holds 256 data bytes. It runs
  // before the bytes are built, so it can also replace the data.
  std::function<void(WavFields&)> lie;
  std::string expected;  // what the error says after the path
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in LyingWav's namespace. It
// makes a failing case show its name.
void PrintTo(const LyingWav& c, std::ostream* out) { *out << c.name; }

class LyingWavHeaders : public AudioFileTest, public testing::WithParamInterface<LyingWav> {};

TEST_P(LyingWavHeaders, AreRefusedBeforeDecodingWithTheClaimInTheError) {
  WavFields fields;
  fields.data = std::string(256, '\0');
  GetParam().lie(fields);
  const std::string path = (dir_ / "lying.wav").string();
  WriteFile(path, WavBytes(fields));
  std::string error;
  EXPECT_FALSE(AudioClip::LoadFile(path, &error));
  // The whole message is compared, so any change to the loader's wording has to be repeated in the
  // table.
  EXPECT_EQ(error, path + ": " + GetParam().expected);
}

// 0xFFFFFF00 is 4294967040, and differs from kTrue, which would be replaced by the real size.
// FormatClaimsMore drops the data chunk so that nothing but the 16 format bytes follows the claim
// of 40. The last case uses one byte per frame at 1000 Hz, so 601,000 bytes last 601 s, just past
// the limit, in a small file.
const LyingWav kLyingWavs[] = {
    {"DataClaims4GB", [](WavFields& f) { f.dataSize = 0xFFFFFF00; },
     "its \"data\" chunk claims 4294967040 bytes but the file holds only 256"},
    {"RiffClaimsMore", [](WavFields& f) { f.riffSize = 300; },
     "its RIFF header claims 300 bytes but the file holds only 292"},
    {"FormatClaimsMore", [](WavFields& f) { f.withData = false, f.formatSize = 40; },
     "its \"fmt \" chunk claims 40 bytes but the file holds only 16"},
    {"FormatTooShort", [](WavFields& f) { f.formatSize = 8; },
     "its \"fmt \" chunk is 8 bytes, too short for a format"},
    {"NoChannels", [](WavFields& f) { f.channels = 0; }, "its format has 0 channels (1 to 8 are read)"},
    {"NineChannels", [](WavFields& f) { f.channels = 9; }, "its format has 9 channels (1 to 8 are read)"},
    {"RateOfOneHertz", [](WavFields& f) { f.rate = 1; },
     "its format has a sample rate of 1 Hz (1000 to 384000 are read)"},
    {"RateOfTenMegahertz", [](WavFields& f) { f.rate = 10'000'000; },
     "its format has a sample rate of 10000000 Hz (1000 to 384000 are read)"},
    {"NoBlockSize", [](WavFields& f) { f.blockAlign = 0; }, "its format has a block size of 0 bytes"},
    {"NoFormat", [](WavFields& f) { f.withFormat = false; }, "has no \"fmt \" chunk"},
    {"NoData", [](WavFields& f) { f.withData = false; }, "has no \"data\" chunk"},
    {"LongerThanTenMinutes",
     [](WavFields& f) { f.rate = 1000, f.bits = 8, f.blockAlign = 1, f.data = std::string(601'000, '\x80'); },
     "the sound lasts 601 s, longer than the 600 s read"},
};

INSTANTIATE_TEST_SUITE_P(AudioFile, LyingWavHeaders, testing::ValuesIn(kLyingWavs));

}  // namespace
}  // namespace engine
