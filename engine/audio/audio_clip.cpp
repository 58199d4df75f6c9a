#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "engine/audio/wav_header.h"
#include "engine/io/bounded_read.h"

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Longest sound a file may hold: converting it multiplies its bytes (mono to stereo, up to 44100 Hz, 16 bits),
// so its decoded length, not its file size, bounds the memory a conversion takes. Ten minutes outlasts any
// effect or tune.
constexpr double kMaxFileSeconds = 10 * 60;
// Largest WAV file read, so that SDL's decode (up to four times the file for ADPCM) stays bounded too.
constexpr std::uintmax_t kMaxWavBytes = 128u << 20;

// FNV-1a: a fixed hash, so a name sounds the same on every machine and build (std::hash promises neither).
std::uint64_t HashName(const std::string& name) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// splitmix64: turns one hash into as many well-mixed draws as a recipe needs.
class Draws {
 public:
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  float Unit() { return float(Next() >> 40) / float(1u << 24); }
  int Below(int n) { return int(Next() % std::uint64_t(n)); }

 private:
  std::uint64_t state_;
};

// sin(2 pi turns) for turns in [0, 1), from a table: synthesis runs at start-up and a tune is millions of samples.
float SineOfTurns(double turns) {
  constexpr std::size_t kSteps = 4096;
  static const std::array<float, kSteps + 1> table = [] {
    std::array<float, kSteps + 1> t{};
    for (std::size_t i = 0; i <= kSteps; ++i) t[i] = float(std::sin(kTwoPi * double(i) / kSteps));
    return t;
  }();
  const double x = turns * kSteps;
  const auto i = std::min(std::size_t(x), kSteps - 1);
  return table[i] + (table[i + 1] - table[i]) * float(x - double(i));
}

std::size_t SecondsToFrames(double seconds) {
  return seconds > 0 ? std::size_t(std::llround(seconds * AudioClip::kSampleRate)) : 0;
}

// Adds one tone into the mono buffer `out` from frame `offset`; whatever runs past the end is cut.
void AddTone(const SynthRecipe& r, std::vector<float>& out, std::size_t offset) {
  const double rate = AudioClip::kSampleRate;
  const std::size_t frames = SecondsToFrames(r.seconds);
  if (frames == 0 || offset >= out.size()) return;
  // Glide in equal musical steps (a constant ratio per frame) rather than equal Hz steps, which sounds even.
  const double startHz = std::max(1.0f, r.startHz);
  const double ratio = std::pow(std::max(1.0f, r.endHz) / startHz, 1.0 / double(frames));
  double turnsPerFrame = startHz / rate;
  std::uint32_t noise = r.seed | 1u;  // xorshift32 state, never zero
  float held = 0;                     // noise holds one random level per wave period, so it has a pitch too
  double phase = 0;
  // Envelope gain gained per frame in the fade-in and lost per frame in the fade-out; no fade is an instant one.
  const double attackPerFrame = r.attackSeconds > 0 ? 1 / (r.attackSeconds * rate) : 1e30;
  const double decayPerFrame = r.decaySeconds > 0 ? 1 / (r.decaySeconds * rate) : 1e30;
  const std::size_t end = std::min(frames, out.size() - offset);
  for (std::size_t i = 0; i < end; ++i) {
    float value = 0;
    switch (r.wave) {
      case Waveform::Sine: value = SineOfTurns(phase); break;
      case Waveform::Square: value = phase < 0.5 ? 1.0f : -1.0f; break;
      case Waveform::Saw: value = float(2 * phase - 1); break;
      case Waveform::Noise: value = held; break;
    }
    const double envelope = std::min({1.0, double(i) * attackPerFrame, double(frames - i) * decayPerFrame});
    out[offset + i] += value * float(envelope) * r.volume;

    phase += turnsPerFrame;
    if (phase >= 1) {
      phase -= std::floor(phase);
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      held = float(noise) / 2147483648.0f - 1.0f;
    }
    turnsPerFrame *= ratio;
  }
}

// Mono floats to interleaved stereo 16-bit, clipping anything louder than full scale.
std::vector<std::int16_t> ToStereo16(const std::vector<float>& mono) {
  std::vector<std::int16_t> out(mono.size() * 2);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    auto s = std::int16_t(std::nearbyint(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
    out[2 * i] = out[2 * i + 1] = s;
  }
  return out;
}

// Any PCM layout SDL knows to the clip format. (SDL_AudioStream would be the newer way, but in this SDL it drops
// the last 1024 frames of a resampled sound.)
std::optional<std::vector<std::int16_t>> ConvertToClipFormat(const Uint8* buffer, Uint32 bytes, SDL_AudioFormat format,
                                                             int channels, int rate, std::string& why) {
  const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  if (frameBytes > 0 && rate > 0 && double(bytes) / frameBytes / rate > kMaxFileSeconds) {
    why = "the sound lasts " + std::to_string(std::lround(double(bytes) / frameBytes / rate)) +
          " s, longer than the " + std::to_string(std::lround(kMaxFileSeconds)) + " s read";
    return std::nullopt;
  }
  // A trailing part of a frame (a file whose data ends mid-frame) is no sound: converting it would leave the
  // clip with half a frame.
  if (frameBytes > 0) bytes -= bytes % Uint32(frameBytes);
  if (bytes == 0) return std::vector<std::int16_t>{};  // SDL refuses to convert nothing
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, Uint8(channels), rate, AUDIO_S16SYS, Uint8(AudioClip::kChannels),
                        AudioClip::kSampleRate) < 0) {
    why = SDL_GetError();
    return std::nullopt;
  }
  // SDL converts in place, in a buffer big enough for the largest step.
  std::vector<Uint8> work(std::size_t(bytes) * std::size_t(std::max(cvt.len_mult, 1)));
  std::copy(buffer, buffer + bytes, work.begin());
  cvt.buf = work.data();
  cvt.len = int(bytes);
  if (SDL_ConvertAudio(&cvt) < 0) {
    why = SDL_GetError();
    return std::nullopt;
  }
  std::vector<std::int16_t> samples(std::size_t(cvt.len_cvt) / sizeof(std::int16_t));
  if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
  return samples;
}

std::optional<std::vector<std::int16_t>> DecodeWav(const std::string& path, std::string& why) {
  const std::optional<std::string> file = ReadBoundedFile(path, kMaxWavBytes, why);
  if (!file) return std::nullopt;
  const std::optional<std::string_view> riff = CheckWavHeader(*file, why);
  if (!riff) return std::nullopt;
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(riff->data(), int(riff->size())), 1, &spec, &buffer, &bytes)) {
    why = SDL_GetError();
    return std::nullopt;
  }
  auto samples = ConvertToClipFormat(buffer, bytes, spec.format, spec.channels, spec.freq, why);
  SDL_FreeWAV(buffer);
  return samples;
}

// SDL_mixer decodes into the format of its open device, so it can only be asked while one is open.
std::optional<std::vector<std::int16_t>> DecodeWithMixer(const std::string& path, std::string& why) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&rate, &format, &channels)) {
    why = "this format needs an open sound device";
    return std::nullopt;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    why = Mix_GetError();
    return std::nullopt;
  }
  auto samples = ConvertToClipFormat(chunk->abuf, chunk->alen, format, channels, rate, why);
  Mix_FreeChunk(chunk);
  return samples;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples) {
  if (sampleRate <= 0 || channels <= 0) throw std::invalid_argument("audio clip needs a positive rate and channels");
  data_ = std::make_shared<const Data>(Data{std::move(name), sampleRate, channels, std::move(samples)});
}

const std::string& AudioClip::name() const {
  static const std::string kNoName;
  return data_ ? data_->name : kNoName;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  static const std::vector<std::int16_t> kNone;
  return data_ ? data_->samples : kNone;
}

std::vector<std::int16_t> AudioClip::RenderStereo(int outputRate, float pitch) const {
  if (outputRate <= 0 || !(pitch > 0)) throw std::invalid_argument("rendering needs a positive rate and pitch");
  const std::size_t inFrames = frames();
  if (inFrames == 0) return {};
  const std::size_t inChannels = std::size_t(channels());
  const std::vector<std::int16_t>& in = samples();
  // How far through the source one output frame moves.
  const double step = double(pitch) * sampleRate() / outputRate;
  const auto outFrames = std::size_t(std::ceil(double(inFrames) / step));
  std::vector<std::int16_t> out(outFrames * 2);
  for (std::size_t i = 0; i < outFrames; ++i) {
    const double position = double(i) * step;
    const std::size_t a = std::min(std::size_t(position), inFrames - 1), b = std::min(a + 1, inFrames - 1);
    const double blend = position - double(a);
    for (std::size_t side = 0; side < 2; ++side) {
      const std::size_t c = std::min(side, inChannels - 1);
      const double s = in[a * inChannels + c] + (in[b * inChannels + c] - in[a * inChannels + c]) * blend;
      out[2 * i + side] = std::int16_t(std::lround(s));
    }
  }
  return out;
}

std::optional<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  std::filesystem::path file(path);
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  std::string why;
  auto samples = extension == ".wav" ? DecodeWav(path, why) : DecodeWithMixer(path, why);
  if (!samples) {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  }
  return AudioClip(file.stem().string(), kSampleRate, kChannels, std::move(*samples));
}

AudioClip AudioClip::Synthesize(std::string name, const SynthRecipe& recipe) {
  std::vector<float> mono(SecondsToFrames(recipe.seconds));
  AddTone(recipe, mono, 0);
  return AudioClip(std::move(name), kSampleRate, kChannels, ToStereo16(mono));
}

SynthRecipe AudioClip::RecipeFromName(const std::string& name) {
  Draws draw(HashName(name));
  SynthRecipe r;
  r.wave = Waveform(draw.Below(4));
  r.seconds = 0.1f + 0.5f * draw.Unit();
  r.startHz = 150.0f * std::exp2(3.0f * draw.Unit());                 // 150 to 1200 Hz
  r.endHz = r.startHz * std::exp2(3.0f * draw.Unit() - 1.5f);         // up to one and a half octaves either way
  r.attackSeconds = 0.002f + 0.02f * draw.Unit();
  r.decaySeconds = r.seconds * (0.3f + 0.6f * draw.Unit());
  // Square, saw and noise carry far more energy than a sine at the same peak: keep them quieter.
  r.volume = (r.wave == Waveform::Sine ? 0.5f : 0.3f) * (0.7f + 0.3f * draw.Unit());
  r.seed = std::uint32_t(draw.Next());
  return r;
}

AudioClip AudioClip::SynthesizeFromName(const std::string& name) { return Synthesize(name, RecipeFromName(name)); }

AudioClip AudioClip::SynthesizeMusic(const std::string& name, float seconds) {
  Draws draw(HashName(name) ^ 0x6D75736963ull);  // so a tune and an effect of the same name are unrelated
  const std::size_t total = SecondsToFrames(seconds);
  std::vector<float> mono(total);
  if (total > 0) {
    const float root = 220.0f * std::exp2(float(draw.Below(12)) / 12.0f);
    constexpr int kPentatonic[] = {0, 2, 4, 7, 9, 12};
    constexpr int kPatternLength = 8, kNotesPerBar = 4;
    int pattern[kPatternLength];
    for (int& degree : pattern) degree = kPentatonic[draw.Below(6)];
    // A whole number of notes fills the length exactly, so the loop keeps its beat.
    const float wanted = 0.2f + 0.05f * float(draw.Below(3));
    const int notes = std::max(1, int(std::lround(seconds / wanted)));
    const double noteSeconds = double(seconds) / notes;
    for (int n = 0; n < notes; ++n) {
      const auto offset = std::size_t(std::llround(n * noteSeconds * kSampleRate));
      SynthRecipe melody;
      melody.startHz = melody.endHz = root * std::exp2(float(pattern[n % kPatternLength]) / 12.0f);
      melody.seconds = float(noteSeconds);
      melody.attackSeconds = 0.01f;
      melody.decaySeconds = float(noteSeconds) * 0.7f;
      melody.volume = 0.22f;
      AddTone(melody, mono, offset);
      if (n % kNotesPerBar == 0) {
        // A bass note per bar, an octave down, alternating root and fifth.
        SynthRecipe bass = melody;
        bass.startHz = bass.endHz = root * 0.5f * ((n / kNotesPerBar) % 2 == 0 ? 1.0f : 1.5f);
        bass.seconds = float(noteSeconds) * float(std::min(kNotesPerBar, notes - n));
        bass.attackSeconds = 0.02f;
        bass.decaySeconds = bass.seconds * 0.8f;
        bass.volume = 0.15f;
        AddTone(bass, mono, offset);
      }
    }
  }
  return AudioClip(name, kSampleRate, kChannels, ToStereo16(mono));
}

}  // namespace engine
